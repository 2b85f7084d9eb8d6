/*
 * Builds small archives in memory with ArchiveWriter, puts them in a temporary file and checks
 * what ArchiveFileSystem gives back when it opens that file. ReadEntry and List turn streams and
 * finders into strings, so an expectation can be one comparison. ArchiveLayout reports the byte
 * offsets of the directory records, which lets tests inspect single slots and lets the damage
 * suite overwrite chosen words before the bytes reach the disk. A second parameterised suite
 * places an entry off the sector grid and compares several ways of reading it. Tests declare the
 * file on disk before the archive opened from it, so the archive is destroyed first.
 */
#include "engine/files/archive_file_system.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files/io_service.h"
#include "engine/files/read_ahead_buffer.h"
#include "engine/files/system_info.h"
#include "engine/files/virtual_file_system.h"
#include "platform/files/file_settings.h"
#include "platform/files/version.h"
#include "tests/engine/files/vfs/vfs_fixtures.h"
#include "tools/archive/archive_writer.h"

namespace {

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// An archive written to a temporary file and opened from there.
class ArchiveOnDisk {
  public:
    explicit ArchiveOnDisk(const Bytes& bytes) {
        const std::filesystem::path file = folder_.Path() / "test.pak";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before Open can be called.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        path_ = folder_.WindowsPath() + "\\test.pak";
    }
    // When layout is given, Build fills it with the offsets of the same bytes that go to disk.
    explicit ArchiveOnDisk(const ArchiveWriter& writer, ArchiveLayout* layout = nullptr)
        : ArchiveOnDisk(writer.Build(layout)) {}

    // Null from OpenArchive is passed on, which the tests for wrong keys and damaged files rely
    // on. Otherwise the archive is attached with an empty path, so tests can use it directly, with
    // paths relative to its root and no VirtualFileSystem.
    std::unique_ptr<ArchiveFileSystem> Open(int cache = 100, uint32_t key = 0) const {
        auto archive = OpenArchive(path_.c_str(), cache, key);
        if (archive) archive->Attach(nullptr, "");
        return archive;
    }
    const std::string& Path() const { return path_; }

