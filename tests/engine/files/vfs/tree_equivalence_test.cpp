// One tree of files served from its folder on disk and from an archive packed
// from that folder: every read path and every listing must agree.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files/archive_file_system.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/io_service.h"
#include "engine/files/read_ahead_buffer.h"
#include "engine/files/system_info.h"
#include "engine/files/virtual_file_system.h"
#include "platform/crt/codepage.h"
#include "platform/files/file_settings.h"
#include "platform/files/version.h"
#include "tests/engine/files/vfs/vfs_fixtures.h"
#include "tools/archive/archive_writer.h"

namespace {

// One entry of the tree: disk is the name it is written under, request the name it is asked for
// by, so nearly every lookup has to match across case and separators.
struct TreeFile {
    const char* disk;     // on disk, UTF-8, any case
    const char* request;  // as the program asks for it, Windows-1250
    size_t size;
};

// Sizes sit around the block limits: 511, 512 and 513 around a 512-byte sector, 8191 and 4097
// beside multiples of 4096, and 262144 + 17 well past the 32 KiB ring used below. An entry's index
// is also the seed of its contents, in SetUp and again in the test, so both must walk the table
// the same way.
const TreeFile kTree[] = {
    {"trovik.vkz", "trovik.vkz", 300},
    {"empty.txt", "EMPTY.TXT", 0},
    {"Gfx/Common/Wait.bmp", "gfx\\common\\wait.bmp", 4097},
    {"Gfx/Common/one.bin", "GFX\\COMMON\\ONE.BIN", 1},
    {"Gfx/Pict/Tlo.bmp", "gfx\\pict\\tlo.bmp", 70000},
    {"Gfx/Pict/sector.bin", "gfx\\pict\\sector.bin", 512},
    {"Gfx/Pict/less.bin", "gfx\\pict\\less.bin", 511},
    {"Gfx/Pict/more.bin", "gfx\\pict\\more.bin", 513},
    {"Gfx/Pict/deep/er/x.txt", "gfx\\pict\\deep\\er\\x.txt", 2049},
    {"wav/\xC5\xBC"
     "aba.wav",
     "wav\\\xBF"
     "aba.wav",
     123457},  // "żaba"
    {"wav/Loop.WAV", "WAV\\LOOP.WAV", 8191},
    {"avi/film.av", "avi\\film.av", 262144 + 17},
};

struct ServedSetup {
    const char* name;
    bool nt;
    uint32_t sector;
    uint32_t alignment;  // of the archive's data
};

// Puts a sector size in force for one test. setting_ is initialised before the constructor's body
// runs, so ForgetSectorSizes is called with the new size already set.
class SectorSizeForTest {
  public:
    explicit SectorSizeForTest(uint32_t bytes) : setting_(bytes) { ForgetSectorSizes(); }
    ~SectorSizeForTest() { ForgetSectorSizes(); }

  private:
    ScopedSectorSize setting_;
};

class TreeEquivalenceTest : public testing::TestWithParam<ServedSetup> {
  protected:
    void SetUp() override {
        // The index as seed lets the test body regenerate the expected bytes instead of keeping
        // them.
        for (size_t i = 0; i < std::size(kTree); ++i)
            tree_.Write(kTree[i].disk, PatternBytes(kTree[i].size, uint32_t(i)));
        // Write makes the parent folders, so writing a file and removing it leaves an empty
        // folder, which the listings below ask for.
        tree_.Write("Gfx/Empty folder/.keep", {});
        std::filesystem::remove(tree_.Path() / "Gfx/Empty folder/.keep");

        ArchiveWriter writer;
        writer.SetDataAlignment(GetParam().alignment);
        std::string error;
        // A fatal failure here also keeps the test body from running, so it never sees a half-made
        // archive.
        ASSERT_TRUE(AddFolderToArchive(writer, tree_.Path(), &error)) << error;
        ASSERT_TRUE(writer.WriteTo(archive_.Path() / "data.pak", &error)) << error;
    }

