/*
 * Six writers share one body. Each public entry point builds a WriterCall from its own
 * Write2dState and a WriterMember that holds only what sets it apart, and runs it. A call with
 * first_call set creates the file: the level, y, x and time dimensions, the y and x coordinate
 * variables with their units, the data variable over (time, level, y, x), the time variable, and
 * then the coordinate values. After that, an even close flag writes OUTARRAY, transposed into
 * TEMP_OUT, as record k. An odd close flag writes nrecs time values, closes the file and sets
 * first_call again. Every library status goes through check or check_written, which close the file
 * before stopping the run.
 */
#include "gridio/write_2d_nc.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "rt/io.h"
#include "toolkit/area_talveros.h"
#include "toolkit/common_keywords.h"
#include "toolkit/log_units.h"

namespace gridio {

namespace {

using toolkit::kTraceLog;
using toolkit::kWarningsLog;

// Everything in which the six writers differ; the body below is shared.
struct WriterMember {
    std::string_view trace_name;          // first trace line of every call
    // Empty only in kGeneric: WRITE_2D passes the caller's T_NAME and T_UNITS to run, while
    // write_fixed passes these two fields.
    std::string_view variable = "";       // data variable; empty: the caller names it
    std::string_view units = "";          // its "units"; empty with `variable`
    std::string_view stop_text;           // of the check
    bool midpoint_line = false;           // "midpoint val" before the transposition
    bool flow_lines = false;              // ids, first value, start and count before a record
    bool count_line = false;              // k, nrecs, id, ni at the final call
    std::string_view extension_hint = ""; // second hint line of the check; empty: no hints
    bool check_names_file = false;        // the hints name the file of the caller's slot
};

// The only member whose check hints name the file of the caller's slot. Like kFlow, it traces the
// midpoint and the closing count line, but it has no flow lines.
constexpr WriterMember kGeneric{.trace_name = "write_2D_flow",
                                .stop_text = "Aborted in generic write_2D",
                                .midpoint_line = true,
                                .count_line = true,
                                .extension_hint = "likely problem is wrong file name extension",
                                .check_names_file = true};
constexpr WriterMember kFlow{.trace_name = "write_2D_flow",
                             .variable = "flow",
                             .units = "cms",
                             .stop_text = "Aborted in write_2D_flow",
                             .midpoint_line = true,
                             .flow_lines = true,
                             .count_line = true};
constexpr WriterMember kSwe{.trace_name = "write_2D_swe",
                            .variable = "swe",
                            .units = "mm",
                            .stop_text = "Aborted in write_2D_swe"};
constexpr WriterMember kUzs{.trace_name = "write_2D_uzs",
                            .variable = "uzs:retn",
                            .units = "dimensionless",
                            .stop_text = "Aborted in write_2D_uzs"};
constexpr WriterMember kGridRunoff{.trace_name = "write_2D_grid_runoff",
                                   .variable = "grid_runoff",
                                   .units = "cms",
                                   .stop_text = "Aborted in write_2D_grid_runoff"};
constexpr WriterMember kCummEt{.trace_name = "write_2D_cumm_ET",
                               .variable = "cumm_ET",
                               .units = "mm",
                               .stop_text = "Aborted in write_2D_cumm_ET",
                               .extension_hint = "likely problem is wrong file anme extension"};

// The time values are minutes counted from the same origin as epoch_minutes, so creation_start and
// its steps can be stored as they are.
constexpr std::string_view kTimeUnits = "minutes since 1970-01-01 00:00:00.0 +0000";
constexpr std::string_view kOutarrayStop =
    "Program aborted in write_2D: outarray smaller than the grid";

// 32-bit integer arithmetic of the time axis, wrapping as the stored integers do.
std::int32_t minutes(std::int64_t value) {
    // Keeps the low 32 bits, so a sum of 2147483648 minutes is stored as -2147483648.
    return static_cast<std::int32_t>(value);
}

struct CoordinateUnits {
    std::string_view y;
    std::string_view x;
};

// A reader places the grid by these units: degrees on a lat-long grid, and the projection's
// metres on every other (UTM, Cartesian).
CoordinateUnits coordinate_units(const toolkit::AreaTalveros& at) {
    if (toolkit::is_lat_long(at.COORDSYS1))
        return {"degrees_north", "degrees_east"};
    return {"m", "m"};
}

std::string_view first(std::string_view text, std::size_t n) {
    // Clamps n to the text's length, so a 12-character name cut at 50 comes back whole.
    return text.substr(0, std::min(n, text.size()));
}

// One call of a writer: the arguments, the shared body's steps and the check of every status.
class WriterCall {
  public:
    // Holds only references and the slot. Everything that must outlive the call lives in the
    // Write2dState the caller owns.
    WriterCall(rt::Io& io, const toolkit::AreaTalveros& at, Write2dState& st,
               const WriterMember& member, std::int32_t file_slot)
        : io_(io), at_(at), st_(st), member_(member), file_slot_(file_slot) {}

