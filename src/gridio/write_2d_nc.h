// The netCDF time-series writers: a generic one whose variable, units and record spacing the
// caller names, and five with a fixed variable each. Each writer has one file open at a time:
// its first call creates the file of a file-table slot, data calls add the grid in OUTARRAY as
// one record, and a final call (odd close flag) writes the time axis and closes the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gridio/netcdf_file.h"
#include "rt/array.h"
#include "rt/text.h"

namespace rt {
class Io;
}
namespace toolkit {
struct AreaTalveros;
}

namespace gridio {

// What one netCDF writer keeps from call to call.
struct Write2dState {
    bool first_call = true;
    std::string FILE_NAME = rt::unassigned(256);
    NetcdfFile file;
    int level_dimid = -1, y_dimid = -1, x_dimid = -1, time_dimid = -1;
    int y_varid = -1, x_varid = -1, temp_varid = -1, time_id = -1;
    std::int32_t start_time = 0;
    // Record position and extent in the order x, y, level, time, counted from 1.
    std::array<std::int32_t, 4> start{}, count{};
    rt::Array3<float> TEMP_OUT; // (x, y, 1): one record, x fastest
    std::int32_t time_counter = 0;
};

// The states of all six writers, held by the run; no writer touches another's state, so each
// may have a file open at the same time as the others.
struct NetcdfWriters {
    Write2dState write_2d, flow, swe, uzs, grid_runoff, cumm_et;
};

// Generic writer: variable `T_NAME` in `T_UNITS` (3 characters each, trailing blanks dropped),
// time axis from epoch_minutes at creation in steps of `step_hours`.
void WRITE_2D(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers, std::int32_t k,
              std::int32_t nrecs, std::int32_t close_flag, std::int32_t file_slot,
              std::string_view T_NAME, std::string_view T_UNITS, std::int32_t step_hours);

// Fixed-variable writers: time axis from epoch_minutes + 120 x deltat at creation, in steps of
// deltat hours as it stands at the final call.
void WRITE_2D_FLOW(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                   std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                   std::int32_t file_slot);
void WRITE_2D_SWE(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                  std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                  std::int32_t file_slot);
void WRITE_2D_UZS(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                  std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                  std::int32_t file_slot);
void WRITE_2D_GRID_RUNOFF(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                          std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                          std::int32_t file_slot);
void WRITE_2D_CUMM_ET(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                      std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                      std::int32_t file_slot);

} // namespace gridio
