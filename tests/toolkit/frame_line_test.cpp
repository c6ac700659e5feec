/*
 * Tests PARSETIMESTAMP, which reads "year/month/day hour:minute:second.millisecond" or only the
 * time part into a TimeStamp, and PARSEFRAMELINE, which reads a ":frame" line's frame number, step
 * number and quoted stamp. Every record starts with all fields at K, so the expected vectors show
 * which fields the text set. A bad year, month, day or hour is reported to the console and fort.98
 * before rt::Stop is thrown. A bad minute, second or millisecond throws without a report.
 * Frame-line results follow the keyword parsers' 1, 0 and -1 convention.
 */
#include "toolkit/frame_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rt/text.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

namespace toolkit {
namespace {

using testing_support::read_file;
using testing_support::TempDir;

// Fields that the text does not give keep what they held: 77 shows it.
constexpr std::int32_t K = 77;

// All seven fields get the same value so any field left untouched stands out.
TimeStamp stamp_of(std::int32_t v) {
    return TimeStamp{v, v, v, v, v, v, v};
}

// Same order as the stored vectors in the cases below.
std::vector<std::int32_t> fields(const TimeStamp& s) {
    return {s.year, s.month, s.day, s.hour, s.minute, s.second, s.millisecond};
}

// Words of a text, split at blanks.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// Case texts in test names: double quotes shown as single ones, tabs as "<tab>".
std::string shown(std::string_view text) {
    std::string s;
    for (const char c : text)
        s += c == '"' ? std::string("'") : c == '\t' ? std::string("<tab>") : std::string(1, c);
    return s;
}

struct FrameLineFixture : ::testing::Test {
    TempDir dir; // unit 98 writes its default file here
    std::ostringstream console;
    std::istringstream keyboard;
    // Declared after both streams, which it is bound to, since members are built in declaration
    // order.
    rt::Io io{console, keyboard};
};

struct StampCase {
    const char* text;
    std::int32_t result;
    std::vector<std::int32_t> stored; // year, month, day, hour, minute, second, millisecond
};
// Gives googletest a short printable form of a case, built with shown().
void PrintTo(const StampCase& c, std::ostream* os) {
    *os << "[" << shown(c.text) << "]";
}

class TimeStampCases : public FrameLineFixture, public ::testing::WithParamInterface<StampCase> {};

// No case prints anything; reports belong only to the failing cases further down.
TEST_P(TimeStampCases, StoresThePartsItReads) {
    const StampCase& c = GetParam();
    TimeStamp stamp = stamp_of(K);
    EXPECT_EQ(PARSETIMESTAMP(io, stamp, c.text), c.result);
    EXPECT_EQ(fields(stamp), c.stored);
    EXPECT_EQ(console.str(), "");
}

// Result 1 comes only when a colon follows the hour. Without one, 0 is returned, and a date stops
// at the month, so the day is never stored. Blanks and tabs around parts are skipped, ranges are
// not checked (month 13, minute 61), and ".5" is read as 5 milliseconds, not 500.
INSTANTIATE_TEST_SUITE_P(
    Forms, TimeStampCases,
    ::testing::Values(StampCase{"2020/01/05 10:30:45.500", 1, {2020, 1, 5, 10, 30, 45, 500}},
                      StampCase{"2020/01/05 07:00:00.000", 1, {2020, 1, 5, 7, 0, 0, 0}},
                      StampCase{"2020/01/05 10:30", 1, {2020, 1, 5, 10, 30, K, K}},
                      StampCase{"2020/01/05 10:30:45", 1, {2020, 1, 5, 10, 30, 45, K}},
                      StampCase{"10:30", 1, {K, K, K, 10, 30, K, K}},
                      StampCase{"10:30:45.5", 1, {K, K, K, 10, 30, 45, 5}},
                      StampCase{"10:", 1, {K, K, K, 10, K, K, K}},
                      StampCase{"10", 0, {K, K, K, K, K, K, K}},
                      StampCase{"", 0, {K, K, K, K, K, K, K}},
                      StampCase{"    ", 0, {K, K, K, K, K, K, K}},
                      StampCase{"2020/01/05", 0, {2020, 1, K, K, K, K, K}},
                      StampCase{"2020/01", 0, {2020, K, K, K, K, K, K}},
                      StampCase{"2020/01/05\t10:30", 1, {2020, 1, 5, 10, 30, K, K}},
                      StampCase{"  \t2020/01/05   \t 10:30:45  ", 1, {2020, 1, 5, 10, 30, 45, K}},
                      StampCase{"2020/13/45 99:61", 1, {2020, 13, 45, 99, 61, K, K}}),
    testing_support::PrintedCaseName());

struct BadPartCase {
    const char* text;
    const char* stop_text;
    std::vector<std::string> last_valid; // the numbers after "Last valid:"
};
void PrintTo(const BadPartCase& c, std::ostream* os) {
    *os << "[" << shown(c.text) << "]";
}

class TimeStampBadParts : public FrameLineFixture,
                          public ::testing::WithParamInterface<BadPartCase> {};

// Console and log must each hold the same two report lines, then the stop text, the log's copy
// with a leading blank.
TEST_P(TimeStampBadParts, ReportToLogAndConsoleThenStop) {
    const BadPartCase& c = GetParam();
    TimeStamp stamp = stamp_of(K);
    try {
        PARSETIMESTAMP(io, stamp, c.text);
        FAIL() << "no stop";
    } catch (const rt::Stop& s) {
        EXPECT_EQ(s.text, c.stop_text);
    }
    // The report's second line is "Last valid:" followed by the year, month and day held when the
    // failure came.
    std::vector<std::string> expected_numbers = {"Last", "valid:"};
    expected_numbers.insert(expected_numbers.end(), c.last_valid.begin(), c.last_valid.end());

    const std::vector<std::string> shown = lines(console.str());
    ASSERT_EQ(shown.size(), 3u); // the report's two lines and the stop text
    EXPECT_EQ(shown[0], " Invalid time stamp in an r2c file");
    EXPECT_EQ(words(shown[1]), expected_numbers);
    EXPECT_EQ(shown[2], c.stop_text);

    const std::vector<std::string> logged = lines(read_file("fort.98"));
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], " Invalid time stamp in an r2c file");
    EXPECT_EQ(words(logged[1]), expected_numbers);
    EXPECT_EQ(logged[2], std::string(" ") + c.stop_text);
}

