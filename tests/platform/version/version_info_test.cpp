/*
 * Tests the version-information calls by building resource containers in memory, writing them to
 * disk and reading them back through GetFileVersionInfoSizeA, GetFileVersionInfoA and
 * VerQueryValueA. Container wraps what Block makes, ReadInfo fetches the whole block for a file
 * name, and Fixed and FirstTranslationString pick values out of those bytes. The answers point
 * into the fetched bytes, so the vector from ReadInfo must outlive them. The fixture gives each of
 * its tests a separate folder, while the last test checks the writer's byte layout without any
 * file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/kernel/kernel_object.h"
#include "platform/resources/program_version.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/version_block.h"
#include "platform/version/winver.h"

#include "tests/support/resource_container_writer.h"

namespace {

namespace fs = std::filesystem;

using Entry = TestResourceEntry;

std::string Container(const std::vector<Entry>& entries) { return ResourceContainerBytes(entries); }

// The file version becomes major.minor.7.9 and the product version major.minor.0.0, so Block(2, 5,
// ...) must read back as 0x00020005 and 0x00070009. Code page 1252 is 0x04E4, which puts the
// strings under the key 040904e4.
std::string Block(std::uint16_t major, std::uint16_t minor, const char* internalName) {
    const VersionStringSource strings[] = {{"InternalName", internalName}, {"FileVersion", "x"}};
    return VersionBlockBytes({{major, minor, 7, 9}, {major, minor, 0, 0}, 0x0409, 1252, strings});
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk
// before a caller opens the file. Truncation lets a loop reuse one file name for different
// contents.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// GetFileVersionInfoSizeA and GetFileVersionInfoA together; empty when the
// file has no block.
std::vector<std::uint8_t> ReadInfo(const std::string& file) {
    // Starts at a value other than zero, so the check below shows that the size call writes the
    // handle itself, even for a file without a block.
    DWORD handle = 99;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
    EXPECT_EQ(handle, 0u);
    if (size == 0) return {};
    std::vector<std::uint8_t> info(size);
    // EXPECT rather than ASSERT, because ASSERT macros can only be used in functions that return
    // void.
    EXPECT_TRUE(GetFileVersionInfoA(file.c_str(), handle, size, info.data()));
    return info;
}

// The result points into info and is null when the root query fails, so callers check it before
// use and keep the vector alive.
const VS_FIXEDFILEINFO* Fixed(const std::vector<std::uint8_t>& info) {
    LPVOID at = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(info.data(), "\\", &at, &length)) return nullptr;
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    return static_cast<const VS_FIXEDFILEINFO*>(at);
}

// The string of the first translation, as the program asks for it.
std::string FirstTranslationString(const std::vector<std::uint8_t>& info, const char* key) {
    LPVOID at = nullptr;
    UINT length = 0;
    // A translation is a language word and a code page word, 4 bytes together. More may follow,
    // but only the first pair is used.
    if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &at, &length) || length < 4)
        return "(no translation)";
    WORD pair[2];
    std::memcpy(pair, at, 4);
    char query[80];
    // With language 0x0415 and code page 1250 (0x04E2) the query reads
    // \StringFileInfo\041504e2\InternalName. The part before the key takes 25 characters, which
    // leaves room for a key of 54 and the terminator.
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", pair[0], pair[1], key);
    if (!VerQueryValueA(info.data(), query, &at, &length)) return "(none)";
    const std::string text(static_cast<const char*>(at));
    // The reported length counts the terminating zero: "NAVO" gives 5.
    EXPECT_EQ(length, text.size() + 1);
    return text;
}

TEST(VersionInfo, TheProgramReadsItsOwnBlock) {
    for (const char* name : {"trovik.exe", "TROVIK.EXE", kProgramOriginalFilename}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> info = ReadInfo(name);
        ASSERT_FALSE(info.empty());
        const VS_FIXEDFILEINFO* fixed = Fixed(info);
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->dwSignature, VS_FFI_SIGNATURE);
        // Each DWORD holds two version numbers, the earlier one in the high word: 1 and 2 would
        // give 0x00010002.
        EXPECT_EQ(fixed->dwFileVersionMS,
                  (DWORD{kProgramFileVersion[0]} << 16) | kProgramFileVersion[1]);
        EXPECT_EQ(fixed->dwFileVersionLS,
                  (DWORD{kProgramFileVersion[2]} << 16) | kProgramFileVersion[3]);

        LPVOID at = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &at, &length));
        ASSERT_EQ(length, 4u) << "one translation";
        WORD pair[2];
        std::memcpy(pair, at, 4);
        // Polish with the Central European code page; 1250 is 0x04E2, hence the 041504e2 in the
        // string queries.
        EXPECT_EQ(pair[0], 0x0415);
        EXPECT_EQ(pair[1], 1250);
        EXPECT_EQ(FirstTranslationString(info, "InternalName"), kProgramInternalName);
        EXPECT_EQ(FirstTranslationString(info, "FileVersion"), kProgramFileVersionText);
    }
    // The build's defaults, which the launcher and the high-score keys rely on.
    EXPECT_STREQ(kProgramInternalName, "NAVO");
    EXPECT_STREQ(kProgramOriginalFilename, "trovik.exe");
}

TEST(VersionInfo, AnotherReaderFindsTheSameBlockInTheExecutableFile) {
    std::string exe(4096, '\0');
    // readlink returns a length and writes no terminator, so the resize cuts the buffer down to
    // the path itself.
    exe.resize(static_cast<std::size_t>(readlink("/proc/self/exe", exe.data(), exe.size())));
    const std::vector<std::uint8_t> fromFile = ReadInfo(WindowsPathOfLinux(exe));
    ASSERT_FALSE(fromFile.empty());
    // Compares the whole block byte for byte, so the copy found by path in the executable and the
    // one answered for the program's name cannot drift apart.
    EXPECT_EQ(fromFile, ReadInfo("trovik.exe"));
}

// folder_ is the path used to create files, and windows_ is the same folder in the form the
// version calls are given.
class VersionFiles : public testing::Test {
  protected:
    void SetUp() override {
        // ctest runs the cases of this binary side by side in one folder.
        folder_ = fs::current_path() / "version_files" /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what a run that stopped before TearDown may have left.
        fs::remove_all(folder_);
        windows_ = WindowsPathOfLinux(folder_.string());
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
    std::string windows_;
};

TEST_F(VersionFiles, AnotherProgramIsReadAsData) {
    // An installed copy on disk is "Trovik" without ".exe", in a folder of any case.
    WriteFile(folder_ / "Gry" / "Trovik", Container({{"REGISTRY", "NAVO", 0, "[\\TROVIK]"},
                                                     {"#16", "#1", 0, Block(2, 5, "NAVO")}}));
    // The spellings differ from the disk in letter case, in the added .exe and in a step through
    // "..", and each must still reach Gry/Trovik.
    for (const std::string& name : {windows_ + "\\GRY\\TROVIK.EXE", windows_ + "\\gry\\trovik",
                                    windows_ + "\\Gry\\..\\Gry\\Trovik.exe"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> info = ReadInfo(name);
        ASSERT_FALSE(info.empty());
        ASSERT_NE(Fixed(info), nullptr);
        EXPECT_EQ(Fixed(info)->dwFileVersionMS, 0x00020005u);
        EXPECT_EQ(Fixed(info)->dwFileVersionLS, 0x00070009u);
        EXPECT_EQ(Fixed(info)->dwProductVersionLS, 0u);
        EXPECT_EQ(FirstTranslationString(info, "InternalName"), "NAVO");
    }
    // A relative name is found from the current folder.
    WriteFile(fs::current_path() / "plain.bin", Container({{"#16", "#1", 0, Block(1, 2, "X")}}));
    // This file lies outside folder_, so TearDown would not remove it; the test deletes it itself.
    EXPECT_EQ(FirstTranslationString(ReadInfo("plain.bin"), "InternalName"), "X");
    fs::remove(fs::current_path() / "plain.bin");
}

TEST_F(VersionFiles, FilesWithoutAUsableBlockGiveNone) {
    std::string damagedStrings = Block(1, 0, "NAVO");
    damagedStrings.back() = 'x';  // the last text has no end
    std::string badSignature = Block(1, 0, "NAVO");
    // Flips one bit at the start of the fixed part, where the signature stands, and leaves the
    // rest of the block intact.
    badSignature[kVersionFixedInfoOffset] ^= 1;
    std::string longerThanItself = Block(1, 0, "NAVO");
    // Byte 8 is the lowest byte of the little-endian block size. Writing only this byte claims one
    // byte too many as long as adding one does not carry into byte 9.
    longerThanItself[8] = static_cast<char>(longerThanItself.size() + 1);
    // Each row ends in the same error, so a damaged block is reported just like an absent one. The
    // cut at 70 bytes falls inside the first translation, which occupies bytes 68 to 71.
    const struct {
        const char* what;
        std::string bytes;
        DWORD error;
    } cases[] = {
        {"no block", Container({{"REGISTRY", "NAVO", 0, "x"}}), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"not a container", "MZ this is no program", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"empty", "", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"unterminated text", Container({{"#16", "#1", 0, damagedStrings}}),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"bad signature", Container({{"#16", "#1", 0, badSignature}}),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"size past the data", Container({{"#16", "#1", 0, longerThanItself}}),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"block cut short", Container({{"#16", "#1", 0, Block(1, 0, "NAVO").substr(0, 70)}}),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(folder_ / "program", c.bytes);
        const std::string name = windows_ + "\\program";
        // Cleared so that a code left by the previous row cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(GetFileVersionInfoSizeA(name.c_str(), nullptr), 0u);
        EXPECT_EQ(GetLastError(), c.error);
        // Larger than the small blocks used here, so the refusal comes from the contents and not
        // from lack of space.
        char buffer[512];
        EXPECT_FALSE(GetFileVersionInfoA(name.c_str(), 0, sizeof buffer, buffer));
    }
    const std::string missing = windows_ + "\\missing.exe";
    SetLastError(0);
    EXPECT_EQ(GetFileVersionInfoSizeA(missing.c_str(), nullptr), 0u);
    // A missing file has its own error, unlike a file that exists without a usable block.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileVersionInfoSizeA("no-such-program.exe", nullptr), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
    // A folder is no file.
    EXPECT_EQ(GetFileVersionInfoSizeA(windows_.c_str(), nullptr), 0u);
}

TEST_F(VersionFiles, ATooSmallBufferIsRefusedUntouched) {
    WriteFile(folder_ / "p", Container({{"#16", "#1", 0, Block(3, 1, "NAVO")}}));
    const std::string name = windows_ + "\\p";
    const DWORD size = GetFileVersionInfoSizeA(name.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    // The fill pattern makes a partial copy visible: after the refusal all bytes must still be
    // 0xAB.
    std::vector<std::uint8_t> buffer(size, 0xAB);
    SetLastError(0);
    EXPECT_FALSE(GetFileVersionInfoA(name.c_str(), 0, size - 1, buffer.data()));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(size, 0xAB));
    EXPECT_FALSE(GetFileVersionInfoA(name.c_str(), 0, size, nullptr));
    // The exact size is enough, so the limit lies between size - 1 and size.
    EXPECT_TRUE(GetFileVersionInfoA(name.c_str(), 0, size, buffer.data()));
}

TEST(VerQueryValue, AnswersTheFixedPartTranslationsAndStrings) {
    const std::vector<std::uint8_t> info = ReadInfo("trovik.exe");
    ASSERT_FALSE(info.empty());
    // The root answers to a backslash or an empty query, and names match in any letter case. Inner
    // nodes such as \StringFileInfo are not answers in themselves, and a translation the block
    // lacks finds nothing.
    const struct {
        const char* query;
        bool found;
        const char* text;  // for strings
    } cases[] = {
        {"\\", true, nullptr},
        {"", true, nullptr},
        {"\\VarFileInfo\\Translation", true, nullptr},
        {"\\varfileinfo\\TRANSLATION", true, nullptr},
        {"\\StringFileInfo\\041504E2\\InternalName", true, kProgramInternalName},
        {"\\StringFileInfo\\041504e2\\internalname", true, kProgramInternalName},
        {"\\StringFileInfo\\041504e2\\OriginalFilename", true, kProgramOriginalFilename},
        {"\\StringFileInfo\\041504e2\\CompanyName", false, nullptr},
        {"\\StringFileInfo\\040904b0\\InternalName", false, nullptr},
        {"\\StringFileInfo\\041504e2", false, nullptr},
        {"\\StringFileInfo", false, nullptr},
        {"\\VarFileInfo", false, nullptr},
        {"\\VarFileInfo\\Other", false, nullptr},
        {"\\Other", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        LPVOID at = nullptr;
        UINT length = 0;
        EXPECT_EQ(VerQueryValueA(info.data(), c.query, &at, &length), c.found ? TRUE : FALSE);
        if (c.found) {
            ASSERT_NE(at, nullptr);
            // The answer must lie wholly inside the caller's block, from its first byte to its
            // end.
            EXPECT_GE(static_cast<const std::uint8_t*>(at), info.data());
            EXPECT_LE(static_cast<const std::uint8_t*>(at) + length, info.data() + info.size());
        }
        if (c.text) {
            EXPECT_STREQ(static_cast<const char*>(at), c.text);
        }
    }
    LPVOID at = nullptr;
    UINT length = 0;
    EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &at, &length));
    EXPECT_FALSE(VerQueryValueA(info.data(), nullptr, &at, &length));
    EXPECT_FALSE(VerQueryValueA(info.data(), "\\", nullptr, &length));
    // An array of 80 bytes, with zeros after the text, gives the call something to inspect before
    // it rejects the contents.
    const char notABlock[80] = "something else entirely";
    EXPECT_FALSE(VerQueryValueA(notABlock, "\\", &at, &length));
}

TEST(VersionBlock, TheWriterLaysOutEveryField) {
    // Static storage gives the array a constant address, which a constexpr source that refers to
    // it needs.
    static constexpr VersionStringSource strings[] = {{"InternalName", "NAVO"}};
    static constexpr VersionBlockSource source = {
        {1, 2, 3, 4}, {5, 6, 7, 8}, 0x0415, 1250, strings};
    // The size is computed first because it is a template argument; the second call then fills a
    // block of exactly that size. The result must equal what VersionBlockBytes makes at run time.
    constexpr auto block = BuildVersionBlock<VersionBlockSize(source)>(source);
    EXPECT_EQ(std::string(block.data(), block.size()), VersionBlockBytes(source));
    // Reads four bytes, lowest first. The cast to uint8_t keeps a byte such as 0xE2 from being
    // sign-extended over the higher ones.
    auto at = [&](std::size_t offset) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(block[offset + i]))
                 << (8 * i);
        return v;
    };
    EXPECT_EQ(std::string(block.data(), 8), "TRVKVER1");
    EXPECT_EQ(at(8), block.size());
    EXPECT_EQ(at(12), VS_FFI_SIGNATURE);
    EXPECT_EQ(at(20), 0x00010002u);
    EXPECT_EQ(at(24), 0x00030004u);
    EXPECT_EQ(at(28), 0x00050006u);
    EXPECT_EQ(at(32), 0x00070008u);
    // The fixed part takes 52 bytes from offset 12, so the translations start at 64. The pair at
    // 68 has the language in its low word and 1250 (0x04E2) in its high word.
    EXPECT_EQ(at(64), 1u);
    EXPECT_EQ(at(68), 0x04E20415u);
    EXPECT_EQ(at(72), 1u);
    // The length is given because the text holds zeros that would otherwise end it early: 9 + 13 +
    // 5 = 27 bytes, terminators included.
    EXPECT_EQ(std::string(block.data() + 76, block.size() - 76),
              std::string("041504E2\0InternalName\0NAVO\0", 27));
}

}  // namespace
