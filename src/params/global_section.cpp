// The GlobalParameters section: the run-wide scalars, each echoed as it is read.
#include <iterator>

#include "params/par_phases.h"
#include "params/section_engine.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
// Every row but :iopt is read with this mode; only :iopt uses ReadMode::WithStatus.
constexpr ReadMode kNoStatus = ReadMode::WithoutStatus;

// There is one Extent::One row per keyword, and the last item, where given, is the label echoed
// before the value. Each CHNL entry from 1 to 5 has its own keyword line and fills a fixed element
// of CHNL.
constexpr KeywordRow kGlobalRows[] = {
    {":iopt", scalar<&AT::iopt>, Extent::One, ReadMode::WithStatus, "iopt="},
    {":itype", scalar<&AT::itype>, Extent::One, kNoStatus, "itype="},
    {":itrace", scalar<&AT::itrace>, Extent::One, kNoStatus, "itrace="},
    {":a1,", scalar<&AT::a1>, Extent::One, kNoStatus, "a1="},
    {":a2,", scalar<&AT::a2>, Extent::One, kNoStatus, "a2="},
    {":a3,", scalar<&AT::a3>, Extent::One, kNoStatus},
    {":a4,", scalar<&AT::a4>, Extent::One, kNoStatus},
    {":a5,", scalar<&AT::a5>, Extent::One, kNoStatus},
    {":a6,", scalar<&AT::a6>, Extent::One, kNoStatus},
    {":a7,", scalar<&AT::a7>, Extent::One, kNoStatus},
    {":a8,", scalar<&AT::a8>, Extent::One, kNoStatus},
    {":a9,", scalar<&AT::a9>, Extent::One, kNoStatus},
    {":a10", scalar<&AT::a10>, Extent::One, kNoStatus, "a10="},
    {":a11", scalar<&AT::a11>, Extent::One, kNoStatus},
    {":a12", scalar<&AT::a12>, Extent::One, kNoStatus, "a12="},
    {":fmadjust", scalar<&AT::fmadjust>, Extent::One, kNoStatus},
    {":fmalow", scalar<&AT::fmalow>, Extent::One, kNoStatus},
    {":fmahigh", scalar<&AT::fmahigh>, Extent::One, kNoStatus},
    {":gladjust", scalar<&AT::gladjust>, Extent::One, kNoStatus},
    {":rlapse", scalar<&AT::rlapse>, Extent::One, kNoStatus},
    {":tlapse", scalar<&AT::tlapse>, Extent::One, kNoStatus},
    {":elvref", scalar<&AT::elvref>, Extent::One, kNoStatus, "elvref="},
    {":rainsnowtemp", scalar<&AT::rainsnowtemp>, Extent::One, kNoStatus},
    {":radiusinflce", scalar<&AT::radinfl>, Extent::One, kNoStatus},
    {":smoothdist", scalar<&AT::smoothdist>, Extent::One, kNoStatus},
    {":flgevp2", scalar<&AT::flgevp2>, Extent::One, kNoStatus},
    {":albe", scalar<&AT::albe>, Extent::One, kNoStatus},
    {":tempa2", scalar<&AT::tempa2>, Extent::One, kNoStatus},
    {":tempa3", scalar<&AT::tempa3>, Extent::One, kNoStatus},
    {":tton", scalar<&AT::tton>, Extent::One, kNoStatus},
    {":lat", scalar<&AT::lat>, Extent::One, kNoStatus},
    {":chnl(1)", fixed_element<&AT::CHNL, 1>, Extent::One, kNoStatus, "chnl(1)="},
    {":chnl(2)", fixed_element<&AT::CHNL, 2>, Extent::One, kNoStatus},
    {":chnl(3)", fixed_element<&AT::CHNL, 3>, Extent::One, kNoStatus},
    {":chnl(4)", fixed_element<&AT::CHNL, 4>, Extent::One, kNoStatus},
    {":chnl(5)", fixed_element<&AT::CHNL, 5>, Extent::One, kNoStatus, "chnl(5)="},
};

// Every value is echoed, whatever the echo level: the hydrologist sees what the run uses.
void echo_global_value(ParReader& rd, const KeywordRow& row) {
    // Element 1 is read back because every row here holds a single value.
    const rt::WriteArg value = value_of(row.target(rd, 1));
    // A row without a label echoes the bare number: :a3, prints only its value, while :a10 prints
    // "a10=" and then the value.
    if (row.echo_label.empty()) {
        rd.io.write_list(rt::kConsole, std::span<const rt::WriteArg>(&value, 1));
        return;
    }
    // The label and the value go to write_list together, as one list.
    const rt::WriteArg items[] = {row.echo_label, value};
    rd.io.write_list(rt::kConsole, items);
}

void report_lines_read(ParReader& rd) {
    // The line count reaches the console only when iopt is above 0.
    if (rd.at.iopt > 0)
        rd.io.put(rt::kConsole, "no of lines read in the par file =", rd.nlines);
}

// The echo hook runs after each keyword line, so values print in the order the file gives them.
// Unlike the other sections shown, the end-line report is given as report_before rather than
// report_after.
constexpr Section kGlobalParameters{
    .start = GlobalParLine,
    .end = EndGlobalParLine,
    .keywords = kGlobalRows,
    .report_before = ReportLine{"EndGlobalParLine - line", EndGlobalParLine},
    .error_line = "error in :GlobalParameters",
    .stop_text = "Program aborted in read_par_parser @ 322",
    .after_keyword_line = echo_global_value,
    .after_status_test = report_lines_read,
};

} // namespace

// The result of run_section is dropped: unlike GlobalParLimits, a missing section brings no
// defaults here.
void global_parameters(ParReader& rd) {
    run_section(rd, kGlobalParameters);
}

// Returns a span over the static table the section reads, so it stays valid for the whole run.
std::span<const KeywordRow> global_keywords() {
    return kGlobalRows;
}

} // namespace params
