// The program's console on standard output: written in large blocks (line by line on a
// terminal), its first failure kept so that the run can end with it rather than lose it.
#pragma once

#include <streambuf>
#include <string>

namespace rt {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed: a file the program opened
// would otherwise take its number, and the console's lines would go into that file. Returns true
// when descriptor 1 was closed, whose lines are then lost.
bool reserve_standard_descriptors();

// The console's bytes on a file descriptor. A failed write is kept and drops what follows, and the
// run goes on: its files matter more than its console.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(int fd);
    ~ConsoleBuffer() override;
    ConsoleBuffer(const ConsoleBuffer&) = delete;
    ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

    // 0 while every byte reached the descriptor, else the system's error number of the first
    // failure.
    int error() const { return error_; }
    // Records a failure found before anything was written (a descriptor closed at start-up).
    void fail(int error);

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void send();

    int fd_;
    // A terminal shows each line as it ends, so that progress is seen while the run works.
    bool by_line_;
    int error_ = 0;
    std::string pending_;
};

} // namespace rt
