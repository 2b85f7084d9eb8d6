#pragma once
// Builds archive files that the program's ArchiveFileSystem mounts. Paths
// inside the archive are "\"-separated; names are stored byte for byte as
// given (the program looks them up upper-cased, so callers that want them
// found give upper-case names in the program's code page).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where the writer put things, for tests that inspect or damage an archive.
struct ArchiveLayout {
    // Folder path ("" for the root) to the offset of its directory record.
    std::map<std::string, uint32_t> directories;
    // File path to the offset of its data.
    std::map<std::string, uint32_t> files;
    uint64_t total_size = 0;
};

class ArchiveWriter {
  public:
    ArchiveWriter();
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;
    ArchiveWriter(ArchiveWriter&&) noexcept;
    ArchiveWriter& operator=(ArchiveWriter&&) noexcept;

    // 0 writes the archive plain.
    void SetKey(uint32_t key) { key_ = key; }
    // Each file's data starts at a multiple of alignment plus skew (alignment
    // 1 packs the data). A skew lets tests place data off the sector grid.
    void SetDataAlignment(uint32_t alignment, uint32_t skew = 0);

    // Folders on the way are made as needed. False for an empty component, a
    // name already present, or a file on the way.
    bool AddDirectory(std::string_view path);
    bool AddFile(std::string_view path, std::string_view data);
    bool AddFile(std::string_view path, std::vector<uint8_t> data);
    // The file's bytes are read from source when the archive is written.
    bool AddDiskFile(std::string_view path, const std::filesystem::path& source);

    // Fixes the slot count of a folder's table instead of the writer's own
    // choice. It must exceed the folder's entries when the archive is built.
    bool SetSlotCount(std::string_view directory, uint32_t slots);

    // The whole archive in memory; empty when it cannot be built.
    std::vector<uint8_t> Build(ArchiveLayout* layout = nullptr) const;
    // Writes the archive to a file; false (with a message) on failure.
    bool WriteTo(const std::filesystem::path& file, std::string* error = nullptr,
                 ArchiveLayout* layout = nullptr) const;

    // The slot count the writer chooses for a folder of n entries.
    static uint32_t DefaultSlotCount(size_t entries);

  private:
    struct Node;
    using Sink = std::function<bool(const uint8_t*, size_t)>;

    Node* Walk(std::string_view path, bool make, std::string* last);
    bool AddLeaf(std::string_view path, std::unique_ptr<Node> leaf);
    bool Emit(const Sink& sink, ArchiveLayout* layout, std::string* error) const;

    std::unique_ptr<Node> root_;
    uint32_t key_ = 0;
    uint32_t alignment_ = 1;
    uint32_t skew_ = 0;
};

// Adds every file and folder under folder to the writer, names converted from
// UTF-8 to the program's code page and upper-cased, in sorted order. False
// (with a message) when a name cannot be represented or two names collide.
bool AddFolderToArchive(ArchiveWriter& writer, const std::filesystem::path& folder,
                        std::string* error);
