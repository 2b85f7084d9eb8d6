/*
 * Checks how Windows paths reach a case-sensitive Linux disk: cleaning text into a full path,
 * mapping Linux paths back, finding components without regard to case, and choosing the spelling
 * of new names. Most lookups go through ReadThrough, which turns a path into either the file's
 * content or a failure text, so one string comparison covers both. The tree makes and changes
 * files directly on disk, outside the Windows calls, which is what puts the cached listings to the
 * test.
 */
#include "platform/files/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "file_tree.h"
#include "platform/files/files.h"

namespace {

// Reads a whole file through the Windows calls; empty optional-like marker "<fail:N>" on failure.
std::string ReadThrough(const std::string& windows_path) {
    HANDLE h = CreateFileA(windows_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<fail:" + std::to_string(GetLastError()) + ">";
    std::string out(GetFileSize(h, nullptr), '\0');
    DWORD n = 0;
    ReadFile(h, out.data(), static_cast<DWORD>(out.size()), &n, nullptr);
    CloseHandle(h);
    out.resize(n);
    return out;
}

// Changes the working directory of the whole process and restores it on destruction, also when an
// ASSERT leaves the test early. Declare it after the FileTree, so the old directory is back before
// the tree is destroyed.
class ScopedCurrentDirectory {
  public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& to)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    ~ScopedCurrentDirectory() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

TEST(FullWindowsPath, CleansAndAnchorsPaths) {
    FileTree tree;
    ScopedCurrentDirectory cd(tree.Linux());
    const std::string cwd = tree.Windows();
    // The drive letter becomes upper case while the rest keeps its case, and a trailing backslash
    // survives. Going up from the root stays at the root. A path without a drive belongs to C:,
    // "C:rel" starts at the current folder, and "D:rel" at the root of D:. Network paths and the
    // empty path give an empty string.
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"C:\\A\\.\\B\\..\\C", "C:\\A\\C"},
        {"c:/x/y", "C:\\x\\y"},
        {"C:\\A\\B\\", "C:\\A\\B\\"},
        {"C:\\..\\..\\X", "C:\\X"},
        {"C:\\", "C:\\"},
        {"\\TOP\\F.TXT", "C:\\TOP\\F.TXT"},
        {"sub\\f.txt", cwd + "\\sub\\f.txt"},
        {"..\\f.txt", cwd.substr(0, cwd.rfind('\\')) + "\\f.txt"},
        {"C:rel", cwd + "\\rel"},
        {"D:rel", "D:\\rel"},
        {"\\\\server\\share", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FullWindowsPath(c.in), c.out) << c.in;
}

TEST(WindowsPathOfLinux, RootIsDriveC) {
    // The root keeps its backslash, whereas a trailing slash on any deeper folder is dropped.
    EXPECT_EQ(WindowsPathOfLinux("/"), "C:\\");
    EXPECT_EQ(WindowsPathOfLinux("/home/user/"), "C:\\home\\user");
    // UTF-8 on disk, Windows-1250 in the program.
    EXPECT_EQ(WindowsPathOfLinux("/tmp/\xC5\xBC"
                                 "aba"),
              "C:\\tmp\\\xBF"
              "aba");
}

TEST(CaselessLookup, UpperCasePathsOpenALowerCaseTree) {
    FileTree tree;
    tree.Write("gfx/pict/01/back.bmp", "picture");
    tree.Write("Wav/Common/Help.wav", "sound");
    tree.Write(
        "\xC5\xBAr\xC3\xB3"
        "d\xC5\x82o/\xC5\xBC"
        "aba.txt",
        "frog");  // źródło/żaba.txt
    // The spellings differ in case, in kind of slash and in dot components, yet must reach the
    // same file.
    struct Case {
        std::string path;
        const char* content;
    } cases[] = {
        {tree.Win("GFX\\PICT\\01\\BACK.BMP"), "picture"},
        {tree.Win("gfx\\pict\\01\\back.bmp"), "picture"},
        {tree.Win("Gfx/Pict/01/Back.Bmp"), "picture"},
        {tree.Win("GFX\\PICT\\..\\PICT\\.\\01\\BACK.BMP"), "picture"},
        {tree.Win("WAV\\COMMON\\HELP.WAV"), "sound"},
        // Polish capitals fold to the lower-case names on disk.
        {tree.Win("\x8FR\xD3"
                  "D\xA3O\\\xAF"
                  "ABA.TXT"),
         "frog"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadThrough(c.path), c.content) << c.path;

    // The error tells which part is missing: 2 when the folder exists but the file does not, 3
    // when a folder on the way, or the drive, is absent.
    EXPECT_EQ(ReadThrough(tree.Win("GFX\\PICT\\01\\FRONT.BMP")), "<fail:2>");
    EXPECT_EQ(ReadThrough(tree.Win("GFX\\NOPE\\01\\BACK.BMP")), "<fail:3>");
    EXPECT_EQ(ReadThrough("D:\\GFX\\BACK.BMP"), "<fail:3>");
}

TEST(CaselessLookup, PrefersTheExactSpellingWhenNamesDifferOnlyInCase) {
    FileTree tree;
    tree.Write("dup/name.txt", "lower");
    tree.Write("dup/NAME.TXT", "upper");
    // Both names match once case is ignored, so the exact spelling has to be tried first or one
    // file would hide the other. The folder DUP is still found as dup.
    EXPECT_EQ(ReadThrough(tree.Win("DUP\\name.txt")), "lower");
    EXPECT_EQ(ReadThrough(tree.Win("DUP\\NAME.TXT")), "upper");
}

TEST(CaselessLookup, SeesChangesMadeBehindItsBack) {
    FileTree tree;
    tree.Write("data/a.txt", "a");
    ASSERT_EQ(ReadThrough(tree.Win("DATA\\A.TXT")), "a");  // the listing is cached now
    // Written directly to disk, so the cached listing of data lacks b.txt and the lookup has to
    // notice the change.
    tree.Write("data/b.txt", "b");
    EXPECT_EQ(ReadThrough(tree.Win("DATA\\B.TXT")), "b");
    std::filesystem::remove(tree.Linux() / "data/a.txt");
    EXPECT_EQ(ReadThrough(tree.Win("DATA\\A.TXT")), "<fail:2>");
    tree.Write("data/A.txt", "again");  // back, spelled differently
    EXPECT_EQ(ReadThrough(tree.Win("DATA\\A.TXT")), "again");
    // Now the listing of the parent folder is stale. The old name must fail as a missing folder,
    // 3, even though its contents had been cached.
    std::filesystem::rename(tree.Linux() / "data", tree.Linux() / "Moved");
    EXPECT_EQ(ReadThrough(tree.Win("MOVED\\B.TXT")), "b");
    EXPECT_EQ(ReadThrough(tree.Win("DATA\\B.TXT")), "<fail:3>");
}

TEST(CreatedNames, KeepTheCallersSpelling) {
    FileTree tree;
    tree.MakeFolder("pages");
    // Existing components are found without regard to case; the new one keeps its spelling.
    HANDLE h = CreateFileA(tree.Win("PAGES\\Index.Html").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_TRUE(tree.Exists("pages/Index.Html"));
    EXPECT_FALSE(tree.Exists("pages/INDEX.HTML"));

    // The byte EA in the program's code page is stored on disk as the UTF-8 pair C4 99.
    ASSERT_TRUE(CreateDirectoryA(tree.Win("PAGES\\Zdj\xEA"
                                          "cia")
                                     .c_str(),
                                 nullptr));  // Zdjęcia
    EXPECT_TRUE(
        tree.Exists("pages/Zdj\xC4\x99"
                    "cia"));
    // A second folder that differs only in case is the same folder.
    EXPECT_FALSE(CreateDirectoryA(tree.Win("pages\\ZDJ\xCA"
                                           "CIA")
                                      .c_str(),
                                  nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // Opening for writing by another spelling reaches the existing file.
    h = CreateFileA(tree.Win("pages\\INDEX.HTML").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // OPEN_ALWAYS succeeds either way; this error is what shows that an existing file was opened.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(h);
    EXPECT_FALSE(tree.Exists("pages/INDEX.HTML"));
}

TEST(ResolvePath, ReportsWhetherTheLastComponentExists) {
    FileTree tree;
    tree.Write("dir/file.txt", "x");
    // Reused for each call: exists and linux_path are read after a success, error after a failure.
    ResolvedPath r;
    ASSERT_TRUE(ResolvePath(tree.Win("DIR\\FILE.TXT"), PathUse::kExisting, r));
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.linux_path, (tree.Linux() / "dir/file.txt").string());
    // kMayCreate lets the last component be missing and keeps its spelling, while DIR is still
    // resolved to dir. With kExisting the same path fails, and a missing parent fails under
    // kMayCreate too.
    ASSERT_TRUE(ResolvePath(tree.Win("DIR\\New.txt"), PathUse::kMayCreate, r));
    EXPECT_FALSE(r.exists);
    EXPECT_EQ(r.linux_path, (tree.Linux() / "dir/New.txt").string());
    EXPECT_FALSE(ResolvePath(tree.Win("DIR\\New.txt"), PathUse::kExisting, r));
    EXPECT_EQ(r.error, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(ResolvePath(tree.Win("NONE\\New.txt"), PathUse::kMayCreate, r));
    EXPECT_EQ(r.error, ERROR_PATH_NOT_FOUND);
}

}  // namespace
