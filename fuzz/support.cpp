#include "support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

} // namespace

Run::Run() {
    at.FLN.allocate(toolkit::kFileSlots);
    at.id = 1;
    at.ni = 1;
    at.iopt = 1;
    io.open(toolkit::kInfoLog, "debug\\pluvex_info.txt", rt::OpenMode::Replace);
}

void Run::set_fln(std::int32_t slot, std::string_view name) {
    rt::assign(at.FLN(slot), name);
}

void write_input(std::string_view path, const std::uint8_t* data, std::size_t size) {
    enter_work_folder();
    for (const fs::directory_entry& entry : fs::directory_iterator(work_folder()))
        fs::remove_all(entry.path());
    fs::create_directory("debug");
    const fs::path file(path);
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fuzz
