/*
 * Checks CreateProcessA and ExitWindowsEx in two ways. With a RecordingProcessHost in scope,
 * requests are only collected, so the tests can look at the program, arguments and folder that a
 * command line was turned into. Without it, calls go to the normal host, and a shell script really
 * runs. The helpers write such scripts below the current directory and give their paths in Windows
 * form, which command lines and folders need here.
 */
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/kernel/kernel_object.h"
#include "platform/process/process_host.h"
#include "tests/support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

fs::path Root() { return fs::current_path() / "process"; }

std::string Windows(const fs::path& p) { return WindowsPathOfLinux(p.string()); }

fs::path WriteScript(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    // The unnamed stream closes at the end of this statement, so the script is complete before it
    // is made executable and started.
    std::ofstream(path, std::ios::trunc) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    // Comes after the file is made, so that later lookups do not rely on a listing from before it
    // existed.
    ForgetAllDirectoryListings();
    return path;
}

// CreateProcessA as the launcher calls it.
BOOL Start(std::string line, LPCSTR directory = nullptr, PROCESS_INFORMATION* out = nullptr) {
    STARTUPINFOA startup{};
    startup.cb = kStartupInfoASize;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a writable command line, which is why Start holds its own copy of the
    // string.
    const BOOL ok = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   directory, &startup, &process);
    // With out, both handles pass to the caller, who must close them. Otherwise they are closed
    // here, which does not end the process.
    if (ok && out) {
        *out = process;
    } else if (ok) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return ok;
}

TEST(CreateProcess, TheCommandLineNamesTheProgramAndItsArguments) {
    const fs::path plain = WriteScript(Root() / "bin" / "tool", "");
    const fs::path spaced = WriteScript(Root() / "my programs" / "run", "");
    const std::string bin = Windows(Root() / "bin");
    const std::string my = Windows(Root() / "my programs");
    // The name may differ in case and carry an .EXE that the file lacks, and an unquoted path may
    // contain a blank. Quotes join text within a word: x"y z" is the single argument xy z.
    struct Case {
        std::string line;
        fs::path program;
        std::vector<std::string> args;
    } cases[] = {
        {bin + "\\tool", plain, {}},
        {bin + "\\TOOL.EXE NAVO", plain, {"NAVO"}},
        {bin + "\\tool  a\tb ", plain, {"a", "b"}},
        {bin + "\\tool \"two words\" x\"y z\"", plain, {"two words", "xy z"}},
        {my + "\\run.exe arg", spaced, {"arg"}},
        {"\"" + my + "\\run\" \"a b\"", spaced, {"a b"}},
        {bin + "\\tool \xB3\xF3\x9C", plain, {"\xC5\x82\xC3\xB3\xC5\x9B"}},  // łóś
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingProcessHost host;
        const ScopedProcessHost scoped(&host);
        ASSERT_TRUE(Start(c.line));
        ASSERT_EQ(host.spawns.size(), 1u);
        const SpawnRequest& r = host.spawns[0];
        // The request keeps the line with its original bytes, beside the arguments converted to
        // UTF-8.
        EXPECT_EQ(r.command_line, c.line);
        EXPECT_EQ(fs::path(r.program), c.program);
        ASSERT_FALSE(r.argv.empty());
        EXPECT_EQ(r.argv[0], r.program);
        EXPECT_EQ(std::vector<std::string>(r.argv.begin() + 1, r.argv.end()), c.args);
        EXPECT_EQ(fs::path(r.directory), fs::current_path()) << "the caller's directory";
    }
}

TEST(CreateProcess, WhatCannotStart) {
    WriteScript(Root() / "bin" / "tool", "");
    fs::create_directories(Root() / "folder.exe");
    RecordingProcessHost host;
    const ScopedProcessHost scoped(&host);
    // An empty line, blanks alone, a missing file and a folder named like a program all give the
    // same error.
    for (const std::string& line :
         {std::string(), std::string("   "), Windows(Root() / "bin" / "missing") + " x",
          Windows(Root() / "folder.exe")}) {
        SCOPED_TRACE(line);
        SetLastError(0);
        EXPECT_FALSE(Start(line));
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    }
    SetLastError(0);
    // The program exists this time, so it is the start folder that makes the call fail.
    EXPECT_FALSE(Start(Windows(Root() / "bin" / "tool"), "C:\\no\\such\\folder"));
    EXPECT_NE(GetLastError(), 0u);
    EXPECT_TRUE(host.spawns.empty());
}

TEST(CreateProcess, TheProgramRunsWithTheCallersEnvironmentAndFolder) {
    const fs::path out = Root() / "run" / "out.txt";
    fs::create_directories(out.parent_path());
    fs::remove(out);
    // The script writes to a relative name, so out.txt appears in the expected place only if the
    // child starts in the caller's folder.
    const fs::path script = WriteScript(Root() / "run" / "report",
                                        "echo \"$1|$TROVIK_LAUNCH_TEST|$(pwd)\" > out.txt\n");
    const ScopedEnv env("TROVIK_LAUNCH_TEST", std::string("inherited"));

    const std::string before = CurrentWindowsDirectory();
    ASSERT_TRUE(SetCurrentDirectoryA(Windows(Root() / "run").c_str()));
    PROCESS_INFORMATION process{};
    const BOOL started = Start(Windows(script) + " NAVO", nullptr, &process);
    // The folder is restored before the ASSERT, which would otherwise leave the test early with
    // the wrong current directory.
    SetCurrentDirectoryA(before.c_str());
    ASSERT_TRUE(started);
    EXPECT_NE(process.dwProcessId, 0u);
    // The output is read only after the child has ended, since it might be incomplete before that.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0) << "stays ended";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "NAVO|inherited|" + fs::canonical(Root() / "run").string());
}

TEST(CreateProcess, AProgramThatCannotRunFails) {
    const fs::path data = Root() / "bin" / "data";
    fs::create_directories(data.parent_path());
    std::ofstream(data) << "not a program";
    // Mode 0644 lacks the execute permission, so the file is found but cannot be run.
    chmod(data.c_str(), 0644);
    ForgetAllDirectoryListings();
    SetLastError(0);
    EXPECT_FALSE(Start(Windows(data)));
    EXPECT_NE(GetLastError(), 0u);
}

TEST(ExitWindows, TheMachineIsNeverRestartedByTheProgram) {
    SetLastError(0);
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // The same call succeeds under a recording host, where it merely adds an entry to restarts.
    RecordingProcessHost host;
    const ScopedProcessHost scoped(&host);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(host.restarts, std::vector<UINT>{EWX_REBOOT});
}

}  // namespace
