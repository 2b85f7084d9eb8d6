/*
 * Checks how the virtual file system turns a request into calls on its mounts. The first tests use
 * recording mounts that share one list of calls, so they can state which mounts were asked, in
 * which order and with what path. The later ones put a directory file system over a temporary
 * folder and check lookup by any case, copying, creation and prefetched reading on real files. The
 * last group reads back the access log, also after the process writing it was killed. Most tests
 * set the current folder first, because their relative paths resolve against it.
 */
#include "engine/files/virtual_file_system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "engine/files/directory_file_system.h"
#include "engine/files/read_ahead_buffer.h"
#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "tests/engine/files/vfs/vfs_fixtures.h"

namespace {

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Opens the file afresh on each call, so it sees what has reached the file by then; a file that
// cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Three mounts: "C" under the empty prefix (tried first), "A" under C:\DATA
// and "B" under C:\DATA\SUB.
class MountChoiceTest : public testing::Test {
  protected:
    void SetUp() override {
        vfs_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<RecordingFileSystem>("C", std::set<std::string>{"C:\\DATA\\ONLYC.TXT"},
                                                  std::set<std::string>{"C:\\DATA"}, &calls_),
            nullptr, nullptr);
        // A knows SUB as a folder and holds a file in it, so it overlaps with B, mounted on that
        // same folder, and being mounted earlier it is asked before B.
        auto a =
            std::make_unique<RecordingFileSystem>("A", std::set<std::string>{"X.TXT", "SUB\\Y.TXT"},
                                                  std::set<std::string>{"SUB", ""}, &calls_);
        // Taken before the move; the virtual file system owns the object from then on.
        a_ = a.get();
        // Lower case and a trailing separator on purpose: the prefix must be normalised before it
        // can cover upper-case paths.
        ASSERT_TRUE(vfs_->Mount("c:\\data\\", nullptr, std::move(a)));
        ASSERT_TRUE(
            vfs_->Mount("C:\\DATA\\SUB", nullptr,
                        std::make_unique<RecordingFileSystem>("B", std::set<std::string>{"Z.TXT"},
                                                              std::set<std::string>{}, &calls_)));
        ASSERT_TRUE(vfs_->SetCurrentDirectory("C:\\DATA"));
        // Drops whatever the set-up itself made the mounts record, so each test starts from an
        // empty list.
        calls_.clear();
    }

    // Declared before vfs_, so it outlives the mounts that write to it through a pointer.
    std::vector<std::string> calls_;
    std::unique_ptr<VirtualFileSystem> vfs_;
    RecordingFileSystem* a_ = nullptr;
};

struct MountCase {
    const char* path;
    bool folder_query;  // IsDirectory instead of an open
    const char* owner;  // the stream's content, "" when nothing opens
    // The complete list in order; an extra call fails the case as much as a missing one.
    std::vector<std::string> calls;
};