    // The first call of a file also handles its record or closing call. A first call with an odd
    // close flag creates the file and closes it at once with only the time axis. Close flags 0 and
    // 2 write a record; 1 and 3 close.
    void run(std::int32_t k, std::int32_t nrecs, std::int32_t close_flag, std::string_view variable,
             std::string_view units, std::int32_t creation_start, std::int32_t step_minutes) {
        io_.put(kTraceLog, member_.trace_name);
        if (st_.first_call)
            create_file(nrecs, variable, units, creation_start);
        if (close_flag % 2 == 0)
            write_record(k, nrecs);
        else
            write_time_axis_and_close(k, nrecs, step_minutes);
    }

  private:
    // The hints blame the name's extension, which is not at fault when it is the right one.
    bool extension_may_be_wrong() const { return !rt::trimmed(st_.FILE_NAME).ends_with(".nc"); }

    // `reported`: the failure has its console line already.
    void check(int status, bool reported = false) {
        // With the hints set, they are printed only when FILE_NAME does not end in ".nc". A file
        // named "out.nc" gets the library's text and the stop line, and nothing more.
        if (status == 0)
            return;
        if (!reported)
            io_.put(rt::kConsole, std::string_view(netcdf_error_text(status)));
        if (!member_.extension_hint.empty() && extension_may_be_wrong()) {
            io_.put(rt::kConsole, "If error = permission denied");
            io_.put(rt::kConsole, member_.extension_hint);
            if (member_.check_names_file)
                io_.put(rt::kConsole, "lilename found = ", first(at_.FLN(file_slot_), 50));
            io_.put(rt::kConsole, "in the event file - should be .nc");
        }
        stop(member_.stop_text);
    }

    // A call that creates the file or writes to it. The library hands the system's error numbers
    // on as they are (positive, its own are negative): such a failure is a failed write of the
    // file, named as every other file's is.
    void check_written(int status) {
        // A status of 13 gets the shared write-failure line. The library text is then suppressed,
        // so the failure is reported once.
        const bool system_error = status > 0;
        if (system_error)
            io_.write_line(rt::kConsole,
                           rt::write_failure_line(rt::trimmed(st_.FILE_NAME), status));
        check(status, system_error);
    }

    // Closes this writer's file first, so the records already written stay readable.
    [[noreturn]] void stop(std::string_view text) {
        // Runs before the stop because io_.stop is not expected to return.
        st_.file.close();
        io_.stop(text);
    }

