/*
 * Checks the file system over real folders, its disk streams and the cached system facts against
 * files made in a scratch folder. The first tests go through DirectoryFileSystem by Windows-style
 * paths and compare the results with the folder's contents. The parameterised reads then run one
 * scenario over both asynchronous stream kinds, system families and several sector sizes. Each
 * sets the family before it makes the IoService and the streams, and where it also sets a sector
 * size it empties the size cache next, since family and sector size are process-wide state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/files/async_file_stream.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/disk_file_stream.h"
#include "engine/files/io_service.h"
#include "engine/files/system_info.h"
#include "platform/files/version.h"
#include "stream_fixtures.h"

namespace {

// A buffer aligned to 4096 bytes, as unbuffered reads need.
class AlignedBuffer {
  public:
    // One alignment unit more than asked is allocated, because get() may move the start up by as
    // much as 4095 bytes and n bytes must still follow it.
    explicit AlignedBuffer(size_t n) : raw_(n + 4096) {}
    uint8_t* get() {
        // The distance to the next multiple of 4096. An address 16 past a boundary moves by 4080;
        // one already on a boundary gives 4096 % 4096, so it stays where it is.
        const uintptr_t p = reinterpret_cast<uintptr_t>(raw_.data());
        return raw_.data() + (4096 - p % 4096) % 4096;
    }

  private:
    std::vector<uint8_t> raw_;
};

// Collects chunks of up to 100 bytes until a read gives none, so a short read alone does not end
// the loop.
std::string ReadAll(Stream& stream) {
    std::string out;
    char buf[100];
    while (uint32_t n = stream.Read(buf, sizeof buf)) out.append(buf, n);
    return out;
}

TEST(DirectoryFileSystem, ExistsAndIsDirectory) {
    ScratchFolder folder;
    folder.Write("gfx/back.bmp", "bmp");
    DirectoryFileSystem fs(nullptr);
    // The file was written in lower case and is asked for in upper case, so this passes only if
    // the lookup ignores case.
    EXPECT_TRUE(fs.Exists(folder.Win("GFX\\BACK.BMP").c_str()));
    EXPECT_FALSE(fs.Exists(folder.Win("GFX\\NONE.BMP").c_str()));
    // A folder does not open as a file.
    EXPECT_FALSE(fs.Exists(folder.Win("GFX").c_str()));
    EXPECT_TRUE(fs.IsDirectory(folder.Win("GFX").c_str()));
    EXPECT_TRUE(fs.IsDirectory(folder.Win("GFX\\").c_str()));
    EXPECT_FALSE(fs.IsDirectory(folder.Win("GFX\\BACK.BMP").c_str()));
    EXPECT_FALSE(fs.IsDirectory(folder.Win("NONE").c_str()));

    // Open and OpenRead report a missing file differently: Open still gives a stream object, whose
    // Kind() is -2, while OpenRead gives a null pointer. Callers of Open must therefore look at
    // the kind.
    std::unique_ptr<Stream> missing = fs.Open(folder.Win("NONE.TXT").c_str(), kOpenRead);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Kind(), -2);
    EXPECT_EQ(fs.OpenRead(folder.Win("NONE.TXT").c_str(), 0), nullptr);
}

TEST(DirectoryFileSystem, WritingOverALongerFileKeepsItsTail) {
    ScratchFolder folder;
    folder.Write("page.txt", "0123456789");
    DirectoryFileSystem fs(nullptr);
    // Opening for writing neither truncates nor appends. Four bytes written from offset 0 replace
    // "0123" and leave "456789" standing. A file that does not exist is created, as the second
    // half shows.
    std::unique_ptr<Stream> out = fs.OpenWrite(folder.Win("PAGE.TXT").c_str(), 0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Write("abc", 3), 3u);
    out->WriteByte('d');
    // The stream is destroyed before the file is read back, so the check sees the file after it is
    // closed.
    out.reset();
    EXPECT_EQ(folder.Read("page.txt"), "abcd456789");

    out = fs.OpenWrite(folder.Win("New.txt").c_str(), 0);
    ASSERT_TRUE(out);
    out->Write("x", 1);
    out.reset();
    EXPECT_EQ(folder.Read("New.txt"), "x");
}

TEST(DirectoryFileSystem, RootIsPutBeforeOpensAndFolderChanges) {
    ScratchFolder folder;
    folder.Write("data/a.txt", "A");
    DirectoryFileSystem fs(folder.Win("DATA").c_str());
    // The root was given without a closing backslash and gets one, so that a relative name such as
    // A.TXT can be put straight after it.
    EXPECT_EQ(fs.Root(), folder.Win("DATA\\"));
    std::unique_ptr<Stream> in = fs.OpenRead("A.TXT", 0);
    ASSERT_TRUE(in);
    EXPECT_EQ(ReadAll(*in), "A");

    // The folder calls return 0 on success and -1 on failure. Each is made twice, so the second
    // finds the folder already there, or the file or folder already gone.
    EXPECT_EQ(fs.MakeDirectory("Sub"), 0);
    EXPECT_EQ(fs.MakeDirectory("Sub"), -1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Linux() / "data/Sub"));
    EXPECT_EQ(fs.DeleteFile("A.TXT"), 0);
    EXPECT_EQ(fs.DeleteFile("A.TXT"), -1);
    EXPECT_EQ(fs.RemoveDirectory("SUB"), 0);
    EXPECT_EQ(fs.RemoveDirectory("SUB"), -1);

    // Without a root of its own it takes the prefix it is mounted under.
    DirectoryFileSystem mounted(nullptr);
    mounted.Attach(nullptr, folder.Win("DATA").c_str());
    EXPECT_EQ(mounted.Root(), folder.Win("DATA\\"));
    // A root given to the constructor wins over the mount prefix passed to Attach.
    DirectoryFileSystem rooted(folder.Windows().c_str());
    rooted.Attach(nullptr, "C:\\ELSEWHERE");
    EXPECT_EQ(rooted.Root(), folder.Windows());
}

TEST(DirectoryFileSystem, FindFirstJoinsThePathWithAllNames) {
    ScratchFolder folder;
    folder.Write("gfx/a.bmp", "aa");
    folder.Write("gfx/b.bmp", "b");
    folder.Write("empty/.keep", "");
    // Writing the file created its folder; removing it again leaves an empty folder, for which
    // FindFirst must give null just as for a missing one.
    std::filesystem::remove(folder.Linux() / "empty/.keep");
    DirectoryFileSystem fs(nullptr);
    for (const std::string& path : {folder.Win("GFX"), folder.Win("GFX\\")}) {
        std::unique_ptr<Finder> finder = fs.FindFirst(path.c_str());
        ASSERT_TRUE(finder) << path;
        std::vector<std::string> names;
        // A finder stands on its first entry from the start, so IsValid() is asked before the
        // first Next(). Calling Next() first would lose a.bmp.
        for (bool more = finder->IsValid(); more; more = finder->Next()) {
            names.push_back(finder->Name());
            EXPECT_EQ(finder->Attributes(), 0x80u);
        }
        EXPECT_FALSE(finder->IsValid());
        EXPECT_FALSE(finder->Next());
        EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "b.bmp"}));
    }
    std::unique_ptr<Finder> finder = fs.FindFirst(folder.Win("GFX").c_str());
    EXPECT_EQ(finder->Size(), 2u);
    EXPECT_EQ(fs.FindFirst(folder.Win("EMPTY").c_str()), nullptr);
    EXPECT_EQ(fs.FindFirst(folder.Win("NONE").c_str()), nullptr);
}

TEST(DirectoryFileSystem, CurrentDirectoryHasNoLengthLimit) {
    ScratchFolder folder;
    std::string deep;
    // Each part adds 28 characters, so the ten make 280, more than the 260 of MAX_PATH even before
    // the scratch folder's own path is added.
    for (int i = 0; i < 10; ++i) deep += "a_rather_long_folder_name_" + std::to_string(i) + "/";
    std::filesystem::create_directories(folder.Linux() / deep);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Linux() / deep);
    DirectoryFileSystem fs(nullptr);
    const std::string text = fs.CurrentDirectory();
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before the scratch folder goes out of scope.
    std::filesystem::current_path(previous);
    std::string expected = folder.Windows() + deep;
    for (char& c : expected) c = c == '/' ? '\\' : c;
    EXPECT_EQ(text, expected);
    EXPECT_GT(text.size(), 200u);
}

TEST(DiskFileStream, ReadByteSeekAndTellInBothModes) {
    ScratchFolder folder;
    std::string bytes = PatternBytes(1000);
    // A first byte of 0xFF must come back as 255. Were it sign-extended, it would look like the -1
    // that marks the end of the file.
    bytes[0] = '\xFF';
    folder.Write("f.bin", bytes);
    DirectoryFileSystem fs(nullptr);
    for (int flags : {0, int{kOpenAsync}}) {
        SCOPED_TRACE(flags);
        std::unique_ptr<Stream> s = fs.OpenRead(folder.Win("F.BIN").c_str(), flags);
        ASSERT_TRUE(s);
        EXPECT_EQ(static_cast<DiskFileStream&>(*s).IsAsynchronous(), flags != 0);
        EXPECT_EQ(s->GetSize(), 1000u);
        EXPECT_EQ(s->SectorSize(), 512u);
        EXPECT_EQ(s->ReadByte(), 255);
        EXPECT_EQ(s->Tell(), 1u);
        s->Seek(998);
        EXPECT_EQ(s->ReadByte(), static_cast<uint8_t>(bytes[998]));
        EXPECT_EQ(s->ReadByte(), static_cast<uint8_t>(bytes[999]));
        EXPECT_EQ(s->ReadByte(), -1);
        EXPECT_EQ(s->SeekFromEnd(-10), 990u);
        EXPECT_EQ(s->Tell(), 990u);
        char buf[20];
        EXPECT_EQ(s->Read(buf, sizeof buf), 10u);
        EXPECT_EQ(std::string(buf, 10), bytes.substr(990));
        // Position 700 is rounded down to 512, and the stream is moved there as well, as Tell()
        // shows.
        EXPECT_EQ(s->AlignToSector(700), 512u);
        EXPECT_EQ(s->Tell(), 512u);
    }
}

struct AsyncCase {
    bool nt;
    uint32_t sector;
    bool async_stream;  // AsyncFileStream rather than a DiskFileStream opened with 0x34
};

class AsynchronousReads : public testing::TestWithParam<AsyncCase> {};

// An AsyncFileStream is handed the service directly. The other kind gets it through the file
// system, so fs must have been attached to the service before this call.
std::unique_ptr<Stream> OpenStreamed(const AsyncCase& c, DirectoryFileSystem& fs,
                                     IoService& service, const std::string& path) {
    if (c.async_stream) return std::make_unique<AsyncFileStream>(&service, path.c_str());
    return fs.OpenRead(path.c_str(), kOpenStreamed);
}

// Both read paths give the file's bytes at sector-aligned offsets.
TEST_P(AsynchronousReads, GiveTheFilesBytes) {
    const AsyncCase c = GetParam();
    ScopedWindows9xFamily family(!c.nt);
    ScopedSectorSize sector(c.sector);
    // Sizes cached earlier would hide the override, so the cache is emptied once the override is
    // in place and before a stream asks for its sector size.
    ForgetSectorSizes();
    ScratchFolder folder;
    const std::string bytes = PatternBytes(100 * 1024 + 77, 5);
    folder.Write("movie.av", bytes);
    IoService service;
    EXPECT_EQ(service.IsNT(), c.nt);
    DirectoryFileSystem fs(nullptr);
    fs.Attach(&service, "");
    std::unique_ptr<Stream> s = OpenStreamed(c, fs, service, folder.Win("MOVIE.AV"));
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Kind(), 1);
    EXPECT_EQ(s->SectorSize(), c.sector);
    if (!c.async_stream) {
        EXPECT_EQ(static_cast<DiskFileStream&>(*s).IsAsynchronous(), c.nt);
    }

    AlignedBuffer buffer(16 * c.sector);
    // The last position tests the short tail. The file has 102477 bytes, so 102472 aligns to
    // 102400 for all three sector sizes and the read gives 77 bytes rather than four sectors. With
    // 512-byte sectors the second position, 1553, aligns to 1536.
    for (uint32_t pos : {0u, 3 * c.sector + 17, 40000u, static_cast<uint32_t>(bytes.size() - 5)}) {
        const uint32_t aligned = s->AlignToSector(pos);
        EXPECT_EQ(aligned, pos - pos % c.sector);
        s->StartRead(buffer.get(), 4 * c.sector);
        uint32_t n = 0;
        ASSERT_TRUE(s->FinishRead(n, true));
        const uint32_t expected =
            std::min<uint32_t>(4 * c.sector, static_cast<uint32_t>(bytes.size() - aligned));
        ASSERT_EQ(n, expected) << pos;
        EXPECT_EQ(std::memcmp(buffer.get(), bytes.data() + aligned, n), 0) << pos;
        EXPECT_TRUE(s->IsReadDone());
    }
    // Reads continue where the last one ended.
    s->AlignToSector(0);
    // No position is set between these reads, so finishing one must advance the stream by the
    // bytes it gave: 0, 4 and 8 sectors.
    for (uint32_t at = 0; at < 3 * 4 * c.sector; at += 4 * c.sector) {
        s->StartRead(buffer.get(), 4 * c.sector);
        uint32_t n = 0;
        ASSERT_TRUE(s->FinishRead(n, true));
        ASSERT_EQ(n, 4 * c.sector);
        EXPECT_EQ(std::memcmp(buffer.get(), bytes.data() + at, n), 0) << at;
    }
    ForgetSectorSizes();
}

TEST_P(AsynchronousReads, FinishWithoutWaitIsFalseWhileTheReadIsPending) {
    const AsyncCase c = GetParam();
    ScopedWindows9xFamily family(!c.nt);
    ScopedSectorSize sector(c.sector);
    ForgetSectorSizes();
    ScratchFolder folder;
    const std::string bytes = PatternBytes(64 * 1024, 9);
    folder.Write("song.wav", bytes);
    IoService service;
    DirectoryFileSystem fs(nullptr);
    fs.Attach(&service, "");
    std::unique_ptr<Stream> s = OpenStreamed(c, fs, service, folder.Win("SONG.WAV"));
    ASSERT_TRUE(s);

    ReadGate gate;
    ScopedReadHook hook([&](const ReadHookCall&) { return gate.Pass(); });
    AlignedBuffer buffer(2 * c.sector);
    s->AlignToSector(c.sector);
    s->StartRead(buffer.get(), 2 * c.sector);
    // Once the read is held inside the hook it cannot complete, so the checks for false below do
    // not depend on timing.
    gate.WaitUntilBlocked();
    uint32_t n = 12345;
    EXPECT_FALSE(s->IsReadDone());
    EXPECT_FALSE(s->FinishRead(n, false));
    // Asking twice shows that an unfinished answer leaves the read in place for a later
    // FinishRead.
    EXPECT_FALSE(s->FinishRead(n, false));  // still running
    gate.Open();
    ASSERT_TRUE(s->FinishRead(n, true));
    EXPECT_EQ(n, 2 * c.sector);
    EXPECT_EQ(std::memcmp(buffer.get(), bytes.data() + c.sector, n), 0);
    // Once done, finishing without wait completes at once.
    s->StartRead(buffer.get(), c.sector);
    while (!s->IsReadDone()) std::this_thread::yield();
    EXPECT_TRUE(s->FinishRead(n, false));
    EXPECT_EQ(n, c.sector);
    // The first read began at sector 1 and took two sectors, so this one starts at sector 3.
    EXPECT_EQ(std::memcmp(buffer.get(), bytes.data() + 3 * c.sector, n), 0);
    ForgetSectorSizes();
}

TEST_P(AsynchronousReads, AFailedReadGivesNoBytes) {
    const AsyncCase c = GetParam();
    ScopedWindows9xFamily family(!c.nt);
    ScratchFolder folder;
    folder.Write("f.bin", PatternBytes(8192));
    IoService service;
    DirectoryFileSystem fs(nullptr);
    fs.Attach(&service, "");
    std::unique_ptr<Stream> s = OpenStreamed(c, fs, service, folder.Win("F.BIN"));
    ASSERT_TRUE(s);
    ScopedReadHook hook([](const ReadHookCall&) { return ReadHookResult{0, 0xFFFFFFFF, true}; });
    AlignedBuffer buffer(4096);
    s->AlignToSector(0);
    s->StartRead(buffer.get(), 4096);
    uint32_t n = 99;
    // A failed read still counts as finished: FinishRead returns true, and the failure shows only
    // as a byte count of 0, which replaces the 99.
    ASSERT_TRUE(s->FinishRead(n, true));
    EXPECT_EQ(n, 0u);
}

std::string CaseName(const testing::TestParamInfo<AsyncCase>& info) {
    // Gives names such as Nt512DiskFileStream. GoogleTest needs them unique within the suite and
    // free of punctuation.
    return std::string(info.param.nt ? "Nt" : "Win9x") + std::to_string(info.param.sector) +
           (info.param.async_stream ? "AsyncFileStream" : "DiskFileStream");
}

INSTANTIATE_TEST_SUITE_P(Modes, AsynchronousReads,
                         testing::Values(AsyncCase{true, 512, false}, AsyncCase{false, 512, false},
                                         AsyncCase{true, 2048, false},
                                         AsyncCase{false, 2048, false},
                                         AsyncCase{true, 4096, false},
                                         AsyncCase{false, 4096, false}, AsyncCase{true, 512, true},
                                         AsyncCase{false, 4096, true}),
                         CaseName);

TEST(AsyncFileStream, AMissingFileIsNotAFile) {
    IoService service;
    AsyncFileStream s(&service, "C:\\no\\such\\file.av");
    EXPECT_EQ(s.Kind(), -2);
}

TEST(SystemInfo, SectorSizeIsCachedPerDrive) {
    ForgetSectorSizes();
    {
        ScopedSectorSize sector(2048);
        EXPECT_EQ(SectorSizeOf("C:\\anything"), 2048u);
        EXPECT_EQ(SectorSizeOf("c:\\other\\file"), 2048u);
    }
    // The override has ended, yet 2048 stays until the cache is emptied. A relative path is looked
    // up under the current drive, here C:.
    EXPECT_EQ(SectorSizeOf("relative\\file"), 2048u);  // still the cached value for C:
    ForgetSectorSizes();
    EXPECT_EQ(SectorSizeOf("relative\\file"), 512u);
    EXPECT_TRUE(IsWindowsNT());
    ScopedWindows9xFamily family;
    EXPECT_FALSE(IsWindowsNT());
}

}  // namespace
