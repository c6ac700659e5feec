#include "support.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "rt/text.h"
#include "toolkit/log_units.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

fs::path& work_folder() {
    static fs::path folder;
    return folder;
}

void remove_work_folder() {
    std::error_code ec;
    if (!work_folder().empty())
        fs::remove_all(work_folder(), ec);
}

// Made once per process, so that parallel fuzzers never share files.
void enter_work_folder() {
    if (!work_folder().empty())
        return;
    std::string tmpl = (fs::temp_directory_path() / "pluvex-fuzz-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr)
        std::abort();
    work_folder() = tmpl;
    fs::current_path(work_folder());
    std::atexit(remove_work_folder);
}

// Removes the files below `folder` and keeps the folders: the inputs go to the same few places
// again and again, and making and removing folders for each cost more than most readers.
void remove_files(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder + "/" + entry->d_name;
        const bool is_folder = entry->d_type == DT_DIR;
        if (is_folder || (::unlink(path.c_str()) != 0 && errno == EISDIR))
            remove_files(path);
    }
    ::closedir(dir);
}

void make_folder(const fs::path& folder) {
    if (folder.empty())
        return;
    if (::mkdir(folder.c_str(), 0755) != 0 && errno == ENOENT) {
        make_folder(folder.parent_path());
        ::mkdir(folder.c_str(), 0755);
    }
}

// The file table is most of a fresh state's cost (999 names of 256 characters, each allocated):
// the process keeps one and blanks it for every input, which leaves it as a fresh one.
rt::TextArray<1>& kept_file_table() {
    static rt::TextArray<1> table{toolkit::kFileNameLength};
    return table;
}

} // namespace

Run::Run() {
    rt::TextArray<1>& kept = kept_file_table();
    if (kept.allocated() && kept.size() == static_cast<std::size_t>(toolkit::kFileSlots)) {
        kept.fill(std::string(toolkit::kFileNameLength, ' '));
        at.FLN = std::move(kept);
    } else {
        at.FLN.allocate(toolkit::kFileSlots);
    }
    at.id = 1;
    at.ni = 1;
    at.iopt = 1;
    io.open(toolkit::kInfoLog, "debug\\pluvex_info.txt", rt::OpenMode::Replace);
}

void Run::set_fln(std::int32_t slot, std::string_view name) {
    rt::assign(at.FLN(slot), name);
}

Run::~Run() {
    kept_file_table() = std::move(at.FLN);
}

void write_input(std::string_view path, const std::uint8_t* data, std::size_t size) {
    enter_work_folder();
    remove_files(".");
    make_folder("debug");
    const fs::path file(path);
    make_folder(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

} // namespace fuzz
