// A fresh temporary folder that a test works in; the previous working folder comes back after.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace testing_support {

// Makes a unique folder the working folder for the object's lifetime. On destruction it returns to
// the previous folder and removes the new one.
class TempDir {
  public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pluvex-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, which is why a mutable copy is passed.
        path_ = ::mkdtemp(tmpl.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        // The previous folder is restored before the removal, so the process no longer works
        // inside the folder being deleted.
        std::filesystem::current_path(previous_);
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copies are deleted, so two objects never remove the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline void write_file(const std::filesystem::path& p, const std::string& content) {
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    // Binary mode writes the content byte for byte, with no line-end translation.
    std::ofstream(p, std::ios::binary) << content;
}

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testing_support
