/*
 * Checks which folder is chosen for the program's state files from the environment, and how fixed
 * Windows paths are mapped into it. Each test redirects the environment variables to a scratch
 * tree below the current folder and compares absolute paths. The folder is created as part of
 * asking for it, and a failure shows as an empty string.
 */
#include "platform/kernel/state_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const char* name) {
    fs::path path = fs::current_path() / "state_folder_test" / name;
    // Old results are removed so that a folder found later was made by this run. The folder itself
    // is not created here.
    fs::remove_all(path);
    return path;
}

struct FolderCase {
    const char* name;
    // No value means that the variable is not set, which is a separate case from an empty string.
    std::optional<std::string> state_dir;
    std::optional<std::string> xdg_state_home;
    std::string expected;
};

TEST(StateFolderTest, ChoosesAndCreatesTheFolder) {
    const fs::path root = Scratch("choose");
    const std::string r = root.string();
    const FolderCase cases[] = {
        {"explicit folder wins", r + "/explicit/deep", r + "/xdg", r + "/explicit/deep"},
        {"trailing slash", r + "/explicit/slash/", std::nullopt, r + "/explicit/slash"},
        // The program changes its current folder: the folder is kept absolute.
        {"relative explicit folder", std::string("state_folder_test/choose/relative"), std::nullopt,
         r + "/relative"},
        {"XDG state home", std::nullopt, r + "/xdg", r + "/xdg/trovik"},
        {"empty explicit folder is unset", std::string(), r + "/xdg", r + "/xdg/trovik"},
        {"relative XDG path is ignored", std::nullopt, std::string("relative"),
         r + "/home/.local/state/trovik"},
        {"home by default", std::nullopt, std::nullopt, r + "/home/.local/state/trovik"},
    };
    // With HOME redirected, the cases that fall back to it stay inside the scratch tree.
    ScopedEnv home("HOME", r + "/home");
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv state("TROVIK_STATE_DIR", c.state_dir);
        ScopedEnv xdg("XDG_STATE_HOME", c.xdg_state_home);
        EXPECT_EQ(StateFolder(), c.expected);
        // Asking for the folder must also have created it, with all missing parents.
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST(StateFolderTest, AFolderThatCannotBeMadeGivesNothing) {
    const fs::path root = Scratch("blocked");
    fs::create_directories(root);
    // A regular file stands where a parent folder is needed, so creation fails whatever rights the
    // user has.
    std::ofstream(root / "file") << "x";
    ScopedEnv state("TROVIK_STATE_DIR", (root / "file" / "below").string());
    EXPECT_EQ(StateFolder(), "");
    // Without a folder there must be no path at all, not a bare file name that would land in the
    // current folder.
    EXPECT_EQ(StateFilePath("c:\\trovik_crash.log"), "");
}

TEST(StateFolderTest, FixedWindowsPathsKeepOnlyTheirFileName) {
    const fs::path root = Scratch("paths");
    ScopedEnv state("TROVIK_STATE_DIR", root.string());
    const std::string r = root.string();
    const struct {
        // All up to the last backslash, slash or colon is dropped, so "c:nuty.dat" keeps
        // "nuty.dat". If an empty name or ".." is left, the result is empty.
        const char* windows;
        std::string linux_path;
    } cases[] = {
        {"c:\\trovik_crash.log", r + "/trovik_crash.log"},
        {"C:\\TEMP\\dane.out", r + "/dane.out"},
        {"c:nuty.dat", r + "/nuty.dat"},
        {"\\data07.out", r + "/data07.out"},
        {"plain.txt", r + "/plain.txt"},
        {"c:\\temp/mixed.out", r + "/mixed.out"},
        {"c:\\\xB3\xF3\x64\x9F.txt",
         r + "/\xC5\x82\xC3\xB3\x64\xC5\xBA.txt"},  // Windows-1250 to UTF-8
        {"c:\\temp\\", ""},
        {"c:\\temp\\..", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(StateFilePath(c.windows), c.linux_path);
    }
}

}  // namespace
