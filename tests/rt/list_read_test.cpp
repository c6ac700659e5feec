#include "rt/list_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "rt/records.h"
#include "rt/text.h"
#include "support/case_names.h"
#include "support/read_values.h"

namespace {

// Records handed out one by one, as a file would.
class LineSource : public rt::RecordSource {
  public:
    explicit LineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    int next_record(std::string_view& record) override {
        if (next_ == lines_.size())
            return rt::kReadEnd;
        record = lines_[next_++];
        return rt::kReadOk;
    }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

using Value = testing_support::ReadValue;
constexpr std::uint64_t kEvery = std::numeric_limits<std::uint64_t>::max();
using testing_support::targets_of;

struct Outcome {
    int status;
    int error_item;
    std::string error_text;
};
Outcome ok() {
    return {rt::kReadOk, 0, ""};
}
Outcome bad(int item, std::string text) {
    return {rt::kReadBad, item, std::move(text)};
}
Outcome end(int item) {
    return {rt::kReadEnd, item, ""};
}

struct Case {
    const char* what;
    std::vector<std::string> records;
    std::vector<Value> initial;
    std::vector<Value> expected;
    Outcome outcome;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

using I = std::int32_t;
using S = std::int16_t;
const float kMax = std::numeric_limits<float>::max();

const Case kCases[] = {
    // Separators and null items
    {"blanks", {"1 2 3"}, {I{9}, I{9}, I{9}}, {I{1}, I{2}, I{3}}, ok()},
    {"tabs", {"\t1\t 2\t"}, {I{9}, I{9}}, {I{1}, I{2}}, ok()},
    {"blanks around commas", {"1 , 2 ,3"}, {I{9}, I{9}, I{9}}, {I{1}, I{2}, I{3}}, ok()},
    {"null between commas", {"3,,5"}, {I{9}, I{9}, I{9}}, {I{3}, I{9}, I{5}}, ok()},
    {"null between spaced commas", {"3 , , 5"}, {I{9}, I{9}, I{9}}, {I{3}, I{9}, I{5}}, ok()},
    {"leading comma", {",5"}, {I{9}, I{9}}, {I{9}, I{5}}, ok()},
    {"leading blanks then comma", {"  , 5"}, {I{9}, I{9}}, {I{9}, I{5}}, ok()},
    {"two leading commas", {",,5"}, {I{9}, I{9}, I{9}}, {I{9}, I{9}, I{5}}, ok()},
    {"trailing comma is only a separator", {"1,2,"}, {I{9}, I{9}}, {I{1}, I{2}}, ok()},
    {"trailing double comma gives a null", {"1,2,,"}, {I{9}, I{9}, I{9}}, {I{1}, I{2}, I{9}}, ok()},
    // Slash
    {"slash after blank", {"1 2/ 3"}, {I{9}, I{9}, I{9}}, {I{1}, I{2}, I{9}}, ok()},
    {"slash glued to value", {"5/"}, {I{9}, I{9}}, {I{5}, I{9}}, ok()},
    {"slash first", {"/ 1"}, {I{9}}, {I{9}}, ok()},
    {"slash after comma", {"1, /"}, {I{9}, I{9}}, {I{1}, I{9}}, ok()},
    {"slash after null", {"1,,/"}, {I{9}, I{9}, I{9}}, {I{1}, I{9}, I{9}}, ok()},
    {"slash on a later record", {"1", "/", "2"}, {I{9}, I{9}}, {I{1}, I{9}}, ok()},
    // Several records
    {"row over two records",
     {"1 2", "3 4"},
     {I{9}, I{9}, I{9}, I{9}},
     {I{1}, I{2}, I{3}, I{4}},
     ok()},
    {"comma at record end", {"1,", "2"}, {I{9}, I{9}}, {I{1}, I{2}}, ok()},
    {"comma after record end", {"1", ",2"}, {I{9}, I{9}}, {I{1}, I{2}}, ok()},
    {"null across records", {"1,", ",2"}, {I{9}, I{9}, I{9}}, {I{1}, I{9}, I{2}}, ok()},
    {"blank records skipped", {"", "   ", "\t", "7"}, {I{9}}, {I{7}}, ok()},
    {"extra values dropped", {"1 2 3"}, {I{9}}, {I{1}}, ok()},
    // Integers
    {"signs", {"+7 -8"}, {I{9}, I{9}}, {I{7}, I{-8}}, ok()},
    {"int32 limits",
     {"2147483647 -2147483648"},
     {I{9}, I{9}},
     {I{2147483647}, I{std::numeric_limits<I>::min()}},
     ok()},
    {"int32 overflow", {"1 2147483648"}, {I{9}, I{9}}, {I{1}, I{9}}, bad(2, "2147483648")},
    {"int16 limits", {"32767 -32768"}, {S{9}, S{9}}, {S{32767}, S{-32768}}, ok()},
    {"int16 overflow", {"32768"}, {S{9}}, {S{9}}, bad(1, "32768")},
    {"int16 underflow", {"-32769"}, {S{9}}, {S{9}}, bad(1, "-32769")},
    {"point in integer", {"2.5"}, {I{9}}, {I{9}}, bad(1, "2.5")},
    {"exponent in integer", {"1e1"}, {I{9}}, {I{9}}, bad(1, "1e1")},
    {"lone sign", {"-"}, {I{9}}, {I{9}}, bad(1, "-")},
    {"two signs", {"+-1"}, {I{9}}, {I{9}}, bad(1, "+-1")},
    {"letters after digits", {"12abc"}, {I{9}}, {I{9}}, bad(1, "12abc")},
    {"quoted integer", {"'5'"}, {I{9}}, {I{9}}, bad(1, "'5'")},
    {"bad item keeps earlier values",
     {"1 x 3"},
     {I{9}, I{9}, I{9}},
     {I{1}, I{9}, I{9}},
     bad(2, "x")},
    // Reals
    {"real forms",
     {"0.1 -2.5 .5 5. 1e5 1.5E-3 2.0d0 +3 7 -1.5D+2 1.e2"},
     std::vector<Value>(11, Value{0.0f}),
     {0.1f, -2.5f, 0.5f, 5.0f, 1e5f, 1.5e-3f, 2.0f, 3.0f, 7.0f, -150.0f, 100.0f},
     ok()},
    // Just above the midpoint of 1 and the next float: rounding through a double lands on
    // the midpoint and then rounds down to 1.
    {"rounded once", {"1.00000005960464477550"}, {0.0f}, {1.00000012f}, ok()},
    {"rounded once, long D form",
     {"1.000000059604644775500000000000000000000000000000000000000000000000d0"},
     {0.0f},
     {1.00000012f},
     ok()},
    // A value beyond the largest float is refused like "inf"; one below the smallest is zero.
    {"below float range", {"1e-50 0e99999"}, {7.0f, 7.0f}, {0.0f, 0.0f}, ok()},
    {"beyond float range", {"1 1e50"}, {7.0f, 7.0f}, {1.0f, 7.0f}, bad(2, "1e50")},
    {"beyond float range, negative", {"-1e39"}, {7.0f}, {7.0f}, bad(1, "-1e39")},
    {"beyond float range, D exponent", {"1.0D39"}, {7.0f}, {7.0f}, bad(1, "1.0D39")},
    {"far beyond float range", {"1e99999999999"}, {7.0f}, {7.0f}, bad(1, "1e99999999999")},
    {"far beyond float range in digits",
     {std::string(50, '9')},
     {7.0f},
     {7.0f},
     bad(1, std::string(50, '9'))},
    // The largest float, and texts up to the midpoint above it, which still round down to it.
    {"largest float",
     {"3.4028235e38 -3.40282356e38 340282356779733661637539395458142568447.9"},
     {7.0f, 7.0f, 7.0f},
     {kMax, -kMax, kMax},
     ok()},
    {"first text that rounds to infinity",
     {"340282356779733661637539395458142568448"},
     {7.0f},
     {7.0f},
     bad(1, "340282356779733661637539395458142568448")},
    {"letters as real", {"abc"}, {7.0f}, {7.0f}, bad(1, "abc")},
    {"lone point", {"."}, {7.0f}, {7.0f}, bad(1, ".")},
    {"exponent without digits", {"1e"}, {7.0f}, {7.0f}, bad(1, "1e")},
    {"exponent without mantissa", {"e5"}, {7.0f}, {7.0f}, bad(1, "e5")},
    {"two points", {"1.5.2"}, {7.0f}, {7.0f}, bad(1, "1.5.2")},
    {"infinity word", {"inf"}, {7.0f}, {7.0f}, bad(1, "inf")},
    {"hex", {"0x10"}, {7.0f}, {7.0f}, bad(1, "0x10")},
    // Texts
    {"quoted with blanks, commas, slashes",
     {"'a b, c/d' next"},
     {std::string(10, '#'), std::string(4, '#')},
     {std::string("a b, c/d  "), std::string("next")},
     ok()},
    {"doubled apostrophe", {"'it''s'"}, {std::string(6, '#')}, {std::string("it's  ")}, ok()},
    {"doubled double quote",
     {R"("say ""hi""")"},
     {std::string(8, '#')},
     {std::string(R"(say "hi")")},
     ok()},
    {"other quote kept single",
     {R"('a"b' "c'd")"},
     {std::string(3, '#'), std::string(3, '#')},
     {std::string(R"(a"b)"), std::string("c'd")},
     ok()},
    {"empty quoted",
     {"'' x"},
     {std::string(2, '#'), std::string(2, '#')},
     {std::string("  "), std::string("x ")},
     ok()},
    {"cut to length", {"abcdefgh"}, {std::string(3, '#')}, {std::string("abc")}, ok()},
    {"padded to length", {"ab"}, {std::string(5, '#')}, {std::string("ab   ")}, ok()},
    {"unquoted ends at slash",
     {"basin/x.r2c"},
     {std::string(8, '#'), std::string(3, '#')},
     {std::string("basin   "), std::string(3, '#')},
     ok()},
    {"unquoted ends at comma",
     {"a,b"},
     {std::string(1, '#'), std::string(1, '#')},
     {std::string("a"), std::string("b")},
     ok()},
    {"star inside unquoted", {"a*b"}, {std::string(3, '#')}, {std::string("a*b")}, ok()},
    {"digits as text", {"123"}, {std::string(3, '#')}, {std::string("123")}, ok()},
    {"quote open at record end",
     {"'abc def", "next"},
     {std::string(8, '#')},
     {std::string("abc def ")},
     ok()},
    {"text glued to closing quote",
     {"'ab'c"},
     {std::string(3, '#')},
     {std::string(3, '#')},
     bad(1, "'ab'c")},
    {"mixed row",
     {"'name' 3, 4.5"},
     {std::string(4, '#'), I{9}, 0.0f},
     {std::string("name"), I{3}, 4.5f},
     ok()},
    // Repeat counts
    {"repeated real",
     {"3*1.0"},
     std::vector<Value>(3, Value{0.0f}),
     std::vector<Value>(3, Value{1.0f}),
     ok()},
    {"repeat then value", {"2*7 1"}, {I{9}, I{9}, I{9}}, {I{7}, I{7}, I{1}}, ok()},
    {"repeated nulls before blank", {"2* 5"}, {I{9}, I{9}, I{9}}, {I{9}, I{9}, I{5}}, ok()},
    {"repeated nulls before comma", {"2*,5"}, {I{9}, I{9}, I{9}}, {I{9}, I{9}, I{5}}, ok()},
    {"repeated nulls at record end", {"2*", "3"}, {I{9}, I{9}, I{9}}, {I{9}, I{9}, I{3}}, ok()},
    {"repeated nulls before slash",
     {"1 2*/ 4"},
     {I{9}, I{9}, I{9}, I{9}},
     {I{1}, I{9}, I{9}, I{9}},
     ok()},
    {"repeat beyond the targets", {"5*2"}, {I{9}, I{9}}, {I{2}, I{2}}, ok()},
    {"repeat over types", {"2*5"}, {I{9}, 0.0f}, {I{5}, 5.0f}, ok()},
    {"repeated quoted text",
     {"2*'a b'"},
     {std::string(3, '#'), std::string(3, '#')},
     {std::string("a b"), std::string("a b")},
     ok()},
    {"repeated value bad for a later target",
     {"2*2.5"},
     {0.0f, I{9}},
     {2.5f, I{9}},
     bad(2, "2*2.5")},
    {"zero repeat", {"0*1"}, {I{9}}, {I{9}}, bad(1, "0*1")},
    {"repeat count overflow", {"99999999999*1"}, {I{9}}, {I{9}}, bad(1, "99999999999*1")},
    {"repeated bad value", {"1 2*x"}, {I{9}, I{9}, I{9}}, {I{1}, I{9}, I{9}}, bad(2, "2*x")},
    {"repeated signed value", {"2*-0.5"}, {0.0f, 0.0f}, {-0.5f, -0.5f}, ok()},
    {"leading zeros in a repeat count", {"002*1"}, {I{9}, I{9}}, {I{1}, I{1}}, ok()},
    {"a signed count is no repeat count", {"-2*5"}, {I{9}}, {I{9}}, bad(1, "-2*5")},
    {"a count with a point is no repeat count", {"2.*5"}, {7.0f}, {7.0f}, bad(1, "2.*5")},
    {"a star after the repeated value is part of it",
     {"2*3*4"},
     {std::string(3, '#'), std::string(3, '#')},
     {std::string("3*4"), std::string("3*4")},
     ok()},
    // End of data
    {"end on a short row", {"1 2"}, {I{9}, I{9}, I{9}}, {I{1}, I{2}, I{9}}, end(3)},
    {"end with no records", {}, {I{9}}, {I{9}}, end(1)},
    {"end after blank records", {" ", ""}, {I{9}}, {I{9}}, end(1)},
    {"nulls count as items before the end",
     {"1,,"},
     {I{9}, I{9}, I{9}},
     {I{1}, I{9}, I{9}},
     end(3)},
    {"repeated nulls reach the end", {"1 2*"}, {I{9}, I{9}, I{9}}, {I{1}, I{9}, I{9}}, ok()},
};

class ListReadCase : public testing::TestWithParam<Case> {};

TEST_P(ListReadCase, StoresItemsAndReportsStatus) {
    const Case& c = GetParam();
    std::vector<Value> values = c.initial;
    const std::vector<rt::ReadTarget> targets = targets_of(values);
    LineSource source(c.records);
    rt::ListReadError error{.item = 99, .text = "stale", .rest = "stale"};

    EXPECT_EQ(rt::list_read(source, targets, &error), c.outcome.status);
    EXPECT_EQ(values, c.expected);
    EXPECT_EQ(error.item, c.outcome.error_item);
    EXPECT_EQ(error.text, c.outcome.error_text);
}

std::string case_name(const testing::TestParamInfo<Case>& info) {
    return testing_support::case_name_from(info.index, info.param.what);
}

INSTANTIATE_TEST_SUITE_P(Table, ListReadCase, testing::ValuesIn(kCases), case_name);

TEST(ListRead, NegativeZeroKeepsItsSign) {
    float values[] = {7.0f, 7.0f};
    const rt::ReadTarget targets[] = {&values[0], &values[1]};
    rt::TextSource source("-0.0 -1e-50");
    ASSERT_EQ(rt::list_read(source, targets), rt::kReadOk);
    EXPECT_TRUE(values[0] == 0.0f && std::signbit(values[0]));
    EXPECT_TRUE(values[1] == 0.0f && std::signbit(values[1]));
}

TEST(ListRead, TextSourceIsOneRecord) {
    std::int32_t a = 9, b = 9, c = 9;
    const rt::ReadTarget targets[] = {&a, &b, &c};
    rt::TextSource source("1 2");
    rt::ListReadError error;
    EXPECT_EQ(rt::list_read(source, targets, &error), rt::kReadEnd);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(error.item, 3);
}

// Each read starts on a fresh record, whatever the read before left on its last one.
struct Sequence {
    const char* what;
    std::vector<std::string> records;
    std::vector<int> targets_per_read;
    std::vector<int> statuses;
    std::vector<std::int32_t> stored; // every target of every read, in order
};

void PrintTo(const Sequence& c, std::ostream* os) {
    *os << c.what;
}

const Sequence kSequences[] = {
    {"rest of the record dropped",
     {"1 2 3", "4 5", "6"},
     {2, 1, 1, 1},
     {rt::kReadOk, rt::kReadOk, rt::kReadOk, rt::kReadEnd},
     {1, 2, 4, 6, 0}},
    {"rest after a slash dropped", {"1 / 2", "3"}, {2, 1}, {rt::kReadOk, rt::kReadOk}, {1, 0, 3}},
    {"rest after a bad item dropped", {"x 2", "3"}, {1, 1}, {rt::kReadBad, rt::kReadOk}, {0, 3}},
    {"unused repeats dropped", {"3*4", "5"}, {1, 1}, {rt::kReadOk, rt::kReadOk}, {4, 5}},
    {"read spanning records ends on the last one",
     {"1", "2 3", "4"},
     {2, 1},
     {rt::kReadOk, rt::kReadOk},
     {1, 2, 4}},
    {"trailing comma does not reach the next read",
     {"1,", ",2"},
     {1, 1},
     {rt::kReadOk, rt::kReadOk},
     {1, 0}},
};

class ListReadSequence : public testing::TestWithParam<Sequence> {};

TEST_P(ListReadSequence, NextReadStartsOnTheFollowingRecord) {
    const Sequence& s = GetParam();
    LineSource source(s.records);
    std::vector<std::int32_t> stored;
    for (std::size_t r = 0; r < s.targets_per_read.size(); ++r) {
        std::vector<std::int32_t> values(static_cast<std::size_t>(s.targets_per_read[r]), 0);
        std::vector<rt::ReadTarget> targets;
        for (std::int32_t& v : values)
            targets.emplace_back(&v);
        EXPECT_EQ(rt::list_read(source, targets), s.statuses[r]) << "read " << r + 1;
        stored.insert(stored.end(), values.begin(), values.end());
    }
    EXPECT_EQ(stored, s.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, ListReadSequence, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<Sequence>& info) {
                             return testing_support::case_name_from(info.index, info.param.what);
                         });

// A read that wants every number given refuses one that a null value or a slash leaves out,
// and names the item and what left it out; texts may still be left out.
TEST(ListRead, LeftOutNumbersRefusedWhenAsked) {
    struct Case {
        const char* record;
        std::vector<Value> initial;
        int status;
        int item;
        const char* text;
    };
    const Case cases[] = {
        {"3,,5", {I{9}, I{9}, I{9}}, rt::kReadLeftOut, 2, ","},
        {",5", {1.0f, 1.0f}, rt::kReadLeftOut, 1, ","},
        {"1 /", {I{9}, 1.0f}, rt::kReadLeftOut, 2, "/"},
        {"1 2*", {I{9}, S{9}, 1.0}, rt::kReadLeftOut, 2, "2*"},
        {"2* 5", {std::string(4, ' '), I{9}, I{9}}, rt::kReadLeftOut, 2, "2*"},
        {", 5", {std::string(4, ' '), I{9}}, rt::kReadOk, 0, ""},
        {"1 /", {I{9}, std::string(4, ' ')}, rt::kReadOk, 0, ""},
        {"1 2 / 3", {I{9}, I{9}}, rt::kReadOk, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<Value> values = c.initial;
        const std::vector<rt::ReadTarget> targets = targets_of(values);
        rt::TextSource source(c.record);
        rt::ListReadError error;
        EXPECT_EQ(rt::list_read(source, targets, &error, rt::LeftOut::Refused), c.status)
            << c.record;
        EXPECT_EQ(error.item, c.item) << c.record;
        EXPECT_EQ(error.text, c.text) << c.record;
        // The same text read as before keeps what the targets held.
        rt::TextSource again(c.record);
        EXPECT_EQ(rt::list_read(again, targets), rt::kReadOk) << c.record;
    }
}

// A read asked to take the words for values that are not finite numbers stores them in real
// targets, signed, in any case and repeated; a read not asked refuses them, as any other word.
TEST(ListRead, NonFiniteWordsReadOnlyWhenAsked) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* record;
        std::vector<float> expected;
        int refused_item; // the item a read not asked fails on
    };
    const Case cases[] = {
        {"NaN nan -NAN +nAn", {nan, nan, nan, nan}, 1},
        {"Inf -inf +INF infinity", {inf, -inf, inf, inf}, 1},
        {"-Infinity 2*NaN 1.5", {-inf, nan, nan, 1.5f}, 1},
        {"1.5,nan,,-Inf", {1.5f, nan, 7.0f, -inf}, 2},
    };
    const auto same = [](float a, float b) {
        return std::isnan(a) ? std::isnan(b) : a == b && std::signbit(a) == std::signbit(b);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<float> values(c.expected.size(), 7.0f);
        std::vector<rt::ReadTarget> targets;
        for (float& v : values)
            targets.emplace_back(&v);
        rt::TextSource source(c.record);
        ASSERT_EQ(rt::list_read(source, targets, nullptr, rt::LeftOut::Kept, rt::NonFinite::Read),
                  rt::kReadOk);
        for (std::size_t k = 0; k < values.size(); ++k)
            EXPECT_TRUE(same(values[k], c.expected[k])) << k << ": " << values[k];
        rt::TextSource again(c.record);
        rt::ListReadError error;
        EXPECT_EQ(rt::list_read(again, targets, &error), rt::kReadBad);
        EXPECT_EQ(error.item, c.refused_item);
    }
    double d[] = {7.0, 7.0};
    const rt::ReadTarget doubles[] = {&d[0], &d[1]};
    rt::TextSource source("-inf NaN");
    ASSERT_EQ(rt::list_read(source, doubles, nullptr, rt::LeftOut::Kept, rt::NonFinite::Read),
              rt::kReadOk);
    EXPECT_EQ(d[0], -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(d[1]));
}

// Asked to take those words, a read still fails on any other word, on one in quotes, on one for
// an integer target and on a number beyond the largest float; a text target takes them as text.
TEST(ListRead, NonFiniteWordsReadOnlyAsThoseWordsForReals) {
    struct Case {
        const char* record;
        std::vector<Value> initial, expected;
        Outcome outcome;
    };
    const Case cases[] = {
        {"'NaN'", {7.0f}, {7.0f}, bad(1, "'NaN'")},
        {"nanx", {7.0f}, {7.0f}, bad(1, "nanx")},
        {"infin", {7.0f}, {7.0f}, bad(1, "infin")},
        {"+-inf", {7.0f}, {7.0f}, bad(1, "+-inf")},
        {"nan(1)", {7.0f}, {7.0f}, bad(1, "nan(1)")},
        {"1e39", {7.0f}, {7.0f}, bad(1, "1e39")},
        {"1 NaN", {I{9}, I{9}}, {I{1}, I{9}}, bad(2, "NaN")},
        {"2*inf", {S{9}, S{9}}, {S{9}, S{9}}, bad(1, "2*inf")},
        {"NaN -Inf",
         {std::string(4, '#'), std::string(4, '#')},
         {std::string("NaN "), std::string("-Inf")},
         ok()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<Value> values = c.initial;
        const std::vector<rt::ReadTarget> targets = targets_of(values);
        rt::TextSource source(c.record);
        rt::ListReadError error;
        EXPECT_EQ(rt::list_read(source, targets, &error, rt::LeftOut::Kept, rt::NonFinite::Read),
                  c.outcome.status);
        EXPECT_EQ(values, c.expected);
        EXPECT_EQ(error.item, c.outcome.error_item);
        EXPECT_EQ(error.text, c.outcome.error_text);
    }
}

// The first value a read leaves on the last record it used, which it drops.
TEST(ListRead, ReportsTheFirstValuePassedOverOnItsLastRecord) {
    struct Case {
        std::vector<std::string> records;
        const char* passed_over;
    };
    const Case cases[] = {
        {{"1 2"}, ""},       {{"1 2 "}, ""},     {{"1 2,"}, ""},    {{"1 2 3 4"}, "3"},
        {{"1,2,3"}, "3"},    {{"1 2 ,,4"}, "4"}, {{"1 2 / 3"}, ""}, {{"1 2/"}, ""},
        {{"1", "2 x"}, "x"}, {{"1 2", "3"}, ""}, {{"1 3*0"}, ""},   {{"1 2 'a b'"}, "'a"},
    };
    for (const Case& c : cases) {
        I a = 0, b = 0;
        const rt::ReadTarget targets[] = {&a, &b};
        LineSource source(c.records);
        rt::ListReadError error{.item = 0, .text = {}, .rest = "stale"};
        EXPECT_EQ(rt::list_read(source, targets, &error), rt::kReadOk) << c.records[0];
        EXPECT_EQ(error.passed_over(), c.passed_over) << c.records[0];
    }
}

// The first number another notation writes with a comma among what the read took, and the
// record it stands on: readers stop on it (or warn of it in value blocks) only from what the read
// tells, so none may go untold, and a comma that only separates must not be told.
TEST(ListRead, TellsOfANumberAnotherNotationWritesWithACommaAmongTheItemsItTook) {
    struct Case {
        std::vector<std::string> records;
        std::size_t record; // 0: none
        const char* word;
    };
    const Case cases[] = {
        {{"1, 2"}, 0, ""},           {{"1,,2"}, 0, ""},    {{"1,-2"}, 0, ""},
        {{"1 ,2"}, 0, ""},           {{"1", ",2"}, 0, ""}, // a record end separates like a blank
        {{"1", "2 3,4"}, 0, ""},     // what the read passes over is not looked at
        {{"1/2,3"}, 0, ""},          // nor what follows a slash
        {{"1.0,2.0"}, 0, ""},        // values joined by commas
        {{"0,0.0"}, 0, ""},          //
        {{"1,5"}, 1, "1,5"},         // a decimal comma
        {{"", "1,5"}, 2, "1,5"},     // on the read's second record
        {{"1 2,5"}, 1, "2,5"},       // right after the read's last value
        {{"1", "2,5 3"}, 2, "2,5"},  //
        {{"2*1,5"}, 1, "2*1,5"},     // after a repeat count
        {{"1,000.5"}, 1, "1,000.5"}, // a thousands separator
        {{"1.000,5"}, 1, "1.000,5"}, // points grouping the thousands
    };
    for (const Case& c : cases) {
        float a = 0, b = 0;
        const rt::ReadTarget targets[] = {&a, &b};
        LineSource source(c.records);
        rt::ListReadError error;
        error.comma_record = 7;
        error.comma_word = "stale";
        EXPECT_EQ(rt::list_read(source, targets, &error), rt::kReadOk) << c.records.back();
        EXPECT_EQ(error.comma_record, c.record) << c.records.back();
        EXPECT_EQ(error.comma_word, c.word) << c.records.back();
    }
}

// A read that fails tells of what it met before the failure.
TEST(ListRead, AFailedReadTellsOfTheCommaItMetBeforeTheFailure) {
    std::int32_t a = 0, b = 0, c = 0;
    const rt::ReadTarget targets[] = {&a, &b, &c};
    rt::TextSource source("7,5 x 2");
    rt::ListReadError error;
    EXPECT_EQ(rt::list_read(source, targets, &error), rt::kReadBad);
    EXPECT_EQ(error.comma_record, 1u);
    EXPECT_EQ(error.comma_word, "7,5");
}

// How many values a line holds for a free-form read, which tables compare with their columns.
TEST(CountLineValues, CountsAsTheReadSeesThem) {
    struct Case {
        const char* line;
        std::int64_t values;
        bool ended_by_slash;
    };
    const Case cases[] = {
        {"", 0, false},
        {"  1.5 2 -3  ", 3, false},
        {"1,3 2,5", 4, false},     // a decimal comma splits a number
        {"1 , 3", 2, false},       // a comma between blanks only separates
        {"1,,3", 3, false},        // a null between two commas counts one
        {",1", 2, false},          // so does a comma that starts the line
        {"1,3,", 2, false},        // a comma that ends it only separates
        {"12*0.0 3*", 15, false},  // r*c and r* count r
        {"1 2 / 3 4", 2, true},    // a slash ends the values
        {"/ 2", 0, true},          //
        {"'a b',x 0*5", 3, false}, // a quoted text is one item; so is one that cannot be read
        {"2147483647*0 2147483647*0", 4294967294LL, false},
    };
    for (const Case& c : cases) {
        const rt::LineValues counted = rt::count_line_values(c.line);
        EXPECT_EQ(counted.values, c.values) << c.line;
        EXPECT_EQ(counted.ended_by_slash, c.ended_by_slash) << c.line;
    }
}

// A line cut inside a quoted text would have the text run on in what follows the cut.
TEST(CountLineValues, TellsALineThatEndsInsideAQuotedText) {
    const struct {
        const char* line;
        bool open_quote;
    } cases[] = {
        {"1 2", false},    {"'a b' 'c'", false}, {"1 'a b", true},     {"1 \"a'", true},
        {"'a''", true},    {"'a'''", false},     {"'a'x 2", false},    {"1 / 'a", false},
        {"2*'a   ", true}, {"'", true},          {"'a' \"b\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::count_line_values(c.line).open_quote, c.open_quote) << c.line;
}

TEST(ReadExtent, EndsAtTheItemThatGivesTheLastValue) {
    const struct {
        const char* text;
        std::uint64_t values;
        std::size_t extent;
    } cases[] = {
        {"", 3, 0},
        {"   ", 1, 0},
        {"  1.5 2 -3  ", 2, 7},       // the second value's end, not the blanks after it
        {"  1.5 2 -3  ", 3, 10},      //
        {"  1.5 2 -3  ", 9, 10},      // fewer values than asked: the last item's end
        {"1,,3 4", 2, 3},             // a null value gives one: the comma that stands for it
        {"3*1.0 4 5", 2, 5},          // r*c gives r
        {"3*1.0 4 5", 4, 7},          //
        {"1 2 / 3 4", 5, 5},          // a slash ends the read, and is taken
        {"1 2,5", 2, 3},              // a comma after the last value is not taken
        {"1 2,5", kEvery, 5},         //
        {"'a b' c", 1, 5},            // a quoted text is one item
        {"x1 2", 1, 2},               // so is one that cannot be read
        {"1 2 3 / 4", kEvery, 7},     // every value up to the slash
        {"1 2 3 , , ", kEvery, 9},    // a null value after the last comma but one
        {"0, 1,2.5\t7 ", kEvery, 10}, //
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::read_extent(c.text, c.values), c.extent) << c.text << " " << c.values;
}

// The extent is what the read itself takes: a read of the text cut there gives the same status
// and values as a read of the whole text, and a read that succeeds leaves the rest of its record
// from there on (from the slash on, when a slash ends it).
// The walk passes long runs of blanks in blocks, where the read takes them one by one: runs just
// short of, at and past the length at which it turns to blocks, and runs broken by a tab.
const std::string kLongBlankRuns[] = {std::string(7, ' '), std::string(8, ' '), std::string(9, ' '),
                                      std::string(300, ' '),
                                      std::string(20, ' ') + '\t' + std::string(270, ' ')};

// `pieces` followed by the long blank runs, the pieces of a random text.
std::vector<std::string> with_long_blank_runs(std::vector<std::string> pieces) {
    pieces.insert(pieces.end(), std::begin(kLongBlankRuns), std::end(kLongBlankRuns));
    return pieces;
}

// Between `least` and `most` of `pieces` at random, each followed by a blank, or, when
// `blank_odds` is above 0, by a blank but one time in `blank_odds` + 1.
std::string random_text(const std::vector<std::string>& pieces, std::mt19937& random, int least,
                        int most, int blank_odds = 0) {
    std::string text;
    for (int k = std::uniform_int_distribution<int>(least, most)(random); k > 0; --k) {
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        if (blank_odds == 0 || std::uniform_int_distribution<int>(0, blank_odds)(random) > 0)
            text += ' ';
    }
    return text;
}

// A read of n texts from the text cut at read_extent(text, n) gives what a read of the whole
// text gives, and one that succeeds leaves the rest of its record from the extent on (from the
// slash on, when a slash ended it).
void expect_extent_is_what_the_read_takes(const std::string& text, std::size_t n) {
    const std::size_t extent = rt::read_extent(text, n);
    ASSERT_LE(extent, text.size());
    std::vector<std::string> whole(n, std::string(8, '?')), cut = whole;
    std::vector<rt::ReadTarget> whole_targets, cut_targets;
    for (std::size_t k = 0; k < n; ++k) {
        whole_targets.emplace_back(&whole[k]);
        cut_targets.emplace_back(&cut[k]);
    }
    rt::TextSource whole_text(text), cut_text(std::string_view(text).substr(0, extent));
    rt::ListReadError whole_read, cut_read;
    const int status = rt::list_read(whole_text, whole_targets, &whole_read);
    ASSERT_EQ(rt::list_read(cut_text, cut_targets, &cut_read), status) << text << " " << n;
    EXPECT_EQ(cut, whole) << text << " " << n;
    EXPECT_EQ(cut_read.item, whole_read.item) << text << " " << n;
    if (status == rt::kReadOk && n > 0) {
        // The rest begins at the extent, or at the slash that ends it.
        const std::ptrdiff_t rest_at = whole_read.rest.data() - text.data();
        const auto end = static_cast<std::ptrdiff_t>(extent);
        const bool slash =
            !whole_read.rest.empty() && whole_read.rest[0] == '/' && rest_at + 1 == end;
        EXPECT_EQ(rest_at + (slash ? 1 : 0), end) << text << " " << n;
    }
}

TEST(ReadExtent, IsWhatTheReadTakes) {
    const std::vector<std::string> pieces =
        with_long_blank_runs({"1", "2.5", "-3e2", "4*7", "2*", ",", ", ", " ", "  ", "/", "x",
                              "'a b'", "1,000.5", "1.5,0"});
    std::mt19937 random(52);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = random_text(pieces, random, 0, 8);
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 6)(random);
        expect_extent_is_what_the_read_takes(text, n);
    }
}

// The walks take an item's extent from its leading digits, a star and a quote, without reading
// its value as a number, as the read does: items of every such form, glued to each other or not,
// end where the read ends them, and the walks meet the same number joined by a comma as a read
// of all the values.
TEST(ReadExtent, TheWalksTakeTheItemsTheReadTakes) {
    const std::vector<std::string> pieces = {
        "12",      "-2*3",        "+3*1",          "2*-1",  "1.5*3", "12'ab'",  "3*'c d'", "2*'x",
        "0*5",     "2*",          "10*",           "007*1", "1e5*2", "x*2",     "7*x",     "''",
        "'a''b'",  "\"q\"",       "99999999999*1", ",",     " ",     "/",       "1,5",     "2*1,5",
        "1,000.5", "4,804,800.0", "1.000,5",       "0.5,1", "-1,5",  "1.000,x", ".5,0",    "3*,"};
    std::mt19937 random(62);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = random_text(pieces, random, 0, 8, 2);
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, 8)(random);
        expect_extent_is_what_the_read_takes(text, n);
        const rt::LineValues counted = rt::count_line_values(text);
        if (counted.values == 0 || counted.values > 200)
            continue;
        std::vector<std::string> texts(static_cast<std::size_t>(counted.values));
        std::vector<rt::ReadTarget> targets;
        for (std::string& t : texts)
            targets.emplace_back(&t);
        rt::TextSource source(text);
        rt::ListReadError read;
        if (rt::list_read(source, targets, &read) == rt::kReadOk) {
            EXPECT_EQ(read.comma_word, counted.joined) << text;
        }
    }
}

// A read that runs on over records takes the end of a record for a blank: a comma that begins the
// next record after a value only separates, one after a comma stands for a value left out.
TEST(RunOnValues, CountsEachRecordAsOneReadRunningOnOverThemSees) {
    struct Case {
        std::vector<std::string_view> records;
        std::vector<std::int64_t> values;
    };
    const Case cases[] = {
        {{"A B C D", ", E F G"}, {4, 3}},     {{"A B C D,", "E F G"}, {4, 3}},
        {{"A B C D,", ", E F G"}, {4, 4}},    {{", A", "B"}, {2, 1}},
        {{"A", "", "  ", "B"}, {1, 0, 0, 1}}, {{"7*0.0", "2*"}, {7, 2}},
        {{"'a b', 'c,d'", "'e/f'"}, {2, 1}},  {{"1 2 / 3", "4"}, {2, 0}},
        {{"1", "/ 2", "3"}, {1, 0, 0}},       {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::run_on_values(c.records), c.values) << ::testing::PrintToString(c.records);
}

// Records handed out by a source that counts how many it handed out.
class CountingSource : public LineSource {
  public:
    using LineSource::LineSource;
    int next_record(std::string_view& record) override {
        const int status = LineSource::next_record(record);
        used += status == rt::kReadOk ? 1 : 0;
        return status;
    }
    std::size_t used = 0;
};

// The count is the read's own: a read of the values of the first records up to one that gives a
// value ends on that record, and a read of one value more than all of them meets the end of the
// data, or a slash.
TEST(RunOnValues, IsWhatTheReadTakes) {
    const std::vector<std::string> pieces = {"A",  "2*B", "2*",    ",", ", ", " ",
                                             "\n", "\n",  "'a b'", "/", "3*"};
    std::mt19937 random(62);
    for (int trial = 0; trial < 5000; ++trial) {
        std::vector<std::string> lines(1);
        for (const char c : random_text(pieces, random, 0, 12))
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back().push_back(c);
        const std::vector<std::string_view> records(lines.begin(), lines.end());
        const std::vector<std::int64_t> values = rt::run_on_values(records);
        ASSERT_EQ(values.size(), lines.size());
        std::int64_t taken = 0;
        for (std::size_t k = 0; k < values.size(); ++k) {
            taken += values[k];
            if (values[k] == 0)
                continue;
            std::vector<std::string> texts(static_cast<std::size_t>(taken), "?");
            std::vector<rt::ReadTarget> targets;
            for (std::string& text : texts)
                targets.emplace_back(&text);
            CountingSource source(lines);
            ASSERT_EQ(rt::list_read(source, targets), rt::kReadOk) << lines[0];
            EXPECT_EQ(source.used, k + 1) << lines[0] << " record " << k;
        }
        std::vector<std::string> texts(static_cast<std::size_t>(taken) + 1, "?");
        std::vector<rt::ReadTarget> targets;
        for (std::string& text : texts)
            targets.emplace_back(&text);
        LineSource source(lines);
        const int status = rt::list_read(source, targets);
        const bool slash = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find('/') != std::string::npos;
        });
        EXPECT_EQ(status, slash ? rt::kReadOk : rt::kReadEnd) << lines[0];
        if (slash) {
            EXPECT_EQ(texts.back(), "?") << lines[0];
        }
    }
}

// The read that takes non-finite words is compiled apart, on the walks' scanner: on texts without
// such words it reads as the plain read does, value for value, over records and long runs of
// blanks alike.
TEST(ListRead, TheReadOfNonFiniteWordsIsThePlainReadWhereThereAreNone) {
    const std::vector<std::string> pieces =
        with_long_blank_runs({"1", "2.5", "-3e2", "4*7", "2*", ",", ", ", " ", "/", "x", "1,5",
                              "\n", "'a b'", "1e39", "0*5"});
    std::mt19937 random(61);
    for (int trial = 0; trial < 5000; ++trial) {
        const std::string text = random_text(pieces, random, 0, 12);
        const std::size_t n = std::uniform_int_distribution<std::size_t>(1, 6)(random);
        std::vector<float> plain(n, -7.0f), nonfinite = plain;
        std::vector<rt::ReadTarget> plain_targets, nonfinite_targets;
        for (std::size_t k = 0; k < n; ++k) {
            plain_targets.emplace_back(&plain[k]);
            nonfinite_targets.emplace_back(&nonfinite[k]);
        }
        std::vector<std::string> lines(1);
        for (const char c : text)
            if (c == '\n')
                lines.emplace_back();
            else
                lines.back().push_back(c);
        for (const rt::LeftOut left_out : {rt::LeftOut::Kept, rt::LeftOut::Refused}) {
            LineSource plain_text(lines), nonfinite_text(lines);
            rt::ListReadError plain_read, nonfinite_read;
            const int status = rt::list_read(plain_text, plain_targets, &plain_read, left_out);
            ASSERT_EQ(rt::list_read(nonfinite_text, nonfinite_targets, &nonfinite_read, left_out,
                                    rt::NonFinite::Read),
                      status)
                << text;
            EXPECT_EQ(nonfinite, plain) << text;
            EXPECT_EQ(nonfinite_read.item, plain_read.item) << text;
            EXPECT_EQ(nonfinite_read.text, plain_read.text) << text;
            EXPECT_EQ(nonfinite_read.rest, plain_read.rest) << text;
            EXPECT_EQ(nonfinite_read.comma_record, plain_read.comma_record) << text;
            EXPECT_EQ(nonfinite_read.comma_word, plain_read.comma_word) << text;
        }
    }
}

// Records held each in a buffer of its own length, so that a build with an address checker
// stops on any look past a record's end.
class ExactRecords : public rt::RecordSource {
  public:
    explicit ExactRecords(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            lines_.emplace_back(line.begin(), line.end());
    }
    int next_record(std::string_view& record) override {
        if (next_ == lines_.size())
            return rt::kReadEnd;
        const std::vector<char>& line = lines_[next_++];
        record = std::string_view(line.data(), line.size());
        return rt::kReadOk;
    }

  private:
    std::vector<std::vector<char>> lines_;
    std::size_t next_ = 0;
};

// The walks and the read that takes non-finite words pass a run of a few blanks with one look at
// the characters it begins, where the plain read takes them one by one. Every run of one to ten
// blanks and tabs separates as one blank does: before the first value, between two, after the
// last and at the end of a record that a read runs on from, with the record ending at every
// distance after it.
TEST(ListRead, EveryRunOfBlanksAndTabsSeparatesAsOneBlank) {
    const std::vector<std::string> tails = {"", " 3", " 3 4 5", " 3 4 5 6 7 8 9"};
    for (std::size_t length = 1; length <= 10; ++length) {
        for (unsigned tabs = 0; tabs < (1u << length); ++tabs) {
            std::string run;
            for (std::size_t k = 0; k < length; ++k)
                run += (tabs >> k & 1) != 0 ? '\t' : ' ';
            for (const std::string& tail : tails) {
                const auto tail_values =
                    static_cast<std::int64_t>(std::count(tail.begin(), tail.end(), ' '));
                const struct {
                    std::vector<std::string> records;
                    std::int64_t values; // in the first record
                    std::size_t extent;  // of a read of two values of the first record
                } cases[] = {
                    {{"1" + run + "2" + tail}, 2 + tail_values, length + 2},
                    {{run + "1 2" + tail}, 2 + tail_values, length + 3},
                    {{"1 2" + tail + run}, 2 + tail_values, 3},
                    {{"1" + run, "2" + tail}, 1, 1},
                };
                for (const auto& c : cases) {
                    const std::string shown = ::testing::PrintToString(c.records);
                    ExactRecords first({c.records[0]});
                    std::string_view line;
                    ASSERT_EQ(first.next_record(line), rt::kReadOk);
                    EXPECT_EQ(rt::count_line_values(line).values, c.values) << shown;
                    EXPECT_EQ(rt::read_extent(line, 2), c.extent) << shown;
                    const auto total = static_cast<std::size_t>(2 + tail_values);
                    std::vector<float> plain(total, -7.0f), nonfinite = plain;
                    ExactRecords plain_records(c.records), nonfinite_records(c.records);
                    rt::ListReadError plain_read, nonfinite_read;
                    std::vector<rt::ReadTarget> plain_targets, nonfinite_targets;
                    for (std::size_t k = 0; k < total; ++k) {
                        plain_targets.emplace_back(&plain[k]);
                        nonfinite_targets.emplace_back(&nonfinite[k]);
                    }
                    ASSERT_EQ(rt::list_read(plain_records, plain_targets, &plain_read), rt::kReadOk)
                        << shown;
                    ASSERT_EQ(rt::list_read(nonfinite_records, nonfinite_targets, &nonfinite_read,
                                            rt::LeftOut::Kept, rt::NonFinite::Read),
                              rt::kReadOk)
                        << shown;
                    for (std::size_t k = 0; k < total; ++k)
                        EXPECT_EQ(plain[k], static_cast<float>(k + 1)) << shown;
                    EXPECT_EQ(nonfinite, plain) << shown;
                    EXPECT_EQ(nonfinite_read.rest, plain_read.rest) << shown;
                }
            }
        }
    }
}

// The one pass over a line that tells both how far a read of n values reaches and how many
// values the line holds gives what the two separate walks give, on texts of every kind of item,
// including the blanks, tabs, slashes and open quotes that end or stretch them.
TEST(LineReach, IsTheReadExtentAndTheValueCountInOnePass) {
    const std::vector<std::string> pieces = with_long_blank_runs(
        {"1", "2.5", "-3e2",  "4*7", "2*",      ",",     ", ",   " ",  "\t", "/",
         "x", "0*5", "'a b'", "'a",  "1,000.5", "1.5,0", "3*'c", "\"", "''", "7 / 8 9"});
    std::mt19937 random(97);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string text = random_text(pieces, random, 0, 10, 3);
        const std::uint64_t some = std::uniform_int_distribution<std::uint64_t>(1, 8)(random);
        for (const std::uint64_t n : {std::uint64_t{0}, some, kEvery}) {
            const rt::LineReach reach = rt::line_reach(text, n);
            EXPECT_EQ(reach.extent, rt::read_extent(text, n)) << text << " " << n;
            EXPECT_EQ(reach.values, rt::count_line_values(text).values) << text << " " << n;
        }
        // Runs of blanks only separate: made one blank each, the line holds the same values.
        std::string short_runs;
        for (const char c : text)
            if (!rt::is_blank_char(c) || short_runs.empty() || short_runs.back() != ' ')
                short_runs += rt::is_blank_char(c) ? ' ' : c;
        const rt::LineValues counted = rt::count_line_values(text);
        const rt::LineValues counted_short = rt::count_line_values(short_runs);
        EXPECT_EQ(counted.values, counted_short.values) << text;
        EXPECT_EQ(counted.ended_by_slash, counted_short.ended_by_slash) << text;
        EXPECT_EQ(counted.open_quote, counted_short.open_quote) << text;
    }
}

// Whether a cut loses what reads see gives what the walks over the whole line give, wherever the
// cut falls: in an item, in a quoted text, in blanks before a value, a comma or a slash.
TEST(CutLosesValues, IsWhatTheWalksOverTheWholeLineTell) {
    const std::vector<std::string> pieces =
        with_long_blank_runs({"1", "2.5", "-3e2", "4*7", "2*", ",", ", ", " ", "\t", "/", "x",
                              "0*5", "'a b'", "'a", "1,5", "''", "\""});
    std::mt19937 random(73);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string line = random_text(pieces, random, 1, 12, 2);
        const std::size_t limit =
            std::uniform_int_distribution<std::size_t>(0, line.size())(random);
        const std::uint64_t values = std::uniform_int_distribution<std::uint64_t>(0, 8)(random);
        const rt::LineValues cut = rt::count_line_values(std::string_view(line).substr(0, limit));
        const rt::LineReach whole = rt::line_reach(line, values);
        const bool loses = line.size() > limit &&
                           (cut.open_quote || rt::holds_text_beyond(line, limit)) &&
                           (whole.extent > limit || whole.values != cut.values);
        EXPECT_EQ(rt::cut_loses_values(line, limit, values, cut), loses)
            << "[" << line << "] cut at " << limit << ", " << values << " values";
    }
}

// What a count announced by a file is held to: never fewer values than free-form reads can
// take from the text, so that no valid file is refused.
TEST(ValuesHeld, CountsTheMostValuesReadsCanTake) {
    struct Case {
        const char* text;
        std::uint64_t per_read;
        std::uint64_t held;
    };
    const Case cases[] = {
        {"", 5, 0},
        {"1", 5, 1},
        {"1 2 3\n", 5, 3},                // a character and a separator a value
        {"1 2 3 37*0\n", 5, 6 + 36},      // r*c stands for r values
        {"4*\n", 5, 2 + 3},               // so does a null value r*
        {"1,,,,2\n", 5, 4 + 4},           // a comma may stand for a value left out
        {"1 /\n/\n", 40, 3 + 80},         // a slash for the rest of a read
        {"0*1 x*2 12345678901*3", 5, 11}, // counts no read takes give nothing more
        {"a 3*b 'x 2*y'", 5, 7 + 2 + 1},  // only where an item starts
        {"4294967295*0 2147483647*0", 5, 13 + 2147483646ULL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::values_held(c.text, c.per_read), c.held) << c.text;
    EXPECT_EQ(rt::values_held("/ /", UINT64_MAX), UINT64_MAX);
}

TEST(ValuesHeld, RepeatPrefixIsTheScannersOwn) {
    std::int32_t repeat = -1;
    EXPECT_EQ(rt::repeat_prefix("37*0.0", repeat), 3u);
    EXPECT_EQ(repeat, 37);
    EXPECT_EQ(rt::repeat_prefix("5*", repeat), 2u);
    EXPECT_EQ(repeat, 5);
    EXPECT_EQ(rt::repeat_prefix("99999999999*1", repeat), 12u);
    EXPECT_EQ(repeat, 0);
    EXPECT_EQ(rt::repeat_prefix("1.5", repeat), 0u);
    EXPECT_EQ(rt::repeat_prefix("*5", repeat), 0u);
    EXPECT_EQ(rt::repeat_prefix("12", repeat), 0u);
}

} // namespace

// A comma between two digits separates two values but where the text around it is one number in
// another notation, a decimal comma or a thousands separator; the number in that notation alone is
// what a message shows.
TEST(AmbiguousCommaWord, FindsTheFirstNumberAnotherNotationWritesWithAComma) {
    struct Case {
        const char* text;
        const char* word; // "" when the text holds none
    };
    const Case cases[] = {
        // Decimal commas: digits, then only digits up to the next separator, an exponent allowed.
        {"5,0", "5,0"},
        {"506000,0 502760.0", "506000,0"},
        {"1.0 -230,5 7", "-230,5"},
        {"+1,5", "+1,5"},
        {"2*1,5", "2*1,5"},
        {"1,5/", "1,5"},
        {"1,5e3", "1,5e3"},
        {"1,5D-3 2", "1,5D-3"},
        {"1.0\t2,5\t3", "2,5"},
        {"0,0,0", "0,0"},
        {"1,000", "1,000"},
        {"7 12,3456", "12,3456"},
        {"4.4,2.2,-1,5,2.8", "-1,5"},
        // Thousands grouped by points before a decimal comma.
        {"1.000,5", "1.000,5"},
        {"12.345.678,9", "12.345.678,9"},
        {"-1.000,25", "-1.000,25"},
        // Thousands separators: one to three digits, then exactly three and a point.
        {"1,000.5", "1,000.5"},
        {"-1,000.5 2", "-1,000.5"},
        {"500,000.000", "500,000.000"},
        {"1,000,000.5", "1,000,000.5"},
        {"4,804,800.0", "4,804,800.0"},
        {"1,000.5e3", "1,000.5e3"},
        // Two values: no notation writes these as one number.
        {"-1,1.5", ""},
        {"0,0.0", ""},
        {"6*0,0.0", ""},
        {"3*1,2.0", ""},
        {"0.4,1", ""},
        {"1.0,2", ""},
        {"1.0,2.0", ""},
        {"1.0,2.0,3", ""},
        {"1.5,2", ""},
        {"1,2.5", ""},
        {"1e5,3", ""},
        {".5,5", ""},
        {"4804,800.0", ""},
        {"0.0,229.2 1.0", ""},
        {"0.000,229.2", ""},
        {"0.500,0", ""},
        {"1.000,229.2", ""},
        {"1000.000,5", ""},
        {"1.00,5", ""},
        {"1,0000.5", ""},
        {"1234,567.8", ""},
        {"1.5e3,2.0E-1", ""},
        {"1,5e", ""},
        // Commas that only separate: a blank, a sign, a point or a comma beside them, or a repeat
        // count after them.
        {"1, 2", ""},
        {"1 ,2", ""},
        {"1,,2", ""},
        {"5,-1", ""},
        {"1.,5", ""},
        {"1,.5", ""},
        {"5,3*2.0", ""},
        {"1.0,3*2.0", ""},
        {"5,", ""},
        {",5", ""},
        // Not numbers, or not values.
        {"a1,5", ""},
        {"1,5x", ""},
        {"'1,5'", ""},
        {"1 / 2,5", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::ambiguous_comma_word(c.text), c.word) << c.text;
}

namespace {

// The rule as patterns over the text: the item before a comma between two digits (from the
// previous blank, comma or slash, a repeat count r* with r > 0 set aside) and the item after it
// (to the next one) make one number in another notation.
std::size_t joined_number_start(std::string_view text) {
    static const std::regex lead_digits("[+-]?[0-9]+");
    static const std::regex lead_grouped("[+-]?[1-9][0-9]{0,2}([.][0-9]{3})+");
    static const std::regex lead_thousands("[+-]?[0-9]{1,3}");
    static const std::regex repeat_count("0*[1-9][0-9]*[*]");
    static const std::regex decimals("[0-9]+([eEdD][+-]?[0-9]+)?");
    static const std::regex thousands("[0-9]{3}[.].*");
    const std::string values(text.substr(0, text.find('/')));
    const auto separator = [](char c) { return c == ' ' || c == ',' || c == '/'; };
    for (std::size_t comma = 1; comma + 1 < values.size(); ++comma) {
        if (values[comma] != ',' || !std::isdigit(static_cast<unsigned char>(values[comma - 1])) ||
            !std::isdigit(static_cast<unsigned char>(values[comma + 1])))
            continue;
        std::size_t start = comma;
        while (start > 0 && !separator(values[start - 1]))
            --start;
        std::size_t end = comma + 1;
        while (end < values.size() && !separator(values[end]))
            ++end;
        std::string before = values.substr(start, comma - start);
        const std::string after = values.substr(comma + 1, end - comma - 1);
        if (const std::size_t star = before.find('*'); star != std::string::npos) {
            if (!std::regex_match(before.substr(0, star + 1), repeat_count))
                continue;
            before.erase(0, star + 1);
        }
        const bool decimal_comma =
            (std::regex_match(before, lead_digits) || std::regex_match(before, lead_grouped)) &&
            std::regex_match(after, decimals);
        const bool thousands_separator =
            std::regex_match(before, lead_thousands) && std::regex_match(after, thousands);
        if (decimal_comma || thousands_separator)
            return start;
    }
    return std::string_view::npos;
}

// Every short text of the characters that make numbers and separate them, and longer ones drawn
// at random: the search, fast path and all, finds a number another notation writes with a comma
// exactly where the patterns do, and shows it from its item's start.
TEST(AmbiguousCommaWord, AgreesWithTheRuleWrittenAsPatterns) {
    std::string text;
    std::size_t checked = 0;
    const auto check = [&] {
        const std::string word = rt::ambiguous_comma_word(text);
        const std::size_t start = joined_number_start(text);
        ASSERT_EQ(word.empty(), start == std::string_view::npos) << '"' << text << '"';
        if (!word.empty()) {
            ASSERT_EQ(text.compare(start, word.size(), word), 0) << '"' << text << '"';
        }
        ++checked;
    };
    const std::string alphabet = "015.,-e* /";
    std::vector<std::size_t> digits;
    for (std::size_t length = 1; length <= 6; ++length) {
        digits.assign(length, 0);
        text.assign(length, alphabet[0]);
        for (;;) {
            check();
            std::size_t k = 0;
            while (k < length && ++digits[k] == alphabet.size()) {
                digits[k] = 0;
                text[k] = alphabet[0];
                ++k;
            }
            if (k == length)
                break;
            text[k] = alphabet[digits[k]];
        }
    }
    // Longer texts, where groups of three digits fit.
    std::mt19937 draw(20261215);
    const std::string numbers = "0001155.,,,-+eD*  /";
    std::uniform_int_distribution<std::size_t> pick(0, numbers.size() - 1);
    for (std::size_t length = 7; length <= 14; ++length)
        for (int k = 0; k < 100000; ++k) {
            text.resize(length);
            for (char& c : text)
                c = numbers[pick(draw)];
            check();
        }
    EXPECT_GT(checked, 1000000u);
}

} // namespace
