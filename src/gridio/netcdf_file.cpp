/*
 * Wraps the netCDF C library calls that write one file, and each method hands the library's status
 * straight back. The object records whether it holds an open file. Creating or move-assigning
 * first closes any file it already held. Close resets the identifier to -1 whatever the library
 * reports, so the destructor does nothing after an explicit close.
 */
#include "gridio/netcdf_file.h"

#include <netcdf.h>

#include <utility>

#include "rt/text.h"

namespace gridio {

namespace {
constexpr std::size_t kMessageLength = 80;
} // namespace

std::string netcdf_error_text(int status) {
    const char* message = nc_strerror(status);
    // A null message from the library becomes empty text rather than a view built from nullptr.
    std::string_view text = message == nullptr ? std::string_view() : std::string_view(message);
    if (text.size() > kMessageLength)
        text = text.substr(0, kMessageLength);
    return std::string(rt::trimmed(text));
}

NetcdfFile::~NetcdfFile() {
    close();
}

NetcdfFile::NetcdfFile(NetcdfFile&& other) noexcept
    : ncid_(std::exchange(other.ncid_, -1)), open_(std::exchange(other.open_, false)) {}

NetcdfFile& NetcdfFile::operator=(NetcdfFile&& other) noexcept {
    // Without this check, self-assignment would close the very file the object keeps.
    if (this != &other) {
        close();
        ncid_ = std::exchange(other.ncid_, -1);
        open_ = std::exchange(other.open_, false);
    }
    return *this;
}

int NetcdfFile::create(const std::string& path) {
    close();
    int ncid = -1;
    // The identifier is stored only on success, so a failed create leaves the object closed.
    const int status = nc_create(path.c_str(), NC_CLOBBER, &ncid);
    if (status == NC_NOERR) {
        ncid_ = ncid;
        open_ = true;
    }
    return status;
}

int NetcdfFile::def_dim(const std::string& name, std::size_t length, int& dimid) {
    return nc_def_dim(ncid_, name.c_str(), length == 0 ? NC_UNLIMITED : length, &dimid);
}

int NetcdfFile::def_float_var(const std::string& name, std::initializer_list<int> dimids,
                              int& varid) {
    return nc_def_var(ncid_, name.c_str(), NC_FLOAT, static_cast<int>(dimids.size()),
                      dimids.begin(), &varid);
}

int NetcdfFile::put_text_attribute(int varid, const std::string& name, std::string_view value) {
    return nc_put_att_text(ncid_, varid, name.c_str(), value.size(), value.data());
}

int NetcdfFile::enddef() {
    return nc_enddef(ncid_);
}

int NetcdfFile::put_floats(int varid, std::span<const std::size_t> start,
                           std::span<const std::size_t> count, const float* values) {
    return nc_put_vara_float(ncid_, varid, start.data(), count.data(), values);
}

int NetcdfFile::put_ints(int varid, std::span<const std::size_t> start,
                         std::span<const std::size_t> count, const std::int32_t* values) {
    return nc_put_vara_int(ncid_, varid, start.data(), count.data(), values);
}

int NetcdfFile::close() {
    if (!open_)
        return NC_NOERR;
    // Cleared before calling nc_close, so a failing close is never repeated by the destructor.
    open_ = false;
    const int status = nc_close(ncid_);
    ncid_ = -1;
    return status;
}

} // namespace gridio
