// Reads a netCDF file back through the C library for the writer tests.
#pragma once

#include <gtest/gtest.h>
#include <netcdf.h>

#include <cstddef>
#include <string>
#include <vector>

namespace gridio_testing {

// One variable as variables() reports it: its name, its dimension names in the order nc_inq_var
// gives them, and its attribute names in index order.
struct NcVariable {
    std::string name;
    std::vector<std::string> dims; // slowest first
    std::vector<std::string> attributes;
};

// Keeps one file open read-only for its lifetime; a failed open is recorded as a test failure
// rather than thrown, and later queries do not check their own status.
class NcReader {
  public:
    explicit NcReader(const std::string& path) {
        status_ = nc_open(path.c_str(), NC_NOWRITE, &ncid_);
        EXPECT_EQ(status_, NC_NOERR) << path << ": " << nc_strerror(status_);
    }
    // Only a successful open left a valid ncid_ to close.
    ~NcReader() {
        if (status_ == NC_NOERR)
            nc_close(ncid_);
    }
    // Copies are deleted so two readers never close the same ncid.
    NcReader(const NcReader&) = delete;
    NcReader& operator=(const NcReader&) = delete;

    bool ok() const { return status_ == NC_NOERR; }

    int format() const {
        int f = -1;
        nc_inq_format(ncid_, &f);
        return f;
    }
    int global_attributes() const {
        int n = -1;
        nc_inq_natts(ncid_, &n);
        return n;
    }
    // Dimension names and lengths in definition order.
    std::vector<std::pair<std::string, std::size_t>> dimensions() const {
        int n = 0;
        nc_inq_ndims(ncid_, &n);
        std::vector<std::pair<std::string, std::size_t>> dims;
        for (int d = 0; d < n; ++d)
            dims.push_back({dim_name(d), dim_length(d)});
        return dims;
    }
    // netCDF reports -1 when there is no unlimited dimension, which becomes an empty string here.
    std::string unlimited_dimension() const {
        int d = -1;
        nc_inq_unlimdim(ncid_, &d);
        return d < 0 ? std::string() : dim_name(d);
    }
    std::vector<NcVariable> variables() const {
        int n = 0;
        nc_inq_nvars(ncid_, &n);
        std::vector<NcVariable> vars;
        for (int v = 0; v < n; ++v) {
            char name[NC_MAX_NAME + 1] = {};
            nc_type type = NC_NAT;
            int ndims = 0, natts = 0;
            int dimids[NC_MAX_VAR_DIMS] = {};
            nc_inq_var(ncid_, v, name, &type, &ndims, dimids, &natts);
            // A non-float variable is reported as a failure but still listed.
            EXPECT_EQ(type, NC_FLOAT) << name;
            NcVariable var{name, {}, {}};
            for (int d = 0; d < ndims; ++d)
                var.dims.push_back(dim_name(dimids[d]));
            for (int a = 0; a < natts; ++a) {
                char att[NC_MAX_NAME + 1] = {};
                nc_inq_attname(ncid_, v, a, att);
                var.attributes.push_back(att);
            }
            vars.push_back(var);
        }
        return vars;
    }
    // Returns "(none)" when the attribute is absent; the string is sized from nc_inq_attlen with
    // no added terminator, so it holds exactly the stored characters.
    std::string units(const std::string& variable) const {
        const int v = varid(variable);
        std::size_t len = 0;
        if (nc_inq_attlen(ncid_, v, "units", &len) != NC_NOERR)
            return "(none)";
        std::string text(len, '\0');
        nc_get_att_text(ncid_, v, "units", text.data());
        return text;
    }
    std::vector<float> floats(const std::string& variable) const {
        const int v = varid(variable);
        int ndims = 0;
        nc_inq_varndims(ncid_, v, &ndims);
        int dimids[NC_MAX_VAR_DIMS] = {};
        nc_inq_vardimid(ncid_, v, dimids);
        // The element count is the product of the dimension lengths, e.g. lengths 2 and 3 give 6;
        // a zero-length dimension gives an empty vector and skips the read.
        std::size_t total = 1;
        for (int d = 0; d < ndims; ++d)
            total *= dim_length(dimids[d]);
        std::vector<float> values(total);
        if (total > 0) {
            EXPECT_EQ(nc_get_var_float(ncid_, v, values.data()), NC_NOERR);
        }
        return values;
    }

  private:
    int varid(const std::string& name) const {
        int v = -1;
        EXPECT_EQ(nc_inq_varid(ncid_, name.c_str(), &v), NC_NOERR) << name;
        return v;
    }
    std::string dim_name(int d) const {
        char name[NC_MAX_NAME + 1] = {};
        nc_inq_dimname(ncid_, d, name);
        return name;
    }
    std::size_t dim_length(int d) const {
        std::size_t len = 0;
        nc_inq_dimlen(ncid_, d, &len);
        return len;
    }

    // Stays -1 unless nc_open sets it; status_ holds the open result that ok() and the destructor
    // test.
    int ncid_ = -1;
    int status_ = NC_NOERR;
};

} // namespace gridio_testing
