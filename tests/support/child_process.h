// Runs a program as a child process under resource limits set in the child before it starts,
// and reports its exit status, its console and its peak memory.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct ResourceLimit {
    int resource; // RLIMIT_FSIZE, RLIMIT_AS, ...
    rlim_t value; // soft and hard limit
};

// Where one of the child's standard descriptors goes instead of the console pipe (input: of
// /dev/null): nowhere (closed), a device that refuses every write, a pipe that nobody reads.
enum class StandardTarget { Usual, Closed, Full, ReaderGone };

struct StandardTargets {
    StandardTarget input = StandardTarget::Usual;
    StandardTarget output = StandardTarget::Usual;
    StandardTarget error = StandardTarget::Usual;
};

struct ChildResult {
    int status = -1;      // exit status; -1 when the child did not exit (a signal ended it)
    std::string console;  // standard output and error
    long max_rss_kb = -1; // the child's peak resident memory
};

// Puts `target` other than Closed on standard descriptor `fd` of a child about to start, while all
// three are open; false when it cannot.
inline bool redirect_standard(int fd, StandardTarget target) {
    int other = -1;
    if (target == StandardTarget::Usual || target == StandardTarget::Closed) {
        return true;
    } else if (target == StandardTarget::Full) {
        other = ::open("/dev/full", O_WRONLY);
    } else if (int ends[2]; ::pipe(ends) == 0) {
        ::close(ends[0]);
        other = ends[1];
    }
    const bool done = other >= 0 && ::dup2(other, fd) >= 0;
    if (other >= 0 && other != fd)
        ::close(other);
    return done;
}

// Runs `program` with `args` in `folder` without a keyboard. Its console comes through a pipe,
// which no file-size limit cuts; `targets` can put a standard descriptor elsewhere.
inline ChildResult run_child(const std::filesystem::path& folder, const std::string& program,
                             const std::vector<std::string>& args,
                             const std::vector<ResourceLimit>& limits = {},
                             const StandardTargets& targets = {}) {
    ChildResult result;
    int console[2];
    if (::pipe(console) != 0)
        return result;
    // Everything the child needs is made before the fork: after it, only system calls.
    const std::string folder_text = folder.string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        // The pipe's reading end goes first, so that a standard descriptor it may hold (the
        // test run's own were closed) is free again before the three are set; a descriptor
        // that became one of the three stays open.
        ::close(console[0]);
        const int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || ::chdir(folder_text.c_str()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(console[1], 1) < 0 || ::dup2(console[1], 2) < 0)
            ::_exit(127);
        if (in > 2)
            ::close(in);
        if (console[1] > 2)
            ::close(console[1]);
        const StandardTarget standard[] = {targets.input, targets.output, targets.error};
        for (int fd = 0; fd <= 2; ++fd)
            if (!redirect_standard(fd, standard[fd]))
                ::_exit(127);
        for (int fd = 0; fd <= 2; ++fd)
            if (standard[fd] == StandardTarget::Closed)
                ::close(fd);
        for (const ResourceLimit& limit : limits) {
            const rlimit value{limit.value, limit.value};
            if (::setrlimit(limit.resource, &value) != 0)
                ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(console[1]);
    char block[4096];
    for (ssize_t n; (n = ::read(console[0], block, sizeof block)) != 0;) {
        if (n > 0)
            result.console.append(block, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(console[0]);
    if (pid < 0)
        return result;
    int raw = 0;
    rusage usage{};
    while (::wait4(pid, &raw, 0, &usage) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.max_rss_kb = usage.ru_maxrss;
    return result;
}

} // namespace testing_support
