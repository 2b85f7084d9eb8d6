#pragma once
// A scratch folder for one test, removed afterwards, and small helpers for
// writing and reading its files through the Linux names.

#include <filesystem>
#include <string>
#include <string_view>

class FileTree {
  public:
    FileTree();
    ~FileTree();
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    // The folder on Linux and as a Windows path (no trailing backslash).
    const std::filesystem::path& Linux() const { return linux_; }
    const std::string& Windows() const { return windows_; }
    // Windows path of a name below the folder ("\" + relative).
    std::string Win(std::string_view relative) const {
        return windows_ + "\\" + std::string(relative);
    }

    // Writes a file (creating its folders) at a Linux-relative UTF-8 path.
    void Write(std::string_view relative, std::string_view content) const;
    std::string Read(std::string_view relative) const;
    bool Exists(std::string_view relative) const;
    void MakeFolder(std::string_view relative) const;

  private:
    std::filesystem::path linux_;
    std::string windows_;
};

// n bytes where byte i is a function of i (and of seed), so any misplaced
// byte shows.
std::string PatternBytes(size_t n, unsigned seed = 0);
