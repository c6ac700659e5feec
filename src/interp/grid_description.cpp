#include "interp/grid_description.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "interp/grid_gauge_lists.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/text.h"
#include "toolkit/label_line.h"
#include "toolkit/log_units.h"

namespace interp {

namespace {

using toolkit::AreaTalveros;
using toolkit::kInfoLog;

constexpr std::int32_t kUnit = kGridDescriptionUnit;
constexpr std::size_t kLabelLength = 20;

void open_description(rt::Io& io, const AreaTalveros& at) {
    const int status = io.open(kUnit, description_name(at), rt::OpenMode::Old);
    if (status == ENOENT) {
        io.put(rt::kConsole, " file ", description_name(at, 40), " not found   ios=", status);
        io.put(rt::kConsole, "It looks like there was no bsnm.pdl file");
        io.put(rt::kConsole, "If you have already run kartex.exe, you need to rename");
        io.put(rt::kConsole, "new.pdl to bsnm.pdl (where bsnm = your basin nime)");
        io.write_line(rt::kConsole, rt::open_failure_line(description_name(at), status));
        io.stop("program aborted in inpgrd @40");
    }
    if (status != 0) {
        io.put(rt::kConsole, " problems opening pdl file ");
        io.put(rt::kConsole, description_name(at, 72));
        io.put(rt::kConsole, " ios=", status);
        io.put(rt::kConsole, " filename =", description_name(at, 40));
        io.write_line(rt::kConsole, rt::open_failure_line(description_name(at), status));
        io.stop("program aborted in inpgrd @ 44");
    }
    if (at.iopt > 0)
        io.put(kInfoLog, "Opened ", description_name(at, 50));
    io.put(rt::kConsole, "Opened ", description_name(at, 50));
}

// A grid that cannot be sized (no positive spacing, no whole cell, a count beyond the integers)
// would leave the driver's grids without cells or divide the gauge positions by zero.
template <class... A>
[[noreturn]] void refuse_grid(rt::Io& io, const AreaTalveros& at, const A&... values) {
    io.put(rt::kConsole, "No valid grid in ", rt::trimmed(description_name(at)), ":", values...);
    io.stop("Program aborted in inpgrd: no valid grid");
}

// ---- new format ----

// How a line of the labelled header is read.
enum class LineRead {
    Free,       // free-form: the label, then the value when there is one
    Zone,       // free-form: the label and the zone on a UTM grid, else the label alone
    LabelAlone, // formatted (A20): exactly one line, its first 20 characters
};

struct HeaderLine {
    int message;                         // the line number that its failure message names
    LineRead read;                       // how it is read
    std::string_view echo;               // its echo on the information log; empty for free-form
    std::optional<rt::ReadTarget> value; // where its value goes
};

rt::WriteArg echo_item(const rt::ReadTarget& target) {
    if (auto* const* text = std::get_if<std::string*>(&target))
        return std::string_view(**text);
    if (auto* const* real = std::get_if<float*>(&target))
        return **real;
    return *std::get<std::int32_t*>(target);
}

bool is_utm(const AreaTalveros& at) {
    return at.COORDSYS1.compare(0, 3, "UTM") == 0;
}

// A value that cannot be read, or one that a null value or a slash leaves out, fails the line:
// kept, a number would leave the watershed's origin, counts or cell sizes in a grid said to be
// this one, a text its coordinate system or datum. A line that holds no value after its label
// fails naming that line, not the later one the read would take its value from.
int read_header_line(rt::Io& io, AreaTalveros& at, const HeaderLine& line, std::string& label,
                     rt::ListReadError& read, std::string& failure) {
    if (line.read == LineRead::LabelAlone)
        return io.getf(kUnit, "(A20)", label);
    if (line.read == LineRead::Zone && !is_utm(at)) {
        at.zone1 = 0;
        return io.list(kUnit, label);
    }
    if (!line.value)
        return io.list(kUnit, label);
    toolkit::LabelLineRead result = toolkit::read_label_line(io, kUnit, label, *line.value);
    read = std::move(result.read);
    failure = std::move(result.missing);
    return result.status;
}

// The echo comes before the status test, so a line that fails is echoed as the read left it.
void echo_and_check(rt::Io& io, const AreaTalveros& at, const HeaderLine& line,
                    const std::string& label, int status, std::string_view failure) {
    if (at.iopt > 0) {
        const std::string_view shown(label);
        if (line.echo.empty() && line.value)
            io.put(kInfoLog, shown, echo_item(*line.value));
        else if (line.value)
            io.putf(kInfoLog, line.echo, shown, echo_item(*line.value));
        else
            io.putf(kInfoLog, line.echo, shown);
    }
    if (status == rt::kReadOk)
        return;
    io.put(rt::kConsole, "Problems reading line " + std::to_string(line.message) + " in file: ",
           description_name(at));
    io.write_line(rt::kConsole,
                  failure.empty() ? io.failed_read_line(kUnit, status) : std::string(failure));
    io.put(rt::kConsole);
    io.stop("Program aborted in inpgrd @ 1356");
}

bool reads_a_number(const AreaTalveros& at, const HeaderLine& line) {
    return line.value && !std::holds_alternative<std::string*>(*line.value) &&
           !(line.read == LineRead::Zone && !is_utm(at));
}

// A number written with a decimal comma or a thousands separator would be read as its first
// part.
void read_and_check(rt::Io& io, AreaTalveros& at, const HeaderLine& line, std::string& label) {
    const std::size_t before = io.line_number(kUnit);
    rt::ListReadError read;
    std::string failure;
    const int status = read_header_line(io, at, line, label, read, failure);
    echo_and_check(io, at, line, label, status, failure);
    if (reads_a_number(at, line))
        io.refuse_ambiguous_comma(kUnit, before, read, rt::trimmed(label));
}

// The description must keep the watershed grid's counts: the per-cell grids were sized from
// those, and the driver sizes the step grids from the counts returned here.
void check_new_grid(rt::Io& io, const AreaTalveros& at, std::int32_t shd_xcount,
                    std::int32_t shd_ycount) {
    if (!(at.grde > 0.0f) || !(at.grdn > 0.0f))
        refuse_grid(io, at, " xdelta =", at.xdelta, " ydelta =", at.ydelta);
    if (at.xcount == shd_xcount && at.ycount == shd_ycount)
        return;
    io.put(rt::kConsole, "Grid of ", rt::trimmed(description_name(at)),
           ": xcount, ycount =", at.xcount, at.ycount, " but in the shd file =", shd_xcount,
           shd_ycount);
    io.stop("Program aborted in inpgrd: pdl grid does not match the shd grid");
}

void read_new_format(rt::Io& io, AreaTalveros& at, std::int32_t& ixr, std::int32_t& iyr) {
    io.put(rt::kConsole, "New format ", description_name(at, 30), " pdl file found");
    io.put(rt::kConsole, "Please look in ???_info.txt for error hints");
    io.put(rt::kConsole);
    if (at.iopt > 0) {
        io.put(kInfoLog, " ");
        io.put(kInfoLog, "Echo data from    ", description_name(at, 40));
        io.put(kInfoLog, " ");
    }
    const std::int32_t shd_xcount = at.xcount;
    const std::int32_t shd_ycount = at.ycount;
    std::string label(kLabelLength, ' ');
    std::string line2_text(10, ' ');
    const std::array<HeaderLine, 12> lines = {{
        {2, LineRead::Free, "", &line2_text},
        {5, LineRead::Free, "(A20,A10)", &at.COORDSYS1},
        {6, LineRead::Free, "(A20,A10)", &at.datum1},
        {7, LineRead::Zone, "(A20,I12)", &at.zone1},
        {8, LineRead::LabelAlone, "(A20)", std::nullopt},
        {9, LineRead::Free, "(A20,F12.3)", &at.xorigin},
        {9, LineRead::Free, "(A20,F12.3)", &at.yorigin},
        {10, LineRead::Free, "(A20)", std::nullopt},
        {11, LineRead::Free, "(A20,I12)", &at.xcount},
        {12, LineRead::Free, "(A20,I12)", &at.ycount},
        {13, LineRead::Free, "(A20,F12.3)", &at.xdelta},
        {14, LineRead::Free, "(A20,F12.3)", &at.ydelta},
    }};
    for (const HeaderLine& line : lines)
        read_and_check(io, at, line, label);
    if (at.iopt > 0)
        io.put(kInfoLog, "Finished reading header ", description_name(at, 40));

    at.grde = at.xdelta / 1000.0f;
    at.grdn = at.ydelta / 1000.0f;
    check_new_grid(io, at, shd_xcount, shd_ycount);

    read_and_check(io, at, {26, LineRead::LabelAlone, "(A20)", std::nullopt}, label);
    ixr = at.xcount;
    iyr = at.ycount;
}

// ---- old format ----

// The degrees and minutes of the bounds of a lat-long grid.
struct LatLongBounds {
    std::int32_t lat_deg_min = 0, lat_min_min = 0, lat_deg_max = 0, lat_min_max = 0;
    std::int32_t lon_deg_min = 0, lon_min_min = 0, lon_deg_max = 0, lon_min_max = 0;
};

constexpr std::string_view kOldFormat = "(13I5,2F5.1)";

// The grid's extent along one axis, or 0 when the quotient gives no whole cell or no count that
// a 32-bit integer holds.
std::int32_t grid_count(std::int32_t low, std::int32_t high, float spacing) {
    const float quotient = static_cast<float>(high - low) / spacing;
    if (!(quotient > -1.0f && quotient < 2147483647.0f))
        return 0;
    return static_cast<std::int32_t>(quotient) + 1;
}

void read_old_line(rt::Io& io, AreaTalveros& at, LatLongBounds& b) {
    io.rewind(kUnit);
    io.put(rt::kConsole, "New format ", description_name(at), " pdl file NOT found");
    io.put(rt::kConsole, "Please look in ???_info.txt for error hints");
    io.put(rt::kConsole);
    if (at.iopt > 0) {
        io.put(kInfoLog, "Old format found");
        io.put(kInfoLog);
    }
    const int status =
        io.getf(kUnit, kOldFormat, at.gridkm_pdl, at.iymin_pdl, at.iymax_pdl, at.jxmin_pdl,
                at.jxmax_pdl, b.lat_deg_min, b.lat_min_min, b.lat_deg_max, b.lat_min_max,
                b.lon_deg_min, b.lon_min_min, b.lon_deg_max, b.lon_min_max, at.grdn, at.grde);
    if (at.iopt > 0)
        io.putf(kInfoLog, kOldFormat, at.gridkm_pdl, at.iymin_pdl, at.iymax_pdl, at.jxmin_pdl,
                at.jxmax_pdl, b.lat_deg_min, b.lat_min_min, b.lat_deg_max, b.lat_min_max,
                b.lon_deg_min, b.lon_min_min, b.lon_deg_max, b.lon_min_max, at.grdn, at.grde);
    io.put(rt::kConsole, "fln(3)= ", description_name(at));
    io.put(rt::kConsole, "iostat= ", status);
    io.put(rt::kConsole);
    if (status != rt::kReadOk) {
        io.put(rt::kConsole, " Problem reading ", description_name(at));
        io.put(rt::kConsole, " The above line = values found");
        // The status alone does not show which field failed: the file's own line does.
        io.write_line(rt::kConsole, io.failed_read_line(kUnit, status));
        io.stop("Program aborted in inpgrd @ 235");
    }
}

void set_lat_long_grid(rt::Io& io, AreaTalveros& at, const LatLongBounds& b) {
    if (at.iopt > 0)
        io.putf(kInfoLog, "(8I5,2F8.1)", b.lat_deg_min, b.lat_min_min, b.lat_deg_max, b.lat_min_max,
                b.lon_deg_min, b.lon_min_min, b.lon_deg_max, b.lon_min_max, at.grdn, at.grde);
    at.iymin_pdl = b.lat_deg_min * 60 + b.lat_min_min;
    at.iymax_pdl = b.lat_deg_max * 60 + b.lat_min_max;
    at.jxmin_pdl = b.lon_deg_min * 60 + b.lon_min_min;
    at.jxmax_pdl = b.lon_deg_max * 60 + b.lon_min_max;
    at.grdn_pdl = std::trunc(at.grdn);
    at.grde_pdl = std::trunc(at.grde);
}

void set_metric_grid(rt::Io& io, AreaTalveros& at) {
    if (at.iopt > 0)
        io.putf(kInfoLog, kOldFormat, at.gridkm_pdl, at.iymin_pdl, at.iymax_pdl, at.jxmin_pdl,
                at.jxmax_pdl);
    const auto size = static_cast<float>(at.gridkm_pdl);
    at.grdn = size;
    at.grde = size;
    at.grdn_pdl = size;
    at.grde_pdl = size;
}

void read_old_format(rt::Io& io, AreaTalveros& at, std::int32_t& ixr, std::int32_t& iyr) {
    LatLongBounds bounds;
    read_old_line(io, at, bounds);
    at.pdl_old_format = true;
    rt::assign(at.llflg, at.gridkm_pdl > 0 ? "n" : "y");
    if (at.gridkm_pdl > 0)
        set_metric_grid(io, at);
    else
        set_lat_long_grid(io, at, bounds);

    if (!(at.grdn > 0.0f) || !(at.grde > 0.0f))
        refuse_grid(io, at, " grdn =", at.grdn, " grde =", at.grde);
    ixr = grid_count(at.jxmin_pdl, at.jxmax_pdl, at.grde);
    iyr = grid_count(at.iymin_pdl, at.iymax_pdl, at.grdn);
    if (ixr < 1 || iyr < 1)
        refuse_grid(io, at, " jxmin, jxmax =", at.jxmin_pdl, at.jxmax_pdl, " grde =", at.grde,
                    " iymin, iymax =", at.iymin_pdl, at.iymax_pdl, " grdn =", at.grdn);
}

} // namespace

void INPGRD(rt::Io& io, AreaTalveros& at, std::int32_t& ixr, std::int32_t& iyr, std::int32_t& ng) {
    open_description(io, at);

    std::string junk(kLabelLength, ' ');
    io.getf(kUnit, "(A20,I12)", junk);
    io.put(rt::kConsole);
    if (at.iopt > 0)
        io.put(kInfoLog, "First line pdl file =  ", std::string_view(junk));
    io.put(rt::kConsole, "First line pdl file =  ", std::string_view(junk));

    if (junk[0] == '#')
        read_new_format(io, at, ixr, iyr);
    else
        read_old_format(io, at, ixr, iyr);
    if (at.iopt > 0)
        io.putf(kInfoLog, "('iyr=',I5,'  ixr=',I5)", iyr, ixr);

    if (at.iopt > 0)
        io.put(kInfoLog, "finished reading the pdl file header");
    io.put(rt::kConsole, "finished reading the pdl file header");
    io.put(rt::kConsole);
    io.put(rt::kConsole, "ng=", ng);

    if (ng == 2 || ng == -1)
        close_description(io, at, at.iopt > 0,
                          "closed u 33,file name: ", "-----------------------------------------");
    else
        read_grid_gauge_lists(io, at, ng);
}

void close_description(rt::Io& io, const AreaTalveros& at, bool to_info_log,
                       std::string_view file_line, std::string_view rule) {
    io.close(kUnit);
    if (to_info_log) {
        io.put(kInfoLog, file_line, description_name(at, 30));
        io.put(kInfoLog);
        io.put(kInfoLog, rule);
        io.put(kInfoLog);
    }
    io.put(rt::kConsole, "closed unit 33");
    io.put(rt::kConsole, "file name:  ", description_name(at, 50));
    io.put(rt::kConsole);
}

} // namespace interp
