/*
 * Builds real folders and repeatable contents for the file-system tests, and reads streams back
 * whole for comparison. PatternBytes makes the same bytes again from the same size and seed, so a
 * test can write a file and later rebuild what it expects. The in-memory classes stand in for a
 * mount: RecordingFileSystem notes each open or folder request in a list owned by the test and
 * answers with a MemoryStream whose text names the mount and the path.
 */
#include "tests/engine/files/vfs/vfs_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/files/paths.h"

TempFolder::TempFolder() {
    // mkdtemp replaces the X's in place, so pattern itself holds the final name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "trovik-vfs-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code form does not throw, which a destructor must not do.
    std::filesystem::remove_all(path_, ec);
    ForgetAllDirectoryListings();
}

std::string TempFolder::WindowsPath() const { return WindowsPathOfLinux(path_.string()); }

void TempFolder::Write(const std::string& relative, const Bytes& data) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    ASSERT_TRUE(out.good()) << file;
}

Bytes PatternBytes(size_t n, uint32_t seed) {
    Bytes out(n);
    uint32_t x = seed * 2654435761u + 12345u;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the byte comes from bits
        // 16 to 23. With seed 0 the first x is 3554416254 and the first byte 220.
        out[i] = static_cast<uint8_t>(x >> 16);
    }
    return out;
}

Bytes ReadBySync(Stream& stream, uint32_t chunk) {
    Bytes out;
    std::vector<uint8_t> buffer(chunk);
    for (;;) {
        const uint32_t n = stream.Read(buffer.data(), chunk);
        if (n == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        // Stops a stream that never returns 0 from looping for ever.
        if (out.size() > (1u << 30)) break;
    }
    return out;
}

Bytes ReadByAsync(Stream& stream, uint32_t chunk) {
    const uint32_t sector = stream.SectorSize();
    // Rounds down to whole sectors but keeps at least one: 1000 becomes 512 with 512-byte sectors,
    // and so does 100.
    chunk = std::max(sector, chunk / sector * sector);
    const uint32_t size = stream.GetSize();
    // Bytes before position 0 that the aligned reads bring along.
    const uint32_t skip = 0u - stream.AlignToSector(0);
    // aligned_alloc wants a size that is a multiple of the alignment, so 512 is rounded up to
    // 4096.
    void* raw = std::aligned_alloc(4096, (chunk + 4095) / 4096 * 4096);
    Bytes collected;
    // The 64-bit sum cannot wrap as a 32-bit one could.
    while (collected.size() < uint64_t{skip} + size) {
        stream.StartRead(raw, chunk);
        uint32_t n = 0;
        EXPECT_TRUE(stream.FinishRead(n, true));
        if (n == 0) break;
        const auto* p = static_cast<const uint8_t*>(raw);
        collected.insert(collected.end(), p, p + n);
    }
    std::free(raw);
    // Too short even for the leading bytes; the erase below would run past the end.
    if (collected.size() < skip) return {};
    collected.erase(collected.begin(), collected.begin() + skip);
    if (collected.size() > size) collected.resize(size);
    return collected;
}

RecordingFileSystem::RecordingFileSystem(std::string name, std::set<std::string> files,
                                         std::set<std::string> folders,
                                         std::vector<std::string>* calls)
    : name_(std::move(name)),
      files_(std::move(files)),
      folders_(std::move(folders)),
      calls_(calls) {}

std::unique_ptr<Stream> RecordingFileSystem::Open(const char* path, int) {
    // Noted before the lookup, so misses are recorded too.
    calls_->push_back(name_ + ":" + path);
    if (!files_.count(path)) return nullptr;
    const std::string content = name_ + ":" + path;
    return std::make_unique<MemoryStream>(Bytes(content.begin(), content.end()));
}

bool RecordingFileSystem::IsDirectory(const char* path) {
    calls_->push_back(name_ + ":" + path);
    return folders_.count(path) > 0;
}

int RecordingFileSystem::MakeDirectory(const char* path) {
    calls_->push_back(name_ + ":" + path);
    return folders_.count(path) ? 0 : -1;
}

void RecordingFileSystem::Attach(IoService*, const char* mount_prefix) {
    attached_prefix_ = mount_prefix ? mount_prefix : "";
}

uint32_t MemoryStream::Read(void* buffer, uint32_t n) {
    // The inner min keeps the subtraction from wrapping when the position lies beyond the end.
    const uint32_t left = GetSize() - std::min(position_, GetSize());
    n = std::min(n, left);
    std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
}
