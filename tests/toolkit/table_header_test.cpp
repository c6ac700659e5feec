/*
 * Drives the table-header keyword parsers one line at a time. Each parser gets the padded keyword
 * and value buffers a header reader would pass, and the test then inspects the TB0Param fields it
 * filled. A parser is expected to return 1 for a line it takes and 0 for a keyword it does not
 * know. It returns -1 for a known keyword whose value is missing or refused, and throws rt::Stop
 * on a value it cannot read. Table kinds without keywords of their own pass each line down the
 * table chain, which reaches the common header and coordinate-system parsers. The flow parser
 * tries its own keywords first.
 */
#include "toolkit/table_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "rt/text.h"
#include "support/case_names.h"

namespace toolkit {
namespace {

std::string padded(const std::string& s, std::size_t n) {
    return rt::fixed(s, n);
}

// What a header parser is handed for one line: the reader's keyword and value buffers.
struct Line {
    std::string keyword;
    std::int32_t keyLen;
    std::string value;
    // The keyword is padded to 128 characters and the value to 32768, while keyLen is the
    // keyword's trimmed length. Parsers must therefore compare only the first keyLen characters.
    Line(std::string_view kw, std::string_view v)
        : keyword(rt::fixed(kw, 128)), keyLen(static_cast<std::int32_t>(rt::trim_len(kw))),
          value(rt::fixed(v, 32768)) {}
};

struct TableHeaderFixture : ::testing::Test {
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
    // rag is reset in the constructor, so each parameterised case starts from the state that
    // untouched describes.
    RagParam rag;
    TableHeaderFixture() { INITRAGPARAM(rag); }