  private:
    TempFolder folder_;
    std::string path_;
};

// Neither Word nor SetWord checks bounds: at + 4 must not exceed b.size().
uint32_t Word(const Bytes& b, uint32_t at) { return LoadArchiveWord(&b[at]); }
void SetWord(Bytes& b, uint32_t at, uint32_t v) { StoreArchiveWord(&b[at], v); }
// Gives the byte offset of a slot inside a directory record. The tests use four words of a slot:
// +0 the name's offset in the name pool, +4 the kind (free, file or directory), +8 the offset of
// the data or of the sub-folder's record, and +12 the size. The number of slots is the word at
// record + 4.
uint32_t SlotAt(uint32_t record, uint32_t index) {
    return record + kArchiveRecordHead + kArchiveSlotSize * index;
}

std::string ReadEntry(ArchiveFileSystem& archive, const char* path, int flags = kOpenRead) {
    auto stream = archive.OpenRead(path, flags);
    return stream ? Text(ReadBySync(*stream, 7)) : "<none>";
}

// Formats each entry as NAME:size, with a slash after the name when attribute bit 0x10, the
// Windows directory flag, is set. The order is the finder's own, and a path that gives no finder
// yields an empty list.
std::vector<std::string> List(FileSystem& fs, const char* path) {
    std::vector<std::string> names;
    for (auto f = fs.FindFirst(path); f && f->IsValid(); f->Next()) {
        names.push_back(std::string(f->Name()) + (f->Attributes() & 0x10 ? "/" : "") + ":" +
                        std::to_string(f->Size()));
    }
    return names;
}

// Expects 0 for the empty name, although an empty product would be 1. In the 0xAF case the literal
// is split because a hex escape takes every hex digit that follows, and 'A' is one. Six times 'Z'
// gives 90^6 = 531441000000, which is 3160022592 modulo 2^32.
TEST(ArchiveFormat, NameHashIsTheProductOfTheBytes) {
    EXPECT_EQ(ArchiveNameHash(""), 0u);
    EXPECT_EQ(ArchiveNameHash("A"), 65u);
    EXPECT_EQ(ArchiveNameHash("AB"), 65u * 66u);
    EXPECT_EQ(ArchiveNameHash("\xAF"
                              "A"),
              0xAFu * 65u);  // bytes count unsigned
    EXPECT_EQ(ArchiveNameHash("ZZZZZZ"), 90u * 90u * 90u * 90u * 90u * 90u);  // wraps modulo 2^32
}

// A collision steps downwards, and from slot 0 that means wrapping to the last slot. F finds slot
// 0 taken and lands in 4; K finds 0 and 4 taken and lands in 3. Slot 2 stays free and is what ends
// the search for the absent P.
TEST(ArchiveProbe, CollidingNamesWrapFromSlotZeroToTheLast) {
    // With 5 slots, A (65), F (70) and K (75) all start at slot 0.
    ArchiveWriter writer;
    writer.SetSlotCount("", 5);
    ASSERT_TRUE(writer.AddFile("A", "first"));
    ASSERT_TRUE(writer.AddFile("F", "second"));
    ASSERT_TRUE(writer.AddFile("K", "third"));
    ArchiveLayout layout;
    const Bytes bytes = writer.Build(&layout);
    const uint32_t root = layout.directories.at("");
    EXPECT_EQ(Word(bytes, SlotAt(root, 0) + 4), kArchiveSlotFile);
    // The word at +12 is the size, and "second" is the only content of 6 bytes, so this identifies
    // F; the 5 below stands for "third".
    EXPECT_EQ(Word(bytes, SlotAt(root, 4) + 12), 6u);  // F went to the last slot
    EXPECT_EQ(Word(bytes, SlotAt(root, 3) + 12), 5u);  // K one further down
    EXPECT_EQ(Word(bytes, SlotAt(root, 2) + 4), kArchiveSlotFree);

    ArchiveOnDisk file(bytes);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(ReadEntry(*archive, "A"), "first");
    EXPECT_EQ(ReadEntry(*archive, "F"), "second");
    EXPECT_EQ(ReadEntry(*archive, "K"), "third");
    EXPECT_EQ(ReadEntry(*archive, "P"), "<none>");  // 80 % 5 == 0 too: probes past all three
    // Listing follows slot order 0, 3, 4, not the order in which the files were added.
    EXPECT_EQ(List(*archive, ""), (std::vector<std::string>{"A:5", "K:5", "F:6"}));
}

// The file system upper-cases the requested path, while the archive compares names byte for byte.
// Both spellings of lower.txt therefore ask for LOWER.TXT, which the archive does not hold. Case
// folding follows Windows-1250, where 0xBF is the lower-case form of 0xAF.
TEST(ArchiveLookup, OnlyUpperCaseNamesAreFoundThroughTheVirtualFileSystem) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("lower.txt", "l"));
    ASSERT_TRUE(writer.AddFile("UPPER.TXT", "u"));
    ASSERT_TRUE(
        writer.AddFile("SUB\\\xAF"
                       "ABA.TXT",
                       "z"));
    ArchiveOnDisk file(writer);
    auto archive = OpenArchive(file.Path().c_str(), 100, 0);
    ASSERT_NE(archive, nullptr);
    VirtualFileSystem vfs(nullptr, nullptr);
    ASSERT_TRUE(vfs.Mount("C:\\PAK", nullptr, std::move(archive)));
    EXPECT_EQ(vfs.OpenRead("C:\\PAK\\lower.txt", kOpenRead), nullptr);
    EXPECT_EQ(vfs.OpenRead("C:\\PAK\\LOWER.TXT", kOpenRead), nullptr);
    EXPECT_NE(vfs.OpenRead("c:\\pak\\upper.txt", kOpenRead), nullptr);
    EXPECT_NE(vfs.OpenRead("C:\\pak\\sub\\\xBF"
                           "aba.txt",
                           kOpenRead),
              nullptr);
    EXPECT_TRUE(vfs.IsDirectory("C:\\PAK"));
    EXPECT_TRUE(vfs.IsDirectory("C:\\pak\\sub\\"));
}

