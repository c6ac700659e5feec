/*
 * Tests the file-name helpers that work on an AreaTalveros file table FLN. FIND_FILETYPE reads one
 * slot and sets filetype, filename_length and the CHARS characters. is_kind_in_any_case,
 * ISFILETYPER2C and ISFILETYPETB0 compare kinds and name endings without regard to case.
 * CREATE_FILENAME derives a name into a second slot and reports it on the console and in the
 * unit-98 file "fort.98". The fixture allocates kFileSlots slots before any slot is written.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "rt/io.h"
#include "rt/text.h"
#include "support/temp_dir.h"
#include "toolkit/area_talveros.h"
#include "toolkit/file_kinds.h"

namespace {

struct FileKinds : ::testing::Test {
    toolkit::AreaTalveros at;
    // Allocation has to come first; name() writes straight into FLN(slot).
    FileKinds() { at.FLN.allocate(toolkit::kFileSlots); }
    // A file-table slot holds a longer name whole, as the event reader leaves it.
    void name(int slot, const std::string& n) { at.FLN(slot) = rt::fixed_whole(n, 256); }
    // Gathers CHARS(from) through CHARS(to) inclusive, in the same index base the tests use.
    std::string chars(int from, int to) {
        std::string s;
        for (int k = from; k <= to; ++k)
            s.push_back(at.CHARS(k));
        return s;
    }
};

TEST_F(FileKinds, KindIsTheThreeCharactersAfterTheFirstPointOfTheOwnName) {
    struct Case {
        const char* name;
        const char* kind;
        int length;
    };
    // The kind is the three characters after the first point following the last '/' or '\\'.
    // filename_length is that point's position plus 3: "rain.tb0.bak" gives 5 + 3 = 8, and
    // "out.nc" gives 4 + 3 = 7 with kind "nc " padded by a blank.
    const Case cases[] = {
        {"basin/x.r2c", "r2c", 11},    {"BASIN/X.R2C", "R2C", 11},
        {"rain.tb0.bak", "tb0", 8},    {"..\\a.r2c", "r2c", 8}, // the folder's points do not count
        {"./event/e1.evt", "evt", 14}, {"../basin.d/shd.r2c", "r2c", 18},
        {"out.nc", "nc ", 7},
    };
    for (const auto& c : cases) {
        name(5, c.name);
        toolkit::FIND_FILETYPE(at, 5);
        EXPECT_EQ(at.filetype, c.kind) << c.name;
        EXPECT_EQ(at.filename_length, c.length) << c.name;
    }
    name(5, "basin/x.r2c");
    toolkit::FIND_FILETYPE(at, 5);
    // CHARS holds the name's characters one by one, here checked up to and including the point.
    EXPECT_EQ(chars(1, 8), "basin/x.");
}

// A name is used whole, so its kind is found wherever its own name's "." stands; a name without
// one has no kind, however long.
TEST_F(FileKinds, TheKindOfALongNameIsFoundInItsOwnName) {
    // The folder of 300 letters puts the point far past 256; length is the folder's size plus the
    // 10 characters of "gauges.tb0", and CHARS still reaches position 225.
    const std::string folder = "/" + std::string(300, 'd') + "/";
    name(7, folder + "gauges.tb0");
    toolkit::FIND_FILETYPE(at, 7);
    EXPECT_EQ(at.filetype, "tb0");
    EXPECT_EQ(at.filename_length, static_cast<std::int32_t>(folder.size()) + 10);
    EXPECT_EQ(at.CHARS(225), 'd');
    // No point anywhere, so the kind is blank even with other letters placed near the end.
    std::string long_name(230, 'a');
    long_name[225] = 'x';
    long_name[226] = 'y';
    long_name[227] = 'z';
    name(7, long_name);
    toolkit::FIND_FILETYPE(at, 7);
    EXPECT_EQ(at.filetype, "   ");
    // A name of over a thousand characters still has its kind found, and CHARS reaches position
    // 999.
    name(7, std::string(1200, 'b') + ".r2c");
    toolkit::FIND_FILETYPE(at, 7);
    EXPECT_EQ(at.filetype, "r2c");
    EXPECT_EQ(at.CHARS(999), 'b');
    name(7, "noextension");
    toolkit::FIND_FILETYPE(at, 7);
    EXPECT_EQ(at.filetype, "   ");
}

TEST(FileKindTests, AKindInAnyCase) {
    struct Case {
        const char* kind;
        const char* lower;
        bool same;
    };
    // A kind matches its lower-case form in any mix of case; a shorter kind padded with a blank,
    // or all blanks, does not.
    const Case cases[] = {
        {"csv", "csv", true},  {"CSV", "csv", true},  {"cSv", "csv", true},  {"R2C", "r2c", true},
        {"cs ", "csv", false}, {"txt", "csv", false}, {"   ", "csv", false}, {"csv", "r2c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toolkit::is_kind_in_any_case(c.kind, c.lower), c.same) << c.kind;
}

TEST(FileKindTests, R2cAndTb0EndingsInAnyCase) {
    struct Case {
        const char* name;
        bool r2c;
        bool tb0;
    };
    // Trailing blanks are ignored, text after the ending defeats it, a bare "r2c" counts, and
    // "xtb0" shows no point is needed before the ending.
    const Case cases[] = {
        {"SHD.R2C", true, false}, {"shd.r2c     ", true, false}, {"shd.r2c.bak", false, false},
        {"r2c", true, false},     {"rain.TB0", false, true},     {"2c", false, false},
        {"", false, false},       {"  ", false, false},          {"xtb0", false, true},
    };
    // A name is looked at whole, however long.
    EXPECT_TRUE(toolkit::ISFILETYPER2C("/" + std::string(300, 'd') + "/shd.R2C"));
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::ISFILETYPER2C(c.name), c.r2c) << c.name;
        EXPECT_EQ(toolkit::ISFILETYPETB0(c.name), c.tb0) << c.name;
    }
}

TEST_F(FileKinds, CreateFilenameBuildsTheNameInMemoryAndAnnouncesIt) {
    testing_support::TempDir dir;
    // A user file planted in the temporary folder checks that creating the name writes no file of
    // that kind.
    testing_support::write_file("abcxyz", "a user's file\n");
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io(console, keyboard);
    name(5, "rain.tb0");
    // From slot 5 into slot 6 with kind "r2c": the point becomes '_', ".r2c" is added, a blank
    // leads, and filetype is set from the source name.
    toolkit::CREATE_FILENAME(io, at, 5, 6, "r2c");
    EXPECT_EQ(at.FLN(6), rt::fixed(" rain_tb0.r2c", 256));
    EXPECT_EQ(at.filetype, "tb0");
    name(5, "a_rather_long_basin_name_of_many_letters.tb0");
    toolkit::CREATE_FILENAME(io, at, 5, 6, "r2c");
    // The longer source is cut so the stored name, leading blank included, is 30 characters, and
    // no new kind appears.
    EXPECT_EQ(rt::trimmed(at.FLN(6)), " a_rather_long_basin_name_of_m");
    // Closes the unit files so fort.98 can be read whole below.
    io.close_all();
    // Nothing of the user's folder is touched.
    EXPECT_EQ(testing_support::read_file("abcxyz"), "a user's file\n");
    const std::string text = console.str();
    EXPECT_NE(text.find(" IMPORTANT NOTE:\n"), std::string::npos);
    EXPECT_NE(text.find(" A new filename        rain_tb0.r2c"), std::string::npos);
    EXPECT_NE(text.find(" has been created from rain.tb0"), std::string::npos);
    EXPECT_NE(text.find(std::string(57, '~')), std::string::npos);
    // Each label with its value on a line of its own, then a blank line, once per call.
    EXPECT_EQ(testing_support::read_file("fort.98"), " filetype=tb0\n filename_length= 8\n\n"
                                                     " filetype=tb0\n filename_length= 44\n\n");
}

} // namespace
