// Opening and loading text files: the byte-order mark an editor may put first, and the system's
// reason when a file cannot be opened.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "rt/io.h"
#include "support/temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

const std::string kBom = "\xEF\xBB\xBF";

struct IoOpen : ::testing::Test {
    TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};
};

// The mark before the first record is passed over by every kind of read, on the first pass and
// after a rewind; the same bytes anywhere else are text.
TEST_F(IoOpen, AByteOrderMarkAtTheStartIsNoPartOfTheFirstRecord) {
    write_file("marked.txt", kBom + ":Projection UTM\n" + kBom + "second\n");
    ASSERT_EQ(io.open(31, "marked.txt", rt::OpenMode::Old), 0);
    EXPECT_EQ(io.chars_left(31), 16u + 3u + 7u);
    std::string buf(24, '?');
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf, ":Projection UTM         ");
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf, kBom + "second" + std::string(15, ' '));
    io.rewind(31);
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    EXPECT_EQ(buf.substr(0, 3), ":Pr");

    write_file("numbers.txt", kBom + "12, 2.5\n");
    ASSERT_EQ(io.open(32, "numbers.txt", rt::OpenMode::Old), 0);
    std::int32_t n = 0;
    float x = 0.0f;
    EXPECT_EQ(io.list(32, n, x), rt::kReadOk);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(x, 2.5f);

    write_file("fixed.txt", kBom + "   42\n");
    ASSERT_EQ(io.open(33, "fixed.txt", rt::OpenMode::Old), 0);
    EXPECT_EQ(io.getf(33, "(I5)", n), rt::kReadOk);
    EXPECT_EQ(n, 42);
}

TEST_F(IoOpen, AFileOfOnlyAByteOrderMarkHasNoRecords) {
    write_file("empty.txt", kBom);
    ASSERT_EQ(io.open(31, "empty.txt", rt::OpenMode::Old), 0);
    EXPECT_TRUE(io.at_eof(31));
    std::string buf(4, '?');
    EXPECT_EQ(io.read_record(31, buf), rt::kReadEnd);
    EXPECT_EQ(io.records_left(31), 0u);
}

// A file read and then written from its second record keeps what came before, mark included.
TEST_F(IoOpen, WritingAfterReadingKeepsTheMark) {
    write_file("kept.txt", kBom + "one\ntwo\n");
    ASSERT_EQ(io.open(31, "kept.txt", rt::OpenMode::Old), 0);
    std::string buf(3, ' ');
    ASSERT_EQ(io.read_record(31, buf), rt::kReadOk);
    io.write_line(31, "new");
    io.close(31);
    EXPECT_EQ(read_file("kept.txt"), kBom + "one\nnew\n");
}

struct OpenCase {
    const char* what;
    const char* name; // as the file table writes it
    rt::OpenMode mode;
    int status;
    const char* line;
};

// The reason names the file as written, backslashes and all, and keeps no trailing blanks.
TEST_F(IoOpen, AFailedOpenKeepsTheSystemsReason) {
    write_file("plain.txt", "x\n");
    std::filesystem::create_directory("folder");
    const OpenCase cases[] = {
        {"missing file", "missing.txt   ", rt::OpenMode::Old, ENOENT,
         "Error opening missing.txt: No such file or directory"},
        {"missing folder", "debug\\pluvex_info.txt", rt::OpenMode::Unknown, ENOENT,
         "Error opening debug\\pluvex_info.txt: No such file or directory"},
        {"a folder", "folder", rt::OpenMode::Old, EISDIR, "Error opening folder: Is a directory"},
        {"through a file", "plain.txt\\x.txt", rt::OpenMode::Old, ENOTDIR,
         "Error opening plain.txt\\x.txt: Not a directory"},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(io.open(31, c.name, c.mode), c.status);
        EXPECT_EQ(rt::open_failure_line(c.name, c.status), c.line);
    }
    EXPECT_EQ(rt::file_status("plain.txt"), 0);
    EXPECT_EQ(rt::file_status("folder"), EISDIR);
    EXPECT_EQ(rt::file_status("plain.txt\\x.txt"), ENOTDIR);
    EXPECT_EQ(rt::file_status(""), ENOENT);
}

TEST_F(IoOpen, AReadOnlyFolderSaysPermissionDenied) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    std::filesystem::create_directory("debug");
    ASSERT_EQ(::chmod("debug", 0555), 0);
    const int status = io.open(51, "debug\\pluvex_info.txt", rt::OpenMode::Unknown);
    EXPECT_EQ(status, EACCES);
    EXPECT_EQ(rt::open_failure_line("debug\\pluvex_info.txt", status),
              "Error opening debug\\pluvex_info.txt: Permission denied");
    ::chmod("debug", 0755);
}

} // namespace