// Mounts are tried in the order they were added, each with its own prefix cut off, until one
// succeeds. For c:\data\sub\z.txt, C is asked for the whole path, A for SUB\Z.TXT and B for Z.TXT,
// and B answers. For sub\y.txt A already answers, so B is not asked although its prefix covers the
// path too.
TEST_F(MountChoiceTest, FirstCoveringMountThatSucceedsServesWithItsPrefixCut) {
    const MountCase cases[] = {
        {"C:\\DATA\\X.TXT", false, "A:X.TXT", {"C:C:\\DATA\\X.TXT", "A:X.TXT"}},
        {"x.txt", false, "A:X.TXT", {"C:C:\\DATA\\X.TXT", "A:X.TXT"}},
        {"\\data\\sub\\..\\x.txt", false, "A:X.TXT", {"C:C:\\DATA\\X.TXT", "A:X.TXT"}},
        {"c:\\data\\sub\\z.txt",
         false,
         "B:Z.TXT",
         {"C:C:\\DATA\\SUB\\Z.TXT", "A:SUB\\Z.TXT", "B:Z.TXT"}},
        {"sub\\y.txt", false, "A:SUB\\Y.TXT", {"C:C:\\DATA\\SUB\\Y.TXT", "A:SUB\\Y.TXT"}},
        {"C:\\DATA\\ONLYC.TXT", false, "C:C:\\DATA\\ONLYC.TXT", {"C:C:\\DATA\\ONLYC.TXT"}},
        // A prefix covers a path only up to a separator.
        {"C:\\DATABASE\\X.TXT", false, "", {"C:C:\\DATABASE\\X.TXT"}},
        {"C:\\DATA\\SUBWAY\\Z.TXT", false, "", {"C:C:\\DATA\\SUBWAY\\Z.TXT", "A:SUBWAY\\Z.TXT"}},
        {"C:\\DATA\\MISSING", false, "", {"C:C:\\DATA\\MISSING", "A:MISSING"}},
        // A path that climbs above the root reaches no mount.
        {"..\\..\\x.txt", false, "", {}},
        {"C:\\DATA\\", true, "yes", {"C:C:\\DATA"}},
        {"C:\\DATA\\SUB\\", true, "yes", {"C:C:\\DATA\\SUB", "A:SUB"}},
        {"C:\\DATA\\SUB\\NONE", true, "", {"C:C:\\DATA\\SUB\\NONE", "A:SUB\\NONE", "B:NONE"}},
    };
    for (const MountCase& c : cases) {
        calls_.clear();
        std::string got;
        if (c.folder_query) {
            got = vfs_->IsDirectory(c.path) ? "yes" : "";
        } else if (auto stream = vfs_->OpenRead(c.path, kOpenRead)) {
            // The stream's text is the mount's name and the path it was given, so it shows both
            // who served the request and how the prefix was cut.
            got = Text(ReadBySync(*stream, 64));
        }
        EXPECT_EQ(got, c.owner) << c.path;
        // Also proves that no mount after the successful one was asked.
        EXPECT_EQ(calls_, c.calls) << c.path;
    }
}

TEST_F(MountChoiceTest, OtherOperationsDispatchTheSameWay) {
    // C does not know the folder and returns -1, A returns 0, and the search ends there without
    // reaching B.
    EXPECT_EQ(vfs_->MakeDirectory("SUB"), 0);
    EXPECT_EQ(calls_, (std::vector<std::string>{"C:C:\\DATA\\SUB", "A:SUB"}));
    // What the program creates reaches the mounts in the caller's spelling.
    calls_.clear();
    // Neither C nor A knows this folder, so both are asked; B's prefix does not cover it.
    vfs_->MakeDirectory("New");
    EXPECT_EQ(calls_, (std::vector<std::string>{"C:C:\\DATA\\New", "A:New"}));
    // Only C, under the empty prefix, covers this path, and its refusal becomes the result.
    EXPECT_EQ(vfs_->MakeDirectory("C:\\ELSEWHERE"), -1);
    EXPECT_TRUE(vfs_->Exists("x.txt"));
    // A holds this name only as SUB\Y.TXT, and the current folder is C:\DATA.
    EXPECT_FALSE(vfs_->Exists("y.txt"));
}

TEST_F(MountChoiceTest, MountsRecordTheirNormalisedPrefix) {
    // Mounted as "c:\data\", recorded upper-cased and without the trailing separator.
    EXPECT_EQ(a_->AttachedPrefix(), "C:\\DATA");
    ASSERT_NE(vfs_->MountPrefixOf(a_), nullptr);
    EXPECT_STREQ(vfs_->MountPrefixOf(a_), "C:\\DATA");
    EXPECT_EQ(vfs_->MountPrefixOf(nullptr), nullptr);
    // A prefix that normalises to nothing mounts nothing.
    std::vector<std::string> calls;
    EXPECT_FALSE(vfs_->Mount("..\\..\\..", nullptr,
                             std::make_unique<RecordingFileSystem>(
                                 "D", std::set<std::string>{}, std::set<std::string>{}, &calls)));
    // The whole is the drive followed by the folder: "C:" and "\DATA\" give "C:\DATA\".
    EXPECT_EQ(vfs_->CurrentDirectory(), "C:\\DATA\\");
    EXPECT_EQ(vfs_->CurrentDrive(), "C:");
    EXPECT_EQ(vfs_->CurrentFolder(), "\\DATA\\");
}

