#include "rt/console.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "rt/io.h"

namespace rt {

namespace {
constexpr std::size_t kBlock = 1 << 16;
} // namespace

bool reserve_standard_descriptors() {
    bool output_closed = false;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        output_closed = output_closed || fd == 1;
        // The lower descriptors are open by now, so this normally takes the closed number itself.
        const int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    return output_closed;
}

ConsoleBuffer::ConsoleBuffer(int fd) : fd_(fd), by_line_(::isatty(fd) == 1) {
    pending_.reserve(kBlock);
}

ConsoleBuffer::~ConsoleBuffer() {
    send();
}

void ConsoleBuffer::fail(int error) {
    if (error_ == 0)
        error_ = error;
    pending_.clear();
}

void ConsoleBuffer::send() {
    if (error_ == 0 && !pending_.empty())
        error_ = write_all(fd_, pending_);
    pending_.clear();
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof()))
        return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    if (error_ == 0) {
        pending_.push_back(c);
        if (pending_.size() >= kBlock || (by_line_ && c == '\n'))
            send();
    }
    return ch;
}

std::streamsize ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
    if (error_ != 0)
        return count;
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    // The block reserved at the start is all the buffer ever holds, so that a run out of memory
    // can still say so: what does not fit goes out first, and a text larger than the block goes
    // out by itself.
    if (pending_.size() + bytes.size() > pending_.capacity()) {
        send();
        if (bytes.size() > pending_.capacity()) {
            if (error_ == 0)
                error_ = write_all(fd_, bytes);
            return count;
        }
    }
    pending_.append(bytes);
    if (pending_.size() >= kBlock || (by_line_ && bytes.find('\n') != std::string_view::npos))
        send();
    return count;
}

// Always a success: a failure is kept in error(), and the stream goes on taking lines.
int ConsoleBuffer::sync() {
    send();
    return 0;
}

} // namespace rt
