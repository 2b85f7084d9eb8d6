#pragma once
// Scratch folders, patterned file contents and read gates for the stream tests.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/files/file_settings.h"

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Linux() const { return linux_; }
    // Windows path of the folder, with a trailing backslash.
    const std::string& Windows() const { return windows_; }
    std::string Win(std::string_view relative) const { return windows_ + std::string(relative); }

    void Write(std::string_view relative, std::string_view content) const;
    std::string Read(std::string_view relative) const;

  private:
    std::filesystem::path linux_;
    std::string windows_;
};

// n bytes where every position has its own value pattern.
std::string PatternBytes(size_t n, unsigned seed = 0);

// Holds every read in the hook until opened.
class ReadGate {
  public:
    ReadHookResult Pass();
    // Waits until n reads have reached the gate.
    void WaitUntilBlocked(int n = 1);
    void Open();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int blocked_ = 0;
    bool open_ = false;
};
