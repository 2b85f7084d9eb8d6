/*
 * Gives a test its own scratch folder under the working directory, known by a Linux and a Windows
 * path, and a repeatable byte pattern for file contents.
 */
#include "file_tree.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/files/paths.h"

FileTree::FileTree() {
    static std::atomic<int> counter{0};
    // The process id separates programs running at once, the counter the trees within one.
    linux_ = std::filesystem::current_path() /
             ("tree_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(linux_);
    std::filesystem::create_directories(linux_);
    windows_ = WindowsPathOfLinux(linux_.string());
}

FileTree::~FileTree() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(linux_, ignored);
}

void FileTree::Write(std::string_view relative, std::string_view content) const {
    const std::filesystem::path p = linux_ / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string FileTree::Read(std::string_view relative) const {
    // A missing file reads as an empty string; Exists tells the two apart.
    std::ifstream in(linux_ / std::filesystem::path(std::string(relative)), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileTree::Exists(std::string_view relative) const {
    return std::filesystem::exists(linux_ / std::filesystem::path(std::string(relative)));
}

void FileTree::MakeFolder(std::string_view relative) const {
    std::filesystem::create_directories(linux_ / std::filesystem::path(std::string(relative)));
}

std::string PatternBytes(size_t n, unsigned seed) {
    std::string s(n, '\0');
    // i * 131 alone repeats every 256 bytes; the i >> 8 term changes each block, so with seed 0
    // byte 0 is 1 and byte 256 is 8.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + (i >> 8) * 7 + seed * 29 + 1) & 0xFF);
    return s;
}
