/*
 * Checks what happens before the main loop: collecting the registry resources, splitting the
 * command line into program folder and arguments, and choosing the current directory. The CD tests
 * build folders and list them in a mount table of their own, so SwitchToDataCd finds them without
 * a drive. The Init test then checks that the file system starts in the chosen folder.
 */
#include "framework/app/start_up.h"

#include "engine/files/virtual_file_system.h"
#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/user/command_line.h"
#include "tests/framework/app/app_fixture.h"

namespace {

TEST(StartUp, TheRegistryResourcesAreCollectedUpToTheFirstNumberedOne) {
    const std::vector<String> names = CollectRegistryResource(nullptr);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "FIRST");
    EXPECT_EQ(names[1], "Second");
    EXPECT_EQ(names[2], "third");
}

TEST(StartUp, TheProgramFolderComesFromTheCommandLine) {
    struct Case {
        const char* line;
        const char* folder;
    };
    // A quoted name runs to its closing quote, an unquoted one to the first space. The folder is
    // what stands before the name's last separator, which may be / or \.
    const Case cases[] = {
        {"\"C:\\Program Files\\Trovik\\trovik.exe\" NAVO", "C:\\Program Files\\Trovik"},
        {"C:\\games\\trovik.exe NAVO", "C:\\games"},
        {"C:\\trovik.exe", "C:\\"},  // in a drive's root: the root itself
        {"\"C:\\trovik.exe\"", "C:\\"},
        {"/opt/trovik/trovik", "/opt/trovik"},
        {"\"D:\\a b\\c\\t.exe", "D:\\a b\\c"},  // no closing quote: to the end
        {"trovik.exe C:\\x\\y", ""},            // no folder in the program's name
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramFolderOf(c.line), c.folder) << (c.line ? c.line : "null");
    }
}

TEST(StartUp, WinMainGetsTheTextAfterTheProgramsName) {
    struct Case {
        const char* line;
        const char* arguments;
    };
    // The spaces after the name are dropped, and an unclosed quote takes the whole line as the
    // name.
    const Case cases[] = {
        {"\"C:\\a b\\trovik\" NAVO", "NAVO"},
        {"C:\\trovik   Windowed=1 x", "Windowed=1 x"},
        {"\"C:\\trovik\"", ""},
        {"trovik", ""},
        {"\"unclosed quote", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArgumentsOf(c.line), c.arguments) << (c.line ? c.line : "null");
    // The test runner gave this program its arguments.
    const std::string own = ArgumentsOf(GetCommandLineA());
    EXPECT_EQ(own.find("C:\\"), std::string::npos);
}

// A fake data CD: a folder listed as an iso9660 mount.
class DataCdTest : public AppTest {
  protected:
    // The flags choose which of the two files exist. Both are empty, as their presence is enough
    // for HasDataFiles; the trovik folder is made in either case.
    std::filesystem::path MakeCd(const std::string& name, bool launcher, bool program) {
        const std::filesystem::path root = folder_ / name;
        std::filesystem::create_directories(root / "trovik");
        if (launcher) WriteFile(root / "start", "");
        if (program) WriteFile(root / "trovik" / "trovik", "");
        return root;
    }
    void UseMounts(const std::vector<std::filesystem::path>& cds) {
        std::ofstream out(folder_ / "mounts");
        // An ordinary disk comes first, so the table also holds a mount that is not a CD. The CDs
        // follow in the given order, which decides which one is found first.
        out << "/dev/sda1 / ext4 rw 0 0\n";
        for (const auto& cd : cds) out << "/dev/sr0 " << cd.string() << " iso9660 ro 0 0\n";
        // Closed here so that the whole table is on disk before its path is handed over.
        out.close();
        // Kept in a member, so the pointer passed on stays valid after this method returns.
        mounts_ = (folder_ / "mounts").string();
        SetMountTableFile(mounts_.c_str());
    }
    static std::string Root(const std::filesystem::path& p) {
        return WindowsPathOfLinux(p.string()) + "\\";
    }

    std::string mounts_;
};

TEST_F(DataCdTest, DataFilesAreTheLauncherAndTheProgram) {
    EXPECT_TRUE(HasDataFiles(Root(MakeCd("both", true, true))));
    EXPECT_FALSE(HasDataFiles(Root(MakeCd("launcher", true, false))));
    EXPECT_FALSE(HasDataFiles(Root(MakeCd("program", false, true))));
}

TEST_F(DataCdTest, TheFirstCdWithTheDataFilesGivesTheProductFolder) {
    // Has the program but no launcher, so the search must pass over it to cd2.
    const auto empty = MakeCd("cd1", false, true);
    const auto good = MakeCd("cd2", true, true);
    const auto later = MakeCd("cd3", true, true);
    UseMounts({empty, good, later});
    SwitchToDataCd();
    EXPECT_EQ(std::filesystem::current_path(), good / "trovik");

    // Started from a CD already: nothing changes.
    std::filesystem::current_path(later);
    // The search would pick cd2, which comes earlier in the table, so staying on cd3 shows that
    // the current CD is kept.
    SwitchToDataCd();
    EXPECT_EQ(std::filesystem::current_path(), later);

    // No data CD: nothing changes either.
    std::filesystem::current_path(folder_);
    UseMounts({empty});
    SwitchToDataCd();
    EXPECT_EQ(std::filesystem::current_path(), folder_);
}

TEST_F(DataCdTest, InitSwitchesToTheCdOrTheProgramsFolderBeforeTheFileSystem) {
    const auto cd = MakeCd("cd", true, true);
    UseMounts({cd});
    struct Case {
        const char* line;
        std::filesystem::path folder;
    };
    // Resolves the link, so that the result can be compared with the current directory.
    const std::filesystem::path exeFolder =
        std::filesystem::canonical("/proc/self/exe").parent_path();
    // When both switches are given, the CD wins over the program's folder.
    const Case cases[] = {
        {"", folder_},
        {"SwitchToCD=1", cd / "trovik"},
        {"SwitchToCD=1 SwitchToExeDir=1", cd / "trovik"},
        {"SwitchToExeDir=1", exeFolder},
    };
    for (const Case& c : cases) {
        // The current directory belongs to the whole process, and the case before may have changed
        // it.
        std::filesystem::current_path(folder_);
        auto app = Make();
        ASSERT_TRUE(Init(*app, c.line)) << c.line;
        EXPECT_EQ(std::filesystem::current_path(), c.folder) << c.line;
        ASSERT_NE(TheFileSystem(), nullptr);
        // The file system reports a Windows path with a closing backslash, so the expected folder
        // is converted first. A match shows that the directory was changed before the file system
        // took it over.
        EXPECT_EQ(CompareNoCaseCp1250(TheFileSystem()->CurrentDirectory(),
                                      WindowsPathOfLinux(c.folder.string()) + "\\"),
                  0)
            << TheFileSystem()->CurrentDirectory() << " for " << c.line;
        app->Exit();
    }
}

}  // namespace
