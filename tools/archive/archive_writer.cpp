/*
 * Collects files and folders in a tree of nodes and writes them out as one archive. The Add calls
 * and SetSlotCount only change the tree; Emit then plans the folder records, fixes every offset
 * and passes the bytes in file order to a sink. Build and WriteTo supply that sink, one appending
 * to memory and the other writing to disk, and scramble the bytes by position and key on the way.
 * AddFolderToArchive fills a writer from a folder on disk through the same public calls.
 */
#include "tools/archive/archive_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include "engine/files/archive_format.h"
#include "platform/crt/codepage.h"

// A folder or a file in the tree. A file from memory keeps its bytes in data and has an empty
// source; a file from disk has only source and size, and its bytes are read while the archive is
// written.
struct ArchiveWriter::Node {
    std::string name;
    bool directory = false;
    std::vector<std::unique_ptr<Node>> children;
    uint32_t slots = 0;  // 0: the writer chooses
    std::vector<uint8_t> data;
    std::filesystem::path source;
    uint64_t size = 0;

    // Compares names byte for byte, so names that differ in case are different entries here.
    Node* Child(std::string_view n) const {
        for (const auto& c : children) {
            if (c->name == n) return c.get();
        }
        return nullptr;
    }
};

namespace {

// Splits at backslashes into views of path, which must outlive them. An empty path gives no parts
// and means the root; a leading, trailing or doubled backslash makes an empty part and is refused.
bool SplitPath(std::string_view path, std::vector<std::string_view>& parts) {
    parts.clear();
    if (path.empty()) return true;
    size_t start = 0;
    for (;;) {
        const size_t sep = path.find('\\', start);
        const std::string_view part =
            path.substr(start, sep == std::string_view::npos ? sep : sep - start);
        if (part.empty()) return false;
        parts.push_back(part);
        if (sep == std::string_view::npos) return true;
        start = sep + 1;
    }
}

bool IsPrime(uint32_t n) {
    if (n < 2) return false;
    for (uint32_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
    }
    return true;
}

// Free slots get arbitrary bytes so that a reader relying on anything but
// the kind shows up at once; the sequence is fixed so archives are
// reproducible.
class FillerBytes {
  public:
    // Emit seeds this with the record's offset, so the filler differs between folders but is the
    // same in each run.
    explicit FillerBytes(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }

  private:
    uint32_t state_;
};

// What Emit works out for one folder before writing: its slot count, its name pool and its place
// in the archive.
struct DirectoryPlan {
    const void* node = nullptr;
    std::string path;
    uint32_t slots = 0;
    std::vector<uint8_t> pool;  // capacity bytes; names at the front
    // Excludes the padding: the names A and BC take 5 bytes with their terminators, in a pool of
    // 8.
    uint32_t pool_used = 0;
    uint32_t offset = 0;
    // Must equal what Emit writes for the record, since all later offsets are summed from it.
    uint64_t RecordSize() const {
        return kArchiveRecordHead + uint64_t{kArchiveSlotSize} * slots + kArchivePoolHead +
               pool.size();
    }
};

}  // namespace

ArchiveWriter::ArchiveWriter() : root_(std::make_unique<Node>()) { root_->directory = true; }

// Defaulted here, where Node is complete, because destroying a unique_ptr needs the full type.
ArchiveWriter::~ArchiveWriter() = default;
ArchiveWriter::ArchiveWriter(ArchiveWriter&&) noexcept = default;
ArchiveWriter& ArchiveWriter::operator=(ArchiveWriter&&) noexcept = default;

void ArchiveWriter::SetDataAlignment(uint32_t alignment, uint32_t skew) {
    // Emit divides by the alignment, so 0 becomes 1. Keeping the skew below the alignment lets
    // Emit subtract it without wrapping.
    alignment_ = alignment == 0 ? 1 : alignment;
    skew_ = skew % alignment_;
}

