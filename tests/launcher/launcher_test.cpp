/*
 * Checks which program the launcher starts, with what arguments and in which folder, and which
 * messages it shows instead. The program files are built on disk with a version block and a
 * "REGISTRY" resource, while the registry, processes, message boxes and DirectX setup are replaced
 * by fakes that supply answers or record calls. A typical test writes the files, installs a
 * registry store, makes the CD root current, calls Run and then reads the recorded spawns and
 * boxes. The current folder matters, as the launcher finds the CD's program from it and changes it
 * on the way. The later tests call the launcher's helper functions directly.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "launcher/file_version_info.h"
#include "launcher/launcher_messages.h"
#include "platform/dsetup/dsetup.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/files/version.h"
#include "platform/message_box/message_box.h"
#include "platform/process/process.h"
#include "platform/process/process_host.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/resource_container.h"
#include "platform/resources/version_block.h"
#include "tests/support/scoped_env.h"

#include "tests/support/resource_container_writer.h"

namespace {

namespace fs = std::filesystem;

using Entry = TestResourceEntry;

std::string Container(const std::vector<Entry>& entries) { return ResourceContainerBytes(entries); }

// A main program file: its version block and, unless left out, its
// "REGISTRY" resource of the internal name.
struct Program {
    // The first two numbers form the high half that the launcher compares: {1, 0, 5, 0} counts as
    // 0x00010000.
    std::uint16_t version[4] = {1, 0, 0, 0};
    // Stored in the version block, while registry_name names the resource. The launcher wants a
    // resource with exactly the internal name, so tests make the two differ to provoke a mismatch.
    std::string internal_name = "NAVO";
    std::string registry_name = "NAVO";
    bool version_block = true;
};

// Builds the file's bytes from the description. Without a version block the file still exists and
// may keep its "REGISTRY" resource, which separates a file that lacks a version from a missing
// file.
std::string ProgramBytes(const Program& p) {
    const VersionStringSource strings[] = {{"FileVersion", "x"}, {"InternalName", p.internal_name}};
    std::vector<Entry> entries;
    if (p.version_block) {
        // Resource type 16 with id 1 is where Windows keeps a module's version information. The
        // language 0x0415 and code page 1250 form the single translation that VersionInfoOfAFile
        // reads back.
        entries.push_back(
            {"#16", "#1", 0,
             VersionBlockBytes({{p.version[0], p.version[1], p.version[2], p.version[3]},
                                {p.version[0], p.version[1], 0, 0},
                                0x0415,
                                1250,
                                strings})});
    }
    if (!p.registry_name.empty())
        entries.push_back({"REGISTRY", p.registry_name, 0, "[\\TROVIK]\r\n"});
    return Container(entries);
}

// The stream is a temporary and closes at the end of the statement, so the file is complete before
// anything reads it.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Windows(const fs::path& p) { return WindowsPathOfLinux(p.string()); }

// A CD root with start and the product folder, an installed copy elsewhere,
// and every seam of the launcher replaced.
class LauncherTest : public testing::Test {
  protected:
    // Takes the current folder as home and builds a tree named after the running test in it.
    // TheProgramToStart calls it again for each case, so the current folder must be home by then,
    // or the new tree would be nested in the old one.
    void SetUp() override {
        home_ = fs::current_path();
        root_ = home_ / testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes what an earlier run or case left behind, such as an installed copy that must not
        // be found now.
        fs::remove_all(root_);
        fs::create_directories(cd_root());
        // Files are created here through std::filesystem, past the platform's file layer, so its
        // remembered listings are dropped after each change to the tree.
        ForgetAllDirectoryListings();
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(cd_root()).c_str()));
    }
    // The next test takes its home from the current folder, so it must not stay inside this tree.
    void TearDown() override { fs::current_path(home_); }

    fs::path cd_root() const { return root_ / "cd"; }
    fs::path cd_folder() const { return cd_root() / "trovik"; }
    fs::path installed_folder() const { return root_ / "installed"; }
    // The Windows name ends in ".exe" while the file on disk is plain "trovik". The tests
    // therefore expect the first form in the command line and the second in the spawned program's
    // path.
    std::string cd_program() const { return Windows(cd_folder()) + "\\trovik.exe"; }
    std::string installed_program() const { return Windows(installed_folder()) + "\\trovik.exe"; }

    void WriteCd(const Program& p) {
        Write(cd_folder() / "trovik", ProgramBytes(p));
        ForgetAllDirectoryListings();
    }
    // Makes the "work" folder as well, the one the Dir value points to.
    void WriteInstalled(const Program& p) {
        Write(installed_folder() / "trovik", ProgramBytes(p));
        fs::create_directories(root_ / "work");
        ForgetAllDirectoryListings();
    }

    // Runs the launcher; the folder it left current.
    std::string Run() {
        // The launcher changes the current folder, so the result is read before home is restored.
        // A test that runs it again has to make the CD root current first.
        LauncherMain(LauncherInstance());
        const std::string now = CurrentWindowsDirectory();
        fs::current_path(home_);
        return now;
    }

    fs::path home_, root_;
    // Each recorder is declared before the guard that installs it; members are destroyed in
    // reverse order, so the guard goes while its recorder still exists.
    RecordingProcessHost processes_;
    ScopedProcessHost scoped_processes_{&processes_};
    RecordingMessageBoxDisplay boxes_;
    ScopedMessageBoxDisplay scoped_boxes_{&boxes_};
    // LC_ALL and LC_MESSAGES outrank LANG, so both are unset and a test can choose the language
    // through LANG alone. The "C" below gives the English messages.
    ScopedEnv all_{"LC_ALL", std::nullopt};
    ScopedEnv messages_{"LC_MESSAGES", std::nullopt};
    ScopedEnv lang_{"LANG", std::string("C")};
};

// A case names just what differs from the defaults: a key with full access, no values in it, a
// valid installed copy of version 1.0, and the CD's program expected in the CD's folder.
struct InstalledCase {
    const char* what;
    bool key = true;
    bool full_access = true;
    // No value means that "Path" is missing from the key, which differs from a path to a missing
    // file: the first still passes the name NAVO to the CD's program, the second does not.
    std::optional<std::string> path;  // "<installed>" stands for the installed copy
    std::optional<std::string> dir;   // "<work>" stands for a working folder
    std::uint16_t installed_version[4] = {1, 0, 0, 0};
    // When false the resource is still written, but under the name "OTHER".
    bool installed_registry = true;
    // When false only the version block is left out; the file itself is there.
    bool installed_copy = true;
    // Expected: the installed copy (with the internal name) or the CD's
    // program with or without it, and the folder it runs in.
    enum { kCd, kCdWithName, kInstalled } runs = kCd;
    enum { kCdFolder, kWorkFolder } folder = kCdFolder;
};

TEST_F(LauncherTest, TheProgramToStart) {
    using C = InstalledCase;
    // Whenever the installed copy is rejected, the Dir value is ignored with it: the CD's program
    // then runs in the CD's folder and without an argument, as if there were no key. A key that
    // cannot be opened with full access counts the same, even with version 2.0 installed.
    const C cases[] = {
        {.what = "no key", .key = false},
        {.what = "a newer installed copy",
         .path = "<installed>",
         .dir = "<work>",
         .installed_version = {2, 0, 0, 0},
         .runs = C::kInstalled,
         .folder = C::kWorkFolder},
        {.what = "the same version",
         .path = "<installed>",
         .dir = "<work>",
         .installed_version = {1, 0, 5, 0},
         .runs = C::kInstalled,
         .folder = C::kWorkFolder},
        {.what = "an older build: the low half is not compared",
         .path = "<installed>",
         .dir = "<work>",
         .installed_version = {1, 0, 0, 0},
         .runs = C::kInstalled,
         .folder = C::kWorkFolder},
        {.what = "an older minor version",
         .path = "<installed>",
         .dir = "<work>",
         .installed_version = {0, 9, 9, 9},
         .runs = C::kCd},
        {.what = "a newer minor version",
         .path = "<installed>",
         .dir = "<work>",
         .installed_version = {1, 1, 0, 0},
         .runs = C::kInstalled,
         .folder = C::kWorkFolder},
        {.what = "no Dir: the CD folder", .path = "<installed>", .runs = C::kInstalled},
        {.what = "no Path: the CD program is the installed copy", .runs = C::kCdWithName},
        {.what = "no Path but a Dir",
         .dir = "<work>",
         .runs = C::kCdWithName,
         .folder = C::kWorkFolder},
        {.what = "Path names a missing file", .path = "C:\\no\\such\\trovik.exe", .dir = "<work>"},
        {.what = "the installed copy has no REGISTRY of the name",
         .path = "<installed>",
         .dir = "<work>",
         .installed_registry = false},
        {.what = "the installed copy has no version block",
         .path = "<installed>",
         .dir = "<work>",
         .installed_copy = false},
        {.what = "no full access to the key",
         .full_access = false,
         .path = "<installed>",
         .dir = "<work>",
         .installed_version = {2, 0, 0, 0}},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.what);
        fs::current_path(home_);
        // The framework calls it once per test, but every case needs a clean tree and the CD root
        // as current folder. Home was made current just before, as SetUp relies on it.
        SetUp();
        // The recorder lives as long as the test, and exactly one spawn is expected for each case.
        processes_.spawns.clear();
        Program cd;
        cd.version[2] = 5;  // build 5 on the CD
        WriteCd(cd);
        Program installed;
        std::copy(std::begin(c.installed_version), std::end(c.installed_version),
                  installed.version);
        if (!c.installed_registry) installed.registry_name = "OTHER";
        installed.version_block = c.installed_copy;
        WriteInstalled(installed);

        RegistryContent content;
        // Dereferences the value unchecked, so callers test it first.
        auto fill = [&](const std::optional<std::string>& v) {
            if (*v == "<installed>") return installed_program();
            if (*v == "<work>") return Windows(root_ / "work");
            return *v;
        };
        // Created apart from the values, so that a case can have the key with neither Path nor Dir
        // in it.
        if (c.key) content.CreateKey(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO");
        if (c.key && c.path) {
            // REG_SZ data is normally stored with its closing zero, and the store takes the bytes
            // as given.
            const std::string v = fill(c.path) + '\0';
            content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Path", REG_SZ,
                             v);
        }
        if (c.key && c.dir) {
            const std::string v = fill(c.dir) + '\0';
            content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Dir", REG_SZ,
                             v);
        }
        // Both stores hold the same content; only the access they grant differs, so the last case
        // fails for that reason alone. The cast below gives the two pointers a common type.
        MemoryRegistryStore full(content);
        ReadOnlyRegistryStore readOnly(content);
        const ScopedRegistryStore store(c.full_access ? static_cast<RegistryStore*>(&full)
                                                      : &readOnly);

        const std::string folder = Run();
        ASSERT_EQ(processes_.spawns.size(), 1u);
        const SpawnRequest& spawn = processes_.spawns[0];
        switch (c.runs) {
            case C::kCd:
                EXPECT_EQ(spawn.command_line, "\"" + cd_program() + "\"");
                EXPECT_EQ(fs::path(spawn.program), cd_folder() / "trovik");
                // The first element is the program itself, so one element means that no internal
                // name was passed.
                EXPECT_EQ(spawn.argv.size(), 1u) << "no argument";
                break;
            case C::kCdWithName:
                EXPECT_EQ(spawn.command_line, "\"" + cd_program() + "\" NAVO");
                EXPECT_EQ(fs::path(spawn.program), cd_folder() / "trovik");
                break;
            case C::kInstalled:
                EXPECT_EQ(spawn.command_line, "\"" + installed_program() + "\" NAVO");
                EXPECT_EQ(fs::path(spawn.program), installed_folder() / "trovik");
                break;
        }
        if (c.runs != C::kCd) {
            EXPECT_EQ(spawn.argv, (std::vector<std::string>{spawn.program, "NAVO"}));
        }
        const fs::path expectedFolder = c.folder == C::kCdFolder ? cd_folder() : root_ / "work";
        EXPECT_EQ(fs::path(spawn.directory), expectedFolder);
        // The launcher moves to the folder itself besides handing it to the new process, so both
        // are checked.
        EXPECT_EQ(folder, Windows(expectedFolder));
        // The boxes are not cleared between cases, so one shown in an earlier case would fail here
        // as well. Falling back to the CD is silent.
        EXPECT_TRUE(boxes_.boxes.empty());
    }
}

// Folders with blanks, next to files named like their first word: the
// program checked is the program started, never the file before the blank.
TEST_F(LauncherTest, PathsWithBlanksStartTheCheckedProgram) {
    const fs::path cdRoot = root_ / "P\xC5\x82yta CD";                                // "Płyta CD"
    const fs::path installed = root_ / "Program Files" / "Trovik \xC5\xBC\xC3\xB3\xC5\x82w";  // "Trovik żółw"
    const fs::path work = root_ / "Moje dane";
    // An unquoted command line lets Windows try the text before each blank as a program: for a
    // path into "Program Files" that would be the file "Program". The decoys stand at exactly
    // those places.
    for (const fs::path& decoy : {root_ / "P\xC5\x82yta", root_ / "Program", root_ / "Moje"})
        Write(decoy, "decoy");
    Write(cdRoot / "trovik" / "trovik", ProgramBytes(Program()));
    Write(installed / "trovik", ProgramBytes(Program()));
    fs::create_directories(work);
    ForgetAllDirectoryListings();
    const std::string installedProgram = Windows(installed) + "\\trovik.exe";
    const std::string cdProgram = Windows(cdRoot / "trovik") + "\\trovik.exe";

    // Without the key the CD's copy starts with no argument; with it the installed copy of the
    // same version starts with its name, in the folder with a blank.
    for (bool withKey : {false, true}) {
        SCOPED_TRACE(withKey ? "installed copy" : "CD copy");
        processes_.spawns.clear();
        RegistryContent content;
        if (withKey) {
            content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Path", REG_SZ,
                             installedProgram + '\0');
            content.SetValue(RegistryRoot::kLocalMachine, "Software\\Brembic\\NAVO", "Dir", REG_SZ,
                             Windows(work) + '\0');
        }
        MemoryRegistryStore store(content);
        const ScopedRegistryStore scopedStore(&store);
        // Run went back to home in the previous round.
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(cdRoot).c_str()));
        Run();
        ASSERT_EQ(processes_.spawns.size(), 1u);
        const SpawnRequest& spawn = processes_.spawns[0];
        const fs::path program = withKey ? installed / "trovik" : cdRoot / "trovik" / "trovik";
        EXPECT_EQ(fs::path(spawn.program), program);
        const std::vector<std::string> argv =
            withKey ? std::vector<std::string>{spawn.program, "NAVO"}
                    : std::vector<std::string>{spawn.program};
        EXPECT_EQ(spawn.argv, argv);
        EXPECT_EQ(fs::path(spawn.directory), withKey ? work : cdRoot / "trovik");
        // The quotes enclose the program alone, and the name follows outside them:
        // "...\trovik.exe" NAVO.
        EXPECT_EQ(spawn.command_line,
                  "\"" + (withKey ? installedProgram : cdProgram) + (withKey ? "\" NAVO" : "\""));
    }
}

// A version that cannot be read ends the launcher without a message, unlike the missing resource
// in the next test.
TEST_F(LauncherTest, NoVersionBlockOnTheCdStartsNothingSilently) {
    // The order matters: SetUp has made no product folder, so the first round finds no file, and
    // the second then adds one without a version block.
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "a file without a block" : "no file");
        if (present) {
            Program p;
            p.version_block = false;
            WriteCd(p);
        }
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(cd_root()).c_str()));
        Run();
        EXPECT_TRUE(processes_.spawns.empty());
        EXPECT_TRUE(boxes_.boxes.empty());
    }
}

// A readable version block whose internal name has no matching "REGISTRY" resource stops the start
// with one box. An empty internal name counts as a mismatch too, though a resource NAVO exists.
TEST_F(LauncherTest, AMissingRegistryResourceIsReportedAndNothingStarts) {
    struct Case {
        const char* what;
        std::string internal_name, registry_name;
        const char* lang;
        const char* caption;
    } cases[] = {
        {"another name", "NAVO", "OTHER", "C", "Warning !"},
        {"no REGISTRY at all", "NAVO", "", "pl_PL.UTF-8", "TROVIK - Uwaga !"},
        {"no internal name", "", "NAVO", "C", "Warning !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the fixture's LANG for this round and puts it back at its end.
        const ScopedEnv lang("LANG", std::string(c.lang));
        boxes_.boxes.clear();
        Program p;
        p.internal_name = c.internal_name;
        p.registry_name = c.registry_name;
        WriteCd(p);
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(cd_root()).c_str()));
        Run();
        EXPECT_TRUE(processes_.spawns.empty());
        ASSERT_EQ(boxes_.boxes.size(), 1u);
        // The text is the same Polish sentence in both languages; only the caption follows LANG.
        EXPECT_EQ(boxes_.boxes[0].text,
                  "Niezgodni\xC5\x9B\xC4\x87 InternalName z nazw\xC4\x85 zasob\xC3\xB3w");
        EXPECT_EQ(boxes_.boxes[0].caption, c.caption);
        EXPECT_EQ(boxes_.boxes[0].style, MB_ICONEXCLAMATION | MB_OK);
    }
}

// DirectX is installed on the Windows 9x family alone, and only below 6.1, which is version
// 0x00040006 with revision 0x00020000. The revision counts just when the versions are equal:
// 0x00040005 is too old even with revision 0x00090000, and 0x00040007 is enough with revision 0.
// For an equal version, 0x0001FFFF is the highest revision that still installs.
TEST_F(LauncherTest, DirectXCheck) {
    struct Case {
        const char* what;
        bool windows9x;
        DWORD version, revision;
        // What the fake installer returns. The first row holds the restart code on NT, so an
        // installation started there by mistake would show up as a restart.
        INT result;
        bool installs;
        // Ids of the boxes in the order they appear: 1 announces the installation, 2 asks for a
        // restart, 3 reports a full disk.
        std::vector<unsigned> messages;
        // Only a needed restart and a full disk keep the program from starting; after another
        // failure, such as -9, it starts all the same.
        bool starts;
        bool restarts;
    } cases[] = {
        {"NT never installs", false, 0, 0, DSETUPERR_SUCCESS_RESTART, false, {}, true, false},
        {"NT with 6.1", false, 0x00040006, 0x00020000, 0, false, {}, true, false},
        {"6.1 needs nothing", true, 0x00040006, 0x00020000, 1, false, {}, true, false},
        {"newer revision", true, 0x00040006, 0x00030000, 1, false, {}, true, false},
        {"newer version", true, 0x00040007, 0, 1, false, {}, true, false},
        {"revision just below 6.1", true, 0x00040006, 0x0001FFFF, 0, true, {1}, true, false},
        {"older version", true, 0x00040005, 0x00090000, 0, true, {1}, true, false},
        {"nothing installed", true, 0, 0, 0, true, {1}, true, false},
        {"restart needed",
         true,
         0x00040005,
         0,
         DSETUPERR_SUCCESS_RESTART,
         true,
         {1, 2},
         false,
         true},
        {"no disk space",
         true,
         0x00040005,
         0,
         DSETUPERR_OUTOFDISKSPACE,
         true,
         {1, 3},
         false,
         false},
        {"the installer failed", true, 0x00040005, 0, -9, true, {1}, true, false},
    };
    // Indexed by message id; ids begin at 1, so the first element is a filler.
    const char* english[] = {
        nullptr,
        "'Velmora' requires Direct X program to work correctly.\nI will install Direct X now.",
        "To finish Direct X installation Windows 98 must be closed now.\nWhen the system is "
        "running, restart 'Velmora'",
        "Not enough memory on hard disk to install Direct X.\nThere must be at least 15 MB. "
        "Remove unnecessary files from your hard disk and start 'Velmora' again.",
    };
    // Written once, since no case changes the files. The registry stays empty, so a start means
    // the CD's program.
    WriteCd(Program());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processes_.spawns.clear();
        processes_.restarts.clear();
        boxes_.boxes.clear();
        const ScopedWindows9xFamily family(c.windows9x);
        FakeDirectXSetup setup(c.version, c.revision, c.result);
        const ScopedDirectXSetupLibrary scoped(&setup);
        MemoryRegistryStore store;
        const ScopedRegistryStore scopedStore(&store);
        ASSERT_TRUE(SetCurrentDirectoryA(Windows(cd_root()).c_str()));
        // Called directly instead of through Run to see the return value, which is 0 even when
        // nothing starts. The current folder must then be restored by hand.
        EXPECT_EQ(LauncherMain(LauncherInstance()), 0);
        fs::current_path(home_);

        // The version is asked for on NT too, although the answer changes nothing there.
        EXPECT_EQ(setup.version_queries, 1) << "asked on every platform";
        ASSERT_EQ(setup.installs.size(), c.installs ? 1u : 0u);
        if (c.installs) {
            EXPECT_EQ(setup.installs[0].root_path, "");
            EXPECT_EQ(setup.installs[0].flags, 0x10018u);
            EXPECT_FALSE(setup.installs[0].window);
        }
        ASSERT_EQ(boxes_.boxes.size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            EXPECT_EQ(boxes_.boxes[i].text, english[c.messages[i]]);
            EXPECT_EQ(boxes_.boxes[i].caption, "Warning !");
            EXPECT_EQ(boxes_.boxes[i].style, MB_ICONEXCLAMATION | MB_OK);
        }
        EXPECT_EQ(processes_.spawns.size(), c.starts ? 1u : 0u);
        // Exactly one reboot request in the restart case and none in the others, the full disk
        // included.
        EXPECT_EQ(processes_.restarts,
                  c.restarts ? std::vector<UINT>{EWX_REBOOT} : std::vector<UINT>{});
    }
}

// A Polish locale gets the Polish texts and the others get English, German among them. The Polish
// literals are split after some escapes because a hex escape takes in every hex digit that
// follows: without the break, "\x82" and the "a" of "ania" would merge into one escape.
TEST(LauncherMessages, TheSystemChoosesTheLanguage) {
    struct Case {
        const char* lang;
        unsigned id;
        const char* utf8;
    } cases[] = {
        {"pl_PL.UTF-8", 1,
         "TROVIK do poprawnego dzia\xC5\x82"
         "ania wymaga programu DirectX.\nZainstaluj\xC4\x99 "
         "teraz DirectX 6.1"},
        {"pl_PL.UTF-8", 2,
         "Aby zako\xC5\x84"
         "czy\xC4\x87 instalacj\xC4\x99 DirectX Windows musi zosta\xC4\x87 "
         "teraz zamkni\xC4\x99ty.\nGdy system wystartuje uruchom TROVIK jeszcze raz."},
        {"pl_PL.UTF-8", 3,
         "Zbyt ma\xC5\x82o pami\xC4\x99"
         "ci na dysku aby zainstalowa\xC4\x87 DirectX.\nPotrzeba "
         "przynajmniej 15MB. Usu\xC5\x84 niepotrzebne pliki z dysku i uruchom TROVIK jeszcze "
         "raz."},
        {"pl_PL.UTF-8", 4, "TROVIK - Uwaga !"},
        {"en_US.UTF-8", 4, "Warning !"},
        {"de_DE.UTF-8", 1,
         "'Velmora' requires Direct X program to work correctly.\nI will install Direct X now."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + std::to_string(c.id));
        // LC_ALL outranks the other language variables, so this test needs none of the fixture's
        // settings.
        const ScopedEnv all("LC_ALL", std::string(c.lang));
        RecordingMessageBoxDisplay boxes;
        const ScopedMessageBoxDisplay scoped(&boxes);
        // The message is chosen by number: the macro packs the id into the pointer argument.
        ShowLauncherMessage(LauncherInstance(), MAKEINTRESOURCEA(static_cast<WORD>(c.id)));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // Id 4 is the title of the box rather than its text, so that field is compared.
        if (c.id == kLauncherCaption) {
            EXPECT_EQ(boxes.boxes[0].caption, c.utf8);
        } else {
            EXPECT_EQ(boxes.boxes[0].text, c.utf8);
        }
    }
}

// A REG_SZ value may be stored without its zero, so the stored size has to limit the reading. The
// result ends at the first zero or at the end of the data, whichever comes first. The explicit
// lengths keep the zeros inside the strings: 17 covers 15 characters and two zeros, 9 covers
// "C:\c", a zero and "junk".
TEST(LauncherRegistry, ReadRegistryStringNeverReadsPastTheValue) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        // No value stands for a missing registry value, which is kept apart from an empty one.
        std::optional<std::string> expected;
    } cases[] = {
        {"with its zero", std::string("C:\\a\\trovik.exe\0", 17), "C:\\a\\trovik.exe"},
        {"without a zero", std::string("C:\\b"), "C:\\b"},
        {"a zero inside", std::string("C:\\c\0junk", 9), "C:\\c"},
        {"empty", std::string(), ""},
        {"long", std::string(500, 'x'), std::string(500, 'x')},
        {"missing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryRegistryStore store;
        const ScopedRegistryStore scoped(&store);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Brembic\\NAVO", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // For the missing case the key exists but has no "Path" in it.
        if (c.stored)
            RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.stored->data()),
                           static_cast<DWORD>(c.stored->size()));
        EXPECT_EQ(ReadRegistryString(key, "Path"), c.expected);
        RegCloseKey(key);
    }
}

// Builds a file with known values and reads them back: the fixed version, the translation table
// and the strings found through it.
TEST(LauncherVersion, VersionInfoOfAFile) {
    const fs::path file = fs::current_path() / "version" / "prog";
    Program p;
    p.version[0] = 3;
    p.version[1] = 7;
    p.internal_name = "ABC";
    Write(file, ProgramBytes(p));
    ForgetAllDirectoryListings();
    // The file was written as "prog" and is asked for as "prog.exe", the same naming that the
    // launcher's programs use.
    const FileVersionInfo info = ReadFileVersionInfo(Windows(file) + ".exe");
    ASSERT_FALSE(info.Empty());
    // The major number fills the upper 16 bits and the minor the lower: 3 and 7 give 0x00030007.
    EXPECT_EQ(info.FileVersionHigh(), 0x00030007u);
    ASSERT_EQ(info.translations.size(), 1u);
    EXPECT_EQ(info.translations[0].language, 0x0415);
    EXPECT_EQ(info.translations[0].code_page, 1250);
    EXPECT_EQ(QueryVersionString(info, "InternalName", 0), "ABC");
    // An unknown string and a translation index past the table both give an empty string, so a
    // caller cannot tell them from a string that is stored empty.
    EXPECT_EQ(QueryVersionString(info, "Missing", 0), "");
    EXPECT_EQ(QueryVersionString(info, "InternalName", 1), "") << "no second translation";
    // A missing file gives empty information, which callers have to check with Empty().
    EXPECT_TRUE(ReadFileVersionInfo(Windows(file) + "-missing").Empty());
}

// The null result is the sole sign of the failure; the process host is not even asked to spawn.
TEST(LauncherStart, AFailedStartIsNotReported) {
    RecordingProcessHost host;
    const ScopedProcessHost scoped(&host);
    EXPECT_EQ(StartProgram({"C:\\no\\such\\trovik.exe", "NAVO"}), nullptr);
    EXPECT_TRUE(host.spawns.empty());
}

}  // namespace

namespace {

// No fake setup library is installed here, so the launcher finds none to ask or to install with.
// It announces the installation and then starts the program without a restart, as after a failed
// installer.
TEST_F(LauncherTest, WithoutTheSetupLibraryWindows98InstallsAndGoesOn) {
    WriteCd(Program());
    MemoryRegistryStore store;
    const ScopedRegistryStore scopedStore(&store);
    const ScopedWindows9xFamily family(true);
    Run();
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // Of the English messages, the announcement is the one that begins with the quoted name, so
    // nine characters identify it.
    EXPECT_EQ(boxes_.boxes[0].text.substr(0, 9), "'Velmora'");
    EXPECT_EQ(processes_.spawns.size(), 1u);
    EXPECT_TRUE(processes_.restarts.empty());
}

}  // namespace
