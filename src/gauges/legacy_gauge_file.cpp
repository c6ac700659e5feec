#include "gauges/legacy_gauge_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "gauges/conversion_factor.h"
#include "gauges/gauge_limits.h"
#include "rt/format.h"
#include "rt/io.h"
#include "rt/list_read.h"
#include "rt/text.h"
#include "toolkit/label_line.h"
#include "toolkit/log_units.h"
#include "toolkit/station_arrays.h"

namespace gauges {

namespace {

using toolkit::AreaTalveros;
using toolkit::kInfoLog;

constexpr std::int32_t kUnit = kLegacyGaugeUnit;
constexpr std::int32_t kGridDescriptionSlot = 3; // the precipitation-grid description
constexpr std::size_t kFirstLineLength = 25;
constexpr std::size_t kLabelLength = 20;
constexpr std::string_view kGaugeListName = "met_station_coordinates.xyz";
constexpr std::string_view kEndOfDataStop = " program aborted in rdrag @zxc";
constexpr std::string_view kFactorStop = "program aborted in rdrag: UnitConversion 0.0 or below";
constexpr std::string_view kFactorNotFiniteStop =
    "program aborted in rdrag: UnitConversion not a finite number";
constexpr std::uint64_t kValuesPerDataLine = 1200; // the repeat count of the data line format

// The forms of the file, as its first line tells them.
enum class Form { Label, FixedColumn };

// Arguments and form of one call.
struct Call {
    AreaTalveros& at;
    LegacyGaugeState& state;
    std::int32_t& nhours;
    float& conv;
    std::int32_t& ng;
    std::string& FILEFORMAT;
    Form form = Form::FixedColumn;
};

std::string_view gauge_file_name(const AreaTalveros& at) {
    return at.FLN(kLegacyGaugeSlot);
}

std::size_t gauge_count(std::int32_t ng) {
    return static_cast<std::size_t>(std::max<std::int32_t>(ng, 0));
}

// ---- opening and the first line ----

void open_gauge_file(rt::Io& io, const AreaTalveros& at) {
    const std::string_view name = gauge_file_name(at);
    if (const int found = rt::file_status(name); found != 0) {
        io.put(rt::kConsole);
        io.put(rt::kConsole, "Fatal error");
        io.put(rt::kConsole, "file ", name, " not found");
        io.put(rt::kConsole, "file name should be something like: raing\\yyyymmdd.rag");
        io.put(rt::kConsole);
        io.put(rt::kConsole, "This program requires a rain gauge data file (.rag)");
        io.put(rt::kConsole, "If you do not have gauge data, please create a dummy");
        io.put(rt::kConsole, "with all -1 for data for at least one station");
        io.put(rt::kConsole, "and make reference to it in the event.evt file");
        io.write_line(rt::kConsole, rt::open_failure_line(name, found));
        io.put(rt::kConsole);
        io.stop("program aborted in rdrag @ 57");
    }
    if (const int status = io.open(kUnit, name, rt::OpenMode::Old); status != 0) {
        io.put(rt::kConsole, "error opening ", name);
        io.put(rt::kConsole, "posible cause: file opened by another program");
        io.write_line(rt::kConsole, rt::open_failure_line(name, status));
        io.put(rt::kConsole);
        io.stop("program aborted in rdrag @ 50");
    }
    io.put(kInfoLog, "Opened  ", name, "  in rdrag");
    io.put(kInfoLog);
}

// First lines of data kinds that this program has no reader for.
struct NoDataKind {
    std::string_view first_line;
    std::array<std::string_view, 2> console; // an empty second text writes no second line
    bool remo = false;
};

constexpr std::array<NoDataKind, 8> kNoDataKinds = {{
    {"MOLOCH", {" Going to special case inprag_mo", " Back from inprag_mo  .... "}},
    {"MESO-NH", {" Back from inprag_nh  .... ", {}}},
    {"MC2", {" Back from inprag_mc  .... ", {}}},
    {"MM5RE", {" Back from inprag_mc  .... ", {}}},
    {"MM5E1", {" Back from inprag_mc  .... ", {}}},
    {"BOLAM3", {" Back from inprag_mc  .... ", {}}},
    {"GAUGE", {" Back from inprag_mc  .... ", {}}},
    {" -103.81  50.04 remo.422.", {" Back from inp_data_remo  .... ", {}}, true},
}};

// Nothing of such a file can be loaded, and on a first event no station array exists yet:
// going on would distribute another event's gauges, or none at all.
[[noreturn]] void refuse_no_data_kind(rt::Io& io, Call& call, const NoDataKind& kind) {
    for (const std::string_view line : kind.console)
        if (!line.empty())
            io.put(rt::kConsole, line);
    if (kind.remo) {
        call.conv = 1.0f;
        call.at.deltat = 6;
    }
    io.close(kUnit);
    io.put(rt::kConsole, "No gauge data read from ", rt::trimmed(gauge_file_name(call.at)));
    io.stop("program aborted in rdrag: no gauge data in this file");
}

// Reads and logs the first line and tells the form; stops on a data kind without gauge data.
Form read_first_line(rt::Io& io, Call& call) {
    std::string first_line(kFirstLineLength, ' ');
    io.getf_or_stop(kUnit, "(A25)", first_line);
    io.putf(kInfoLog, "(A25,\"     ignored - in rdrag\")", std::string_view(first_line));
    for (const NoDataKind& kind : kNoDataKinds)
        if (rt::eq_padded(first_line, kind.first_line))
            refuse_no_data_kind(io, call, kind);
    call.at.deltat = -1;
    return rt::eq_padded(first_line, "#") ? Form::Label : Form::FixedColumn;
}

// ---- per-gauge lists ----

// One free-form read of `targets` with status from `lines`, the unit's lines; a read of no
// targets still consumes a line. Returns the status, and in `read` the number of the item at
// which a failed read stopped or what a read that succeeds left of its last line.
int read_list(rt::Io& io, rt::RecordSource& lines, std::span<const rt::ReadTarget> targets,
              rt::ListReadError& read, rt::LeftOut left_out,
              rt::NonFinite non_finite = rt::NonFinite::Refused) {
    read = {};
    if (targets.empty()) {
        std::string passed_over(1, ' ');
        return io.read_record(kUnit, passed_over);
    }
    return rt::list_read(lines, targets, &read, left_out, non_finite);
}
int read_list(rt::Io& io, std::span<const rt::ReadTarget> targets, rt::ListReadError& read,
              rt::LeftOut left_out, rt::NonFinite non_finite = rt::NonFinite::Refused) {
    return read_list(io, *io.reader(kUnit), targets, read, left_out, non_finite);
}

// The unit's lines as a free-form read takes them, each kept, so that the entries of a list can
// be counted as that read saw them, whatever lines it ran on over.
class KeptLines final : public rt::RecordSource {
  public:
    explicit KeptLines(rt::RecordSource& lines) : lines_(lines) {}
    int next_record(std::string_view& record) override {
        const int status = lines_.next_record(record);
        if (status == rt::kReadOk)
            kept_.emplace_back(record);
        return status;
    }
    // The values each line gave, as the read took them.
    std::vector<std::int64_t> values() const { return rt::run_on_values(lines()); }
    // Whether the read's first `values` values include one given, not left out.
    bool gives_a_value(std::uint64_t values) const { return rt::gives_a_value(lines(), values); }
    // The first line that holds anything, counted from 0 (the line count when none does): where
    // the read's items begin, after the blank lines it passed over.
    std::size_t first_with_text() const {
        std::size_t k = 0;
        while (k < kept_.size() && rt::first_text(kept_[k]) == kept_[k].size())
            ++k;
        return k;
    }
    // Line `k` as the read took it, counted from 0.
    std::string_view line(std::size_t k) const { return kept_.at(k); }