uint32_t ArchiveWriter::DefaultSlotCount(size_t entries) {
    // About one and a half times the entries, raised to a prime: 0 entries give 3, 4 give 7, and
    // 10 give 16 and then 17.
    uint64_t n = std::max<uint64_t>(3, entries + entries / 2 + 1);
    while (n < 0xFFFFFFFFu && !IsPrime(static_cast<uint32_t>(n))) ++n;
    return static_cast<uint32_t>(n);
}

// Finds the folder that path names or, when last is given, the folder that would hold its final
// part, which goes into last. With make set, missing folders are created on the way, and they stay
// in the tree even if the caller then refuses the entry.
ArchiveWriter::Node* ArchiveWriter::Walk(std::string_view path, bool make, std::string* last) {
    std::vector<std::string_view> parts;
    if (!SplitPath(path, parts)) return nullptr;
    if (last) {
        // The root has no parent and no name, so it cannot be added as an entry.
        if (parts.empty()) return nullptr;
        *last = std::string(parts.back());
        parts.pop_back();
    }
    Node* node = root_.get();
    for (std::string_view part : parts) {
        Node* child = node->Child(part);
        if (!child) {
            if (!make) return nullptr;
            auto made = std::make_unique<Node>();
            made->name = std::string(part);
            made->directory = true;
            child = made.get();
            node->children.push_back(std::move(made));
        }
        // A file in the middle of a path cannot hold entries.
        if (!child->directory) return nullptr;
        node = child;
    }
    return node;
}

bool ArchiveWriter::AddDirectory(std::string_view path) {
    std::vector<std::string_view> parts;
    if (!SplitPath(path, parts) || parts.empty()) return false;
    std::string last;
    Node* parent = Walk(path, true, &last);
    // This also refuses a folder that an earlier, deeper path created implicitly, so add a folder
    // before its contents.
    if (!parent || parent->Child(last)) return false;
    auto dir = std::make_unique<Node>();
    dir->name = last;
    dir->directory = true;
    parent->children.push_back(std::move(dir));
    return true;
}

bool ArchiveWriter::AddLeaf(std::string_view path, std::unique_ptr<Node> leaf) {
    std::string last;
    Node* parent = Walk(path, true, &last);
    if (!parent || parent->Child(last)) return false;
    // Sizes are stored in 32 bits; refusing larger ones here makes the later narrowing in Emit
    // exact.
    if (leaf->size > 0xFFFFFFFFu) return false;
    leaf->name = last;
    parent->children.push_back(std::move(leaf));
    return true;
}

bool ArchiveWriter::AddFile(std::string_view path, std::string_view data) {
    return AddFile(path, std::vector<uint8_t>(data.begin(), data.end()));
}

bool ArchiveWriter::AddFile(std::string_view path, std::vector<uint8_t> data) {
    auto leaf = std::make_unique<Node>();
    leaf->size = data.size();
    leaf->data = std::move(data);
    return AddLeaf(path, std::move(leaf));
}

bool ArchiveWriter::AddDiskFile(std::string_view path, const std::filesystem::path& source) {
    std::error_code ec;
    // Only the size is taken now. The file must keep its contents until Build or WriteTo reads
    // them.
    const uintmax_t size = std::filesystem::file_size(source, ec);
    if (ec) return false;
    auto leaf = std::make_unique<Node>();
    leaf->size = size;
    leaf->source = source;
    return AddLeaf(path, std::move(leaf));
}

bool ArchiveWriter::SetSlotCount(std::string_view directory, uint32_t slots) {
    Node* dir = Walk(directory, false, nullptr);
    // 0 is the mark for an automatic count, so it cannot be requested. Whether the entries fit is
    // checked in Emit, as more may be added after this call.
    if (!dir || slots == 0) return false;
    dir->slots = slots;
    return true;
}