// Each failing part has its own stop text. The numbers shown are year, month and day only, even
// when the hour fails. A missing or bad year leaves all three at 77, and a bad month shows the
// year already stored.
INSTANTIATE_TEST_SUITE_P(
    Parts, TimeStampBadParts,
    ::testing::Values(
        BadPartCase{"x/01/05 10:00", "Program aborted in EF_module @ 1412", {"77", "77", "77"}},
        BadPartCase{"/01/05 10:00", "Program aborted in EF_module @ 1412", {"77", "77", "77"}},
        BadPartCase{
            "2020/ab/05 10:00", "Program aborted in EF_module @ 1434", {"2020", "77", "77"}},
        BadPartCase{"2020/01/x5 10:00", "Program aborted in EF_module @ 1451", {"2020", "1", "77"}},
        BadPartCase{"2020/01/05 ab:00", "Program aborted in EF_module @ 1472", {"2020", "1", "5"}},
        BadPartCase{":30", "Program aborted in EF_module @ 1472", {"77", "77", "77"}}),
    testing_support::PrintedCaseName());

TEST_F(FrameLineFixture, UnreadableMinuteSecondOrMillisecondEndsTheRunWithoutReport) {
    // The hour is stored before the later part fails, and "10:30:.5" shows that an empty second
    // also stops the run.
    for (const char* text : {"2020/01/05 10:xx", "10:30:4x", "10:30:45.z", "10:30:.5"}) {
        TimeStamp stamp = stamp_of(K);
        console.str("");
        EXPECT_THROW(PARSETIMESTAMP(io, stamp, text), rt::Stop) << text;
        EXPECT_EQ(console.str().find("Invalid time stamp"), std::string::npos) << text;
        EXPECT_EQ(stamp.hour, 10) << text;
    }
}

// line_after is compared with the line after trimming, so the buffer's width does not matter.
struct FrameCase {
    const char* keyword;
    const char* line;
    std::int32_t result;
    std::int32_t frameNumber;
    std::int32_t stepNumber;
    std::vector<std::int32_t> stamp;
    const char* line_after; // trimmed
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << "[" << c.keyword << " " << shown(c.line) << "]";
}