    // Builds the padded buffers for one line and returns what PARSERAGPARAM makes of them.
    std::int32_t rag_line(std::string_view kw, std::string_view value) {
        Line l(kw, value);
        return PARSERAGPARAM(io, rag, l.keyword, l.keyLen, l.value);
    }
};

// One line for PARSERAGPARAM: the keyword, the value, the expected return, and a check run on the
// table fields afterwards.
struct TableCase {
    const char* keyword;
    const char* value;
    std::int32_t result;
    std::function<void(const TB0Param&)> check;
};
// Double quotes in the value are printed as apostrophes in the case name.
void PrintTo(const TableCase& c, std::ostream* os) {
    std::string value(c.value);
    std::replace(value.begin(), value.end(), '"', '\'');
    *os << "[" << c.keyword << " " << value << "]";
}

class TableKeywordCases : public TableHeaderFixture,
                          public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableKeywordCases, StoresTheFirstWord) {
    const TableCase& c = GetParam();
    EXPECT_EQ(rag_line(c.keyword, c.value), c.result);
    c.check(rag.tb0);
}

// The table keywords of a freshly reset RagParam.
void untouched(const TB0Param& h) {
    EXPECT_EQ(h.deltaT, 0);
    EXPECT_EQ(h.unitConversion, 0.0f);
    EXPECT_EQ(h.name, rt::unassigned(30)); // reset keeps the never-set name
    EXPECT_EQ(h.ensim.name, padded("Unknown", 64));
    EXPECT_EQ(h.coordsys.projection, padded("Cartesian", 12));
}

// Only the first word of a value is stored: "6 hours" stores 6, "25.4, 1" stores 25.4, and "a,b"
// stores a. A 40-character name is cut to its 30-character field, and a quoted name keeps its
// blank. The parser does not match ":DeltaT" and returns 0 for it, and the flow keywords are
// unknown here.
INSTANTIATE_TEST_SUITE_P(
    RagChain, TableKeywordCases,
    ::testing::Values(
        TableCase{":deltat", "6", 1, [](const TB0Param& h) { EXPECT_EQ(h.deltaT, 6); }},
        TableCase{":deltat", "6 hours", 1, [](const TB0Param& h) { EXPECT_EQ(h.deltaT, 6); }},
        TableCase{":deltat", "", -1, untouched}, TableCase{":deltat", "   ", -1, untouched},
        // A slash ends the read before any value: the field keeps its value.
        TableCase{":deltat", "/6", -1, untouched}, TableCase{":unitconversion", ",", -1, untouched},
        TableCase{":unitconversion", "0.001", 1,
                  [](const TB0Param& h) { EXPECT_EQ(h.unitConversion, 0.001f); }},
        TableCase{":unitconversion", "25.4, 1", 1,
                  [](const TB0Param& h) { EXPECT_EQ(h.unitConversion, 25.4f); }},
        TableCase{":name", "a,b", 1, [](const TB0Param& h) { EXPECT_EQ(h.name, padded("a", 30)); }},
        TableCase{":name", "abcdefghijklmnopqrstuvwxyz0123456789ABCD", 1,
                  [](const TB0Param& h) { EXPECT_EQ(h.name, "abcdefghijklmnopqrstuvwxyz0123"); }},
        // The table's own name takes ":name"; the common header's name is never reached.
        TableCase{":name", "\"Bow River\" basin", 1,
                  [](const TB0Param& h) {
                      EXPECT_EQ(h.name, padded("Bow River", 30));
                      EXPECT_EQ(h.ensim.name, padded("Unknown", 64));
                  }},
        TableCase{":deltatime", "6", 0, untouched}, TableCase{":DeltaT", "6", 0, untouched},
        TableCase{":fillflag", "yes", 0, untouched}, TableCase{":routingdeltat", "2", 0, untouched},
        TableCase{":xcount", "10", 0, untouched},
        // Keywords the chain hands on to the common header and coordinate-system parsers.
        TableCase{":filetype", "tb0 ASCII EnSim 1.0", 1,
                  [](const TB0Param& h) {
                      // Only the first word of the type is stored, in an 8-wide field, and
                      // dataFormat comes out 0 for this line.
                      EXPECT_EQ(h.ensim.fileType, padded("tb0", 8));
                      EXPECT_EQ(h.ensim.dataFormat, 0);
                  }},
        TableCase{":application", "EnSimHydrologic", 1,
                  [](const TB0Param& h) {
                      EXPECT_EQ(h.ensim.application, padded("EnSimHydrologic", 32));
                  }},
        TableCase{
            ":projection", "LatLong", 1,
            [](const TB0Param& h) { EXPECT_EQ(h.coordsys.projection, padded("LatLong", 12)); }},
        TableCase{":zone", "17", 1, [](const TB0Param& h) { EXPECT_EQ(h.coordsys.zone, 17); }},
        TableCase{":projection", "", -1, untouched}),
    testing_support::PrintedCaseName());

TEST_F(TableHeaderFixture, KeywordLengthBoundsTheComparison) {
    // ":deltat" in the buffer but only ":delta" significant: not a table keyword.
    Line l(":deltat", "6");
    EXPECT_EQ(PARSERAGPARAM(io, rag, l.keyword, 6, l.value), 0);
    // A length of 0 compares nothing, and no keyword matches.
    EXPECT_EQ(PARSERAGPARAM(io, rag, l.keyword, 0, l.value), 0);
    EXPECT_EQ(rag.tb0.deltaT, 0);
    // Only the full length of 7 matches, and then 6 is stored.
    EXPECT_EQ(PARSERAGPARAM(io, rag, l.keyword, 7, l.value), 1);
    EXPECT_EQ(rag.tb0.deltaT, 6);
}

TEST_F(TableHeaderFixture, WrongFileTypeIsRefusedByTheCommonHeaderParser) {
    // The type is stored before it is refused, so fileType holds r2c although the result is -1.
    // The message shows the found type padded to 128.
    EXPECT_EQ(rag_line(":filetype", "r2c ASCII"), -1);
    EXPECT_EQ(rag.tb0.ensim.fileType, padded("r2c", 8));
    EXPECT_EQ(console.str(),
              " ERROR in file: \n Expected: TB0 Found: " + padded("r2c", 128) + "\n");
}

TEST_F(TableHeaderFixture, UnreadableNumbersEndTheRun) {
    // These values are present but cannot be read as the field's type. They throw, unlike a
    // missing value, which returns -1. "6.5" and "1e2" are refused for the whole-number deltat.
    const std::pair<const char*, const char*> lines[] = {
        {":unitconversion", "x"}, {":deltat", "6.5"}, {":deltat", "1e2"}, {":deltat", "six"}};
    for (const auto& [kw, value] : lines) {
        EXPECT_THROW(rag_line(kw, value), rt::Stop) << kw << " " << value;
    }
}

TEST_F(TableHeaderFixture, FlowKeywordsComeFirstThenTheTableChain) {
    FlowParam flow;
    INITFLOWPARAM(flow);
    const auto flow_line = [&](std::string_view kw, std::string_view value) {
        Line l(kw, value);
        return PARSEFLOWPARAM(io, flow, l.keyword, l.keyLen, l.value);
    };
    EXPECT_EQ(flow_line(":fillflag", "yes"), 1);
    // The comparison shows fillFlag keeps two characters, so "yes" is stored as "ye".
    EXPECT_EQ(flow.fillFlag, "ye");
    EXPECT_EQ(flow_line(":routingdeltat", "2"), 1);
    EXPECT_EQ(flow.routingDeltaT, 2);
    // A missing value returns -1 and leaves the earlier 2 in place.
    EXPECT_EQ(flow_line(":routingdeltat", ""), -1);
    EXPECT_EQ(flow.routingDeltaT, 2);
    // A table keyword falls through to the chain and lands in flow.tb0. A near-miss keyword
    // returns 0, and a fractional routing step throws.
    EXPECT_EQ(flow_line(":deltat", "3"), 1);
    EXPECT_EQ(flow.tb0.deltaT, 3);
    EXPECT_EQ(flow_line(":projection", "UTM"), 1);
    EXPECT_EQ(flow.tb0.coordsys.projection, padded("UTM", 12));
    EXPECT_EQ(flow_line(":fillflags", "y"), 0);
    EXPECT_THROW(flow_line(":routingdeltat", "2.5"), rt::Stop);
}

// Every table kind without keywords of its own hands each line to the table chain.
template <class Record, auto Parse> void check_plain_table_kind(rt::Io& io) {
    Record header;
    // Only the tb0 part is reset, which is all the checks below read.
    INITTB0PARAM(header.tb0);
    Line deltat(":deltat", "12");
    EXPECT_EQ(Parse(io, header, deltat.keyword, deltat.keyLen, deltat.value), 1);
    EXPECT_EQ(header.tb0.deltaT, 12);
    Line name(":name", "lake");
    EXPECT_EQ(Parse(io, header, name.keyword, name.keyLen, name.value), 1);
    EXPECT_EQ(header.tb0.name, padded("lake", 30));
    Line fill(":fillflag", "y");
    // A flow keyword is unknown to every plain table kind.
    EXPECT_EQ(Parse(io, header, fill.keyword, fill.keyLen, fill.value), 0);
}

TEST_F(TableHeaderFixture, PlainTableKindsUseTheTableChain) {
    // Each kind is checked on a fresh local record, so the order of these calls does not matter.
    check_plain_table_kind<Temp2Param, PARSETEMP2PARAM>(io);
    check_plain_table_kind<RagParam, PARSERAGPARAM>(io);
    check_plain_table_kind<ResvParam, PARSERESVPARAM>(io);
    check_plain_table_kind<ResvInParam, PARSERESVINPARAM>(io);
    check_plain_table_kind<DivParam, PARSEDIVPARAM>(io);
    check_plain_table_kind<CourseParam, PARSECOURSEPARAM>(io);
    check_plain_table_kind<LvlParam, PARSELVLPARAM>(io);
}

} // namespace
} // namespace toolkit