// Works in two passes: the first plans and checks sizes, the second writes. Size and slot errors
// therefore appear before the sink gets a byte. The layout is filled between the two, so it may be
// set even when writing fails.
bool ArchiveWriter::Emit(const Sink& sink, ArchiveLayout* layout, std::string* error) const {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };

    // Directory records first, in depth-first order, then the file data in
    // the same order, so a folder's files lie together.
    std::vector<DirectoryPlan> dirs;
    std::vector<std::pair<const Node*, std::string>> files;
    std::vector<std::pair<const Node*, std::string>> stack{{root_.get(), std::string()}};
    while (!stack.empty()) {
        // Copies the pair, because pop_back destroys the original.
        auto [node, path] = stack.back();
        stack.pop_back();
        DirectoryPlan plan;
        plan.node = node;
        plan.path = path;
        plan.slots = node->slots ? node->slots : DefaultSlotCount(node->children.size());
        // At least one slot must stay free: 4 entries need 5 slots or more.
        if (plan.slots <= node->children.size()) {
            return fail("folder \"" + path + "\" has more entries than its table has free slots");
        }
        for (const auto& c : node->children) {
            plan.pool.insert(plan.pool.end(), c->name.begin(), c->name.end());
            plan.pool.push_back(0);
        }
        plan.pool_used = static_cast<uint32_t>(plan.pool.size());
        // Rounds up to a multiple of 4: 5 becomes 8 and 8 stays 8.
        plan.pool.resize((plan.pool.size() + 3) & ~size_t{3}, 0);
        dirs.push_back(std::move(plan));
        const std::string prefix = path.empty() ? std::string() : path + "\\";
        // Pushed in reverse, so that folders come off the stack in the order they were added.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if ((*it)->directory) stack.emplace_back(it->get(), prefix + (*it)->name);
        }
        for (const auto& c : node->children) {
            if (!c->directory) files.emplace_back(c.get(), prefix + c->name);
        }
    }

    // Kept in 64 bits so that passing the 32-bit limit is noticed before an offset is narrowed.
    uint64_t offset = kArchivePreambleSize;
    for (auto& d : dirs) {
        if (offset > 0xFFFFFFFFu) return fail("archive too large");
        d.offset = static_cast<uint32_t>(offset);
        offset += d.RecordSize();
    }
    std::vector<uint32_t> file_offsets;
    for (const auto& [node, path] : files) {
        // Moves to the next offset whose remainder is the skew. With alignment 64, skew 4 and
        // offset 100, rem is 160 % 64 = 32, so the data starts at 132, and 132 % 64 is 4.
        const uint64_t rem = (offset + alignment_ - skew_) % alignment_;
        if (rem) offset += alignment_ - rem;
        if (offset + node->size > 0xFFFFFFFFu) return fail("archive too large");
        file_offsets.push_back(static_cast<uint32_t>(offset));
        offset += node->size;
    }
    if (offset > 0xFFFFFFFFu) return fail("archive too large");

    std::unordered_map<const void*, const DirectoryPlan*> plan_of;
    // The map points into dirs, which must not grow from here on.
    for (const auto& d : dirs) plan_of[d.node] = &d;
    std::unordered_map<const Node*, uint32_t> data_of;
    for (size_t i = 0; i < files.size(); ++i) data_of[files[i].first] = file_offsets[i];

    if (layout) {
        layout->directories.clear();
        layout->files.clear();
        for (const auto& d : dirs) layout->directories[d.path] = d.offset;
        for (size_t i = 0; i < files.size(); ++i) layout->files[files[i].second] = file_offsets[i];
        layout->total_size = offset;
    }

    // Counts the bytes given to the sink, which shows how much padding each file needs.
    uint64_t written = 0;
    auto put = [&](const uint8_t* p, size_t n) {
        written += n;
        return sink(p, n);
    };

    uint8_t preamble[kArchivePreambleSize] = {};
    // The root record comes straight after the preamble, so this relative offset is 0.
    StoreArchiveWord(preamble + 8, dirs.front().offset - kArchivePreambleSize);
    if (!put(preamble, sizeof preamble)) return fail("write failed");

    for (const auto& d : dirs) {
        const Node* node = static_cast<const Node*>(d.node);
        std::vector<uint8_t> record(d.RecordSize());
        StoreArchiveWord(&record[0], static_cast<uint32_t>(node->children.size()));
        StoreArchiveWord(&record[4], d.slots);
        uint8_t* table = &record[kArchiveRecordHead];
        FillerBytes filler(d.offset);
        // The whole table starts as free slots; entries then overwrite the ones they land in.
        for (uint32_t s = 0; s < d.slots; ++s) {
            uint8_t* slot = table + size_t{s} * kArchiveSlotSize;
            StoreArchiveWord(slot + 0, filler.Next());
            StoreArchiveWord(slot + 4, kArchiveSlotFree);
            StoreArchiveWord(slot + 8, filler.Next());
            StoreArchiveWord(slot + 12, filler.Next());
        }
        std::vector<bool> used(d.slots, false);
        uint32_t name_offset = 0;
        for (const auto& c : node->children) {
            // An entry goes to its hash modulo the slot count, or to the first unused slot along
            // the probe sequence. The order of adding therefore decides which of two colliding
            // names keeps the first place.
            uint32_t s = ArchiveNameHash(c->name) % d.slots;
            while (used[s]) s = ArchiveProbeNext(s, d.slots);
            used[s] = true;
            uint8_t* slot = table + size_t{s} * kArchiveSlotSize;
            StoreArchiveWord(slot + 0, name_offset);
            if (c->directory) {
                // Subfolder records come after their parent's, so this offset is known only
                // because the planning pass placed them all.
                const DirectoryPlan& sub = *plan_of.at(c.get());
                StoreArchiveWord(slot + 4, kArchiveSlotDirectory);
                StoreArchiveWord(slot + 8, sub.offset);
                StoreArchiveWord(slot + 12, kArchiveSlotSize * sub.slots + 4);
            } else {
                StoreArchiveWord(slot + 4, kArchiveSlotFile);
                StoreArchiveWord(slot + 8, data_of.at(c.get()));
                StoreArchiveWord(slot + 12, static_cast<uint32_t>(c->size));
            }
            // Steps over the name and its terminator. This loop must visit the children in the
            // order in which the pool was filled.
            name_offset += static_cast<uint32_t>(c->name.size()) + 1;
        }
        uint8_t* pool_head = table + size_t{d.slots} * kArchiveSlotSize;
        StoreArchiveWord(pool_head, static_cast<uint32_t>(d.pool.size()));
        StoreArchiveWord(pool_head + 4, d.pool_used);
        std::copy(d.pool.begin(), d.pool.end(), pool_head + kArchivePoolHead);
        if (!put(record.data(), record.size())) return fail("write failed");
    }

    std::vector<uint8_t> chunk;
    for (size_t i = 0; i < files.size(); ++i) {
        const Node* node = files[i].first;
        // Zero bytes fill the gap that alignment left before this file.
        if (written < file_offsets[i]) {
            const std::vector<uint8_t> pad(file_offsets[i] - written, 0);
            if (!put(pad.data(), pad.size())) return fail("write failed");
        }
        if (node->source.empty()) {
            if (!node->data.empty() && !put(node->data.data(), node->data.size()))
                return fail("write failed");
            continue;
        }
        std::ifstream in(node->source, std::ios::binary);
        if (!in) return fail("cannot read " + node->source.string());
        uint64_t left = node->size;
        // Disk files pass through a 1 MiB buffer, so a large one is never held whole; 2.5 MiB
        // takes three rounds.
        chunk.resize(1 << 20);
        while (left > 0) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
            // The recorded size already fixed the offsets of later files, so a source that has
            // become shorter cannot be packed.
            if (!in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(n))) {
                return fail(node->source.string() + " changed while it was packed");
            }
            if (!put(chunk.data(), n)) return fail("write failed");
            left -= n;
        }
    }
    return true;
}