// Open and OpenRead differ here: for an entry of size 0, Open still returns a stream object, whose
// Kind is -1, while OpenRead returns null and Exists is false.
TEST(ArchiveEntries, EmptyEntryIsListedButNotOpened) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("EMPTY", ""));
    ArchiveOnDisk file(writer);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(List(*archive, ""), std::vector<std::string>{"EMPTY:0"});
    EXPECT_EQ(archive->OpenRead("EMPTY", kOpenRead), nullptr);
    EXPECT_FALSE(archive->Exists("EMPTY"));
    auto raw = archive->Open("EMPTY", kOpenRead);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->Kind(), -1);
}

TEST(ArchiveEntries, FilesAndFoldersAreNotTakenForEachOther) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("DIR\\INNER", "x"));
    ASSERT_TRUE(writer.AddFile("FILE", "y"));
    ArchiveOnDisk file(writer);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->OpenRead("DIR", kOpenRead), nullptr);
    EXPECT_EQ(archive->FindFirst("FILE"), nullptr);
    EXPECT_FALSE(archive->IsDirectory("FILE"));
    EXPECT_EQ(archive->OpenRead("FILE\\INNER", kOpenRead), nullptr);
    EXPECT_TRUE(archive->IsDirectory("DIR"));
    EXPECT_TRUE(archive->IsDirectory(""));
    EXPECT_EQ(ReadEntry(*archive, "DIR\\INNER"), "x");
    std::vector<std::string> listed = List(*archive, "");
    // The listing comes in slot order, which depends on hashes and table size, so it is sorted to
    // keep the expectation independent of both.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"DIR/:" + std::to_string(16 * 3 + 4), "FILE:1"}));
}

// Changing calls report failure through their return value, null or -1, and the write flag is
// refused even when it comes through OpenRead.
TEST(ArchiveEntries, ReadOnlyOperationsFail) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("FILE", "y"));
    ArchiveOnDisk file(writer);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->OpenWrite("FILE", 0), nullptr);
    EXPECT_EQ(archive->OpenRead("FILE", kOpenWrite), nullptr);
    EXPECT_EQ(archive->MakeDirectory("NEW"), -1);
    EXPECT_EQ(archive->RemoveDirectory(""), -1);
    EXPECT_EQ(archive->DeleteFile("FILE"), -1);
    EXPECT_EQ(archive->CurrentDirectory(), "");
}

// DATA sits between two other entries, so a read that ignored the entry's bounds would pick up
// foreign bytes. Positions are clamped to 0..7: Seek(100) ends at 7 and SeekFromEnd(-30) at 0.
// SeekFromEnd returns the size, not the new position, hence 7 while Tell gives 4.
TEST(ArchiveEntries, StreamsSeekAndReadWithinTheirEntry) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("BEFORE", "0123"));
    ASSERT_TRUE(writer.AddFile("DATA", "abcdef\xFF"));
    ASSERT_TRUE(writer.AddFile("AFTER", "xyz"));
    ArchiveOnDisk file(writer);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    auto s = archive->OpenRead("DATA", kOpenRead);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetSize(), 7u);
    char buf[16] = {};
    EXPECT_EQ(s->Read(buf, 16), 7u);  // never into the next entry
    EXPECT_EQ(std::string(buf, 7), "abcdef\xFF");
    EXPECT_EQ(s->ReadByte(), -1);
    EXPECT_EQ(s->Kind(), -1);
    s->Seek(5);
    EXPECT_EQ(s->ReadByte(), 'f');
    // The last byte is 0xFF and must come back as 255; sign extension would turn it into -1, the
    // value ReadByte gives at the end.
    EXPECT_EQ(s->ReadByte(), 255);
    s->Seek(100);
    EXPECT_EQ(s->Tell(), 7u);
    EXPECT_EQ(s->SeekFromEnd(-3), 7u);
    EXPECT_EQ(s->Tell(), 4u);
    EXPECT_EQ(s->SeekFromEnd(-30), 7u);
    EXPECT_EQ(s->Tell(), 0u);
    EXPECT_EQ(s->Write("q", 1), 0u);
}