    void create_file(std::int32_t nrecs, std::string_view variable, std::string_view units,
                     std::int32_t creation_start) {
        const std::int32_t xcount = at_.xcount, ycount = at_.ycount;
        // The max with 0 turns a negative count into an empty axis instead of a huge unsigned
        // size.
        std::vector<float> lats(static_cast<std::size_t>(std::max(ycount, 0)));
        std::vector<float> lons(static_cast<std::size_t>(std::max(xcount, 0)));
        // With yorigin 45.0 and ydelta 0.5, lats[2] is 46.0. The coordinates are the origin plus
        // whole steps, computed in float.
        for (std::size_t j = 0; j < lats.size(); ++j)
            lats[j] = at_.yorigin + static_cast<float>(j) * at_.ydelta;
        for (std::size_t i = 0; i < lons.size(); ++i)
            lons[i] = at_.xorigin + static_cast<float>(i) * at_.xdelta;
        put_list(kTraceLog, "lats", lats);
        put_list(kTraceLog, "lons", lons);
        io_.put(kTraceLog, "xcount/ycount/levels: ", xcount, ycount, std::int32_t{1});

        // A later event on a different grid gets a work array of its own size.
        rt::Array3<float>& work = st_.TEMP_OUT;
        // TEMP_OUT is (x, y, 1), so extent(1) is compared with the x count. A work array of the
        // right size is kept from the previous file, so no allocation takes place.
        if (!work.allocated() || work.extent(1) != lons.size() || work.extent(2) != lats.size()) {
            if (!work.allocate(xcount, ycount, 1))
                io_.stop_on_failed_allocation("**Allocation failed for temp_out**");
            io_.put(kTraceLog, "step 100");
        }

        // Set before create, so any failure message from here on names this file.
        st_.FILE_NAME = at_.FLN(file_slot_);
        check_written(st_.file.create(rt::file_system_path(st_.FILE_NAME)));
        io_.put(kTraceLog, "step 200");
        NetcdfFile& f = st_.file;
        check(f.def_dim("level", 1, st_.level_dimid));
        check(f.def_dim("y", static_cast<std::size_t>(lats.size()), st_.y_dimid));
        check(f.def_dim("x", static_cast<std::size_t>(lons.size()), st_.x_dimid));
        check(f.def_dim("time", 0, st_.time_dimid));
        io_.put(kTraceLog, "step 300");
        check(f.def_float_var("y", {st_.y_dimid}, st_.y_varid));
        check(f.def_float_var("x", {st_.x_dimid}, st_.x_varid));
        io_.put(kTraceLog, "step 400");
        const CoordinateUnits axis_units = coordinate_units(at_);
        check(f.put_text_attribute(st_.y_varid, "units", axis_units.y));
        check(f.put_text_attribute(st_.x_varid, "units", axis_units.x));
        io_.put(kTraceLog, "step 500");
        io_.put(kTraceLog, "step 600");
        // Time comes first and x last, so one record is ycount blocks of xcount values, x fastest,
        // which is the layout transpose_into_work_array builds.
        check(f.def_float_var(std::string(rt::trimmed(variable)),
                              {st_.time_dimid, st_.level_dimid, st_.y_dimid, st_.x_dimid},
                              st_.temp_varid));
        io_.put(kTraceLog, "step 700");
        check(f.put_text_attribute(st_.temp_varid, "units", rt::trimmed(units)));
        io_.put(kTraceLog, "step 800");
        check(f.def_float_var("time", {st_.time_dimid}, st_.time_id));
        check(f.put_text_attribute(st_.time_id, "units", kTimeUnits));
        io_.put(kTraceLog, "step 800");
        // The coordinate values are put only after definitions end; the writes below depend on
        // this order.
        check_written(f.enddef());
        io_.put(kTraceLog, "step 900");
        const std::size_t origin[] = {0};
        const std::size_t y_extent[] = {lats.size()};
        const std::size_t x_extent[] = {lons.size()};
        check_written(f.put_floats(st_.y_varid, origin, y_extent, lats.data()));
        check_written(f.put_floats(st_.x_varid, origin, x_extent, lons.data()));
        io_.put(kTraceLog, "step 1000");

        // These 1-based values are only logged. The writes build their own 0-based start and count
        // arrays.
        st_.count = {1, 1, 1, 1};
        st_.start = {1, 1, 1, 1};
        // Kept until the final call, where it becomes the first time value.
        st_.start_time = creation_start;
        io_.put(kTraceLog, "2D output time =", st_.time_counter);
        io_.put(kTraceLog, "2D output start =", st_.start[0], st_.start[1], st_.start[2],
                st_.start[3]);
        io_.put(kTraceLog, "time_id", st_.time_id);
        const std::string_view name60 = first(at_.FLN(file_slot_), 60);
        for (int unit : {kTraceLog, kWarningsLog})
            io_.put(unit, "Info: Create file ", name60, "NRECS =", nrecs, "start_time (epoch time)",
                    st_.start_time);
        st_.count = {xcount, ycount, 1, 1};
        st_.start = {1, 1, 1, 1};
        st_.first_call = false;
        io_.put(kTraceLog, "step 1075");
    }

