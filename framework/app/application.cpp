/*
 * Takes the program from start to end: WinMain picks up the object already published in
 * TheApplication and calls Init, Run and Exit on it. The constructor has by then settled, through
 * a named event, whether another copy runs. Init fills the registry first, because the working
 * folder, file system, fonts and window size are chosen from it in turn. The main window is made
 * last and destroyed first, as it may use the services made before it.
 */
#include "framework/app/application.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/config/config_text.h"
#include "engine/files/archive_file_system.h"
#include "engine/files/config_files.h"
#include "engine/files/crash_log.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/io_service.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/app_fonts.h"
#include "framework/app/start_up.h"
#include "platform/crt/crt_rand.h"
#include "platform/files/files.h"
#include "platform/files/version.h"
#include "platform/kernel/event.h"

Application* TheApplication = nullptr;

namespace {

constexpr char kFileListName[] = "filelist.txt";
constexpr int kArchiveCacheCapacity = 100;
constexpr int kIconResource = 350;
// The window class of a program without a title: a class needs a name.
constexpr char kUntitledClassName[] = "TROVIK";

// A start-up that fails says why, on standard error and in the crash log.
void ReportStartUpFailure(const std::string& reason) {
    const std::string text = "trovik: start-up failed: " + reason;
    std::fprintf(stderr, "%s\n", text.c_str());
    WriteCrashLogLine(text.c_str());
}

// The first call returns the size with the terminating null, the second the length without it:
// C:\GAME needs 8 and returns 7. A length not below the size means the folder changed to a longer
// one in between; that, like a failure, gives an empty string.
std::string CurrentDirectory() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return {};
    std::string text(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, text.data());
    text.resize(length < needed ? length : 0);
    return text;
}

}  // namespace

Application::EventHandle::~EventHandle() {
    if (handle) CloseHandle(handle);
}

// Publishes this object and its paths, keeping the earlier ones for the destructor, then looks for
// a running copy. If the event can be neither opened nor created, anotherCopy_ stays false and
// start-up goes on.
Application::Application(MainWindowFactory mainWindowFactory, const char* startEventName)
    : mainWindowFactory_(std::move(mainWindowFactory)) {
    previousApplication_ = TheApplication;
    TheApplication = this;
    previousPaths_ = TheAssetPaths;
    TheAssetPaths = &paths_;

    const char* fromEnvironment = std::getenv("TROVIK_START_EVENT");
    // An argument wins over the environment variable, and an empty variable counts as unset.
    const char* name = startEventName                        ? startEventName
                       : fromEnvironment && *fromEnvironment ? fromEnvironment
                                                             : kStartEventName;
    startEvent_.handle = OpenEventA(EVENT_ALL_ACCESS, FALSE, name);
    if (startEvent_.handle) {
        SetEvent(startEvent_.handle);
        anotherCopy_ = true;
    } else {
        // Auto-reset and unsignalled at first. GetLastError has to be read straight after, before
        // another call can change it.
        startEvent_.handle = CreateEventA(nullptr, FALSE, FALSE, name);
        // Another copy may have made it between the two calls.
        if (startEvent_.handle && GetLastError() == ERROR_ALREADY_EXISTS) {
            SetEvent(startEvent_.handle);
            anotherCopy_ = true;
        }
    }
    InstallCrashHandler();
}

Application::~Application() {
    mainWindow_.reset();
    fileSystem_.reset();
    ioService_.reset();
    // The globals are put back only while they still point here, so another application's own are
    // left in place.
    if (TheAssetPaths == &paths_) TheAssetPaths = previousPaths_;
    if (TheApplication == this) TheApplication = previousApplication_;
}

bool Application::Init(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    // Leaves before any system setting is touched, so Exit has no font smoothing to restore.
    if (anotherCopy_) return false;
    // A missing disk or file then comes back as an error code instead of a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    instance_ = instance;
    SelectConfigResource(registry_, instance, commandLine);

    registry_.SetCurrentSection("\\TROVIK\\");
    ParseConfigString(registry_, commandLine);

    String language(commandLine);
    // The first text that is not empty decides: command line, LangDefault, then polish.
    if (language.IsEmpty()) language = registry_.GetString("\\TROVIK\\LangDefault", "");
    if (language.IsEmpty()) language = "polish";
    paths_.SetLanguage(language);

    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    nt_ = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    CrtSrand(static_cast<unsigned>(std::time(nullptr)));

    ioService_ = std::make_unique<IoService>();

    registry_.SetCurrentSection("\\TROVIK\\");
    // The folder is switched before SetUpFileSystem reads the current one; SwitchToCD wins when
    // both are set.
    if (registry_.GetInt("SwitchToCD", 0)) {
        SwitchToDataCd();
    } else if (registry_.GetInt("SwitchToExeDir", 0)) {
        SwitchToExeDirectory();
    }

    SetUpFileSystem();

    // Loaded before the fonts, title, size and window mode are read, so that its entries can still
    // count for them.
    const String additional = registry_.GetString("AdditionalReg", "");
    if (!additional.IsEmpty()) {
        LoadConfigResource(registry_, additional.c_str(), true,
                           MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    }

    SetUpAppFonts(registry_);

    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &savedFontSmoothing_, 0);
    fontSmoothingSaved_ = true;
    SystemParametersInfoA(SPI_SETFONTSMOOTHING, FALSE, nullptr, 0);

    title_ = registry_.GetString("Title", "");
    const Point resolution = registry_.GetPoint("\\TROVIK\\Res", Point{640, 480});
    width_ = resolution.x;
    height_ = resolution.y;
    windowed_ = registry_.GetInt("Windowed", 0) != 0;

    return OpenMainWindow(instance, showCommand);
}