struct SubstitutionCase {
    // Pairs of the text to find and its replacement, added in this order.
    std::vector<std::pair<const char*, const char*>> substitutions;
    const char* path;
    const char* seen;  // the path the mount is asked for
};

// The rewriting happens between normalising the path and asking the mounts. With "\A\" to "\B\"
// and then "\B\" to "\C\", C:\A\X first becomes C:\B\X and then C:\C\X; added the other way round,
// the pairs would stop at C:\B\X.
TEST(PathSubstitutions, RewriteTheUpperCasedPathBeforeTheMountSeesIt) {
    const SubstitutionCase cases[] = {
        {{{"GFX\\PICT", "GFX\\ALIAS"}}, "gfx\\pict\\a.bmp", "C:\\WORK\\GFX\\ALIAS\\A.BMP"},
        // Compared case-sensitively with the upper-case path: lower case never matches.
        {{{"gfx\\pict", "gfx\\alias"}}, "gfx\\pict\\a.bmp", "C:\\WORK\\GFX\\PICT\\A.BMP"},
        // Every occurrence, anywhere in the path.
        {{{"PICT", "P"}}, "C:\\PICT\\PICT.BMP", "C:\\P\\P.BMP"},
        // In the order added, each on the result of the one before.
        {{{"\\A\\", "\\B\\"}, {"\\B\\", "\\C\\"}}, "C:\\A\\X", "C:\\C\\X"},
        // Substitutions apply after ".." steps are resolved.
        {{{"\\Q\\", "\\R\\"}}, "C:\\Q\\S\\..\\T", "C:\\R\\T"},
    };
    for (const SubstitutionCase& c : cases) {
        std::vector<std::string> calls;
        // A new file system for each case, so substitutions do not carry over. M sits under the
        // empty prefix and therefore sees the path uncut; it holds no files, as only the path it
        // is asked for matters.
        auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<RecordingFileSystem>("M", std::set<std::string>{},
                                                  std::set<std::string>{"C:\\WORK"}, &calls),
            nullptr, nullptr);
        ASSERT_TRUE(vfs->SetCurrentDirectory("C:\\WORK"));
        for (auto [from, to] : c.substitutions) vfs->AddPathSubstitution(from, to);
        // SetCurrentDirectory may have asked the mount as well; only the open below is to be
        // compared.
        calls.clear();
        vfs->OpenRead(c.path, kOpenRead);
        EXPECT_EQ(calls, std::vector<std::string>{std::string("M:") + c.seen}) << c.path;

        vfs->ClearPathSubstitutions();
        calls.clear();
        vfs->OpenRead(c.path, kOpenRead);
        // With the substitutions gone, the mount is asked for just what NormalizePath gives.
        EXPECT_EQ(calls, std::vector<std::string>{"M:" + vfs->NormalizePath(c.path)}) << c.path;
    }
}

// The disk set-up: a directory file system without a root under the empty
// prefix, over a folder whose names differ in case from the requests.
class DiskSetupTest : public testing::Test {
  protected:
    void SetUp() override {
        tree_.Write("Gfx/Pict/Tlo.bmp", PatternBytes(1000, 1));
        tree_.Write(
            "dane/\xC5\xBC"
            "aba.txt",
            PatternBytes(33, 2));  // "żaba" in UTF-8
        tree_.Write("empty.txt", {});
        root_ = tree_.WindowsPath();
        // Without a root, and under the empty prefix, the directory file system receives full
        // paths with their drive.
        vfs_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
        ASSERT_TRUE(vfs_->SetCurrentDirectory(root_.c_str()));
    }

