/*
 * Gives stream tests a private directory, repeatable contents and a gate that holds reads. The
 * folder object starts with an empty directory and deletes it on destruction. Reading threads park
 * in Pass while the test waits for them to arrive and then opens the gate.
 */
#include "stream_fixtures.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/files/paths.h"

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    linux_ = std::filesystem::current_path() /
             ("scratch_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(linux_);
    std::filesystem::create_directories(linux_);
    windows_ = WindowsPathOfLinux(linux_.string()) + "\\";
}

ScratchFolder::~ScratchFolder() {
    // Taking an error code keeps a failed delete from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(linux_, ignored);
}

void ScratchFolder::Write(std::string_view relative, std::string_view content) const {
    const std::filesystem::path p = linux_ / std::filesystem::path(std::string(relative));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string ScratchFolder::Read(std::string_view relative) const {
    std::ifstream in(linux_ / std::filesystem::path(std::string(relative)), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string PatternBytes(size_t n, unsigned seed) {
    std::string s(n, '\0');
    // The shifted terms keep blocks apart: with seed 0, byte 0 is 1 but byte 256 is 8, since 256 *
    // 131 vanishes in the low byte.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + (i >> 8) * 7 + (i >> 16) * 3 + seed * 29 + 1) & 0xFF);
    return s;
}

ReadHookResult ReadGate::Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Never goes down, so WaitUntilBlocked also counts reads already let through.
    ++blocked_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
    return {};
}

void ReadGate::WaitUntilBlocked(int n) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return blocked_ >= n; });
}

void ReadGate::Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
}
