/*
 * Decides whether DirectX must be installed first, then picks one of two copies of the main
 * program and starts it. The CD copy's InternalName ties the steps together: it names the resource
 * both copies must hold, ends the registry key of the installed copy, and becomes that copy's
 * argument. The current directory is set while choosing, before the start, because the new process
 * inherits it.
 */
#include "launcher/launcher.h"

#include <vector>

#include "launcher/file_version_info.h"
#include "launcher/launcher_messages.h"
#include "platform/dsetup/dsetup.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"
#include "platform/files/version.h"
#include "platform/kernel/kernel_object.h"
#include "platform/loader/loader.h"
#include "platform/process/process.h"

namespace {

// A module loaded as data, released at the end of its scope.
class DataFile {
  public:
    // Loading as data maps the file without running its code. A failed load leaves a null module,
    // which the other methods allow for.
    explicit DataFile(const std::string& path)
        : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataFile() {
        if (module_) FreeLibrary(module_);
    }
    // A copy would free the same module twice.
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    bool HasRegistryResource(const std::string& name) const {
        return module_ && FindResourceInModule(module_, kRegistryResourceType, name.c_str(),
                                               MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    }

  private:
    HMODULE module_;
};

// Holds a registry key open for its scope. Full access is asked for, so a key the user may only
// read counts as missing, just like one that does not exist.
class OpenKey {
  public:
    OpenKey(HKEY root, const std::string& path) {
        if (RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~OpenKey() {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

}  // namespace

// Version 4.05 needs the install whatever its revision, 4.06 only with a revision below 2, and
// 4.07 never. Zeros count as older.
bool DirectXNeedsInstall(DWORD version, DWORD revision) {
    return version < kDirectXVersion61 ||
           (version == kDirectXVersion61 && revision < kDirectXRevision61);
}

std::optional<std::string> ReadRegistryString(HKEY key, const char* valueName) {
    DWORD size = 0;
    // The first call, without a buffer, only asks for the size in bytes.
    if (RegQueryValueExA(key, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<BYTE> buffer(size);
    // An empty value skips the second call and gives an empty text, not nullopt.
    if (size > 0 &&
        RegQueryValueExA(key, valueName, nullptr, nullptr, buffer.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call rewrites size with the bytes it delivered, so the text is cut to that and
    // never runs past the buffer.
    std::string text(buffer.begin(), buffer.begin() + std::min<std::size_t>(size, buffer.size()));
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

std::string CommandLineOf(const ProgramToStart& start) {
    // A Windows path holds no double quote, so quoting keeps it whole.
    std::string line = "\"" + start.program + "\"";
    if (!start.arguments.empty()) line += " " + start.arguments;
    return line;
}

HANDLE StartProgram(const ProgramToStart& start) {
    // CreateProcessA takes a writable command line, hence a local copy.
    std::string line = CommandLineOf(start);
    STARTUPINFOA startup{};
    startup.cb = kStartupInfoASize;
    startup.wShowWindow = 1;  // SW_SHOWNORMAL, though no flag makes it count
    PROCESS_INFORMATION process{};
    // The program is named apart from the line: no other file can be taken for it.
    if (!CreateProcessA(start.program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return nullptr;
    // Only the process handle is passed on, and the caller must close it.
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool FindMainProgram(HINSTANCE instance, ProgramToStart* start) {
    std::string folder = CurrentWindowsDirectory();
    // A drive root such as "D:\" already ends in a backslash; "D:\GAMES" gets one added.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    folder += kProductFolder;
    const std::string cdProgram = folder + "\\" + kMainProgramFile;

    const FileVersionInfo cdInfo = ReadFileVersionInfo(cdProgram);
    // Without a version block on the CD program the launcher ends with no message; a wrong or
    // missing InternalName is reported below.
    if (cdInfo.Empty()) return false;
    const std::string internalName = QueryVersionString(cdInfo, "InternalName", 0);

    const DataFile cdFile(cdProgram);
    if (internalName.empty() || !cdFile.HasRegistryResource(internalName)) {
        ShowLauncherMessage(instance, kInternalNameMismatchText);
        return false;
    }

    *start = ProgramToStart{cdProgram, ""};
    std::string directory = folder;
    // From here on the CD copy is the answer unless the installed one passes every check.
    const OpenKey key(HKEY_LOCAL_MACHINE, kInstalledCopyKey + internalName);
    if (key.get()) {
        // Without a "Path" the CD program is checked as the installed copy.
        const std::string installed = ReadRegistryString(key.get(), "Path").value_or(cdProgram);
        const FileVersionInfo installedInfo = ReadFileVersionInfo(installed);
        const DataFile installedFile(installed);
        // Only major and minor numbers are compared: an installed 1.2 passes against any 1.2 on
        // the CD, while 1.1 loses to it.
        if (!installedInfo.Empty() && installedInfo.FileVersionHigh() >= cdInfo.FileVersionHigh() &&
            installedFile.HasRegistryResource(internalName)) {
            // Without "Dir" the installed program runs in the CD's product folder.
            directory = ReadRegistryString(key.get(), "Dir").value_or(folder);
            *start = ProgramToStart{installed, internalName};
        }
    }
    SetCurrentDirectoryA(directory.c_str());
    return true;
}

int LauncherMain(HINSTANCE instance) {
    OSVERSIONINFOA os{};
    // GetVersionExA needs the structure's size filled in before the call.
    os.dwOSVersionInfoSize = sizeof os;
    GetVersionExA(&os);

    DWORD version = 0, revision = 0;
    DirectXSetupGetVersion(&version, &revision);
    // On the NT line of Windows the DirectX check is skipped and the program is started directly.
    if (os.dwPlatformId != VER_PLATFORM_WIN32_NT && DirectXNeedsInstall(version, revision)) {
        ShowLauncherMessage(instance, MAKEINTRESOURCEA(kDirectXNeededText));
        char root[] = "";
        const INT result = DirectXSetupA(nullptr, root, DSETUP_DIRECTX);
        // A needed restart or a full disk ends the run without starting the program. Any other
        // result, failures included, goes on to the start below.
        if (result == DSETUPERR_SUCCESS_RESTART) {
            ShowLauncherMessage(instance, MAKEINTRESOURCEA(kRestartNeededText));
            ExitWindowsEx(EWX_REBOOT, 0);
            return 0;
        }
        if (result == DSETUPERR_OUTOFDISKSPACE) {
            ShowLauncherMessage(instance, MAKEINTRESOURCEA(kNoDiskSpaceText));
            return 0;
        }
    }

    ProgramToStart start;
    if (FindMainProgram(instance, &start)) {
        // Closing the handle does not end the program; it runs on after the launcher has gone.
        if (HANDLE process = StartProgram(start)) CloseHandle(process);
    }
    return 0;
}
