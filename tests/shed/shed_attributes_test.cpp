/*
 * Tests how shed::attribute_use classifies attribute names and how shed::store_named_attributes
 * copies a header's named grid attributes into the cell arrays of `at`. Each NamedAttributes test
 * builds attributes with add_attribute, calls store(), then reads the arrays back. Values are
 * given in row-major square order: the "rank" attribute sets S(row, column) for each square, and
 * every other attribute's value in that square goes to the cell whose number is that rank. Stops
 * are caught by stop_text_of, which returns the stop text, while the console stream collects what
 * was printed before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "shed/model_arrays.h"
#include "shed/shed_attributes.h"
#include "shed_test_support.h"

namespace {

using shed::AttributeUse;
using shed_testing::add_attribute;
using shed_testing::free_form;
using shed_testing::ShedFixture;
using shed_testing::stop_text_of;

// Passed to every store() call and echoed in stop messages; the backslash is escaped, so the text
// holds a single one.
constexpr std::string_view kFile = "basin\\t_shd.r2c";

// Matching is on the whole name and ignores case and trailing blanks, but not leading blanks:
// "Rank   " matches while " rank", "ranks" and "rank2" give None.
TEST(AttributeUse, NamesMatchWholeAndInAnyCase) {
    const struct {
        const char* name;
        AttributeUse use;
    } cases[] = {
        {"rank", AttributeUse::Rank},      {"RANK", AttributeUse::Rank},
        {"Rank   ", AttributeUse::Rank},   {"ranks", AttributeUse::None},
        {"rank2", AttributeUse::None},     {"ELEV", AttributeUse::Stored},
        {"elevation", AttributeUse::None}, {"ChnlSlope", AttributeUse::Stored},
        {"chnl", AttributeUse::Stored},    {"FetchN", AttributeUse::Stored},
        {"fetchnw", AttributeUse::Stored}, {"fetch", AttributeUse::None},
        {"frac", AttributeUse::OldFormat}, {"Frac", AttributeUse::OldFormat},
        {"fraction", AttributeUse::None},  {"", AttributeUse::None},
        {"forest", AttributeUse::None},    {" rank", AttributeUse::None},
    };
    // The name is quoted in the failure message so that leading or trailing blanks stay visible.
    for (const auto& c : cases)
        EXPECT_EQ(shed::attribute_use(c.name), c.use) << '"' << c.name << '"';
}

// A 2 x 2 grid with cells 1..3 and one square outside (row 2, column 2).
struct NamedAttributes : ShedFixture {
    toolkit::ShedParam header;

    NamedAttributes() {
        set_counts(2, 2, 3, 3, 0);
        // The GridArea test expects 1,000,000 to give a fraction of 1, which is this length
        // squared.
        at.al = 1000.0f;
        shed::allocate_cell_arrays(io, at, nullptr);
    }
    // The header's own attribute count is passed, so every attribute added to the header is read.
    void store() { shed::store_named_attributes(io, at, header, header.r2c.ensim.attCount, kFile); }
};

// Each pass resets the header so that it holds only "rank" and one named attribute; the -5 sits in
// the square ranked 0, which is outside, so it must reach no cell.
TEST_F(NamedAttributes, EveryKnownNameFillsItsArray) {
    using Get = std::function<float(const toolkit::AreaTalveros&, int)>;
    const struct {
        const char* name;
        Get get;
    } cases[] = {
        {"next", [](auto& a, int n) { return float(a.NEXT(n)); }},
        {"da", [](auto& a, int n) { return a.DA(n); }},
        {"bankfull", [](auto& a, int n) { return a.BNKFLL(n); }},
        {"chnlslope", [](auto& a, int n) { return a.SLOPE(n); }},
        {"elev", [](auto& a, int n) { return a.ELEV(n); }},
        {"chnllength", [](auto& a, int n) { return a.RL(n); }},
        {"iak", [](auto& a, int n) { return float(a.IBN(n)); }},
        {"intslope", [](auto& a, int n) { return a.SL1(n); }},
        {"chnl", [](auto& a, int n) { return float(a.ICHNL(n)); }},
        {"reach", [](auto& a, int n) { return float(a.IREACH(n)); }},
        {"flz", [](auto& a, int n) { return a.FLZ(n); }},
        {"pwr", [](auto& a, int n) { return a.PWR(n); }},
        {"r1n", [](auto& a, int n) { return a.R1N(n); }},
        {"r2n", [](auto& a, int n) { return a.R2N(n); }},
        {"mndr", [](auto& a, int n) { return a.MNDR(n); }},
        {"aa2", [](auto& a, int n) { return a.AA2(n); }},
        {"aa3", [](auto& a, int n) { return a.AA3(n); }},
        {"aa4", [](auto& a, int n) { return a.AA4(n); }},
        {"widep", [](auto& a, int n) { return a.WIDEP(n); }},
        {"gridarea", [](auto& a, int n) { return a.GRID_AREA(n); }},
        {"fetchne", [](auto& a, int n) { return a.FETCH(n, 1); }},
        {"fetche", [](auto& a, int n) { return a.FETCH(n, 2); }},
        {"fetchse", [](auto& a, int n) { return a.FETCH(n, 3); }},
        {"fetchs", [](auto& a, int n) { return a.FETCH(n, 4); }},
        {"fetchsw", [](auto& a, int n) { return a.FETCH(n, 5); }},
        {"fetchw", [](auto& a, int n) { return a.FETCH(n, 6); }},
        {"fetchnw", [](auto& a, int n) { return a.FETCH(n, 7); }},
        {"fetchn", [](auto& a, int n) { return a.FETCH(n, 8); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        header = toolkit::ShedParam{};
        add_attribute(header, "rank", {3, 1, 2, 0});
        // The values follow the ranks 3, 1, 2, so cell n expects 10 * n: for example, square (1,1)
        // has rank 3 and value 30.
        add_attribute(header, c.name, {30, 10, 20, -5});
        store();
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(c.get(at, n), 10.0f * n) << n;
    }
    // FETCH is cleared on every call: the last pass left only the north fetch.
    EXPECT_EQ(at.FETCH(1, 8), 10.0f);
    EXPECT_EQ(at.FETCH(1, 7), 0.0f);
}

// Only the last rank {2, 3, 1, -2} counts, so the Elev values 1, 2 and 3 land in cells 2, 3 and 1.
TEST_F(NamedAttributes, RankMayStandAnywhereAndTheLaterOneWins) {
    add_attribute(header, "Elev", {1, 2, 3, 4});
    add_attribute(header, "rank", {3, 3, 3, 3}); // replaced by the next "rank"
    add_attribute(header, "RANK", {2, 3, 1, -2});
    store();
    EXPECT_EQ(at.S(1, 1), 2);
    EXPECT_EQ(at.S(1, 2), 3);
    EXPECT_EQ(at.S(2, 1), 1);
    EXPECT_EQ(at.S(2, 2), -2); // below 1 stays as read: outside the watershed
    EXPECT_EQ(at.ELEV(1), 3.0f);
    EXPECT_EQ(at.ELEV(2), 1.0f);
    EXPECT_EQ(at.ELEV(3), 2.0f);
}

// The ranks 1.9, 2.2 and 3.99 become cells 1 to 3, and 0.9 becomes 0, so square (2,2) is outside;
// the "next" values -3.7 and 0.5 become -3 and 0.
TEST_F(NamedAttributes, ValuesAreTruncatedTowardZero) {
    add_attribute(header, "rank", {1.9f, 2.2f, 3.99f, 0.9f});
    add_attribute(header, "next", {3.7f, -3.7f, 0.5f, 8.0f});
    add_attribute(header, "iak", {-0.9f, 2.5f, 1.0f, 8.0f});
    store();
    EXPECT_EQ(at.S(2, 2), 0);
    EXPECT_EQ(at.NEXT(1), 3);
    EXPECT_EQ(at.NEXT(2), -3);
    EXPECT_EQ(at.NEXT(3), 0);
    EXPECT_EQ(at.IBN(1), 0);
    EXPECT_EQ(at.IBN(2), 2);
}

// Cell 1 is ranked in squares (1,1) and (2,1); row-major order reaches (2,1) last, and the second
// "da" overwrites the first, giving 31.
TEST_F(NamedAttributes, LaterSquareAndLaterAttributeWinForACell) {
    add_attribute(header, "rank", {1, 2, 1, 3});
    add_attribute(header, "da", {10, 20, 30, 40});
    add_attribute(header, "da", {11, 21, 31, 41});
    store();
    EXPECT_EQ(at.DA(1), 31.0f); // square (2, 1), second attribute
    EXPECT_EQ(at.DA(2), 21.0f);
    EXPECT_EQ(at.DA(3), 41.0f);
}

// Each fraction is the area over the full square (250,000 / 1,000,000 = 0.25); a zero area gives
// 0, and the 5 in the outside square reaches no cell.
TEST_F(NamedAttributes, GridAreaGivesTheAreaFraction) {
    add_attribute(header, "rank", {1, 2, 3, 0});
    add_attribute(header, "GridArea", {1000000.0f, 250000.0f, 0.0f, 5.0f});
    store();
    EXPECT_EQ(at.FRAC(1), 1.0f);
    EXPECT_EQ(at.FRAC(2), 0.25f);
    EXPECT_EQ(at.FRAC(3), 0.0f);
}

// With classcount 2, the last two of the four attributes count as class fractions, so "elev" is
// not stored and "frac" does not trigger the old-format stop; FETCH, preset to 7, is cleared
// except for direction 4 of cell 2.
TEST_F(NamedAttributes, FetchesAreClearedAndClassAttributesNotMatched) {
    at.FETCH.fill(7.0f);
    at.classcount = 2;
    add_attribute(header, "rank", {1, 2, 3, 0});
    add_attribute(header, "fetchs", {1, 2, 3, 4});
    add_attribute(header, "elev", {5, 5, 5, 5}); // a class fraction
    add_attribute(header, "frac", {5, 5, 5, 5}); // also a class fraction: no stop
    store();
    EXPECT_EQ(at.FETCH(2, 4), 2.0f);
    EXPECT_EQ(at.FETCH(2, 1), 0.0f);
    EXPECT_EQ(at.ELEV(1), 0.0f);
}

// Rank 2 in square (2,1) gives the file a watershed square, so a "frac" outside the class
// fractions is refused; the message is framed by blank free_form lines and followed by the abort
// line.
TEST_F(NamedAttributes, OldFormatFileIsRefused) {
    add_attribute(header, "rank", {0, 0, 2, 0});
    add_attribute(header, "frac", {1, 1, 1, 1});
    EXPECT_EQ(stop_text_of([&] { store(); }), "Program aborted in read_shed_ef @ 447");
    EXPECT_EQ(console.str(), free_form() + free_form("Error: old format shd file found") +
                                 free_form("Please create a new bsnm_shd.r2c file using the") +
                                 free_form("current version of kartex.exe") + free_form() +
                                 "Program aborted in read_shed_ef @ 447\n");
}

// No rank is 1 or more, so no square belongs to the watershed; the file is accepted and no cell
// receives an elevation.
TEST_F(NamedAttributes, OldFormatWithoutWatershedSquaresPasses) {
    add_attribute(header, "rank", {0, -1, 0, 0});
    add_attribute(header, "frac", {1, 1, 1, 1});
    add_attribute(header, "elev", {1, 1, 1, 1});
    store();
    EXPECT_EQ(at.ELEV(1), 0.0f);
}

// The messages name the square by row and column in row-major order: the fourth value is row 2,
// column 2, and the third is row 2, column 1. 4 exceeds the cell count of 3, and -32769.5 lies
// below the 16-bit range.
TEST_F(NamedAttributes, UnsoundRankStops) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::string file = "Error in watershed file basin\\t_shd.r2c: ";
    const struct {
        const char* label;
        std::initializer_list<float> rank;
        std::string stop;
    } cases[] = {
        {"above the cells",
         {1, 2, 4, 0},
         file + "rank 4 in row 2 column 1 is above the number "
                "of cells 3"},
        {"not a number", {1, nan, 3, 0}, file + "rank nan in row 1 column 2 is not a number"},
        {"below 16 bits",
         {1, 2, 3, -32769.5f},
         file + "rank -32769.5 in row 2 column 2 does not fit a 16-bit cell number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        header = toolkit::ShedParam{};
        add_attribute(header, "rank", c.rank);
        EXPECT_EQ(stop_text_of([&] { store(); }), c.stop);
    }
}

// The first rank holds 9, NaN and -40000, each of which would stop the read on its own; "da" is
// placed by the final rank, so square (2,1) gives cell 3 its value of 30.
TEST_F(NamedAttributes, OnlyTheRankThatStandsIsChecked) {
    // An earlier "rank" is replaced whole by the later one, so its values address no cell.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    add_attribute(header, "rank", {9, nan, -40000, 1});
    add_attribute(header, "da", {10, 20, 30, 40});
    add_attribute(header, "Rank", {1, 2, 3, 0});
    store();
    EXPECT_EQ(at.S(1, 1), 1);
    EXPECT_EQ(at.S(1, 2), 2);
    EXPECT_EQ(at.S(2, 1), 3);
    EXPECT_EQ(at.S(2, 2), 0);
    EXPECT_EQ(at.DA(3), 30.0f);
}

// -32768.7 truncates to -32768, the lowest 16-bit value, so it passes the check and stays in S as
// an outside square.
TEST_F(NamedAttributes, LowestSixteenBitRankStaysOutside) {
    add_attribute(header, "rank", {1, 2, 3, -32768.7f});
    store();
    EXPECT_EQ(at.S(2, 2), -32768);
}

TEST_F(NamedAttributes, FileWithoutRankStops) {
    const std::string stop = "Error in watershed file basin\\t_shd.r2c: no attribute named rank";
    add_attribute(header, "elev", {1, 2, 3, 4});
    EXPECT_EQ(stop_text_of([&] { store(); }), stop);
    // A "rank" among the class fractions does not count.
    at.classcount = 1;
    // The header still holds "elev"; the appended "rank" is now the last attribute, which
    // classcount 1 makes a class fraction, so the read stops again.
    add_attribute(header, "rank", {1, 2, 3, 0});
    EXPECT_EQ(stop_text_of([&] { store(); }), stop);
}

} // namespace