  private:
    std::vector<std::string_view> lines() const { return {kept_.begin(), kept_.end()}; }

    rt::RecordSource& lines_;
    std::vector<std::string> kept_;
};

template <class A> std::vector<rt::ReadTarget> targets_of(A& array, std::int32_t ng) {
    std::vector<rt::ReadTarget> targets;
    targets.reserve(gauge_count(ng));
    for (std::int32_t n = 1; n <= ng; ++n)
        targets.emplace_back(&array(n));
    return targets;
}

template <class A>
void append_items(std::vector<rt::WriteArg>& items, const A& array, std::int32_t ng) {
    for (std::int32_t n = 1; n <= ng; ++n) {
        if constexpr (std::is_same_v<std::decay_t<decltype(array(n))>, std::string>)
            items.emplace_back(std::string_view(array(n)));
        else
            items.emplace_back(array(n));
    }
}

// Writes the `ng` values of `array` on one free-form line.
template <class A> void put_list(rt::Io& io, int unit, const A& array, std::int32_t ng) {
    std::vector<rt::WriteArg> items;
    items.reserve(gauge_count(ng));
    append_items(items, array, ng);
    io.write_list(unit, items);
}

// A label-form list of the gauges and what its failure says.
struct GaugeList {
    std::string_view entries; // what the list holds: "names", "x coordinates"
    std::string_view entry;   // one of them
    std::string_view failure; // the console line before the gauge's number
    std::string_view stop_text;
};

// Where a list of the label form ends and how many entries it holds. Nothing in the form marks
// the end of a list: its read runs on over lines until it has a value for every gauge, and its
// last line ends it. A line the read runs on into begins what follows instead when it cannot
// continue a list that already has an entry: it holds a value for every gauge by itself (the
// next list, after a list one short), or the read cannot take its first word as a number (the
// label line after the y coordinates).
struct ListExtent {
    // The lines that give the list its entries, counted from the first line of its read (0 for
    // a list of none).
    std::size_t first = 0;
    std::size_t last = 0;
    std::int64_t entries = 0;
    bool cut_short = false; // a line the read took begins what follows the list
};

// `values` holds what each line the read took gave it; `failed_item` the item at which a read
// stopped on a word it could not take, 0 when it did not.
ListExtent list_extent(std::span<const std::int64_t> values, std::int32_t ng, int failed_item) {
    ListExtent list;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const bool word_begins_line = k + 1 == values.size() && failed_item == list.entries + 1;
        if (list.entries > 0 && (values[k] >= ng || word_begins_line)) {
            list.cut_short = true;
            return list;
        }
        if (values[k] == 0)
            continue;
        list.first = list.entries == 0 ? k + 1 : list.first;
        list.last = k + 1;
        list.entries += values[k];
    }
    return list;
}

// Every list of the label form holds one entry per gauge, as a list of a station table does: one
// more (a null value before the first name, an x before the first) would give every gauge its
// neighbour's name or place, one fewer (a slash) would leave a gauge without, and the read would
// pass over either in silence. The stop names the file, the lines of the list and both counts.
[[noreturn]] void stop_on_list_count(rt::Io& io, const GaugeList& list, const ListExtent& extent,
                                     std::int32_t ng, std::size_t before) {
    const std::size_t first = before + std::max<std::size_t>(extent.first, 1);
    const std::size_t last = before + std::max<std::size_t>(extent.last, 1);
    io.stop(fmt::format("Error reading {}, {}: the list of {} holds {} entries for {} gauges; "
                        "each gauge takes exactly one {}",
                        io.unit_name(kUnit),
                        first == last ? fmt::format("line {}", last)
                                      : fmt::format("lines {} to {}", first, last),
                        list.entries, extent.entries, ng, list.entry));
}

// Reads the label form's list of `ng` names or coordinates, logs it, and stops on a failure
// after naming the gauge at which the read stopped and the file's line it stopped on. A
// coordinate that a null value or a slash leaves out is such a failure: kept, it would place the
// gauge where an earlier event or the zero-filled start left it; so is one written with a decimal
// comma, which would move every later gauge along the list. A name left out is blank, never an
// earlier event's.
template <class A>
void read_gauge_list(rt::Io& io, A& array, std::int32_t ng, const GaugeList& list) {
    constexpr bool names = std::is_same_v<std::decay_t<decltype(array(1))>, std::string>;
    const std::size_t before = io.line_number(kUnit);
    if constexpr (names)
        for (std::int32_t n = 1; n <= ng; ++n)
            rt::assign(array(n), "");
    KeptLines lines(*io.reader(kUnit));
    rt::ListReadError read;
    const int status = read_list(io, lines, targets_of(array, ng), read, rt::LeftOut::Refused);
    put_list(io, kInfoLog, array, ng);
    if constexpr (!names)
        if (status == rt::kReadOk)
            io.refuse_ambiguous_comma(kUnit, before, read, fmt::format("the {}", list.entries));
    const ListExtent extent =
        list_extent(lines.values(), ng, status == rt::kReadBad ? read.item : 0);
    if (status != rt::kReadOk && !extent.cut_short) {
        io.put(rt::kConsole, list.failure, read.item);
        io.write_line(rt::kConsole, io.failed_read_line(kUnit, status));
        io.stop(list.stop_text);
    }
    if (extent.cut_short || extent.entries != ng)
        stop_on_list_count(io, list, extent, ng, before);
}

// Writes "met_station_coordinates.xyz": x, y and name of every gauge.
template <class X, class Y>
void write_gauge_list(rt::Io& io, const AreaTalveros& at, const X& x, const Y& y, std::int32_t ng) {
    if (const int status = io.open(kLegacyGaugeListUnit, kGaugeListName, rt::OpenMode::Unknown);
        status != 0) {
        io.put(rt::kConsole, "Error opening ", kGaugeListName);
        io.write_line(rt::kConsole, rt::open_failure_line(kGaugeListName, status));
        io.stop("program aborted in rdrag: met_station_coordinates.xyz cannot be written");
    }
    for (std::int32_t n = 1; n <= ng; ++n)
        io.put(kLegacyGaugeListUnit, x(n), y(n), std::string_view(at.GNAME(n)));
    io.close(kLegacyGaugeListUnit);
}

// ---- label form ----

// One header line: a label and its value, free-form. A value that cannot be read, a number
// that a null value or a slash leaves out, or one written with a decimal comma stops the run
// naming the file, the line and the text: kept as it was, or read as two, a gauge count or a
// factor would change every value of the event without a word. A text left out so stops it too:
// kept, the coordinate system, the datum or the start date and time would be an earlier file's;
// and so does a line that holds no value after its label, naming that line.
template <class V> void read_header_line(rt::Io& io, std::string& label, V& value) {
    const std::size_t before = io.line_number(kUnit);
    const toolkit::LabelLineRead line = toolkit::read_label_line(io, kUnit, label, &value);
    if (!line.missing.empty())
        io.stop(line.missing);
    if (line.status != rt::kReadOk)
        io.stop(rt::read_failure_line(
            line.status, line.status == rt::kReadEnd ? io.unit_name(kUnit) : io.place(kUnit),
            line.read.item, line.read.text));
    if constexpr (std::is_arithmetic_v<V>)
        io.refuse_ambiguous_comma(kUnit, before, line.read, rt::trimmed(label));
}

// A line of a label alone cannot fail but at the end of the file, which the reads after it meet.
void read_header_line(rt::Io& io, std::string& label) {
    io.list(kUnit, label);
}

template <class... V> void header_line(rt::Io& io, std::string& label, V&... value) {
    read_header_line(io, label, value...);
    if constexpr (sizeof...(V) == 0)
        io.put(kInfoLog, std::string_view(label));
    else
        io.put(kInfoLog, std::string_view(label), value...);
}

void read_label_header(rt::Io& io, Call& call, std::string& label) {
    AreaTalveros& at = call.at;
    header_line(io, label, call.FILEFORMAT);
    header_line(io, label, at.COORDSYS1);
    header_line(io, label, at.datum1);
    header_line(io, label, at.zone1);
    header_line(io, label);
    header_line(io, label, at.startdate);
    header_line(io, label, at.starttime);
    read_header_line(io, label);
    header_line(io, label, call.ng);
    header_line(io, label, call.nhours);
    header_line(io, label, at.deltat);
    header_line(io, label, call.conv);
    header_line(io, label);
}

// A repeat count lets a few characters stand for any number of gauges, so that no size of the
// file bounds their count: it is held to what a station table can give.
void check_gauge_count(rt::Io& io, const Call& call) {
    if (call.ng <= kMostGauges)
        return;
    io.stop(fmt::format("Error reading {}: NoOfGauges {} is above {}, the most gauges a gauge file "
                        "can hold",
                        io.unit_name(kUnit), call.ng, kMostGauges));
}

// Every name, coordinate and value of the gauges needs at least a character and a separator,
// unless a repeat count or a slash stands for it: a header that announces more than the rest of
// the file can hold is refused before the station arrays and the value table are sized for it.
void check_label_counts_fit(rt::Io& io, const Call& call) {
    const std::int32_t deltat = call.at.deltat;
    if (deltat > kLongestStep) {
        io.put(rt::kConsole, "deltat longer than a year - must be", kLongestStep, " or less");
        io.stop("Program aborted in rdrag: deltat beyond a year");
    }
    const std::uint64_t gauges = gauge_count(call.ng);
    const std::uint64_t steps = gauge_count(call.nhours / deltat);
    // Every list holds a value for each gauge.
    if (gauges * (3 + steps) <= io.values_left(kUnit, gauges))
        return;
    io.stop(fmt::format("Error reading {}: {} gauges over {} hours in steps of {} are more names, "
                        "coordinates and values than the {} characters after the header can hold",
                        io.unit_name(kUnit), call.ng, call.nhours, deltat, io.chars_left(kUnit)));
}

// STA_ELV is sized for the file's gauges; a label-form file gives no elevations.
void size_station_elevations(rt::Io& io, AreaTalveros& at, std::int32_t ng) {
    const bool again = at.STA_ELV.allocated();
    if (at.STA_ELV.allocate(gauge_count(ng)))
        return;
    io.put(rt::kConsole, "Error with allocation of sta_elv");
    io.put(rt::kConsole, " in rdkelvo");
    io.stop_on_failed_allocation(again ? "Program aborted in rdkelvo_ef @ 195"
                                       : "Program aborted in rdkelvo_ef @ 204");
}

// Whether the text begins with a number as a data step writes one: beyond the range of a real
// too, and the words NaN and Inf that stand for a value not measured.
bool begins_with_a_number(std::string_view text) {
    double number = 0.0;
    const rt::ReadTarget target = &number;
    rt::TextSource source(text);
    return rt::list_read(source, std::span(&target, 1), nullptr, rt::LeftOut::Refused,
                         rt::NonFinite::Read) == rt::kReadOk;
}

// The form takes the two label lines after the y coordinates by their place: a line there that
// begins with a number is a data line, or one of the label lines is missing or a line too many
// stands before them, and every step would be read a line off, the event's frames an hour late.
void refuse_number_for_label(rt::Io& io, std::string_view which) {
    const std::string_view record = io.record_read_last(kUnit);
    const std::string_view line = record.substr(rt::first_text(record));
    if (!begins_with_a_number(line))
        return;
    io.stop(fmt::format("Error reading {}: expected the {} label line after the y coordinates, "
                        "which begins with a word that is no number, but the line begins with "
                        "the number \"{}\"",
                        io.place(kUnit), which, line.substr(0, rt::read_extent(line, 1))));
}

void read_label_form(rt::Io& io, Call& call) {
    AreaTalveros& at = call.at;
    io.put(rt::kConsole, " .rag format rain gauge file found");
    rt::assign(call.state.newfmtflg, "y");
    if (at.iopt == 2)
        io.put(rt::kConsole, " In rdrag @ checkpoint a1");

    std::string label(kLabelLength, ' ');
    read_label_header(io, call, label);
    refuse_factor_of_zero_or_below(io, gauge_file_name(at), call.conv, kFactorStop);
    io.put(rt::kConsole, "no of gauges for allocation =", call.ng);
    // A step length of 0 gives no defined number of steps and a negative one none at all.
    if (at.deltat < 1) {
        io.put(rt::kConsole, "deltat not specified - must be > 1");
        io.stop("Program aborted in rdrag @ 165");
    }
    check_gauge_count(io, call);
    check_label_counts_fit(io, call);
    io.put(rt::kConsole, "iall =", at.iall);
    toolkit::allocate_legacy_station_arrays(
        io, at, call.ng, "***Allocation of AREA16A arrays failed in rdrag @ 179***");
    toolkit::ensure_extent(io, at.RRAIN, "***Allocation of AREA16A arrays failed in rdrag @190***",
                           gauge_count(call.ng), gauge_count(call.nhours));
    size_station_elevations(io, at, call.ng);

    read_gauge_list(io, at.GNAME, call.ng,
                    {"names", "name",
                     " error reading precip station name n=", " program aborted in pluvex @ 166"});
    read_gauge_list(io, at.XSTA, call.ng,
                    {"x coordinates", "x coordinate",
                     " error reading x coordinate n=", " program aborted in pluvex @ 178"});
    read_gauge_list(io, at.YSTA, call.ng,
                    {"y coordinates", "y coordinate",
                     " error reading y coordinate n=", " program aborted in pluvex @ 172"});
    for (const std::string_view which : {"first", "second"}) {
        const int status = io.list(kUnit, label);
        io.putf(kInfoLog, "(A20,I5)", std::string_view(label));
        if (status == rt::kReadOk)
            refuse_number_for_label(io, which);
    }
    io.put(rt::kConsole, "finished reading header in .rag file");
    io.put(kInfoLog);
    write_gauge_list(
        io, at, [&](std::int32_t n) { return at.XSTA(n); },
        [&](std::int32_t n) { return at.YSTA(n); }, call.ng);
}

// ---- fixed-column form ----

// Without an old-format description the legacy bounds are 0 and the gauges would land
// relative to 0 km, far outside the grid, without a word.
void require_old_format_description(rt::Io& io, const AreaTalveros& at) {
    if (at.pdl_old_format)
        return;
    io.put(rt::kConsole, "The fixed-column gauge file ", rt::trimmed(gauge_file_name(at)),
           " is placed on the grid of an old-format precipitation-grid description, but ",
           rt::trimmed(at.FLN(kGridDescriptionSlot)), " is not one");
    io.stop("program aborted in rdrag: the fixed-column gauge file needs an old-format pdl file");
}

// Every gauge has a line of its own and every hour at least one (1200 values to a line): counts
// that need more lines than the file has left are refused before anything is sized for them. The
// soil moisture line is not counted, so that a file that lacks it meets the end of its data with
// the message that names that cause.
void check_fixed_counts_fit(rt::Io& io, const Call& call) {
    const std::uint64_t gauges = gauge_count(call.ng);
    if (gauges == 0)
        return;
    const std::uint64_t lines_per_hour = (gauges + kValuesPerDataLine - 1) / kValuesPerDataLine;
    const std::uint64_t lines = io.records_left(kUnit);
    if (gauges + gauge_count(call.nhours) * lines_per_hour <= lines)
        return;
    io.stop(fmt::format("Error reading {}: {} gauges and {} hours need more than the {} lines "
                        "after the counts",
                        io.unit_name(kUnit), call.ng, call.nhours, lines));
}

// Reads all station lines again in the short layout (northing, easting, name).
void read_short_station_lines(rt::Io& io, AreaTalveros& at, std::int32_t ng) {
    io.rewind(kUnit);
    std::string passed_over(1, ' ');
    for (int k = 0; k < 2; ++k)
        io.read_record_or_stop(kUnit, passed_over);
    const rt::Format echo("(5X,2I5,1X,A12)");
    for (std::int32_t n = 1; n <= ng; ++n) {
        io.getf_or_stop(kUnit, "(2I5,1X,A12)", at.SNG(n), at.EWG(n), at.GNAME(n));
        for (const int unit : {kInfoLog, rt::kConsole})
            io.putf(unit, echo, at.SNG(n), at.EWG(n), std::string_view(at.GNAME(n)));
    }
}

void read_lat_long_station_lines(rt::Io& io, AreaTalveros& at, std::int32_t ng) {
    io.put(rt::kConsole, " looking for lat-long coordinates");
    const rt::Format line("(4I5,1X,A12)");
    const rt::Format echo("(5X,4I5,1X,A12)");
    bool last_failed = false;
    std::string first_failure;
    for (std::int32_t n = 1; n <= ng; ++n) {
        const std::array<rt::ReadTarget, 5> targets = {&at.SNG(n), &at.SNGMIN(n), &at.EWG(n),
                                                       &at.EWGMIN(n), &at.GNAME(n)};
        int failed_item = 0;
        const int status = io.read_formatted(kUnit, line, targets, &failed_item);
        last_failed = status != rt::kReadOk;
        if (last_failed && first_failure.empty())
            first_failure = rt::read_failure_line(status, io.place(kUnit), failed_item, "");
        if (last_failed)
            continue;
        io.putf(kInfoLog, echo, at.SNG(n), at.SNGMIN(n), at.EWG(n), at.EWGMIN(n),
                std::string_view(at.GNAME(n)));
        at.SNG(n) = toolkit::minutes_of_arc(at.SNG(n), at.SNGMIN(n));
        at.EWG(n) = toolkit::minutes_of_arc(at.EWG(n), at.EWGMIN(n));
    }
    // A file in the short layout fails every line; the last one decides. A lat-long file with a
    // line that cannot be read would place that gauge where the line left it.
    if (last_failed)
        read_short_station_lines(io, at, ng);
    else if (!first_failure.empty())
        io.stop(first_failure);
}

void read_metric_station_lines(rt::Io& io, AreaTalveros& at, std::int32_t ng) {
    io.put(rt::kConsole, " looking for utm coordinates");
    const rt::Format echo("(5X,2I5,1X,A12)");
    for (std::int32_t n = 1; n <= ng; ++n) {
        io.getf_or_stop(kUnit, "(2I5,1X,A12)", at.SNG(n), at.EWG(n), at.GNAME(n));
        io.putf(kInfoLog, echo, at.SNG(n), at.EWG(n), std::string_view(at.GNAME(n)));
    }
}

// Gauge positions as grid cells from the legacy bounds: a gauge on the south or west bound lies
// at 0.5, one cell further at 1.5.
void convert_to_grid_cells(AreaTalveros& at, std::int32_t ng) {
    const auto south = static_cast<float>(at.iymin_pdl);
    const auto west = static_cast<float>(at.jxmin_pdl);
    for (std::int32_t n = 1; n <= ng; ++n) {
        at.YSTA(n) = (static_cast<float>(at.SNG(n)) - south + at.grdn * 0.5f) / at.grdn;
        at.XSTA(n) = (static_cast<float>(at.EWG(n)) - west + at.grde * 0.5f) / at.grde;
    }
}

void read_fixed_column_form(rt::Io& io, Call& call) {
    AreaTalveros& at = call.at;
    io.put(kInfoLog, " old format file found");
    rt::assign(call.FILEFORMAT, ".rag");
    rt::assign(call.state.newfmtflg, "n");
    require_old_format_description(io, at);

    io.getf_or_stop(kUnit, "(2I5,F5.0)", call.ng, call.nhours, call.conv);
    io.putf(kInfoLog, "(2I5,F5.2)", call.ng, call.nhours, call.conv);
    // A blank factor field reads as 0; "NaN" and "Inf" read as themselves.
    refuse_factor_not_finite(io, gauge_file_name(at), call.conv, kFactorNotFiniteStop);
    refuse_factor_of_zero_or_below(io, gauge_file_name(at), call.conv, kFactorStop);
    check_fixed_counts_fit(io, call);
    toolkit::allocate_legacy_station_arrays(
        io, at, call.ng, "***Allocation of AREA16A arrays failed in rdrag @296***");
    toolkit::ensure_extent(io, at.RRAIN, "***Allocation of AREA16A arrays failed in rdrag @302***",
                           gauge_count(call.ng), gauge_count(call.nhours));

    if (rt::eq_padded(at.llflg, "y"))
        read_lat_long_station_lines(io, at, call.ng);
    else
        read_metric_station_lines(io, at, call.ng);
    write_gauge_list(
        io, at, [&](std::int32_t n) { return at.EWG(n); },
        [&](std::int32_t n) { return at.SNG(n); }, call.ng);
    convert_to_grid_cells(at, call.ng);
    at.deltat = 1;
    rt::assign(at.startdate, "unknown");
    rt::assign(at.starttime, "unknown");
}

// ---- common part ----

void log_gauges(rt::Io& io, const Call& call) {
    const AreaTalveros& at = call.at;
    io.put(kInfoLog, "***", std::string_view(call.FILEFORMAT), "***");
    io.put(kInfoLog, "newfmtflg=", std::string_view(call.state.newfmtflg));
    io.put(kInfoLog);
    // The repeated group goes on over further lines for more than 999 gauges.
    const rt::Format names("(A10,999(A10))");
    const rt::Format values("(A10,999(F10.2))");
    std::vector<rt::WriteArg> items;
    items.reserve(gauge_count(call.ng) + 1);
    items.emplace_back(std::string_view("gname   "));
    append_items(items, at.GNAME, call.ng);
    io.write_formatted(kInfoLog, names, items);
    items.resize(1);
    items[0] = std::string_view("ysta    ");
    append_items(items, at.YSTA, call.ng);
    io.write_formatted(kInfoLog, values, items);
    items.resize(1);
    items[0] = std::string_view("xsta    ");
    append_items(items, at.XSTA, call.ng);
    io.write_formatted(kInfoLog, values, items);
    io.put(kInfoLog);
}

// Stops a read that ran short of data with its stop text, then the file and the line the read
// stopped at, which the console lines before the text do not name.
[[noreturn]] void stop_on_short_data(rt::Io& io, int status) {
    io.stop(kEndOfDataStop, status == rt::kReadEnd
                                ? fmt::format("The read stopped at the end of {}, after line {}",
                                              io.unit_name(kUnit), io.line_number(kUnit))
                                : io.failed_read_line(kUnit, status));
}

void read_soil_moisture(rt::Io& io, AreaTalveros& at, std::int32_t ng) {
    rt::ListReadError read;
    // Nothing reads the soil moisture on: a value left out may keep what it held.
    const int status = read_list(io, targets_of(at.SMCRAG, ng), read, rt::LeftOut::Kept);
    io.put(kInfoLog, "Initial soil moisture at precip station:");
    put_list(io, kInfoLog, at.SMCRAG, ng);
    io.put(kInfoLog);
    if (status != rt::kReadOk) {
        io.put(rt::kConsole, " Problems reading soil moisture line in");
        io.put(rt::kConsole, gauge_file_name(at));
        io.put(rt::kConsole);
        stop_on_short_data(io, status);
    }
    io.put(kInfoLog);
    io.put(kInfoLog, "Echo precip data:");
}

// Missing is missing everywhere: a value the read did not reach, or one that is not finite,
// becomes the no-data value, never another event's value or a zero taken for a measurement.
// Returns how many values a failed read or a value that is not finite made missing.
std::size_t mark_missing_values(std::span<float> values, int status, int failed_item) {
    std::size_t lost = 0;
    if (status != rt::kReadOk && failed_item > 0) {
        const auto first = values.begin() + (failed_item - 1);
        lost = static_cast<std::size_t>(values.end() - first);
        std::fill(first, values.end(), kMissingValue);
    }
    for (float& v : values) {
        if (!std::isfinite(v)) {
            v = kMissingValue;
            ++lost;
        }
    }
    return lost;
}

// Values taken as missing because they could not be read: how many, and the first line of them.
struct LostValues {
    std::size_t count = 0;
    std::string first_place;
    std::string first_line;
    // The text of the first value when the read failed on it, "" otherwise.
    std::string first_value;

