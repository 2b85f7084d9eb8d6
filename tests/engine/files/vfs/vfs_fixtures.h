#pragma once
// Fixtures shared by the file-system tests: temporary folders, generated
// file contents and ways of reading a stream whole.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/files/file_system.h"

using Bytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as the program sees it ("C:\tmp\..."), without a trailing "\".
    std::string WindowsPath() const;
    // Writes a file under the folder (relative Linux path, UTF-8), making the
    // folders on the way.
    void Write(const std::string& relative, const Bytes& data) const;

  private:
    std::filesystem::path path_;
};

// n bytes that differ from file to file and from position to position.
Bytes PatternBytes(size_t n, uint32_t seed);

// A stream read whole with synchronous reads of chunk bytes.
Bytes ReadBySync(Stream& stream, uint32_t chunk);
// A stream read whole with its asynchronous reads, the way the read-ahead
// ring does: from the sector below 0, in sector-multiple reads into an
// aligned buffer.
Bytes ReadByAsync(Stream& stream, uint32_t chunk);

// A file system in memory that records the paths it is asked for, for
// tests of the virtual file system's dispatch.
class RecordingFileSystem : public FileSystem {
  public:
    RecordingFileSystem(std::string name, std::set<std::string> files,
                        std::set<std::string> folders, std::vector<std::string>* calls);

    std::unique_ptr<Stream> Open(const char* path, int flags) override;
    bool IsDirectory(const char* path) override;
    int MakeDirectory(const char* path) override;
    void Attach(IoService* service, const char* mount_prefix) override;

    const std::string& AttachedPrefix() const { return attached_prefix_; }

  private:
    std::string name_;
    std::set<std::string> files_;
    std::set<std::string> folders_;
    std::vector<std::string>* calls_;
    std::string attached_prefix_;
};

// A stream over bytes held in memory; Kind 1.
class MemoryStream : public Stream {
  public:
    explicit MemoryStream(Bytes data) : data_(std::move(data)) {}
    uint32_t GetSize() override { return static_cast<uint32_t>(data_.size()); }
    uint32_t AlignToSector(uint32_t pos) override { return position_ = pos; }
    void StartRead(void*, uint32_t) override {}
    bool IsReadDone() override { return true; }
    bool FinishRead(uint32_t& bytes, bool) override {
        bytes = 0;
        return true;
    }
    uint32_t SectorSize() override { return 512; }
    uint32_t Tell() override { return position_; }
    uint32_t Read(void* buffer, uint32_t n) override;

  private:
    Bytes data_;
    uint32_t position_ = 0;
};
