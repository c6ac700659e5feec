/*
 * Exercises rt::Io through numbered units: each test writes files by relative name while a TempDir
 * is held, then opens and reads them as records, free-form lists or formatted items, and checks
 * the values, statuses and file contents. Console output goes into a string stream, and keyboard
 * input comes from one, so prompts and stop texts can be compared exactly. Reads without a status
 * raise rt::Stop instead of returning a code. The stop text names the file, the line and the
 * failing item.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "rt/io.h"
#include "support/temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Each test gets a fresh TempDir, and an Io whose keyboard stream is empty.
struct IoFixture : ::testing::Test {
    TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
};

TEST_F(IoFixture, ReadsRecordsCutPaddedAndWithoutCarriageReturns) {
    write_file("data.txt", "first line\r\nsecond\n\nlast-no-newline");
    ASSERT_EQ(io.open(31, "data.txt", rt::OpenMode::Old), 0);
    // With six characters, "first line" is cut to "first ", "second" fits exactly, and the empty
    // line becomes six blanks; the "\r" before "\n" never appears.
    std::string buf(6, '?');
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf, "first ");
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf, "second");
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf, "      ");
    // Text is still unread after the empty record, so this is not the end; the record without a
    // line end is still read in full before at_eof turns true.
    EXPECT_FALSE(io.at_eof(31));
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf, "last-n");
    EXPECT_TRUE(io.at_eof(31));
    EXPECT_EQ(io.read_record(31, buf), rt::kReadEnd);
}

TEST_F(IoFixture, LastRecordOfAFileEndingInALineEndHasNoLineEnd) {
    write_file("end.txt", "a\nlast\n");
    ASSERT_EQ(io.open(7, "end.txt", rt::OpenMode::Old), 0);
    std::string buf(6, '?');
    ASSERT_EQ(io.read_record(7, buf), rt::kReadOk);
    ASSERT_EQ(io.read_record(7, buf), rt::kReadOk);
    EXPECT_EQ(buf, "last  ");
    // The final "\n" does not start an empty extra record, so the end comes right after "last".
    EXPECT_TRUE(io.at_eof(7));
    std::int32_t a = 0, b = 0;
    write_file("nums.txt", "1\n2 3\n");
    ASSERT_EQ(io.open(8, "nums.txt", rt::OpenMode::Old), 0);
    // This list takes all of record "1", so the next list starts on "2 3" and b gets 3.
    io.list(8, a);
    EXPECT_EQ(io.list(8, a, b), rt::kReadOk);
    EXPECT_EQ(b, 3);
}

TEST_F(IoFixture, RecordReadWithoutStatusStopsAtTheEnd) {
    write_file("one.txt", "only\n");
    ASSERT_EQ(io.open(9, "one.txt", rt::OpenMode::Old), 0);
    std::string buf(4, ' ');
    // Unlike read_record, this variant reports the end by raising rt::Stop, whose text names the
    // file.
    io.read_record_or_stop(9, buf);
    EXPECT_EQ(buf, "only");
    try {
        io.read_record_or_stop(9, buf);
        FAIL() << "no stop";
    } catch (const rt::Stop& s) {
        EXPECT_NE(s.text.find("one.txt"), std::string::npos);
    }
}

TEST_F(IoFixture, RewindAndBackspaceRereadRecords) {
    write_file("d.txt", "a\nb\nc\n");
    ASSERT_EQ(io.open(5, "d.txt", rt::OpenMode::Old), 0);
    std::string buf(1, ' ');
    io.read_record(5, buf);
    io.read_record(5, buf);
    // After reading "a" and "b", one backspace steps back over "b" only.
    io.backspace(5);
    io.read_record(5, buf);
    EXPECT_EQ(buf, "b");
    io.rewind(5);
    io.read_record(5, buf);
    EXPECT_EQ(buf, "a");
}

TEST_F(IoFixture, BackspaceAfterTheEndStepsBackOverTheEndFirst) {
    write_file("d.txt", "a\nb\n");
    ASSERT_EQ(io.open(5, "d.txt", rt::OpenMode::Old), 0);
    std::string buf(1, ' ');
    io.read_record(5, buf);
    io.read_record(5, buf);
    ASSERT_EQ(io.read_record(5, buf), rt::kReadEnd);
    // Trace on "a\nb\n": this backspace only undoes the end, so the next read ends again; then one
    // backspace undoes that end and one steps over "b".
    io.backspace(5);
    EXPECT_EQ(io.read_record(5, buf), rt::kReadEnd);
    io.backspace(5);
    io.backspace(5);
    ASSERT_EQ(io.read_record(5, buf), rt::kReadOk);
    EXPECT_EQ(buf, "b");
}

TEST_F(IoFixture, OpenModesAndNames) {
    // A failed open returns a nonzero status, also for a folder opened in Unknown mode.
    EXPECT_NE(io.open(1, "missing.txt", rt::OpenMode::Old), 0);
    std::filesystem::create_directory("folder");
    EXPECT_NE(io.open(1, "folder", rt::OpenMode::Old), 0);
    EXPECT_NE(io.open(1, "folder", rt::OpenMode::Unknown), 0);
    // Backslashes are folder separators and trailing blanks are not part of the name.
    write_file("folder/x.txt", "inside\n");
    // Backslashes become folder separators and trailing blanks are dropped, so this opens
    // folder/x.txt.
    ASSERT_EQ(io.open(1, "folder\\x.txt     ", rt::OpenMode::Old), 0);
    std::string buf(6, ' ');
    ASSERT_EQ(io.read_record(1, buf), rt::kReadOk);
    EXPECT_EQ(buf, "inside");
    EXPECT_TRUE(rt::file_exists("folder\\x.txt  "));
    // A folder does not count as an existing file.
    EXPECT_FALSE(rt::file_exists("folder"));
    // A missing folder cannot hold a new file.
    EXPECT_NE(io.open(2, "nofolder\\log.txt", rt::OpenMode::Unknown), 0);
}

TEST_F(IoFixture, WritingReplacesAnExistingFile) {
    write_file("out.txt", "old content that is longer\n");
    // Opening an existing file in Unknown mode and writing to it replaces the longer old text
    // entirely.
    ASSERT_EQ(io.open(40, "out.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, "new");
    io.close(40);
    EXPECT_EQ(read_file("out.txt"), "new\n");
}

TEST_F(IoFixture, DefaultUnitFilesStartEmptyThenContinueAfterAClose) {
    // Unit 98 is written without an open, so it uses fort.98; the first write drops the earlier
    // run's text, and after the close the next write continues the file instead of emptying it.
    write_file("fort.98", "from an earlier run\n");
    io.write_line(98, "first");
    io.close(98);
    io.write_line(98, "second");
    io.flush_all();
    EXPECT_EQ(read_file("fort.98"), "first\nsecond\n");
}

TEST_F(IoFixture, StopFlushesUnitsPrintsTheTextAndRaises) {
    ASSERT_EQ(io.open(51, "log.txt", rt::OpenMode::Unknown), 0);
    io.write_line(51, "kept");
    try {
        // The stop flushes and closes unit 51, prints its text with a line end, and raises Stop
        // with status 1.
        io.stop(" Stopped in read_shed_ef");
        FAIL() << "stop returned";
    } catch (const rt::Stop& s) {
        EXPECT_EQ(s.text, " Stopped in read_shed_ef");
        EXPECT_EQ(s.status, 1);
    }
    EXPECT_EQ(read_file("log.txt"), "kept\n");
    EXPECT_FALSE(io.is_open(51));
    EXPECT_EQ(console.str(), " Stopped in read_shed_ef\n");
}

TEST_F(IoFixture, PauseWaitsForEnterAndTakesEndOfInputAsEnter) {
    std::istringstream typed("anything\n");
    rt::Io typing(console, typed);
    // The first pause takes "anything\n" as Enter, and the second meets the end of input and
    // returns; each prompt is echoed with a line end.
    typing.pause("Hit enter to continue");
    typing.pause("again"); // end of input
    EXPECT_EQ(console.str(), "Hit enter to continue\nagain\n");
}

TEST_F(IoFixture, FreeFormWritesStartWithABlank) {
    // The expected line has a leading blank, no extra blank after "ab ", and single blanks around
    // 5; a put with no items writes only a line end.
    io.put(rt::kConsole, "ab ", "cd", 5, "ef");
    io.put(rt::kConsole);
    EXPECT_EQ(console.str(), " ab cd 5 ef\n\n");
}

TEST_F(IoFixture, FailedReadWithoutStatusNamesTheFileAndItem) {
    write_file("nums.txt", "1 x 3\n");
    ASSERT_EQ(io.open(7, "nums.txt", rt::OpenMode::Old), 0);
    int a = 0, b = 0, c = 0;
    try {
        // Item 2, "x", fails; a, read before the failure, keeps 1.
        io.list_or_stop(7, a, b, c);
        FAIL();
    } catch (const rt::Stop& s) {
        EXPECT_NE(s.text.find("nums.txt"), std::string::npos) << s.text;
        EXPECT_NE(s.text.find("item 2"), std::string::npos) << s.text;
    }
    EXPECT_EQ(a, 1);
}

// A failed read without a status names the file and the line, also when the text it read was
// taken from a file's line first (as the keyword parsers do).
TEST_F(IoFixture, FailedReadWithoutStatusNamesTheLine) {
    // Returns the stop's text, or "no stop" if f returns normally.
    const auto stop_text = [](auto f) {
        try {
            f();
        } catch (const rt::Stop& s) {
            return s.text;
        }
        return std::string("no stop");
    };
    write_file("grid.r2c", ":xcount 3\n:ycount 2x\n1 2\n");
    ASSERT_EQ(io.open(7, "grid.r2c", rt::OpenMode::Old), 0);
    std::string line(20, ' ');
    io.read_record(7, line);
    io.read_record(7, line);
    std::int32_t n = 0;
    EXPECT_EQ(stop_text([&] { io.text_or_stop("2x", n); }),
              "Error reading the text \"2x\" (line 2 of grid.r2c): item 1 \"2x\" cannot be read");
    ASSERT_EQ(io.open(7, "grid.r2c", rt::OpenMode::Old), 0);
    std::int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(stop_text([&] { io.list_or_stop(7, a, b, c); }),
              "Error reading grid.r2c, line 1: item 1 \":xcount\" cannot be read");
    ASSERT_EQ(io.open(7, "grid.r2c", rt::OpenMode::Old), 0);
    EXPECT_EQ(stop_text([&] { io.getf_or_stop(7, "(/,I5)", a); }),
              "Error reading grid.r2c, line 2: item 1 cannot be read");
    // For this text, the expected message names no file or line.
    EXPECT_EQ(stop_text([&] { io.text_or_stop("x", n); }),
              "Error reading the text \"x\": item 1 \"x\" cannot be read");
}

// What a fault without a stop of its own names: the file read last and its line, while it is
// open and once it is closed, until another file is read; files only written do not count.
TEST_F(IoFixture, ReadingWhereaboutsFollowTheFileReadLast) {
    // Opening alone sets nothing; only a read makes a file the one reported.
    EXPECT_EQ(io.reading_whereabouts(), "") << "nothing read yet";
    write_file("basin/a.r2c", "1\n2\n3\n");
    write_file("basin/b.pdl", "4\n");
    ASSERT_EQ(io.open(31, "basin\\a.r2c", rt::OpenMode::Old), 0);
    EXPECT_EQ(io.reading_whereabouts(), "") << "opened, not read";
    std::string line(4, ' ');
    ASSERT_EQ(io.read_record(31, line), rt::kReadOk);
    EXPECT_EQ(io.reading_whereabouts(), "while reading basin\\a.r2c, line 1");
    std::int32_t n = 0;
    io.list_or_stop(31, n);
    io.write_line(40, "written");
    EXPECT_EQ(io.reading_whereabouts(), "while reading basin\\a.r2c, line 2");
    io.close(31);
    // Closing keeps the file and line but changes "while" to "after".
    EXPECT_EQ(io.reading_whereabouts(), "after reading basin\\a.r2c, line 2");
    // The unit taken by another file that is not read yet leaves the place as it was.
    ASSERT_EQ(io.open(31, "basin\\b.pdl", rt::OpenMode::Old), 0);
    io.close(31);
    EXPECT_EQ(io.reading_whereabouts(), "after reading basin\\a.r2c, line 2");
    ASSERT_EQ(io.open(33, "basin\\b.pdl", rt::OpenMode::Old), 0);
    io.list_or_stop(33, n);
    EXPECT_EQ(io.reading_whereabouts(), "while reading basin\\b.pdl, line 1");
}

TEST_F(IoFixture, FreeFormReadFromAUnitContinuesOnTheNextRecord) {
    write_file("rows.txt", "1 2\n3 4 99\n5\n");
    ASSERT_EQ(io.open(7, "rows.txt", rt::OpenMode::Old), 0);
    int a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(io.list(7, a, b, c), rt::kReadOk);
    ASSERT_EQ(io.list(7, d), rt::kReadOk);
    EXPECT_EQ(a + b * 10 + c * 100 + d * 1000, 1 + 20 + 300 + 5000);
    // No record is left, so the list reports the end.
    EXPECT_EQ(io.list(7, d), rt::kReadEnd);
}

} // namespace

namespace {

TEST_F(IoFixture, FormattedWritesAndReadsThroughUnits) {
    ASSERT_EQ(io.open(56, "list.txt", rt::OpenMode::Unknown), 0);
    // I5 right-aligns 3 and 14 in five columns, 1X adds one blank, and A12 pads "cell" with eight
    // blanks on the left.
    io.putf(56, "(2I5,1X,A12)", 3, 14, "cell");
    // Formatted writes begin without the blank that free-form writes add.
    io.putf(rt::kConsole, "('iyr=',I5,'  ixr=',I5)", 7, 9);
    io.close(56);
    EXPECT_EQ(read_file("list.txt"), "    3   14         cell\n");
    EXPECT_EQ(console.str(), "iyr=    7  ixr=    9\n");

    write_file("in.txt", "  123  4.5\nabc\n");
    ASSERT_EQ(io.open(33, "in.txt", rt::OpenMode::Old), 0);
    int n = 0;
    float x = 0.0f;
    // I5 takes "  123" and F5.1 takes "  4.5" from the same record.
    ASSERT_EQ(io.getf(33, "(I5,F5.1)", n, x), rt::kReadOk);
    EXPECT_EQ(n, 123);
    EXPECT_EQ(x, 4.5f);
    try {
        // The next record "abc" is not an integer, so the stop names in.txt.
        io.getf_or_stop(33, "(I5)", n);
        FAIL();
    } catch (const rt::Stop& s) {
        EXPECT_NE(s.text.find("in.txt"), std::string::npos) << s.text;
    }
}

} // namespace