    // `failed_value` is the text of the step's first value when the read failed on it: when every
    // step fails on its first value, that of the first step is the first lost, and the stop shows
    // it.
    void add(rt::Io& io, std::size_t lost, std::string_view failed_value) {
        if (lost == 0)
            return;
        if (count == 0) {
            first_place = io.place(kUnit);
            first_line = rt::shown_line(io.record_read_last(kUnit));
            first_value = rt::shown_line(failed_value);
        }
        count += lost;
    }

    [[noreturn]] void stop(rt::Io& io) const {
        std::string text = fmt::format("Error reading {}: no data step keeps a value, as each "
                                       "begins with a value that cannot be read as a number and "
                                       "so loses the rest of its step",
                                       first_place);
        if (!first_value.empty())
            text += fmt::format("; the first is \"{}\"", first_value);
        io.stop(text, fmt::format("The line reads: {}", first_line));
    }

    // Taken as missing, they would otherwise be lost without a word.
    void warn(rt::Io& io, std::string_view file) const {
        if (count == 0)
            return;
        io.write_line(rt::kConsole,
                      fmt::format("WARNING: values of {} that cannot be read, taken as missing: {}",
                                  rt::trimmed(file), count));
        io.write_line(rt::kConsole, fmt::format("The first is on {}: {}", first_place, first_line));
    }
};

// The text of the first 8-column field of a fixed-column data line, without its blanks.
std::string_view first_field(std::string_view line) {
    const std::string_view field = rt::trimmed(line.substr(0, 8));
    return field.substr(std::min(field.find_first_not_of(' '), field.size()));
}

// The first data step of the label form holds a number: one that gives none, or none before a
// word that is no number, is a line that stands where the step belongs (a note, a label line too
// many), and every step would be read a line off, the event's frames an hour late and its last
// step dropped. A number beyond the range of a real is a number, though the read cannot take it.
// `before` is the line before the step; `read` what its read gave.
void require_a_number(rt::Io& io, const KeptLines& lines, int status, const rt::ListReadError& read,
                      std::int32_t ng, std::size_t before) {
    const std::uint64_t taken =
        status == rt::kReadOk ? gauge_count(ng) : static_cast<std::uint64_t>(read.item - 1);
    if (ng < 1 || (taken > 0 && lines.gives_a_value(taken)) ||
        (status == rt::kReadBad && begins_with_a_number(read.text)))
        return;
    const std::size_t first = lines.first_with_text();
    std::string text = fmt::format("Error reading {}: expected the first data step, {}, but it "
                                   "holds no number",
                                   io.line_place(kUnit, before + 1 + first),
                                   ng == 1 ? std::string("a value for its one gauge")
                                           : fmt::format("a value for each of its {} gauges", ng));
    if (status == rt::kReadBad)
        text += fmt::format(": \"{}\" cannot be read as one", rt::shown_line(read.text));
    io.stop(text, fmt::format("The line reads: {}", rt::shown_line(lines.line(first))));
}

// Reads the data steps into hours deltat, 2*deltat, ... up to nhours and echoes each.
void read_data_steps(rt::Io& io, const Call& call) {
    AreaTalveros& at = call.at;
    const std::int32_t ng = call.ng;
    const std::size_t count = gauge_count(ng);
    const rt::Format data_line("(1200F8.0)");
    const rt::Format echo("(I10,999(F10.3))");
    std::vector<rt::ReadTarget> targets(count);
    std::vector<rt::WriteArg> items;
    items.reserve(count + 1);
    const std::int64_t step = at.deltat;
    LostValues lost;
    // A file whose every step loses all its values, its first failing to read (values joined by
    // ";", every value in quotes, a word before the numbers), is no file of missing values: taken
    // as such, the event's grids would stay empty with nothing but a warning to say why. Values
    // that read as missing, or as no finite number, are kept.
    bool any_value_kept = false;
    KeptLines first_step_lines(*io.reader(kUnit));
    for (std::int64_t h = step; h <= call.nhours; h += step) {
        const auto hour = static_cast<std::int32_t>(h);
        const std::span<float> values(count == 0 ? nullptr : &at.RRAIN(1, hour), count);
        std::fill(values.begin(), values.end(), kMissingValue);
        for (std::size_t n = 0; n < count; ++n)
            targets[n] = &values[n];
        int failed_item = 0;
        int status = rt::kReadOk;
        rt::ListReadError read;
        if (call.form == Form::Label) {
            // A value a null or a slash leaves out is missing, as the -1 filled in says; so is
            // one written NaN or Inf, as some programs write a value not measured, alone as in
            // the fixed-column form. One written with a decimal comma would move the step's later
            // values along its gauges.
            const std::size_t before = io.line_number(kUnit);
            const bool first_step = h == step;
            rt::RecordSource& lines = first_step ? first_step_lines : *io.reader(kUnit);
            status = read_list(io, lines, targets, read, rt::LeftOut::Kept, rt::NonFinite::Read);
            failed_item = read.item;
            if (first_step && status != rt::kReadEnd)
                require_a_number(io, first_step_lines, status, read, ng, before);
            if (const rt::AmbiguousComma found =
                    io.ambiguous_comma_read(kUnit, before, status, read))
                io.stop_on_ambiguous_comma(kUnit, found, fmt::format("data line {}", h / step));
        } else {
            status = io.read_formatted(kUnit, data_line, targets, &failed_item);
        }
        const bool first_failed = status != rt::kReadOk && failed_item == 1;
        any_value_kept = any_value_kept || !first_failed;
        lost.add(io, mark_missing_values(values, status, failed_item),
                 !first_failed              ? std::string_view()
                 : call.form == Form::Label ? std::string_view(read.text)
                                            : first_field(io.record_read_last(kUnit)));

        items.clear();
        items.emplace_back(hour);
        for (const float v : values)
            items.emplace_back(v);
        io.write_formatted(kInfoLog, echo, items);
        if (status == rt::kReadEnd) {
            io.put(rt::kConsole, " end of file reached in raing/yymmdd.rag");
            io.put(rt::kConsole, " probable cause: missing init soil moisture");
            io.put(rt::kConsole, " for first data line");
            io.put(rt::kConsole);
            stop_on_short_data(io, status);
        }
    }
    if (!any_value_kept && lost.count > 0)
        lost.stop(io);
    lost.warn(io, gauge_file_name(at));
}

// The file's factor is applied once here; the values take no further conversion.
void apply_conversion(rt::Io& io, AreaTalveros& at, const Call& call) {
    const float factor = call.conv;
    const std::size_t beyond_range = convert_step_values(at, call.ng, call.nhours, factor);
    call.conv = 1.0f;
    warn_of_values_beyond_range(io, gauge_file_name(at), beyond_range, factor);
}

void read_values(rt::Io& io, Call& call) {
    AreaTalveros& at = call.at;
    log_gauges(io, call);
    if (call.form == Form::FixedColumn)
        read_soil_moisture(io, at, call.ng);
    io.put(rt::kConsole, call.nhours, at.deltat);
    read_data_steps(io, call);
    io.put(kInfoLog, "hours of data entered = ", call.nhours);
    io.put(rt::kConsole, "hours of data entered = ", call.nhours);
    apply_conversion(io, at, call);

    io.close(kUnit);
    for (const int unit : {kInfoLog, rt::kConsole}) {
        io.put(unit, "Closed unit 35. Filename =  ", gauge_file_name(at));
        io.put(unit);
    }
}

} // namespace

void RDRAG(rt::Io& io, AreaTalveros& at, LegacyGaugeState& state, std::int32_t& nhours, float& conv,
           std::int32_t& ng, std::string& FILEFORMAT) {
    FILEFORMAT = rt::fixed(FILEFORMAT, kFileFormatLength);
    Call call{at, state, nhours, conv, ng, FILEFORMAT};
    open_gauge_file(io, at);
    call.form = read_first_line(io, call);
    if (call.form == Form::Label)
        read_label_form(io, call);
    else
        read_fixed_column_form(io, call);
    read_values(io, call);
}

} // namespace gauges