// With Mount set, the named archive is mounted at "."; otherwise files come from disk, and
// filelist.txt is passed on only when FileList is not 0. Needs ioService_ to exist already.
// fileSystem_ keeps ownership, and SetTheFileSystem gets a plain pointer.
void Application::SetUpFileSystem() {
    const std::string current = CurrentDirectory();
    const String mount = registry_.GetString("Mount", "");
    if (!mount.IsEmpty()) {
        fileSystem_ = std::make_unique<VirtualFileSystem>(current.c_str(), ioService_.get());
        fileSystem_->Mount(".", nullptr, OpenArchive(mount.c_str(), kArchiveCacheCapacity, 0));
    } else {
        const bool logOpens = registry_.GetInt("FileList", 0) != 0;
        fileSystem_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), ioService_.get(),
            logOpens ? kFileListName : nullptr);
    }
    SetTheFileSystem(fileSystem_.get());
    InstallPathSubstitutionClearer();
}

bool Application::OpenMainWindow(HINSTANCE instance, int showCommand) {
    instance_ = instance;
    mainWindow_ = CreateMainWindow();
    if (!mainWindow_) return false;
    ShowWindow(mainWindow_->Handle(), showCommand);
    return true;
}

std::unique_ptr<MainWindowBase> Application::CreateMainWindow() {
    // The title names the class; without one the window is untitled.
    const char* className = title_.IsEmpty() ? kUntitledClassName : title_.c_str();
    WNDCLASSEXA windowClass;
    FillWindowClass(WindowProc, &windowClass, className, instance_);
    // The program draws its own pointer.
    windowClass.hCursor = nullptr;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    LoadWindowIcons(kIconResource, &windowClass);
    // Fails as well when an earlier start registered the class.
    RegisterClassExA(&windowClass);

    std::unique_ptr<MainWindowBase> window = mainWindowFactory_ ? mainWindowFactory_() : nullptr;
    if (!window) {
        ReportStartUpFailure("the program has no main window to open");
        return nullptr;
    }

    const DWORD style = windowed_ ? WS_CAPTION | WS_SYSMENU : WS_POPUP | WS_VISIBLE;
    const DWORD exStyle = windowed_ ? 0 : WS_EX_TOPMOST;
    // Only the distance between the edges is used, so the 50s cancel out. A 640 x 480 popup has no
    // frame and keeps that size; a windowed one grows by its borders and caption. The style must
    // be the one the window is created with.
    RECT rect{50, 50, 50 + width_, 50 + height_};
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);

    WindowCreateParams params(className, title_.c_str(), instance_, nullptr, style);
    params.exStyle = exStyle;
    params.width = rect.right - rect.left;
    params.height = rect.bottom - rect.top;
    window->Create(params);
    if (!window->Handle()) {
        ReportStartUpFailure("the main window (class \"" + std::string(className) + "\", " +
                             std::to_string(width_) + " x " + std::to_string(height_) +
                             (windowed_ ? ", windowed" : ", full screen") +
                             ") could not be created");
        return nullptr;
    }
    ShowWindow(window->Handle(), SW_SHOW);
    return window;
}

// OnIdle is called only on an empty queue; when it returns true, the queue is looked at again at
// once. WM_QUIT is not dispatched: it ends the loop, and its wParam outlives the window in msg.
int Application::Run() {
    if (!mainWindow_) return 0;
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            const HACCEL table = mainWindow_->Accelerators();
            if (!table || !TranslateAcceleratorA(mainWindow_->Handle(), table, &msg)) {
                TranslateMessage(&msg);
            }
            DispatchMessageA(&msg);
        } else if (!mainWindow_->OnIdle()) {
            WaitMessage();
        }
    }
    mainWindow_.reset();
    return static_cast<int>(msg.wParam);
}

void Application::Exit() {
    // Only what Init saved is put back: a second copy leaves the setting alone.
    if (fontSmoothingSaved_) {
        SystemParametersInfoA(SPI_SETFONTSMOOTHING, static_cast<UINT>(savedFontSmoothing_), nullptr,
                              0);
        // Keeps a second call from restoring the setting again.
        fontSmoothingSaved_ = false;
    }
    // A main window still there may use the file system as it goes.
    mainWindow_.reset();
    ioService_.reset();
    fileSystem_.reset();
}

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand) {
    Application* application = TheApplication;
    if (!application) return 0;
    int result = 0;
    if (application->Init(instance, previous, commandLine, showCommand))
        result = application->Run();
    // Init can fail after switching font smoothing off, so this does not depend on its result.
    application->Exit();
    return result;
}
