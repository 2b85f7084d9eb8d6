/*
 * Exercises the Win32 file calls against real files on disk. Tests that need files build their own
 * FileTree, hand the calls a Windows path from Win, often in another letter case, and then look at
 * the disk through the tree's Read and Exists. Open and FindAll shorten the two call patterns that
 * recur. Outcomes are judged by return value plus GetLastError, so the error has to be read before
 * another call can replace it. The working directory belongs to the whole process, and the test
 * that changes it puts it back.
 */
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "file_tree.h"

namespace {

// Shares the file for reading only and returns whatever CreateFileA gave, so the caller checks for
// INVALID_HANDLE_VALUE and closes the handle.
HANDLE Open(const std::string& path, DWORD access, DWORD disposition,
            DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ, nullptr, disposition, flags, nullptr);
}

// Five dispositions are each tried on a missing and on an existing file. The last error matters on
// success too: CREATE_ALWAYS and OPEN_ALWAYS open an existing file yet leave ERROR_ALREADY_EXISTS,
// which is how a caller tells reuse from creation.
TEST(CreateFile, DispositionsOnExistingAndMissingFiles) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;          // last error after the call
        const char* content;  // on disk afterwards, null when absent
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old content"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old content"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old content"},  // not truncated
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "disposition " << c.disposition << " exists " << c.exists);
        // A tree per case keeps a file made by one disposition from counting as existing for the
        // next.
        FileTree tree;
        if (c.exists) tree.Write("f.txt", "old content");
        // The file on disk is f.txt while F.TXT is asked for, so each case also goes through the
        // caseless lookup. TRUNCATE_EXISTING needs the write access.
        HANDLE h = Open(tree.Win("F.TXT"), GENERIC_READ | GENERIC_WRITE, c.disposition);
        // Saved at once, because the checks and CloseHandle that follow may change the last error.
        const DWORD error = GetLastError();
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(error, c.error);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        if (c.content) {
            // A new file is spelled as asked; an existing one keeps its name.
            EXPECT_EQ(tree.Read(c.exists ? "f.txt" : "F.TXT"), c.content);
        } else {
            EXPECT_FALSE(tree.Exists("F.TXT") || tree.Exists("f.txt"));
        }
    }
}

