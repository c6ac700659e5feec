// The console's stream buffer: every byte in its order, the first failure kept while the run goes
// on, and lines shown as they end on a terminal.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <string>
#include <unistd.h>

#include "rt/console.h"
#include "support/temp_dir.h"

namespace {

using testing_support::read_file;

// A descriptor opened for the test and closed after it.
struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Lines and single characters, more than a block of them, come out whole and in order.
TEST(ConsoleBuffer, EveryByteReachesTheFileInOrder) {
    testing_support::TempDir dir;
    std::string expected;
    {
        const Descriptor file(::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644));
        ASSERT_GE(file.fd, 0);
        rt::ConsoleBuffer buffer(file.fd);
        std::ostream console(&buffer);
        for (int k = 0; k < 20000; ++k) {
            const std::string line = " line " + std::to_string(k);
            console << line << '\n';
            expected += line + '\n';
        }
        console.flush();
        EXPECT_EQ(buffer.error(), 0);
        EXPECT_EQ(read_file("console.txt"), expected);
        console << "after the flush\n";
    }
    EXPECT_EQ(read_file("console.txt"), expected + "after the flush\n");
}

// A text larger than the buffer's block goes out by itself, after what was waiting: the buffer
// never grows, so that a run out of memory can still write its last line.
TEST(ConsoleBuffer, ATextLargerThanTheBlockKeepsItsPlace) {
    testing_support::TempDir dir;
    const Descriptor file(::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644));
    ASSERT_GE(file.fd, 0);
    rt::ConsoleBuffer buffer(file.fd);
    std::ostream console(&buffer);
    const std::string large(200000, 'x');
    console << " before\n" << large << '\n' << " after\n";
    console.flush();
    EXPECT_EQ(read_file("console.txt"), " before\n" + large + "\n after\n");
}

// The first failure is kept; what follows is dropped without a word, and the stream stays usable
// so that the run goes on.
TEST(ConsoleBuffer, AFailedWriteIsKeptAndTheStreamGoesOn) {
    const Descriptor full(::open("/dev/full", O_WRONLY));
    ASSERT_GE(full.fd, 0);
    rt::ConsoleBuffer buffer(full.fd);
    std::ostream console(&buffer);
    console << " first line\n";
    EXPECT_EQ(buffer.error(), 0); // not sent yet
    console.flush();
    EXPECT_EQ(buffer.error(), ENOSPC);
    console << std::string(1 << 17, 'x') << '\n';
    console.flush();
    EXPECT_TRUE(console.good());
    EXPECT_EQ(buffer.error(), ENOSPC);
}

// A failure known before any write (a console closed at start-up) is the one reported, and
// nothing is written after it.
TEST(ConsoleBuffer, AFailureRecordedFirstStaysTheFailure) {
    testing_support::TempDir dir;
    const Descriptor file(::open("console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644));
    ASSERT_GE(file.fd, 0);
    rt::ConsoleBuffer buffer(file.fd);
    std::ostream console(&buffer);
    buffer.fail(EBADF);
    console << " lost line\n";
    console.flush();
    EXPECT_EQ(buffer.error(), EBADF);
    EXPECT_EQ(read_file("console.txt"), "");
}

// On a terminal each line shows as it ends, so that progress is seen during a long run; a text
// without a line end waits for it.
TEST(ConsoleBuffer, ATerminalShowsEachLineAsItEnds) {
    const Descriptor master(::posix_openpt(O_RDWR | O_NOCTTY));
    if (master.fd < 0 || ::grantpt(master.fd) != 0 || ::unlockpt(master.fd) != 0)
        GTEST_SKIP() << "no pseudo-terminal here";
    const char* name = ::ptsname(master.fd);
    ASSERT_NE(name, nullptr);
    const Descriptor terminal(::open(name, O_WRONLY | O_NOCTTY));
    ASSERT_GE(terminal.fd, 0);
    // What the terminal shows within `wait_ms`, up to `size` bytes (it passes them on a moment
    // after the write).
    auto shown = [&](std::size_t size, int wait_ms) {
        std::string text;
        pollfd ready{master.fd, POLLIN, 0};
        char block[256];
        while (text.size() < size && ::poll(&ready, 1, wait_ms) > 0) {
            const ssize_t n = ::read(master.fd, block, sizeof block);
            if (n <= 0)
                break;
            text.append(block, static_cast<std::size_t>(n));
        }
        return text;
    };

    rt::ConsoleBuffer buffer(terminal.fd);
    std::ostream console(&buffer);
    console << " progress";
    EXPECT_EQ(shown(1, 100), "");
    console << '\n';
    // The terminal shows each line end as a carriage return and a line end.
    EXPECT_EQ(shown(11, 2000), " progress\r\n");
    console << " step 1\n";
    EXPECT_EQ(shown(9, 2000), " step 1\r\n");
    EXPECT_EQ(buffer.error(), 0);
}

} // namespace