// Returns an empty vector on failure. A successful archive holds at least the preamble and the
// root record, so the two cannot be confused.
std::vector<uint8_t> ArchiveWriter::Build(ArchiveLayout* layout) const {
    std::vector<uint8_t> out;
    const uint32_t key = key_;
    auto sink = [&out, key](const uint8_t* p, size_t n) {
        const size_t at = out.size();
        out.insert(out.end(), p, p + n);
        // Scrambled after the append, in the output's own copy, with the block's absolute position
        // in the archive.
        ScrambleArchiveBytes(out.data() + at, n, at, key);
        return true;
    };
    if (!Emit(sink, layout, nullptr)) return {};
    return out;
}

// Creates or truncates the file before planning starts, so any failure in Emit also costs an
// earlier file of that name.
bool ArchiveWriter::WriteTo(const std::filesystem::path& file, std::string* error,
                            ArchiveLayout* layout) const {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot create " + file.string();
        return false;
    }
    uint64_t position = 0;
    std::vector<uint8_t> scrambled;
    const uint32_t key = key_;
    auto sink = [&](const uint8_t* p, size_t n) {
        if (key != 0) {
            // The bytes belong to Emit and are const, so scrambling works on a copy; with key 0
            // they are written as they are.
            scrambled.assign(p, p + n);
            ScrambleArchiveBytes(scrambled.data(), n, position, key);
            p = scrambled.data();
        }
        position += n;
        return std::fwrite(p, 1, n, f) == n;
    };
    bool ok = Emit(sink, layout, error);
    // Buffered bytes may reach the disk only on closing, so a failure here counts too. An error
    // already set by Emit is kept.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        if (error) *error = "write failed";
    }
    if (!ok) std::remove(file.c_str());
    return ok;
}