TEST(CreateFile, FoldersAndMissingParentsDoNotOpen) {
    FileTree tree;
    tree.MakeFolder("folder");
    // The folder is found despite the other spelling, but it cannot be opened as a file, whichever
    // disposition is used.
    EXPECT_EQ(Open(tree.Win("FOLDER"), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open(tree.Win("FOLDER"), GENERIC_WRITE, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
    // A disposition that creates files supplies the last component only. The missing parent gives
    // ERROR_PATH_NOT_FOUND, not ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(Open(tree.Win("MISSING\\F.TXT"), GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(FileHandle, ReadWriteAndFilePointer) {
    FileTree tree;
    HANDLE h = Open(tree.Win("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const std::string bytes = PatternBytes(1000);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, bytes.data(), 1000, &n, nullptr));
    EXPECT_EQ(n, 1000u);
    EXPECT_EQ(GetFileSize(h, nullptr), 1000u);

    // The rows run in order on one handle, since FILE_CURRENT builds on the row before: 10, then
    // 10 + 5 = 15. From the end, 1000 - 100 = 900. A position past the end, 2000, is accepted.
    struct Seek {
        LONG distance;
        DWORD method;
        DWORD expected;
    } seeks[] = {
        {10, FILE_BEGIN, 10}, {5, FILE_CURRENT, 15},    {-100, FILE_END, 900},
        {0, FILE_END, 1000},  {2000, FILE_BEGIN, 2000},
    };
    for (const Seek& s : seeks)
        EXPECT_EQ(SetFilePointer(h, s.distance, nullptr, s.method), s.expected);
    // One byte before the start is refused. INVALID_SET_FILE_POINTER has the bit pattern of a
    // possible low position, so the last error is checked as well.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);

    char buf[64] = {};
    // From 990 only 10 of the 64 requested bytes remain in the 1000-byte file, and such a short
    // read still succeeds.
    SetFilePointer(h, 990, nullptr, FILE_BEGIN);
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(std::string(buf, 10), bytes.substr(990));
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success, no bytes
    EXPECT_EQ(n, 0u);
    CloseHandle(h);

    // The write below is refused because of the access this handle was opened with.
    h = Open(tree.Win("DATA.BIN"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    CloseHandle(h);

    EXPECT_FALSE(ReadFile(nullptr, buf, 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Returns names in the order the enumeration gives them, unsorted. If asked for, error receives
// the reason nothing was found, or else the error that ended the FindNextFileA loop.
std::vector<std::string> FindAll(const std::string& pattern, DWORD* error = nullptr) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return names;
    }
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileA(h, &data));
    // Must precede FindClose, which may overwrite the error that ended the loop.
    if (error) *error = GetLastError();
    EXPECT_TRUE(FindClose(h));
    return names;
}

TEST(FindFile, ListsMatchingEntriesWithoutRegardToCase) {
    FileTree tree;
    tree.Write("gfx/back.bmp", std::string(300, 'b'));
    tree.Write("gfx/Front.BMP", "f");
    tree.Write("gfx/readme", "r");
    tree.Write("gfx/notes.txt", "n");
    tree.MakeFolder("gfx/sub");
    using Names = std::vector<std::string>;
    // Whole vectors are compared, so order counts: names sort without regard to case, which puts
    // Front.BMP between back.bmp and notes.txt. A pattern ending in .* also matches a name without
    // a dot, as README.* finds readme.
    struct Case {
        const char* pattern;
        Names names;
    } cases[] = {
        {"GFX\\*.*", {"back.bmp", "Front.BMP", "notes.txt", "readme", "sub"}},
        {"GFX\\*", {"back.bmp", "Front.BMP", "notes.txt", "readme", "sub"}},
        {"GFX\\*.bmp", {"back.bmp", "Front.BMP"}},
        {"gfx\\?ACK.*", {"back.bmp"}},
        {"GFX\\README.*", {"readme"}},
        {"GFX\\BACK.BMP", {"back.bmp"}},
        {"GFX\\*.wav", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindAll(tree.Win(c.pattern)), c.names) << c.pattern;

    DWORD error = 0;
    EXPECT_TRUE(FindAll(tree.Win("GFX\\*.wav"), &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(FindAll(tree.Win("NONE\\*.*"), &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    FindAll(tree.Win("GFX\\*.*"), &error);
    EXPECT_EQ(error, ERROR_NO_MORE_FILES);

    WIN32_FIND_DATAA data;
    // Walks by hand to see the sizes and attributes that FindAll drops. The ASSERT inside the loop
    // ends the test if the entries run out before sub.
    HANDLE h = FindFirstFileA(tree.Win("GFX\\*.*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "back.bmp");
    EXPECT_EQ(data.nFileSizeLow, 300u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    while (std::strcmp(data.cFileName, "sub") != 0) ASSERT_TRUE(FindNextFileA(h, &data));
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
}

TEST(Folders, CreateRemoveDeleteAndAttributes) {
    FileTree tree;
    ASSERT_TRUE(CreateDirectoryA(tree.Win("New").c_str(), nullptr));
    EXPECT_EQ(GetFileAttributesA(tree.Win("NEW").c_str()), FILE_ATTRIBUTE_DIRECTORY);
    // Folder A is missing, and creating a folder makes just the last component.
    EXPECT_FALSE(CreateDirectoryA(tree.Win("A\\B").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    HANDLE h = Open(tree.Win("NEW\\file.txt"), GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(GetFileAttributesA(tree.Win("NEW\\FILE.TXT").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(tree.Win("NEW\\NONE.TXT").c_str()), INVALID_FILE_ATTRIBUTES);

    // The folder still holds file.txt, so it has to be emptied before the removal further down can
    // succeed.
    EXPECT_FALSE(RemoveDirectoryA(tree.Win("NEW").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    EXPECT_FALSE(DeleteFileA(tree.Win("NEW").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(DeleteFileA(tree.Win("NEW\\FILE.TXT").c_str()));
    EXPECT_FALSE(DeleteFileA(tree.Win("NEW\\FILE.TXT").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(RemoveDirectoryA(tree.Win("NEW").c_str()));
    EXPECT_FALSE(tree.Exists("New"));
    // The program's own changes are seen at once.
    EXPECT_EQ(GetFileAttributesA(tree.Win("NEW").c_str()), INVALID_FILE_ATTRIBUTES);
    // The name was New before its removal; making it again must take the new spelling, not a
    // remembered one.
    ASSERT_TRUE(CreateDirectoryA(tree.Win("NEW").c_str(), nullptr));
    EXPECT_TRUE(tree.Exists("NEW"));
}

TEST(CurrentDirectory, FollowsSetCurrentDirectoryWithoutALengthLimit) {
    FileTree tree;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::string deep = "gfx";
    // Each step adds 25 characters plus the digits of i, so deep reaches 3 + 10 * 26 + 2 * 27 =
    // 317 characters, beyond the 260 of MAX_PATH.
    for (int i = 0; i < 12; ++i) deep += "/folder_with_a_long_name_" + std::to_string(i);
    tree.Write(deep + "/pict.bmp", "deep");

    std::string windows_deep = deep;
    for (char& c : windows_deep) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    ASSERT_TRUE(SetCurrentDirectoryA(tree.Win(windows_deep).c_str()));
    // Without room for the text the call returns the size including the terminating null. With
    // enough room it returns the length without it, hence needed - 1 below.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    std::string text(needed, '\0');
    ASSERT_EQ(GetCurrentDirectoryA(needed, text.data()), needed - 1);
    text.resize(needed - 1);
    // Read back as the disk spells it.
    std::string expected = tree.Windows() + "\\" + deep;
    for (char& c : expected) c = c == '/' ? '\\' : c;
    EXPECT_EQ(text, expected);
    EXPECT_GT(text.size(), 300u);
    // Eight bytes are too few, so the needed size comes back again.
    char small[8];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), needed);

    // Relative paths are taken from the current folder.
    HANDLE h = Open("PICT.BMP", GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_FALSE(SetCurrentDirectoryA("NO_SUCH_FOLDER"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    std::filesystem::current_path(previous);
}

TEST(FullPathName, GivesTheFilePartAndTheNeededSize) {
    char buffer[64];
    char* file_part = nullptr;
    // A\.. cancels out and leaves C:\B\C.TXT, 10 characters. file_part points into buffer at the
    // name after the last backslash.
    EXPECT_EQ(GetFullPathNameA("C:\\A\\..\\B\\C.TXT", sizeof buffer, buffer, &file_part), 10u);
    EXPECT_STREQ(buffer, "C:\\B\\C.TXT");
    EXPECT_STREQ(file_part, "C.TXT");
    // With 4 bytes of room the result is the needed size, 10 characters plus the null.
    EXPECT_EQ(GetFullPathNameA("C:\\B\\C.TXT", 4, buffer, nullptr), 11u);
}

}  // namespace
