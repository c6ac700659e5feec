// A thin owner of one netCDF file written through the netCDF C library: classic format,
// definitions, values by start and count, close. Calls return the library's status so the
// caller can report a failure in its own words; the destructor closes a file still open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace gridio {

// The library's message for a status, at most 80 characters, trailing blanks removed.
std::string netcdf_error_text(int status);

class NetcdfFile {
  public:
    NetcdfFile() = default;
    ~NetcdfFile();
    NetcdfFile(const NetcdfFile&) = delete;
    NetcdfFile& operator=(const NetcdfFile&) = delete;
    NetcdfFile(NetcdfFile&& other) noexcept;
    NetcdfFile& operator=(NetcdfFile&& other) noexcept;

    // Creates `path` in classic format, replacing a file of that name (closing what this object
    // held first). The path goes to the file system as given.
    int create(const std::string& path);
    bool is_open() const { return open_; }
    // The library's identifier of the open file (-1 when none).
    int id() const { return ncid_; }

    // Defines a dimension; `length` 0 (the library's NC_UNLIMITED) makes it the unlimited one.
    int def_dim(const std::string& name, std::size_t length, int& dimid);
    // Defines a 32-bit float variable over the dimensions, slowest first.
    int def_float_var(const std::string& name, std::initializer_list<int> dimids, int& varid);
    int put_text_attribute(int varid, const std::string& name, std::string_view value);
    int enddef();
    // Writes values into the hyperslab given by `start` and `count` (slowest dimension first).
    int put_floats(int varid, std::span<const std::size_t> start,
                   std::span<const std::size_t> count, const float* values);
    int put_ints(int varid, std::span<const std::size_t> start, std::span<const std::size_t> count,
                 const std::int32_t* values);
    // Closes the file; the object holds no file afterwards, whatever the status.
    int close();

  private:
    int ncid_ = -1;
    bool open_ = false;
};

} // namespace gridio