    // Declared first, so the folder is removed only after vfs_ has been destroyed.
    TempFolder tree_;
    std::string root_;
    std::unique_ptr<VirtualFileSystem> vfs_;
};

TEST_F(DiskSetupTest, FindsFilesWhateverTheCaseOfTheRequest) {
    struct LookupCase {
        const char* path;
        // Seed and size must match what SetUp wrote: 1 with 1000 bytes, 2 with 33. As 0 marks a
        // failing lookup, no file in this table may use it as its seed.
        uint32_t seed;  // 0: must not open
        size_t size;
    };
    const LookupCase cases[] = {
        {"gfx\\pict\\tlo.bmp", 1, 1000},
        {"GFX\\PICT\\TLO.BMP", 1, 1000},
        {"gFx\\PiCt\\..\\pict\\TlO.bMp", 1, 1000},
        {"DANE\\\xAF"
         "ABA.TXT",
         2, 33},  // Windows-1250 "ŻABA.TXT"
        {"dane\\\xBF"
         "aba.txt",
         2, 33},
        {"gfx\\pict\\missing.bmp", 0, 0},
        {"gfx\\pict", 0, 0},  // a folder is not a file
    };
    for (const LookupCase& c : cases) {
        auto stream = vfs_->OpenRead(c.path, kOpenRead);
        if (c.seed == 0) {
            EXPECT_EQ(stream, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(stream, nullptr) << c.path;
        EXPECT_EQ(ReadBySync(*stream, 100), PatternBytes(c.size, c.seed)) << c.path;
    }
    EXPECT_TRUE(vfs_->IsDirectory("GFX\\PICT"));
    EXPECT_TRUE(vfs_->IsDirectory("gfx\\pict\\"));
    // The counterpart of the last case above: a file is not taken for a folder.
    EXPECT_FALSE(vfs_->IsDirectory("gfx\\pict\\tlo.bmp"));
}

TEST_F(DiskSetupTest, CurrentFolderIsTheUpperCasedFolderWithASeparator) {
    // The path as typed may be in any case; the stored one is upper-cased by the Windows-1250
    // rules and ends in a separator, so a relative name can be appended directly.
    EXPECT_EQ(vfs_->CurrentDirectory(), UpperCp1250(root_) + "\\");
    EXPECT_FALSE(vfs_->SetCurrentDirectory("gfx\\pict\\tlo.bmp"));
    EXPECT_FALSE(vfs_->SetCurrentDirectory("no such folder"));
    // Neither a file nor a missing folder is accepted, and a refused change leaves the current
    // folder as it was.
    EXPECT_EQ(vfs_->CurrentDirectory(), UpperCp1250(root_) + "\\");
    EXPECT_TRUE(vfs_->SetCurrentDirectory("gfx"));
    EXPECT_EQ(vfs_->CurrentDirectory(), UpperCp1250(root_) + "\\GFX\\");
    // Resolves against the new folder, to GFX\PICT\TLO.BMP under the root.
    EXPECT_NE(vfs_->OpenRead("pict\\tlo.bmp", kOpenRead), nullptr);
}

TEST_F(DiskSetupTest, CopyGivesTheBytesCopiedAndCreatesTheDestination) {
    // The destination comes first, the source second. 1000 is no multiple of 77 (12 times 77 is
    // 924, leaving 76), so a copy in blocks of that size ends on a short one.
    EXPECT_EQ(vfs_->Copy("copy.bmp", "gfx\\pict\\tlo.bmp", 77), 1000);
    auto copy = vfs_->OpenRead("COPY.BMP", kOpenRead);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ReadBySync(*copy, 4096), PatternBytes(1000, 1));

    // An empty source is a success of 0 bytes, distinct from the -1 for a missing one, and still
    // creates its destination.
    EXPECT_EQ(vfs_->Copy("copy_of_empty.txt", "empty.txt", 4096), 0);
    // A created file keeps the caller's spelling on disk.
    EXPECT_TRUE(std::filesystem::exists(tree_.Path() / "copy_of_empty.txt"));

    EXPECT_EQ(vfs_->Copy("never.txt", "missing.txt", 4096), -1);
    // A missing source must be noticed before the destination is created, or an empty file would
    // stay behind.
    EXPECT_FALSE(std::filesystem::exists(tree_.Path() / "never.txt"));
}

// The old file has 5000 bytes and the sources 1000 and 0, so writing over it without cutting it
// short would leave old bytes at the end.
TEST_F(DiskSetupTest, CopyOverALongerFileLeavesOnlyTheSourcesBytes) {
    struct OverwriteCase {
        const char* source;
        size_t source_size;
        uint32_t seed;
    };
    const OverwriteCase cases[] = {
        {"gfx\\pict\\tlo.bmp", 1000, 1},
        {"empty.txt", 0, 0},
    };
    for (const OverwriteCase& c : cases) {
        // Written again for each case, since the copy before has shortened it; seed 9 makes
        // leftover bytes differ from the source's.
        tree_.Write("Old.bmp", PatternBytes(5000, 9));
        EXPECT_EQ(vfs_->Copy("old.bmp", c.source, 77), static_cast<int64_t>(c.source_size))
            << c.source;
        // Asked under the spelling on disk: the request said old.bmp, so this also shows that the
        // existing file was overwritten and no second one made beside it.
        EXPECT_EQ(std::filesystem::file_size(tree_.Path() / "Old.bmp"), c.source_size) << c.source;
        auto copy = vfs_->OpenRead("OLD.BMP", kOpenRead);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(ReadBySync(*copy, 4096), PatternBytes(c.source_size, c.seed)) << c.source;
    }
}

TEST_F(DiskSetupTest, CreatedFoldersAndFilesKeepTheCallersSpelling) {
    ASSERT_EQ(vfs_->MakeDirectory("gfx\\Strona"), 0);
    // GFX and strona must match the existing Gfx and Strona, while the new name Index.html is
    // taken as given.
    auto out = vfs_->OpenWrite("GFX\\strona\\Index.html", kOpenWrite);
    ASSERT_NE(out, nullptr);
    // Closes the stream before the file is looked for and opened again.
    out.reset();
    // The existing folder is found whatever the case; the new names are as given.
    EXPECT_TRUE(std::filesystem::exists(tree_.Path() / "Gfx" / "Strona" / "Index.html"));
    EXPECT_NE(vfs_->OpenRead("gfx\\STRONA\\INDEX.HTML", kOpenRead), nullptr);
}

TEST_F(DiskSetupTest, OpenPrefetchedReadsThroughTheReadAheadRing) {
    // The ring is larger than the whole file, and no IoService was given to the file system,
    // unlike in the tree equivalence test.
    auto buffer = vfs_->OpenPrefetched("gfx\\pict\\tlo.bmp", 64 * 1024, 0, 4096);
    ASSERT_NE(buffer, nullptr);
    Bytes got(1000);
    EXPECT_EQ(buffer->Read(1000, got.data(), true), 1000u);
    EXPECT_EQ(got, PatternBytes(1000, 1));
    // A file that does not open gives no buffer, rather than an empty one.
    EXPECT_EQ(vfs_->OpenPrefetched("gfx\\pict\\none.bmp", 64 * 1024, 0, 4096), nullptr);
}

TEST(AccessLog, WritesAHitTwiceAndAMissInParentheses) {
    TempFolder tree;
    tree.Write("Here.txt", PatternBytes(5, 3));
    tree.Write("sub/Inner.txt", PatternBytes(5, 4));
    const std::filesystem::path log = tree.Path() / "filelist.txt";
    const std::filesystem::path sub_log = tree.Path() / "sublist.txt";
    // The log holds normalised paths, so the expected root has to be upper-cased too.
    const std::string root = UpperCp1250(tree.WindowsPath());
    {
        auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), nullptr, log.c_str());
        ASSERT_TRUE(vfs->SetCurrentDirectory(tree.WindowsPath().c_str()));
        EXPECT_NE(vfs->OpenRead("here.txt", kOpenRead), nullptr);
        EXPECT_EQ(vfs->OpenRead("gone.txt", kOpenRead), nullptr);
        EXPECT_FALSE(vfs->Exists("gone2.txt"));  // an existence test is an open too
        EXPECT_TRUE(vfs->IsDirectory("sub"));    // not logged
        // A second mount logs the path it is given, without its prefix.
        ASSERT_TRUE(
            vfs->Mount("sub", sub_log.c_str(), std::make_unique<DirectoryFileSystem>(nullptr)));
        // The log of the second mount gets nothing from this open, because the search ends at the
        // first.
        EXPECT_NE(vfs->OpenRead("sub\\inner.txt", kOpenRead), nullptr);  // the first mount has it
        EXPECT_EQ(vfs->OpenRead("sub\\none.txt", kOpenRead), nullptr);   // tried on both
    }
    // Entries stand in the order of the opens: HERE.TXT twice, two misses in parentheses,
    // INNER.TXT twice, then NONE.TXT as a miss. The folder query leaves no line.
    EXPECT_EQ(FileText(log), root + "\\HERE.TXT\n" + root + "\\HERE.TXT\n(" + root +
                                 "\\GONE.TXT)\n(" + root + "\\GONE2.TXT)\n" + root +
                                 "\\SUB\\INNER.TXT\n" + root + "\\SUB\\INNER.TXT\n(" + root +
                                 "\\SUB\\NONE.TXT)\n");
    EXPECT_EQ(FileText(sub_log), "(NONE.TXT)\n");
}

