// Every keyword line of the example's parameter file reads the same whatever separates its keyword
// from its values: its comma, a blank, a tab, or blanks in place of every comma.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <ios>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "params/par_test_support.h"

namespace {

using params_testing::ParRun;
using AT = toolkit::AreaTalveros;

const std::filesystem::path kExamplePar =
    std::filesystem::path(PLUVEX_EXAMPLE_BASIN) / "basin" / "example_par.csv";

template <class T, int R> void put(std::ostringstream& out, const rt::Array<T, R>& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        out << table.data()[i] << ',';
    out << '\n';
}

// Every value the reader leaves in the shared state, written out exactly.
std::string parameters(const AT& at) {
    std::ostringstream out;
    out << std::hexfloat;
    for (const float AT::*scalar :
         {&AT::a1,           &AT::a2,           &AT::a3,          &AT::a4,
          &AT::a5,           &AT::a6,           &AT::a7,          &AT::a8,
          &AT::a9,           &AT::a10,          &AT::a11,         &AT::a12,
          &AT::fmadjust,     &AT::fmalow,       &AT::fmahigh,     &AT::gladjust,
          &AT::rlapse,       &AT::tlapse,       &AT::elvref,      &AT::rainsnowtemp,
          &AT::radinfl,      &AT::smoothdist,   &AT::flgevp2,     &AT::albe,
          &AT::tempa2,       &AT::tempa3,       &AT::tton,        &AT::lat,
          &AT::a5dlt,        &AT::a5low,        &AT::a5hgh,       &AT::fmadjustdlt,
          &AT::fmadjustlow,  &AT::fmadjusthgh,  &AT::fmalowdlt,   &AT::fmalowlow,
          &AT::fmalowhgh,    &AT::fmahighdlt,   &AT::fmahighlow,  &AT::fmahighhgh,
          &AT::gladjustdlt,  &AT::gladjustlow,  &AT::gladjusthgh, &AT::rlapsedlt,
          &AT::rlapselow,    &AT::rlapsehgh,    &AT::tlapsedlt,   &AT::tlapselow,
          &AT::tlapsehgh,    &AT::radinfldlt,   &AT::radinfllow,  &AT::radinflhgh,
          &AT::smoothdisdlt, &AT::smoothdislow, &AT::smoothdishgh})
        out << at.*scalar << ',';
    for (const std::int32_t AT::*scalar :
         {&AT::iopt, &AT::itype, &AT::itrace, &AT::numa, &AT::ddsflg, &AT::nrvr_par,
          &AT::sublimmode, &AT::nper, &AT::kc, &AT::maxn, &AT::errflg})
        out << at.*scalar << ',';
    out << '\n';
    for (const rt::Array<float, 1> AT::*table :
         {&AT::DS,       &AT::DSFS,          &AT::CHNL,        &AT::R3,        &AT::R4,
          &AT::R3FS,     &AT::REC,           &AT::AK,          &AT::AKFS,      &AT::R3LOW,
          &AT::RECLOW,   &AT::AKLOW,         &AT::AKFSLOW,     &AT::AK2FSLOW,  &AT::R3HGH,
          &AT::RECHGH,   &AT::AKHGH,         &AT::AKFSHGH,     &AT::AK2FSHGH,  &AT::R3DLT,
          &AT::RECDLT,   &AT::AKDLT,         &AT::AKFSDLT,     &AT::AK2FSDLT,  &AT::RETN,
          &AT::AK2,      &AT::RETNLOW,       &AT::AK2LOW,      &AT::RETNHGH,   &AT::AK2HGH,
          &AT::RETNDLT,  &AT::AK2DLT,        &AT::AK2FS,       &AT::FPET,      &AT::FPETDLT,
          &AT::FPETLOW,  &AT::FPETHGH,       &AT::FTALL,       &AT::FTALLDLT,  &AT::FTALLLOW,
          &AT::FTALLHGH, &AT::FRATIO,        &AT::FRATIODLT,   &AT::FRATIOLOW, &AT::FRATIOHGH,
          &AT::FMDLT,    &AT::FMLOW,         &AT::FMHGH,       &AT::BASDLT,    &AT::BASLOW,
          &AT::BASHGH,   &AT::SUBDLT,        &AT::SUBLOW,      &AT::SUBHGH,    &AT::BASE,
          &AT::FM,       &AT::FMN,           &AT::WHCL,        &AT::TIPM,      &AT::UADJ,
          &AT::RHO,      &AT::SUBLIM_FACTOR, &AT::SUBLIM_RATE, &AT::FLINT,     &AT::FFCAP,
          &AT::FCAP,     &AT::SPORE,         &AT::ALB,         &AT::R2NLOW,    &AT::R2NHGH,
          &AT::R2NDLT,   &AT::THETADLT,      &AT::THETALOW,    &AT::THETAHGH,  &AT::KCONDDLT,
          &AT::KCONDLOW, &AT::KCONDHGH,      &AT::FLZLOW,      &AT::FLZHGH,    &AT::FLZDLT,
          &AT::PWRLOW,   &AT::PWRHGH,        &AT::PWRDLT,      &AT::RLAKELOW,  &AT::RLAKEHGH,
          &AT::RLAKEDLT, &AT::FLZ_O,         &AT::PWR_O,       &AT::R1N_O,     &AT::R2N_O,
          &AT::MNDR_O,   &AT::AA2_O,         &AT::AA3_O,       &AT::AA4_O,     &AT::THETA_O,
          &AT::WIDEP_O,  &AT::KCOND_O,       &AT::POOL_O,      &AT::RLAKE_O,   &AT::SNOCAP,
          &AT::POT,      &AT::POTFS,         &AT::FLZ,         &AT::PWR,       &AT::R1N,
          &AT::R2N,      &AT::MNDR,          &AT::AA2,         &AT::AA3,       &AT::AA4,
          &AT::THETA,    &AT::WIDEP,         &AT::KCOND,       &AT::POOL,      &AT::RLAKE,
          &AT::SINLAT,   &AT::COSLAT,        &AT::TANLAT})
        put(out, at.*table);
    for (const rt::Array<float, 2> AT::*table :
         {&AT::H, &AT::FPETMO, &AT::EVAP, &AT::SDCD, &AT::SDCSCA})
        put(out, at.*table);
    put(out, at.IDUMP);
    put(out, at.NSDC);
    put(out, at.RIVTYPE);
    put(out, at.NCLASS);
    return out.str();
}

// What a read of a parameter file gives: its stop, if any, the console, the information log and
// every value it leaves.
std::string outcome(const std::vector<std::string>& lines) {
    ParRun run;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    run.write_par(text);
    const std::string stop = run.read_until_stop();
    return "stop: " + stop + "\nconsole:\n" + run.console.str() + "log:\n" +
           run.log("debug/pluvex_info.txt") + "values:\n" + parameters(run.at);
}

std::vector<std::string> example_lines() {
    return testing_support::split_lines(testing_support::read_file(kExamplePar));
}

// The keyword of a keyword line as the example writes it, with a comma right after it, or "".
std::string_view keyword_of(std::string_view line) {
    const std::size_t comma = line.find(',');
    if (!line.starts_with(':') || comma == std::string_view::npos ||
        line.substr(0, comma).find(' ') != std::string_view::npos)
        return {};
    return line.substr(0, comma);
}

// The line with the values it gives replaced by 13 each: a line before it that its own values
// must overwrite.
std::string with_other_values(std::string_view line, std::string_view keyword) {
    std::string other(keyword);
    std::istringstream values{std::string(line.substr(keyword.size()))};
    for (std::string value; std::getline(values, value, ',');)
        if (value.find_first_not_of(' ') != std::string::npos)
            other += ",13";
    return other + ",";
}

std::string replaced(std::string line, std::size_t from, char comma, std::string_view by) {
    for (std::size_t at = line.find(comma, from); at != std::string::npos;
         at = line.find(comma, at + by.size()))
        line.replace(at, 1, by);
    return line;
}

TEST(ExampleKeywordLines, ReadTheSameWithABlankOrATabInPlaceOfTheirComma) {
    const std::vector<std::string> example = example_lines();
    int keyword_lines = 0;
    for (std::size_t i = 0; i < example.size(); ++i) {
        const std::string& line = example[i];
        const std::string_view keyword = keyword_of(line);
        if (keyword.empty())
            continue;
        ++keyword_lines;
        SCOPED_TRACE(line);
        // The two counts are checked as soon as they are read: another count stops the run, so
        // the line is tried with another count; every other line after a line of the same keyword
        // with other values, which the line must overwrite.
        const bool checked_at_once = keyword == ":LandCoverClasses" || keyword == ":RiverClasses";
        const std::string other = with_other_values(line, keyword);
        const std::string tried = checked_at_once ? other : line;
        // The file with `edited` in place of the line.
        const auto with = [&](const std::string& edited) {
            std::vector<std::string> lines(example.begin(), example.begin() + i);
            if (!checked_at_once)
                lines.push_back(other);
            lines.push_back(edited);
            lines.insert(lines.end(), example.begin() + i + 1, example.end());
            return outcome(lines);
        };
        const std::string as_written = with(tried);
        ASSERT_NE(as_written, with("#")) << "the line changes nothing: the test would miss a line "
                                            "passed over";
        const std::size_t after = keyword.size();
        EXPECT_EQ(with(tried.substr(0, after) + " " + tried.substr(after + 1)), as_written)
            << "a blank after the keyword";
        EXPECT_EQ(with(tried.substr(0, after) + "\t" + tried.substr(after + 1)), as_written)
            << "a tab after the keyword";
        EXPECT_EQ(with(replaced(tried, after, ',', " ")), as_written) << "blanks for every comma";
    }
    EXPECT_GT(keyword_lines, 150);
}

} // namespace
