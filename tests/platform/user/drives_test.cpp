/*
 * Checks the Win32 drive calls against a mount table written for each test, and the shape of the
 * command line. SetUp writes the table and points the platform layer at it with SetMountTableFile,
 * and TearDown undoes that before deleting the file. The drive tests then compare what the calls
 * report with the rows of that table.
 */
#include "platform/user/drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/user/command_line.h"

namespace {

class DrivesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ctest runs the cases side by side in one folder.
        table_ = std::filesystem::current_path() /
                 (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".mounts");
        std::ofstream out(table_);
        out << "proc /proc proc rw 0 0\n"
               "/dev/sr0 /media/cdrom0 iso9660 ro 0 0\n"
               "/dev/sda1 / ext4 rw 0 0\n"
               "/dev/sr1 /media/My\\040Disc udf ro 0 0\n"
               "broken line\n";
        // Closing flushes the rows to disk before the path is handed over, so a reader finds the
        // full table.
        out.close();
        SetMountTableFile(table_.c_str());
    }
    void TearDown() override {
        SetMountTableFile(nullptr);
        std::filesystem::remove(table_);
    }

    static std::vector<std::string> Split(const char* list) {
        std::vector<std::string> out;
        // The list is a run of terminated strings ended by an empty one. Each step skips the
        // string just stored plus its terminator, so an empty list gives no entries.
        for (const char* p = list; *p; p += out.back().size() + 1) out.emplace_back(p);
        return out;
    }

    std::filesystem::path table_;
};

TEST_F(DrivesTest, TheDrivesAreCThenTheCdRomFileSystemsInTableOrder) {
    char buffer[200];
    const DWORD length = GetLogicalDriveStringsA(sizeof buffer, buffer);
    const std::vector<std::string> roots = Split(buffer);
    EXPECT_EQ(roots,
              (std::vector<std::string>{"C:\\", "C:\\media\\cdrom0\\", "C:\\media\\My Disc\\"}));
    // Three roots of 3, 16 and 17 characters plus their three terminators make 39. The list's
    // closing terminator is not counted, so the buffer size asked for below is 40.
    EXPECT_EQ(length, 3u + 16u + 17u + 3u);

    // Too small: nothing copied, the size needed.
    char small[8] = "x";
    EXPECT_EQ(GetLogicalDriveStringsA(sizeof small, small), length + 1);
    EXPECT_EQ(small[0], 'x');
    EXPECT_EQ(GetLogicalDriveStringsA(0, nullptr), length + 1);
}

TEST_F(DrivesTest, DriveTypesComeFromTheTable) {
    struct Case {
        const char* root;
        UINT type;
    };
    const Case cases[] = {
        {"C:\\", DRIVE_FIXED},
        {"c:", DRIVE_FIXED},
        {"C:\\MEDIA\\CDROM0\\", DRIVE_CDROM},
        {"C:\\media\\cdrom0", DRIVE_CDROM},
        {"C:\\media\\My Disc\\", DRIVE_CDROM},
        {"C:\\media\\", DRIVE_NO_ROOT_DIR},
        {"C:\\proc\\", DRIVE_NO_ROOT_DIR},
        {"D:\\", DRIVE_NO_ROOT_DIR},
        {nullptr, DRIVE_NO_ROOT_DIR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDriveTypeA(c.root), c.type) << (c.root ? c.root : "null");
}

TEST(CommandLine, StartsWithTheQuotedProgramPath) {
    const std::string line = GetCommandLineA();
    ASSERT_GE(line.size(), 4u);
    EXPECT_EQ(line.substr(0, 4), "\"C:\\");
    const size_t end = line.find('"', 1);
    ASSERT_NE(end, std::string::npos);
    // The closing quote is at end, so the path between the quotes is the end - 1 characters from
    // index 1.
    EXPECT_NE(line.substr(1, end - 1).find("test_platform_user"), std::string::npos);
    // The test runner passes a filter or nothing; whatever it passed follows.
    EXPECT_TRUE(end + 1 == line.size() || line[end + 1] == ' ');
}

}  // namespace