// Folders D000..D101, one file each.
ArchiveWriter ManyFolders(int n) {
    ArchiveWriter writer;
    for (int i = 0; i < n; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "D%03d\\F", i);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. Each file holds its own path as content, so a read shows which folder it
        // came from.
        EXPECT_TRUE(writer.AddFile(path, path));
    }
    return writer;
}

std::string Folder(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "D%03d", i);
    return name;
}

bool Cached(const ArchiveFileSystem& a, int i) {
    const auto paths = a.CachedDirectories();
    return std::find(paths.begin(), paths.end(), Folder(i)) != paths.end();
}

// The limit is 100 folders and the root does not count towards it. After the loop D000 is the
// oldest; touching it again makes D001 the oldest, so loading D100 drops D001. CachedDirectories
// lists the most recently used folder first.
TEST(ArchiveCache, TheHundredAndFirstFolderEvictsTheLeastRecentlyUsed) {
    ArchiveOnDisk file(ManyFolders(102));
    auto archive = file.Open(100);
    ASSERT_NE(archive, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(archive->IsDirectory(Folder(i).c_str()));
    EXPECT_EQ(archive->CachedDirectories().size(), 100u);
    ASSERT_TRUE(archive->IsDirectory(Folder(0).c_str()));  // a hit moves D000 to the front
    ASSERT_TRUE(archive->IsDirectory(Folder(100).c_str()));
    EXPECT_EQ(archive->CachedDirectories().size(), 100u);
    EXPECT_TRUE(Cached(*archive, 0));
    EXPECT_FALSE(Cached(*archive, 1));
    EXPECT_TRUE(Cached(*archive, 2));
    EXPECT_EQ(archive->CachedDirectories().front(), Folder(100));
}

// An open finder or stream keeps its folder in the cache. D000 and D001 are the oldest but pinned,
// so when D100 arrives as the 101st folder, the oldest unpinned one, D002, goes instead.
TEST(ArchiveCache, PinnedFoldersAreNeverEvicted) {
    ArchiveOnDisk file(ManyFolders(102));
    auto archive = file.Open(100);
    ASSERT_NE(archive, nullptr);
    auto finder = archive->FindFirst("D000");  // pins D000
    ASSERT_NE(finder, nullptr);
    auto stream = archive->OpenRead("D001\\F", kOpenRead);  // pins D001
    ASSERT_NE(stream, nullptr);
    for (int i = 2; i <= 100; ++i) ASSERT_TRUE(archive->IsDirectory(Folder(i).c_str()));
    EXPECT_TRUE(Cached(*archive, 0));
    EXPECT_TRUE(Cached(*archive, 1));
    EXPECT_FALSE(Cached(*archive, 2));
    EXPECT_EQ(archive->CachedDirectories().size(), 100u);
    EXPECT_STREQ(finder->Name(), "F");
    EXPECT_EQ(Text(ReadBySync(*stream, 3)), "D001\\F");

    // Once let go they are ordinary again; Flush drops every unpinned folder.
    finder.reset();
    archive->Flush();
    // The finder is gone but the stream still pins D001, so Flush must leave exactly that folder.
    EXPECT_EQ(archive->CachedDirectories(), std::vector<std::string>{Folder(1)});
    stream.reset();
    archive->Flush();
    EXPECT_TRUE(archive->CachedDirectories().empty());
    EXPECT_EQ(ReadEntry(*archive, "D101\\F"), "D101\\F");
}

// The limit is soft: with room for 2 folders and both pinned, D002 is added as a third rather than
// refused. D003 then replaces D002, so the count stays at 3 while the pins last.
TEST(ArchiveCache, AllPinnedStillAddsTheNewFolder) {
    ArchiveOnDisk file(ManyFolders(4));
    auto archive = file.Open(2);
    ASSERT_NE(archive, nullptr);
    auto a = archive->FindFirst("D000");
    auto b = archive->FindFirst("D001");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(archive->IsDirectory("D002"));
    EXPECT_EQ(archive->CachedDirectories().size(), 3u);
    EXPECT_TRUE(archive->IsDirectory("D003"));  // D002 is unpinned and goes
    EXPECT_EQ(archive->CachedDirectories().size(), 3u);
    EXPECT_FALSE(Cached(*archive, 2));
}

// Fifty entries in 2003 slots make a sparse table. Contents are squares, for instance "2401" in
// N49, so that a mix-up between entries would show. N50 must end at a free slot.
TEST(ArchiveTables, LargeTablesAreReadSlotBySlot) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddDirectory("BIG"));
    ASSERT_TRUE(writer.SetSlotCount("BIG", 2003));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(writer.AddFile("BIG\\N" + std::to_string(i), std::to_string(i * i)));
    ArchiveOnDisk file(writer);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(ReadEntry(*archive, ("BIG\\N" + std::to_string(i)).c_str()),
                  std::to_string(i * i));
    EXPECT_EQ(List(*archive, "BIG").size(), 50u);
    EXPECT_EQ(ReadEntry(*archive, "BIG\\N50"), "<none>");
}

