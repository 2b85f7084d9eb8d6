/*
 * Starts Linux programs for code written against the Windows process calls. CreateProcessA finds
 * the program, splits the arguments and resolves the working directory into a SpawnRequest, which
 * the current ProcessHost runs. The pid that comes back goes into a ProcessObject, whose Wait also
 * reaps the child. SetProcessHost and ScopedProcessHost replace the host by changing g_host.
 */
#include "platform/process/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/kernel/kernel_object.h"
#include "platform/process/process_host.h"

extern char** environ;

namespace {

// Null selects the built-in system host; the pointer is borrowed and not deleted here.
ProcessHost* g_host = nullptr;

// A started program; waiting reaps it.
class ProcessObject : public KernelObject {
  public:
    explicit ProcessObject(int pid) : pid_(pid) {}

    DWORD Wait(DWORD ms) override {
        // The lock covers waitpid and ended_ together: once reaped, a pid may be given to another
        // process, so it must not be waited for again.
        std::lock_guard<std::mutex> lock(mutex_);
        if (pid_ <= 0 || ended_) return WAIT_OBJECT_0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            int status = 0;
            // A finite wait polls: with ms 0 and a running child this gives 0, the deadline has
            // passed, and WAIT_TIMEOUT follows without a sleep. INFINITE blocks in waitpid
            // instead.
            const pid_t done = waitpid(pid_, &status, ms == INFINITE ? 0 : WNOHANG);
            // An error other than an interruption, such as no such child, means that nothing is
            // left to wait for, so it counts as ended.
            if (done == pid_ || (done < 0 && errno != EINTR)) {
                ended_ = true;
                return WAIT_OBJECT_0;
            }
            if (ms != INFINITE && std::chrono::steady_clock::now() >= deadline) return WAIT_TIMEOUT;
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

  private:
    std::mutex mutex_;
    int pid_;
    bool ended_ = false;
};

// The main thread of a started program: a handle to close, nothing more.
class ThreadStub : public KernelObject {};

bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseCp1250(a, b) == 0;
}

bool FindProgram(std::string_view windowsPath, std::string* linuxPath) {
    const std::string full = FullWindowsPath(windowsPath);
    if (full.empty()) return false;
    std::vector<std::string> tries;
    // The name without its extension is tried first: C:\app\tool.exe looks for tool and then for
    // tool.exe.
    if (full.size() > 4 && SameNoCase(std::string_view(full).substr(full.size() - 4), ".exe"))
        tries.push_back(full.substr(0, full.size() - 4));
    tries.push_back(full);
    for (const std::string& t : tries) {
        ResolvedPath resolved;
        // A program must resolve to kind 2, the kind that CreateProcessA refuses as a working
        // directory. The output is set only on success.
        if (ResolvePath(t, PathUse::kExisting, resolved) && resolved.kind == 2) {
            *linuxPath = resolved.linux_path;
            return true;
        }
    }
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blank-separated words, double quotes grouping.
std::vector<std::string> SplitArguments(std::string_view text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        std::string word;
        bool quoted = false;
        // Quotes are dropped and may sit inside a word: a"b c"d e gives "ab cd" and "e", and a
        // bare "" gives an empty argument. An unclosed quote runs to the end of the text.
        for (; i < text.size() && (quoted || !IsBlank(text[i])); ++i) {
            if (text[i] == '"') {
                quoted = !quoted;
            } else {
                word += text[i];
            }
        }
        out.push_back(Cp1250ToUtf8(word));
    }
    return out;
}

// The program at the start of the line and where its arguments begin.
bool ParseCommandLine(std::string_view line, std::string* program, std::size_t* rest) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    if (start < line.size() && line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        if (!FindProgram(line.substr(start + 1, end - start - 1), program)) return false;
        *rest = close == std::string_view::npos ? line.size() : close + 1;
        return true;
    }
    // An unquoted path may hold blanks, so longer and longer prefixes are tried. For C:\my
    // tools\run.exe -x that is C:\my, then C:\my tools\run.exe, which leaves -x as the arguments.
    // The shortest prefix that names a program wins.
    for (std::size_t end = start;; ++end) {
        end = line.find_first_of(" \t", end);
        if (end == std::string_view::npos) end = line.size();
        if (end > start && FindProgram(line.substr(start, end - start), program)) {
            *rest = end;
            return true;
        }
        if (end >= line.size()) break;
    }
    return false;
}

}  // namespace

int SystemProcessHost::Spawn(const SpawnRequest& request) {
    std::vector<char*> argv;
    // The pointers lead into the request's own strings, which outlive the call; posix_spawn needs
    // the null that closes the list.
    for (const std::string& a : request.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!request.directory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, request.directory.c_str());
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, request.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error instead of setting errno, while CreateProcessA reads errno to
    // choose the Windows error.
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

bool SystemProcessHost::RestartSystem(UINT) { return false; }

ProcessHost& CurrentProcessHost() {
    static SystemProcessHost system;
    return g_host ? *g_host : system;
}

void SetProcessHost(ProcessHost* host) { g_host = host; }

// Scopes may nest if they end in reverse order, since each puts back the host it found.
ScopedProcessHost::ScopedProcessHost(ProcessHost* host) : previous_(g_host) { g_host = host; }
ScopedProcessHost::~ScopedProcessHost() { g_host = previous_; }

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment, LPCSTR currentDirectory,
                    LPSTARTUPINFOA startupInfo, LPPROCESS_INFORMATION processInformation) {
    // A custom environment block is refused; SystemProcessHost passes on this process's own
    // environment.
    if (!startupInfo || !processInformation || environment || (!applicationName && !commandLine)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SpawnRequest request;
    const std::string_view line = commandLine ? commandLine : "";
    request.command_line = std::string(line);
    std::size_t rest = 0;
    if (applicationName) {
        if (!FindProgram(applicationName, &request.program)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        // The command line then starts with the program's own name.
        std::vector<std::string> words = SplitArguments(line);
        request.argv.push_back(request.program);
        // Word 0 is skipped because argv already starts with the resolved path. An empty command
        // line adds no arguments.
        for (std::size_t i = 1; i < words.size(); ++i) request.argv.push_back(words[i]);
    } else {
        if (!ParseCommandLine(line, &request.program, &rest)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return FALSE;
        }
        request.argv.push_back(request.program);
        for (std::string& w : SplitArguments(line.substr(rest))) request.argv.push_back(w);
    }
    if (currentDirectory) {
        ResolvedPath resolved;
        if (!ResolvePath(FullWindowsPath(currentDirectory), PathUse::kExisting, resolved) ||
            resolved.kind == 2) {
            SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        request.directory = resolved.linux_path;
    } else {
        // Taking c_str() ends the text at getcwd's null and drops the rest of the buffer. If
        // getcwd fails, the directory stays empty and SystemProcessHost does not change it for the
        // child.
        std::string here(4096, '\0');
        if (getcwd(here.data(), here.size())) request.directory = here.c_str();
    }
    const int pid = CurrentProcessHost().Spawn(request);
    if (pid < 0) {
        // A host that returns a negative pid must have set errno: ENOENT becomes file not found,
        // everything else access denied.
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    processInformation->hProcess = HandleOf(new ProcessObject(pid));
    processInformation->hThread = HandleOf(new ThreadStub);
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
    return TRUE;
}

BOOL ExitWindowsEx(UINT flags, DWORD) {
    // SystemProcessHost always refuses, so this succeeds only under a replacement host that
    // agrees.
    if (CurrentProcessHost().RestartSystem(flags)) return TRUE;
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