    void write_record(std::int32_t k, std::int32_t nrecs) {
        const rt::Array2<float>& grid = at_.OUTARRAY;
        const std::int32_t xcount = at_.xcount, ycount = at_.ycount;
        // OUTARRAY is (row, column) and may be larger than the grid, but it must be at least
        // ycount by xcount, or the transposition would read past it.
        if (!grid.allocated() || grid.extent(1) < static_cast<std::size_t>(std::max(ycount, 0)) ||
            grid.extent(2) < static_cast<std::size_t>(std::max(xcount, 0))) {
            io_.put(
                rt::kConsole,
                std::string_view(fmt::format(
                    "Error: outarray of {} rows and {} columns is smaller than the grid of {} "
                    "rows and {} columns written to {}",
                    grid.extent(1), grid.extent(2), ycount, xcount, rt::trimmed(st_.FILE_NAME))));
            stop(kOutarrayStop);
        }
        // Only logged; the record's actual position is k - 1 in the start array below.
        st_.start[3] = k;
        // A grid of one row or one column has its middle in row or column 1.
        const float middle = grid(std::max(1, ycount / 2), std::max(1, xcount / 2));
        if (member_.midpoint_line)
            io_.put(kTraceLog, "midpoint val", middle);
        transpose_into_work_array();
        io_.put(kTraceLog, "step 1100", middle);
        if (member_.flow_lines) {
            io_.put(kTraceLog, "ncid", st_.file.id());
            io_.put(kTraceLog, "temp_varid", st_.temp_varid);
            io_.put(kTraceLog, "point(1,1) value", grid(1, 1));
            io_.put(kTraceLog, "start", st_.start[0], st_.start[1], st_.start[2], st_.start[3]);
            io_.put(kTraceLog, "count", st_.count[0], st_.count[1], st_.count[2], st_.count[3]);
        }
        // k counts from 1, so k = 1 writes time index 0. Each call writes one time step of one
        // level over the whole grid.
        const std::size_t start[] = {static_cast<std::size_t>(k - 1), 0, 0, 0};
        const std::size_t count[] = {1, 1, static_cast<std::size_t>(ycount),
                                     static_cast<std::size_t>(xcount)};
        check_written(st_.file.put_floats(st_.temp_varid, start, count, st_.TEMP_OUT.data()));
        io_.put(kTraceLog, "step 1200", nrecs);
    }

    // OUTARRAY is stored rows fastest; the record goes out columns (x) fastest.
    void transpose_into_work_array() {
        // The stride is OUTARRAY's allocated row count, not ycount, so extra rows are skipped.
        // With stride 10 and cols 2, j = 2 and i = 1 give out[5] = in[12].
        const std::size_t rows = static_cast<std::size_t>(at_.ycount);
        const std::size_t cols = static_cast<std::size_t>(at_.xcount);
        const std::size_t stride = at_.OUTARRAY.extent(1);
        const float* in = at_.OUTARRAY.data();
        float* out = st_.TEMP_OUT.data();
        for (std::size_t j = 0; j < rows; ++j)
            for (std::size_t i = 0; i < cols; ++i)
                out[j * cols + i] = in[i * stride + j];
    }

    void write_time_axis_and_close(std::int32_t k, std::int32_t nrecs, std::int32_t step_minutes) {
        // With start_time 1000, step 60 and nrecs 3, the values 1000, 1060 and 1120 go to indices
        // 0, 1 and 2, one put per value.
        std::int32_t n = 1;
        for (; n <= nrecs; ++n) {
            const std::int32_t value =
                minutes(std::int64_t{st_.start_time} + std::int64_t{n - 1} * step_minutes);
            const std::size_t start[] = {static_cast<std::size_t>(n - 1)};
            const std::size_t count[] = {1};
            check_written(st_.file.put_ints(st_.time_id, start, count, &value));
        }
        // After the loop n is nrecs + 1, or 1 when nrecs is 0 or less and nothing was written.
        st_.time_counter = n;
        io_.put(kTraceLog, "step 1040");
        if (member_.count_line)
            for (int unit : {kWarningsLog, rt::kConsole})
                io_.put(unit, k, nrecs, at_.id, at_.ni);
        io_.put(kTraceLog, "step 1050 ncid,k,nrecs", st_.file.id(), k, nrecs);
        // Its status is checked too, because a failed close can leave the file incomplete.
        check_written(st_.file.close());
        // Set only after a successful close, so the next call of this writer creates a new file
        // from its own slot.
        st_.first_call = true;
        const std::string_view name40 = first(st_.FILE_NAME, 40);
        for (int unit : {rt::kConsole, kWarningsLog})
            io_.put(unit, "Info: closed  .nc file   ", name40);
    }