// The same scrambled entry is read synchronously and through a streamed open, and both must give
// the plain bytes. Opening with key 0 must fail at once instead of producing an archive full of
// garbage.
TEST(ArchiveScrambling, AKeyedArchiveReadsBackWithItsKey) {
    ArchiveWriter writer;
    writer.SetKey(0x1234);
    const Bytes data = PatternBytes(5000, 9);
    ASSERT_TRUE(writer.AddFile("SUB\\DATA", data));
    ArchiveOnDisk file(writer);
    auto archive = file.Open(100, 0x1234);
    ASSERT_NE(archive, nullptr);
    auto sync = archive->OpenRead("SUB\\DATA", kOpenRead);
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(ReadBySync(*sync, 999), data);
    auto async = archive->OpenRead("SUB\\DATA", kOpenStreamed);
    ASSERT_NE(async, nullptr);
    EXPECT_EQ(ReadByAsync(*async, 4096), data);
    EXPECT_EQ(file.Open(100, 0), nullptr);
}

TEST(ArchiveOpen, AMissingOrFolderPathGivesNoArchive) {
    TempFolder folder;
    EXPECT_EQ(OpenArchive((folder.WindowsPath() + "\\none.pak").c_str(), 100, 0), nullptr);
    EXPECT_EQ(OpenArchive(folder.WindowsPath().c_str(), 100, 0), nullptr);
    EXPECT_EQ(OpenArchive("", 100, 0), nullptr);
}

// Streams and finders may be destroyed after their archive, so they have to notice that it is
// gone: reads give 0 bytes and Next gives false.
TEST(ArchiveLifetime, StreamsAndFindersOutlivingTheArchiveReadNothing) {
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("SUB\\DATA", PatternBytes(10000, 5)));
    ArchiveOnDisk file(writer);
    auto archive = file.Open();
    ASSERT_NE(archive, nullptr);
    auto sync = archive->OpenRead("SUB\\DATA", kOpenRead);
    auto async = archive->OpenRead("SUB\\DATA", kOpenStreamed);
    auto finder = archive->FindFirst("SUB");
    ASSERT_TRUE(sync && async && finder);
    // Streamed reads bypass the system's buffering and need an aligned buffer. It is freed only
    // after FinishRead, since the read started below may still be writing to it.
    void* buffer = std::aligned_alloc(4096, 8192);
    async->AlignToSector(0);
    async->StartRead(buffer, 8192);  // left in flight
    archive.reset();
    char b[10];
    EXPECT_EQ(sync->Read(b, 10), 0u);
    // Starts at 99 so that the 0 expected below proves FinishRead stored a count.
    uint32_t n = 99;
    EXPECT_TRUE(async->FinishRead(n, true));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(finder->Next());
    std::free(buffer);
}

// Damage done to a good archive, and what must still hold.
struct DamageCase {
    const char* what;
    void (*damage)(Bytes& bytes, const ArchiveLayout& layout);
    bool mounts;
    const char* good;     // an entry that still reads, or null
    const char* damaged;  // an entry (or folder, ending in "\") that must fail, or null
};