TEST(AccessLogDeathTest, IsWholeUpToTheLastOpenWhenTheProgramIsKilled) {
    TempFolder tree;
    tree.Write("Here.txt", PatternBytes(5, 3));
    const std::filesystem::path log = tree.Path() / "filelist.txt";
    const std::string root = UpperCp1250(tree.WindowsPath());
    // The block runs in a child process. SIGKILL cannot be caught, so no destructor runs and no
    // buffer is flushed there; whatever the log holds afterwards was written out during the opens.
    // The child's copy of tree is not destroyed either, so the folder is still there for the
    // parent to read.
    EXPECT_EXIT(
        {
            auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(
                std::make_unique<DirectoryFileSystem>(nullptr), nullptr, log.c_str());
            vfs->SetCurrentDirectory(tree.WindowsPath().c_str());
            vfs->OpenRead("here.txt", kOpenRead);
            vfs->OpenRead("gone.txt", kOpenRead);
            std::raise(SIGKILL);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(FileText(log),
              root + "\\HERE.TXT\n" + root + "\\HERE.TXT\n(" + root + "\\GONE.TXT)\n");
}

// The list is read while the program runs, and survives a program that is
// killed: every open is in the file as soon as it is made.
TEST(AccessLog, EveryOpenIsInTheFileAtOnce) {
    TempFolder tree;
    tree.Write("Here.txt", PatternBytes(5, 3));
    const std::filesystem::path log = tree.Path() / "filelist.txt";
    const std::string root = UpperCp1250(tree.WindowsPath());
    auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), nullptr, log.c_str());
    ASSERT_TRUE(vfs->SetCurrentDirectory(tree.WindowsPath().c_str()));
    EXPECT_EQ(vfs->OpenRead("gone.txt", kOpenRead), nullptr);
    // Read while vfs is still alive, so the line cannot owe its presence to the log being closed.
    EXPECT_EQ(FileText(log), "(" + root + "\\GONE.TXT)\n");
    EXPECT_NE(vfs->OpenRead("here.txt", kOpenRead), nullptr);
    // The hit is added after the miss, and the earlier line stays in place.
    EXPECT_EQ(FileText(log), "(" + root + "\\GONE.TXT)\n" + root + "\\HERE.TXT\n" + root + "\\HERE.TXT\n");
}

}  // namespace
