// Checked writes of the units: a write, flush or close that the system refuses stops the run with
// a console line naming the file and the system's reason, and every other file is still closed
// complete. /dev/full refuses every write with "No space left on device".
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "rt/io.h"
#include "support/stop_of.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::stop_of;

constexpr const char* kWriteStop = "Program aborted: a file could not be written";
const std::string kFullLine = "Error writing full\\out.txt: No space left on device\n";

struct WriteFailureTest : ::testing::Test {
    testing_support::TempDir dir;
    std::ostringstream console;
    std::istringstream keyboard;
    rt::Io io{console, keyboard};

    WriteFailureTest() { fs::create_directory("full"); }

    // `name` as the file system knows it becomes /dev/full.
    static void link_to_full(const fs::path& name) { fs::create_symlink("/dev/full", name); }
};

struct FailurePoint {
    const char* label;
    std::function<void(rt::Io&)> call; // meets unit 40's failure
};

void PrintTo(const FailurePoint& point, std::ostream* out) {
    *out << point.label;
}

class WriteFailurePoints : public WriteFailureTest,
                           public ::testing::WithParamInterface<FailurePoint> {};

// Unit 40 writes to /dev/full, unit 41 to an ordinary file: whichever step first sends unit 40's
// lines to the system stops the run, and unit 41 is closed with everything written to it.
TEST_P(WriteFailurePoints, StopNamesTheFileAndTheReasonAndClosesTheOthers) {
    link_to_full("full/out.txt");
    ASSERT_EQ(io.open(41, "kept.txt", rt::OpenMode::Unknown), 0);
    io.write_line(41, "kept line");
    ASSERT_EQ(io.open(40, "full\\out.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, "lost line");

    EXPECT_EQ(stop_of([&] { GetParam().call(io); }), kWriteStop);
    EXPECT_EQ(console.str(), kFullLine + kWriteStop + "\n");
    EXPECT_FALSE(io.is_open(40));
    EXPECT_FALSE(io.is_open(41));
    EXPECT_EQ(read_file("kept.txt"), "kept line\n");
}

INSTANTIATE_TEST_SUITE_P(
    Units, WriteFailurePoints,
    ::testing::Values(
        FailurePoint{"close", [](rt::Io& io) { io.close(40); }},
        FailurePoint{"close_all", [](rt::Io& io) { io.close_all(); }},
        FailurePoint{"flush_all", [](rt::Io& io) { io.flush_all(); }},
        FailurePoint{"rewind", [](rt::Io& io) { io.rewind(40); }},
        FailurePoint{"read_after_writing",
                     [](rt::Io& io) {
                         std::string line(4, ' ');
                         io.read_record(40, line);
                     }},
        FailurePoint{"open_again",
                     [](rt::Io& io) { io.open(40, "other.txt", rt::OpenMode::Unknown); }},
        // Lines beyond the buffer go to the file while the run goes on.
        FailurePoint{"large_write",
                     [](rt::Io& io) { io.write_line(40, std::string(1 << 19, 'x')); }}),
    [](const ::testing::TestParamInfo<FailurePoint>& info) {
        return std::string(info.param.label);
    });

TEST_F(WriteFailureTest, PauseShowsItsPromptBeforeTheFailure) {
    link_to_full("full/out.txt");
    ASSERT_EQ(io.open(40, "full\\out.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, "lost line");
    EXPECT_EQ(stop_of([&] { io.pause("Hit enter to continue"); }), kWriteStop);
    EXPECT_EQ(console.str(), "Hit enter to continue\n" + kFullLine + kWriteStop + "\n");
}

// A unit written without being opened is named by its default file.
TEST_F(WriteFailureTest, DefaultUnitFileIsNamedByItsDefaultName) {
    link_to_full("fort.63");
    io.write_line(63, "lost line");
    EXPECT_EQ(stop_of([&] { io.close_all(); }), kWriteStop);
    EXPECT_EQ(console.str(),
              std::string("Error writing fort.63: No space left on device\n") + kWriteStop + "\n");
}

// A stop for another reason closes every unit too: a file that cannot be completed then adds its
// line before the stop's own text, which stays the stop's text.
TEST_F(WriteFailureTest, StopForAnotherReasonReportsAFailedCloseAndKeepsItsText) {
    link_to_full("full/out.txt");
    ASSERT_EQ(io.open(40, "full\\out.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, "lost line");
    ASSERT_EQ(io.open(51, "log.txt", rt::OpenMode::Unknown), 0);
    io.write_line(51, "kept");
    EXPECT_EQ(stop_of([&] { io.stop(" Stopped in read_shed_ef"); }), " Stopped in read_shed_ef");
    EXPECT_EQ(console.str(), kFullLine + " Stopped in read_shed_ef\n");
    EXPECT_EQ(read_file("log.txt"), "kept\n");
}

// The first failure stops the run; a second file that fails while the stop closes the rest is
// reported once as well, and nothing is reported twice.
TEST_F(WriteFailureTest, EveryFailedFileIsReportedOnceAndTheStopComesOnce) {
    link_to_full("full/out.txt");
    link_to_full("full/second.txt");
    ASSERT_EQ(io.open(40, "full\\out.txt", rt::OpenMode::Unknown), 0);
    ASSERT_EQ(io.open(41, "full\\second.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, "lost line");
    io.write_line(41, "lost line");
    EXPECT_EQ(stop_of([&] { io.close_all(); }), kWriteStop);
    EXPECT_EQ(console.str(), kFullLine +
                                 "Error writing full\\second.txt: No space left on device\n" +
                                 kWriteStop + "\n");
}

// A file that cannot be opened for writing at its first write: the stop names the unit, the file
// as the program knows it and the system's reason, and a file that was there keeps its content.
TEST_F(WriteFailureTest, FirstWriteThatCannotOpenTheFileGivesTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only files and folders";
    testing_support::write_file("out/locked.txt", "kept\n");
    ASSERT_EQ(::chmod("out/locked.txt", 0444), 0);
    ASSERT_EQ(io.open(40, "out\\locked.txt", rt::OpenMode::Unknown), 0);
    EXPECT_EQ(
        stop_of([&] { io.write_line(40, "lost line"); }),
        "Error writing to unit 40: file out\\locked.txt cannot be written: Permission denied");
    EXPECT_EQ(read_file("out/locked.txt"), "kept\n");

    // A unit never opened writes its default file in the working folder.
    struct ReadOnlyFolder {
        ReadOnlyFolder() { ::chmod(".", 0555); }
        ~ReadOnlyFolder() { ::chmod(".", 0755); }
    } read_only;
    console.str("");
    EXPECT_EQ(stop_of([&] { io.write_line(63, "lost line"); }),
              "Error writing to unit 63: file fort.63 cannot be written: Permission denied");
    EXPECT_EQ(console.str(),
              "Error writing to unit 63: file fort.63 cannot be written: Permission denied\n");
    EXPECT_FALSE(fs::exists("fort.63"));
}

TEST_F(WriteFailureTest, UnitsWrittenWholeCloseWithoutAWord) {
    ASSERT_EQ(io.open(40, "out.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, "line");
    io.write_line(63, "default");
    io.close_all();
    EXPECT_EQ(console.str(), "");
    EXPECT_EQ(read_file("out.txt"), "line\n");
    EXPECT_EQ(read_file("fort.63"), "default\n");
}

// A file-size limit, with the signal it raises ignored as the program does: the file is written
// up to the limit, then the write fails with the system's reason.
TEST_F(WriteFailureTest, FileSizeLimitIsAFailedWriteOfThatFile) {
    struct LimitForThisTest {
        rlimit before{};
        void (*handler)(int) = nullptr;
        explicit LimitForThisTest(rlim_t bytes) {
            ::getrlimit(RLIMIT_FSIZE, &before);
            handler = std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{bytes, before.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~LimitForThisTest() {
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, handler);
        }
    };
    ASSERT_EQ(io.open(40, "big.txt", rt::OpenMode::Unknown), 0);
    io.write_line(40, std::string(1500, 'x'));
    {
        const LimitForThisTest limit(1000);
        EXPECT_EQ(stop_of([&] { io.close(40); }), kWriteStop);
    }
    EXPECT_EQ(console.str(),
              std::string("Error writing big.txt: File too large\n") + kWriteStop + "\n");
    EXPECT_EQ(fs::file_size("big.txt"), 1000u);
}

} // namespace