// Some values are picked to wrap in 32-bit arithmetic: with 16-byte slots, 0x10000000 slots take
// 2^32 bytes, which becomes 0, and 0xFFFFFFF0 + 16 is 0 as well. The word at byte 8 of the file is
// the offset of the root record, so a cut to 11 bytes leaves that word incomplete.
const DamageCase kDamageCases[] = {
    {"root table of 0 slots",
     [](Bytes& b, const ArchiveLayout& l) { SetWord(b, l.directories.at("") + 4, 0); }, false,
     nullptr, nullptr},
    {"sub-folder table of 0 slots",
     [](Bytes& b, const ArchiveLayout& l) { SetWord(b, l.directories.at("SUB") + 4, 0); }, true,
     "TOP", "SUB\\"},
    {"root table larger than the file",
     [](Bytes& b, const ArchiveLayout& l) { SetWord(b, l.directories.at("") + 4, 0x10000000); },
     false, nullptr, nullptr},
    {"sub-folder table larger than the file",
     [](Bytes& b, const ArchiveLayout& l) { SetWord(b, l.directories.at("SUB") + 4, 0xFFFFFFFF); },
     true, "TOP", "SUB\\"},
    {"table without a free slot",
     [](Bytes& b, const ArchiveLayout& l) {
         // Each free slot becomes a valid-looking file: first name in the pool, data offset 0,
         // size 1. Looking up a missing name then never meets a free slot, so the search has to
         // stop by itself after going round the table.
         const uint32_t d = l.directories.at("SUB");
         for (uint32_t i = 0; i < Word(b, d + 4); ++i) {
             if (Word(b, SlotAt(d, i) + 4) == kArchiveSlotFree) {
                 SetWord(b, SlotAt(d, i) + 0, 0);
                 SetWord(b, SlotAt(d, i) + 4, kArchiveSlotFile);
                 SetWord(b, SlotAt(d, i) + 8, 0);
                 SetWord(b, SlotAt(d, i) + 12, 1);
             }
         }
     },
     true, "SUB\\A", "SUB\\MISSING"},
    {"name offset outside the pool",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("");
         for (uint32_t i = 0; i < Word(b, d + 4); ++i) {
             if (Word(b, SlotAt(d, i) + 4) == kArchiveSlotFile)
                 SetWord(b, SlotAt(d, i), 0x7FFFFFF0);
         }
     },
     true, "SUB\\A", "TOP"},
    {"pool without the last terminator",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("SUB");
         // The name pool's used size is the second word after the slot table. One less leaves the
         // last name, B, without its terminator inside the pool, while A stays intact.
         const uint32_t used_at = d + kArchiveRecordHead + kArchiveSlotSize * Word(b, d + 4) + 4;
         SetWord(b, used_at, Word(b, used_at) - 1);
     },
     true, "SUB\\A", "SUB\\B"},
    {"pool larger than the file",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("SUB");
         SetWord(b, d + kArchiveRecordHead + kArchiveSlotSize * Word(b, d + 4) + 4, 0xFFFFFF00);
     },
     true, "TOP", "SUB\\"},
    {"entry data past the end of the file",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("SUB");
         for (uint32_t i = 0; i < Word(b, d + 4); ++i) {
             // Size 2 identifies B, whose content is "bb". Moving its data to b.size() - 1 leaves
             // the first byte inside the file and puts the second one past the end.
             if (Word(b, SlotAt(d, i) + 12) == 2)
                 SetWord(b, SlotAt(d, i) + 8, static_cast<uint32_t>(b.size()) - 1);
         }
     },
     true, "SUB\\A", "SUB\\B"},
    {"entry size past the end of the file",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("SUB");
         for (uint32_t i = 0; i < Word(b, d + 4); ++i) {
             // Adding 0xFFFFFFFF to an offset in 32 bits gives the offset minus 1, so a bounds
             // check on the wrapped sum would let this entry through.
             if (Word(b, SlotAt(d, i) + 12) == 2) SetWord(b, SlotAt(d, i) + 12, 0xFFFFFFFF);
         }
     },
     true, "SUB\\A", "SUB\\B"},
    {"sub-folder record past the end of the file",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("");
         for (uint32_t i = 0; i < Word(b, d + 4); ++i) {
             if (Word(b, SlotAt(d, i) + 4) == kArchiveSlotDirectory)
                 SetWord(b, SlotAt(d, i) + 8, 0xFFFFFFF0);
         }
     },
     true, "TOP", "SUB\\"},
    {"sub-folder record at its own parent",
     [](Bytes& b, const ArchiveLayout& l) {
         const uint32_t d = l.directories.at("");
         for (uint32_t i = 0; i < Word(b, d + 4); ++i) {
             if (Word(b, SlotAt(d, i) + 4) == kArchiveSlotDirectory)
                 SetWord(b, SlotAt(d, i) + 8, d);
         }
     },
     true, "SUB\\SUB\\SUB\\TOP", "SUB\\A"},
    {"root offset past the end of the file",
     [](Bytes& b, const ArchiveLayout&) { SetWord(b, 8, 0xFFFFFFF0); }, false, nullptr, nullptr},
    {"cut inside the root record", [](Bytes& b, const ArchiveLayout&) { b.resize(20); }, false,
     nullptr, nullptr},
    {"cut inside the preamble", [](Bytes& b, const ArchiveLayout&) { b.resize(11); }, false,
     nullptr, nullptr},
    {"cut inside the data of the last entry",
     [](Bytes& b, const ArchiveLayout&) { b.resize(b.size() - 1); }, true, "TOP", "SUB\\B"},
};