    void put_list(int unit, std::string_view label, const std::vector<float>& values) {
        // Label and values go out as one list write, so all the coordinates share one trace
        // record.
        std::vector<rt::WriteArg> items;
        items.reserve(values.size() + 1);
        items.emplace_back(label);
        for (float v : values)
            items.emplace_back(v);
        io_.write_list(unit, items);
    }

    rt::Io& io_;
    const toolkit::AreaTalveros& at_;
    Write2dState& st_;
    const WriterMember& member_;
    std::int32_t file_slot_;
};

// The fixed-variable writers' axis starts two data steps after the event's origin and steps by
// the data step.
void write_fixed(rt::Io& io, const toolkit::AreaTalveros& at, Write2dState& st,
                 const WriterMember& member, std::int32_t k, std::int32_t nrecs,
                 std::int32_t close_flag, std::int32_t file_slot) {
    // With deltat 3, the axis starts at epoch_minutes + 360 and steps by 180. Both are recomputed
    // at every call: creation_start is used only at the creating call and step_minutes only at the
    // closing one.
    const std::int32_t creation_start =
        minutes(std::int64_t{at.epoch_minutes} + std::int64_t{120} * at.deltat);
    const std::int32_t step_minutes = minutes(std::int64_t{at.deltat} * 60);
    WriterCall(io, at, st, member, file_slot)
        .run(k, nrecs, close_flag, member.variable, member.units, creation_start, step_minutes);
}

} // namespace

void WRITE_2D(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers, std::int32_t k,
              std::int32_t nrecs, std::int32_t close_flag, std::int32_t file_slot,
              std::string_view T_NAME, std::string_view T_UNITS, std::int32_t step_hours) {
    // Unlike the fixed writers, the generic axis starts at epoch_minutes itself. Its step comes
    // from the caller, so step_hours 6 gives 360 minutes.
    const std::string name = rt::fixed(T_NAME, 3);
    const std::string units = rt::fixed(T_UNITS, 3);
    WriterCall(io, at, writers.write_2d, kGeneric, file_slot)
        .run(k, nrecs, close_flag, name, units, at.epoch_minutes,
             minutes(std::int64_t{step_hours} * 60));
}

void WRITE_2D_FLOW(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                   std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                   std::int32_t file_slot) {
    // Each fixed writer passes only its own state in NetcdfWriters, so its file stays apart from
    // the others'.
    write_fixed(io, at, writers.flow, kFlow, k, nrecs, close_flag, file_slot);
}

void WRITE_2D_SWE(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                  std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                  std::int32_t file_slot) {
    write_fixed(io, at, writers.swe, kSwe, k, nrecs, close_flag, file_slot);
}

void WRITE_2D_UZS(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                  std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                  std::int32_t file_slot) {
    write_fixed(io, at, writers.uzs, kUzs, k, nrecs, close_flag, file_slot);
}

void WRITE_2D_GRID_RUNOFF(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                          std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                          std::int32_t file_slot) {
    write_fixed(io, at, writers.grid_runoff, kGridRunoff, k, nrecs, close_flag, file_slot);
}

void WRITE_2D_CUMM_ET(rt::Io& io, const toolkit::AreaTalveros& at, NetcdfWriters& writers,
                      std::int32_t k, std::int32_t nrecs, std::int32_t close_flag,
                      std::int32_t file_slot) {
    write_fixed(io, at, writers.cumm_et, kCummEt, k, nrecs, close_flag, file_slot);
}

} // namespace gridio
