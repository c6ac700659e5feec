// The HydrologicalParam section: the class count check, the class names and the eighteen
// per-class land-cover tables.
#include <vector>

#include "params/par_phases.h"
#include "params/section_engine.h"
#include "rt/io.h"

namespace params {

namespace {

using AT = toolkit::AreaTalveros;
constexpr std::string_view kLandCoverClasses = ":LandCoverClasses";
constexpr std::string_view kClassName = ":ClassName";

constexpr KeywordRow kLandCoverRows[] = {
    {kLandCoverClasses, reader_scalar<&ParReader::classcount_par>},
    {kClassName, element<&AT::NCLASS>, Extent::Classes},
    {":ds,", element<&AT::DS>, Extent::Classes},
    {":dsfs", element<&AT::DSFS>, Extent::Classes},
    {":rec", element<&AT::REC>, Extent::Classes},
    {":ak,", element<&AT::AK>, Extent::Classes},
    {":akfs", element<&AT::AKFS>, Extent::Classes},
    {":retn", element<&AT::RETN>, Extent::Classes},
    {":ak2,", element<&AT::AK2>, Extent::Classes},
    {":ak2fs", element<&AT::AK2FS>, Extent::Classes},
    {":r3,", element<&AT::R3>, Extent::Classes},
    {":r3fs", element<&AT::R3FS>, Extent::Classes},
    {":r4", element<&AT::R4>, Extent::Classes},
    {":fpet", element<&AT::FPET>, Extent::Classes},
    {":ftall", element<&AT::FTALL>, Extent::Classes},
    {":flint", element<&AT::FLINT>, Extent::Classes},
    {":fcap", element<&AT::FCAP>, Extent::Classes},
    {":ffcap", element<&AT::FFCAP>, Extent::Classes},
    {":spore", element<&AT::SPORE>, Extent::Classes},
    {":fratio", element<&AT::FRATIO>, Extent::Classes},
};

// The par file must have been written for the watershed's classes: every per-class line is
// read with the watershed's count, so a different count would shift every class's values. A
// count that cannot be read is named first, with its line: the count shown is then the one held
// before it.
void check_class_count(ParReader& rd) {
    rt::Io& io = rd.io;
    if (rd.classcount_par == rd.at.classcount)
        return;
    if (rd.read_status != 0)
        io.write_line(rt::kConsole, line_read_failure(rd));
    io.put(rt::kConsole, "WARNING:");
    io.put(rt::kConsole, "no of land cover classes in this par file");
    io.put(rt::kConsole, "classcount parfile=", rd.classcount_par);
    io.put(rt::kConsole, "does not match");
    io.put(rt::kConsole, "the number in the shd file");
    io.put(rt::kConsole, "classcount shd file=", rd.at.classcount);
    io.put(rt::kConsole, "please check");
    io.put(rt::kConsole);
    io.pause("Hit enter to abort");
    io.stop("progran aborted in write_par_10 @ 348");
}

void echo_class_names(ParReader& rd) {
    std::vector<rt::WriteArg> names;
    names.reserve(static_cast<std::size_t>(value_count(rd, Extent::Classes)));
    for (std::int32_t j = 1; j <= rd.at.classcount; ++j)
        names.emplace_back(std::string_view(rd.at.NCLASS(j)));
    rd.io.write_list(rt::kConsole, names);
}

void after_land_cover_line(ParReader& rd, const KeywordRow& row) {
    if (row.keyword == kLandCoverClasses)
        check_class_count(rd);
    else if (row.keyword == kClassName)
        echo_class_names(rd);
}

constexpr Section kHydrologicalParam{
    .start = HydrologicalParLine,
    .end = EndHydrologicalParLine,
    .keywords = kLandCoverRows,
    .report_before = ReportLine{"HydrologicalParLine - line ", HydrologicalParLine},
    .report_after = ReportLine{"EndHydrologicalParLine - line ", EndHydrologicalParLine},
    .error_line = "error in :HydrologicalParameters",
    .stop_text = "Program aborted in read_par_parser @ 401",
    .after_keyword_line = after_land_cover_line,
};

} // namespace

void land_cover_parameters(ParReader& rd) {
    run_section(rd, kHydrologicalParam);
}

std::span<const KeywordRow> land_cover_keywords() {
    return kLandCoverRows;
}

} // namespace params