class ArchiveDamageTest : public testing::TestWithParam<DamageCase> {};

// Checks first whether the archive opens at all, then that the good entry still opens and the
// damaged one does not, and finally reads everything still reachable.
TEST_P(ArchiveDamageTest, FailsToMountOrToOpenTheDamagedPartOnly) {
    const DamageCase& c = GetParam();
    ArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("TOP", "top"));
    ASSERT_TRUE(writer.AddFile("SUB\\A", "a"));
    ASSERT_TRUE(writer.AddFile("SUB\\B", "bb"));  // the last data in the file
    ArchiveLayout layout;
    Bytes bytes = writer.Build(&layout);
    c.damage(bytes, layout);
    ArchiveOnDisk file(bytes);
    auto archive = file.Open();
    ASSERT_EQ(archive != nullptr, c.mounts) << c.what;
    if (!archive) return;
    if (c.good) {
        EXPECT_NE(archive->OpenRead(c.good, kOpenRead), nullptr) << c.what;
    }
    if (c.damaged) {
        std::string d = c.damaged;
        if (d.back() == '\\') {
            d.pop_back();
            EXPECT_FALSE(archive->IsDirectory(d.c_str())) << c.what;
            EXPECT_EQ(archive->FindFirst(d.c_str()), nullptr) << c.what;
        } else {
            EXPECT_EQ(archive->OpenRead(c.damaged, kOpenRead), nullptr) << c.what;
        }
    }
    // Whatever is left can be walked.
    std::vector<std::string> folders{""};
    // Walks breadth first while the list grows, hence the index instead of iterators. The limit of
    // 50 folders ends the walk when a folder contains itself.
    for (size_t i = 0; i < folders.size() && i < 50; ++i) {
        for (auto f = archive->FindFirst(folders[i].c_str()); f && f->IsValid(); f->Next()) {
            const std::string path = folders[i].empty() ? f->Name() : folders[i] + "\\" + f->Name();
            if (f->Attributes() & 0x10) {
                folders.push_back(path);
            } else if (auto s = archive->OpenRead(path.c_str(), kOpenRead)) {
                ReadBySync(*s, 64);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Damage, ArchiveDamageTest, testing::ValuesIn(kDamageCases));

// An entry whose data start off the sector grid, read unbuffered through the
// read-ahead ring, against a buffered read of the same entry.
struct AlignmentCase {
    uint32_t sector;
    bool nt;
    uint32_t skew;  // the entry's offset within its first sector
    uint32_t size;
};

// Sector sizes are remembered per drive: forget them on the way in and out.
class SectorSizeForTest {
  public:
    // The setting is a member, so it is in force before the body clears the remembered sizes; the
    // next query then sees the new size.
    explicit SectorSizeForTest(uint32_t bytes) : setting_(bytes) { ForgetSectorSizes(); }
    ~SectorSizeForTest() { ForgetSectorSizes(); }

  private:
    ScopedSectorSize setting_;
};

class UnalignedEntryTest : public testing::TestWithParam<AlignmentCase> {};

// The sector size and Windows family must be set before the archive is opened. One entry is then
// read buffered, through the prefetch ring, unbuffered in blocks of two sectors, and through a
// ring over a buffered stream; all four must match.
TEST_P(UnalignedEntryTest, ReadAheadRingGivesTheBufferedBytes) {
    const AlignmentCase& c = GetParam();
    SectorSizeForTest sector(c.sector);
    ScopedWindows9xFamily family(!c.nt);
    ArchiveWriter writer;
    writer.SetDataAlignment(c.sector, c.skew);
    const Bytes data = PatternBytes(c.size, c.size + c.skew);
    ASSERT_TRUE(writer.AddFile("SND\\ENTRY.WAV", data));
    // A neighbour with a different pattern follows, so reading too far gives wrong bytes rather
    // than a harmless end of file.
    ASSERT_TRUE(writer.AddFile("SND\\NEXT.WAV", PatternBytes(3 * c.sector, 77)));
    ArchiveLayout layout;
    ArchiveOnDisk file(writer, &layout);
    ASSERT_EQ(layout.files.at("SND\\ENTRY.WAV") % c.sector, c.skew);

    // Declared before the file system that uses it, so it is destroyed after it.
    IoService service;
    auto archive = OpenArchive(file.Path().c_str(), 100, 0);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->SectorSize(), c.sector);
    VirtualFileSystem vfs(nullptr, &service);
    ASSERT_TRUE(vfs.Mount("C:\\PAK", nullptr, std::move(archive)));

    auto buffered = vfs.OpenRead("C:\\PAK\\SND\\ENTRY.WAV", kOpenRead);
    ASSERT_NE(buffered, nullptr);
    EXPECT_EQ(ReadBySync(*buffered, 1000), data);

    auto ring = vfs.OpenPrefetched("C:\\PAK\\SND\\ENTRY.WAV", 4 * 4096, 0, 4096);
    ASSERT_NE(ring, nullptr);
    // Asks for 100 bytes more than the entry has; the ring must stop at the entry's end. The
    // 70000-byte case also exceeds the 16384-byte ring, which therefore has to be refilled.
    Bytes got(c.size + 100);
    EXPECT_EQ(ring->Read(c.size + 100, got.data(), true), c.size);
    got.resize(c.size);
    EXPECT_EQ(got, data);

    auto unbuffered = vfs.OpenRead("C:\\PAK\\SND\\ENTRY.WAV", kOpenStreamed);
    ASSERT_NE(unbuffered, nullptr);
    EXPECT_EQ(ReadByAsync(*unbuffered, 2 * c.sector), data);

    // A ring over a buffered entry starts at the entry, not before it.
    ReadAheadBuffer over_buffered(vfs.OpenRead("C:\\PAK\\SND\\ENTRY.WAV", kOpenRead | kOpenAsync),
                                  4 * 4096, 0, 4096);
    Bytes again(c.size);
    EXPECT_EQ(over_buffered.Read(c.size, again.data(), true), c.size);
    EXPECT_EQ(again, data);
}

// The cases cover an entry with a single byte in its first sector (skew 2047 of 2048), one lying
// wholly inside a sector (1 + 10), one split 96 and 204 bytes across two sectors (4000 + 300), and
// one that starts and ends on sector boundaries.
INSTANTIATE_TEST_SUITE_P(
    Alignment, UnalignedEntryTest,
    testing::Values(AlignmentCase{512, true, 100, 5000}, AlignmentCase{512, false, 100, 5000},
                    AlignmentCase{2048, true, 2047, 70000}, AlignmentCase{4096, true, 1, 10},
                    AlignmentCase{4096, false, 4000, 300}, AlignmentCase{512, true, 0, 1024}));

}  // namespace