class FrameLineCases : public FrameLineFixture, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameLineCases, ParsesNumbersAndStamp) {
    const FrameCase& c = GetParam();
    // The keyword is widened to 128 and the line to 4096, and keyLen is the keyword's trimmed
    // length; the line must keep its size after parsing.
    FrameRecord frame{stamp_of(K), K, K};
    const std::string keyword = rt::fixed(c.keyword, 128);
    std::string line = rt::fixed(c.line, 4096);
    EXPECT_EQ(
        PARSEFRAMELINE(io, frame, keyword, static_cast<std::int32_t>(rt::trim_len(keyword)), line),
        c.result);
    EXPECT_EQ(frame.frameNumber, c.frameNumber);
    EXPECT_EQ(frame.stepNumber, c.stepNumber);
    EXPECT_EQ(fields(frame.tStamp), c.stamp);
    EXPECT_EQ(line.size(), 4096u);
    EXPECT_EQ(std::string(rt::trimmed(line)), c.line_after);
}

constexpr const char* kQuoted = "\"2020/01/05 10:00:00.000\"";

// The numbers are taken off the line, and the stamp must be in double quotes. Unquoted, only
// "2020/01/05" is read, which holds no time, so the stamp gives 0 and the line -1. A missing step
// or stamp gives -1 with what was read kept. Other keywords, including ":Frame", give 0 and leave
// the line alone.
INSTANTIATE_TEST_SUITE_P(
    Lines, FrameLineCases,
    ::testing::Values(
        FrameCase{":frame",
                  "3 3 \"2020/01/05 10:00:00.000\"",
                  1,
                  3,
                  3,
                  {2020, 1, 5, 10, 0, 0, 0},
                  kQuoted},
        FrameCase{":frame",
                  "12   4\t\"2021/06/30 23:15\" trailing",
                  1,
                  12,
                  4,
                  {2021, 6, 30, 23, 15, K, K},
                  "\"2021/06/30 23:15\" trailing"},
        FrameCase{":frame",
                  "3 3 2020/01/05 10:00:00.000",
                  -1,
                  3,
                  3,
                  {2020, 1, K, K, K, K, K},
                  "2020/01/05 10:00:00.000"},
        FrameCase{":frame", "3 3 \"10\"", -1, 3, 3, {K, K, K, K, K, K, K}, "\"10\""},
        FrameCase{":frame", "3", -1, 3, K, {K, K, K, K, K, K, K}, ""},
        FrameCase{":frame", "3 4", -1, 3, 4, {K, K, K, K, K, K, K}, ""},
        FrameCase{":frame", "", -1, K, K, {K, K, K, K, K, K, K}, ""},
        FrameCase{":endframe",
                  "3 3 \"2020/01/05 10:00\"",
                  0,
                  K,
                  K,
                  {K, K, K, K, K, K, K},
                  "3 3 \"2020/01/05 10:00\""},
        FrameCase{":frames", "3 3 \"10:00\"", 0, K, K, {K, K, K, K, K, K, K}, "3 3 \"10:00\""},
        FrameCase{":Frame", "3 3 \"10:00\"", 0, K, K, {K, K, K, K, K, K, K}, "3 3 \"10:00\""}),
    testing_support::PrintedCaseName());

TEST_F(FrameLineFixture, FrameKeywordComparesOnlyItsSignificantLength) {
    FrameRecord frame{stamp_of(K), K, K};
    std::string line = rt::fixed("1 2 \"10:00\"", 256);
    // ":frame" typed into a longer buffer but given as ":fr": not a frame line.
    EXPECT_EQ(PARSEFRAMELINE(io, frame, rt::fixed(":frame", 128), 3, line), 0);
    EXPECT_EQ(PARSEFRAMELINE(io, frame, rt::fixed(":frame", 128), 6, line), 1);
    EXPECT_EQ(frame.frameNumber, 1);
    EXPECT_EQ(frame.tStamp.hour, 10);
}

TEST_F(FrameLineFixture, UnreadableFrameOrStepNumberEndsTheRun) {
    // A frame number that is not a number, or a step number with a fraction, throws rt::Stop
    // instead of returning -1.
    for (const char* text : {"x 3 \"10:00\"", "3 3.5 \"10:00\""}) {
        FrameRecord frame{};
        std::string line = rt::fixed(text, 256);
        EXPECT_THROW(PARSEFRAMELINE(io, frame, rt::fixed(":frame", 128), 6, line), rt::Stop)
            << text;
    }
}

} // namespace
} // namespace toolkit