namespace {

bool AddFolder(ArchiveWriter& writer, const std::filesystem::path& folder,
               const std::string& prefix, std::string* error) {
    std::error_code ec;
    std::vector<std::filesystem::directory_entry> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) entries.push_back(e);
    if (ec) {
        if (error) *error = "cannot list " + folder.string();
        return false;
    }
    // Directory listing order is unspecified. Sorting fixes the order of adding, and with it the
    // slots and offsets, so the same folder gives the same archive.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& e : entries) {
        const std::string utf8 = e.path().filename().string();
        const std::string local = Utf8ToCp1250(utf8);
        // Converting back must give the same name, which catches characters the code page lacks. A
        // backslash would be taken as a path separator.
        if (local.empty() || Cp1250ToUtf8(local) != utf8 || local.find('\\') != std::string::npos) {
            if (error) *error = "name not representable in the archive: " + e.path().string();
            return false;
        }
        // Readme.txt and README.TXT both become README.TXT, and the second one is then refused as
        // a collision.
        const std::string path = prefix + UpperCp1250(local);
        // Asked separately, because is_directory follows links and would report the target.
        const bool is_link = e.is_symlink(ec);
        if (e.is_directory(ec)) {
            if (is_link) continue;  // never follow a folder link: it may loop
            if (!writer.AddDirectory(path)) {
                if (error) *error = "two names collide once upper-cased: " + e.path().string();
                return false;
            }
            if (!AddFolder(writer, e.path(), path + "\\", error)) return false;
        } else if (e.is_regular_file(ec)) {
            // A link to a file is packed with its target's contents. Entries that are neither
            // folders nor regular files are passed over.
            if (!writer.AddDiskFile(path, e.path())) {
                if (error)
                    *error = "cannot add " + e.path().string() + " (name collision or too large)";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool AddFolderToArchive(ArchiveWriter& writer, const std::filesystem::path& folder,
                        std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        if (error) *error = folder.string() + " is not a folder";
        return false;
    }
    // The empty prefix puts the folder's contents at the root, without the folder's own name. On
    // failure, entries added so far stay in the writer.
    return AddFolder(writer, folder, std::string(), error);
}