    // The archive goes into a folder of its own; inside tree_ it would show up in the disk listing
    // and not in the packed one.
    TempFolder tree_;
    TempFolder archive_;
};

// Used with EXPECT_TRUE on a comparison, so a mismatch prints a length rather than thousands of
// bytes.
std::string Describe(const Bytes& b) { return std::to_string(b.size()) + " bytes"; }

// Upper-cased names with kind and size, "." and ".." left out, sorted.
std::vector<std::string> Listing(FileSystem& fs, const std::string& folder) {
    std::vector<std::string> out;
    // A null or invalid result ends the loop at once, so a missing folder and an empty one both
    // give an empty list; the test asks IsDirectory separately to tell them apart.
    for (auto f = fs.FindFirst(folder.c_str()); f && f->IsValid(); f->Next()) {
        const std::string name = f->Name();
        if (name == "." || name == "..") continue;
        const bool dir = f->Attributes() & 0x10;
        // Folders end in a separator and files carry their size: "GFX\" against "TROVIK.VKZ:300".
        // The upper case hides differences in spelling between disk and archive.
        out.push_back(UpperCp1250(name) + (dir ? "\\" : ":" + std::to_string(f->Size())));
    }
    // The two sources need not list in the same order.
    std::sort(out.begin(), out.end());
    return out;
}

TEST_P(TreeEquivalenceTest, DiskAndArchiveGiveTheSameBytesAndListings) {
    const ServedSetup& setup = GetParam();
    SectorSizeForTest sector(setup.sector);
    ScopedWindows9xFamily family(!setup.nt);
    // Declared before both file systems that get its address, so it is destroyed after them.
    IoService service;

    // The disk set-up, current folder in the tree.
    auto disk = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), &service, nullptr);
    ASSERT_TRUE(disk->SetCurrentDirectory(tree_.WindowsPath().c_str()));
    // The archive set-up: only the archive, mounted at the current folder.
    VirtualFileSystem packed(tree_.WindowsPath().c_str(), &service);
    auto archive = OpenArchive((archive_.WindowsPath() + "\\data.pak").c_str(), 100, 0);
    ASSERT_NE(archive, nullptr);
    // "." resolves against the current folder given to the constructor, so the archive's root
    // lands on the same absolute path as the tree on disk and one request suits both.
    ASSERT_TRUE(packed.Mount(".", nullptr, std::move(archive)));
    ASSERT_EQ(packed.CurrentDirectory(), disk->CurrentDirectory());

    for (size_t i = 0; i < std::size(kTree); ++i) {
        const TreeFile& f = kTree[i];
        const Bytes expected = PatternBytes(f.size, uint32_t(i));
        for (VirtualFileSystem* vfs : {disk.get(), &packed}) {
            const char* where = vfs == &packed ? "archive" : "disk";
            if (f.size == 0) {
                // An empty entry does not open from the archive; the disk opens it.
                EXPECT_EQ(vfs->Exists(f.request), vfs != &packed) << where << " " << f.request;
                continue;
            }
            // Chunks of 1000 bytes are no multiple of a sector, so these reads cross sector
            // boundaries at changing offsets.
            auto buffered = vfs->OpenRead(f.request, kOpenRead);
            ASSERT_NE(buffered, nullptr) << where << " " << f.request;
            EXPECT_EQ(buffered->GetSize(), f.size);
            const Bytes by_sync = ReadBySync(*buffered, 1000);
            EXPECT_TRUE(by_sync == expected)
                << where << " buffered " << f.request << ": " << Describe(by_sync);

            auto unbuffered = vfs->OpenRead(f.request, kOpenStreamed);
            ASSERT_NE(unbuffered, nullptr) << where << " " << f.request;
            // Three sectors per read, 12288 bytes with 4096-byte sectors. In the setups with
            // alignment 1 an entry may start in the middle of a sector, which ReadByAsync has to
            // cut away.
            const Bytes by_async = ReadByAsync(*unbuffered, 3 * setup.sector);
            EXPECT_TRUE(by_async == expected)
                << where << " unbuffered " << f.request << ": " << Describe(by_async);

            auto ring = vfs->OpenPrefetched(f.request, 32 * 1024, 4096, 4096);
            ASSERT_NE(ring, nullptr) << where << " " << f.request;
            // One byte more than the file holds is asked for: the count returned must stop at
            // f.size, and resize keeps just that many bytes, so a read running past the end makes
            // the comparison fail.
            Bytes by_ring(f.size + 1);
            by_ring.resize(ring->Read(static_cast<uint32_t>(f.size + 1), by_ring.data(), true));
            EXPECT_TRUE(by_ring == expected)
                << where << " prefetched " << f.request << ": " << Describe(by_ring);
        }
    }
    EXPECT_EQ(packed.OpenRead("gfx\\pict\\none.bmp", kOpenRead), nullptr);
    // Outside the mounted folder the archive set-up has nothing.
    EXPECT_EQ(packed.OpenRead("C:\\trovik.vkz", kOpenRead), nullptr);
    // The ".." step leaves the mounted folder, so no prefix covers the path.
    EXPECT_EQ(packed.OpenRead("..\\trovik.vkz", kOpenRead), nullptr);

    for (const char* folder :
         {".", "gfx", "GFX\\PICT", "gfx\\pict\\deep\\er", "wav", "gfx\\empty folder"}) {
        const std::string path = folder;
        EXPECT_EQ(Listing(packed, path), Listing(*disk, path)) << "folder \"" << folder << "\"";
        EXPECT_TRUE(packed.IsDirectory(folder)) << folder;
        EXPECT_TRUE(disk->IsDirectory(folder)) << folder;
    }
    // Two empty listings would also be equal; this shows that the comparison above had something
    // to compare.
    EXPECT_FALSE(Listing(packed, ".").empty());
}

// Each family runs once with data packed at alignment 1 and once with it aligned to the sector
// size. The name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Setups, TreeEquivalenceTest,
                         testing::Values(ServedSetup{"nt_packed", true, 512, 1},
                                         ServedSetup{"nt_sectors", true, 4096, 4096},
                                         ServedSetup{"win9x_packed", false, 2048, 1},
                                         ServedSetup{"win9x_sectors", false, 512, 512}),
                         [](const testing::TestParamInfo<ServedSetup>& info) {
                             return info.param.name;
                         });

}  // namespace
