// `start` itself, run as a program from a CD folder: it starts a stand-in
// for the main program (which records where it runs and what it got) from
// the CD or from the installed copy the registry names.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/paths.h"
#include "platform/registry/registry_file.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/winreg.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void CopyProgram(const fs::path& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Runs the program in the folder with extra environment settings; its exit code.
int RunIn(const fs::path& program, const fs::path& folder, const std::vector<std::string>& extra) {
    std::vector<std::string> settings(extra);
    for (char** e = environ; *e; ++e) settings.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& s : settings) env.push_back(s.data());
    env.push_back(nullptr);
    std::string name = program.string();
    char* argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int error = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The record's lines once the started program has written it; empty after 10 s.
std::vector<std::string> AwaitRecord(const fs::path& record) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Start, StartsTheRightProgramInTheRightFolderWithTheRightArguments) {
    const fs::path root = fs::current_path() / "start run";
    fs::remove_all(root);
    // Blanks and Polish letters everywhere; next to each folder with a blank,
    // a program named by its first word that must never be started.
    const fs::path cdRoot = root / "P\xC5\x82yta CD \xC5\xBC\xC3\xB3\xC5\x82w";  // "Płyta CD żółw"
    const fs::path installed = root / "Program Files" / "Trovik \xC4\x85";       // "Trovik ą"
    const fs::path work = root / "Moje dane \xC5\x9B";                          // "Moje dane ś"
    const fs::path dataFolder = root / "dane programu";
    const fs::path record = root / "record.txt";
    CopyProgram(TROVIK_START_PROGRAM, cdRoot / "start");
    CopyProgram(TROVIK_STAND_IN, cdRoot / "trovik" / "trovik");
    CopyProgram(TROVIK_STAND_IN, installed / "trovik");
    for (const char* decoy : {"P\xC5\x82yta", "Program", "Moje"})
        CopyProgram(TROVIK_STAND_IN, root / decoy);
    fs::create_directories(work);

    struct Case {
        const char* what;
        bool key;
        fs::path program;
        fs::path folder;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"the CD copy", false, cdRoot / "trovik" / "trovik", cdRoot / "trovik", {}},
        {"the installed copy", true, installed / "trovik", work, {"NAVO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryContent content;
        if (c.key) {
            const std::string key = "Software\\Brembic\\NAVO";
            content.SetValue(RegistryRoot::kLocalMachine, key, "Path", REG_SZ,
                             WindowsPathOfLinux((installed / "trovik.exe").string()) + '\0');
            content.SetValue(RegistryRoot::kLocalMachine, key, "Dir", REG_SZ,
                             WindowsPathOfLinux(work.string()) + '\0');
        }
        WriteBytes(dataFolder / "registry", EncodeRegistryFile(content));
        fs::remove(record);

        ASSERT_EQ(RunIn(cdRoot / "start", cdRoot,
                        {"TROVIK_DATA_DIR=" + dataFolder.string(),
                         "TROVIK_STAND_IN_RECORD=" + record.string()}),
                  0);
        const std::vector<std::string> lines = AwaitRecord(record);
        ASSERT_GE(lines.size(), 2u) << "nothing was started";
        EXPECT_EQ(fs::path(lines[0]), c.folder);
        EXPECT_EQ(fs::path(lines[1]), c.program);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), c.arguments);
    }
    fs::remove_all(root);
}

}  // namespace
