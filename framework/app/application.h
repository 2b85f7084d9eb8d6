#pragma once
// The program's single application object: start-up (Init), the message loop
// (Run) and shut-down (Exit). It owns the configuration store, the I/O
// service, the file system and the main window. The program has one static
// instance; constructing it publishes TheApplication.

#include <functional>
#include <memory>
#include <string>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "engine/config/strings.h"
#include "framework/app/window.h"
#include "platform/kernel/win_types.h"

class IoService;
class VirtualFileSystem;

// What the application needs of its main window: a window object that the
// message loop gives its idle time to. The main window derives from this.
class MainWindowBase : public Window {
  public:
    // Called whenever the queue is empty; false lets the loop block in
    // WaitMessage until input arrives.
    virtual bool OnIdle() = 0;
};

// Makes the (not yet created) main window object.
using MainWindowFactory = std::function<std::unique_ptr<MainWindowBase>()>;

// The named event that tells a running copy that another one started. The
// environment variable TROVIK_START_EVENT replaces the name, so that whole
// programs can run side by side.
inline constexpr char kStartEventName[] = "TROVIK_START_EVENT";

class Application {
  public:
    // Null startEventName: the default name (or the environment's).
    explicit Application(MainWindowFactory mainWindowFactory = {},
                         const char* startEventName = nullptr);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Registers the window class and creates the main window with a client
    // area of the resolution, shown; null when it cannot be made.
    virtual std::unique_ptr<MainWindowBase> CreateMainWindow();
    // The start-up sequence; false: the program ends at once (a second copy
    // is running, or there is no main window).
    virtual bool Init(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
    // The message loop; the WM_QUIT message's wParam, or 0 without a main window.
    virtual int Run();
    // Restores the font smoothing, stops the I/O service, deletes the file system.
    virtual void Exit();

    // Stores the instance, creates the main window and shows it.
    bool OpenMainWindow(HINSTANCE instance, int showCommand);

    Registry& GetRegistry() { return registry_; }
    MainWindowBase* GetMainWindow() const { return mainWindow_.get(); }
    HINSTANCE Instance() const { return instance_; }
    bool IsWindowed() const { return windowed_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const String& Title() const { return title_; }
    bool IsNT() const { return nt_; }
    bool IsAnotherCopy() const { return anotherCopy_; }
    // The single-instance event (auto-reset): signalled when another copy starts.
    HANDLE StartEvent() const { return startEvent_.handle; }
    IoService* GetIoService() const { return ioService_.get(); }
    VirtualFileSystem* GetFileSystem() const { return fileSystem_.get(); }
    String Language() const { return paths_.GetLanguage(); }
    String ModuleFolder() const { return paths_.GetModuleFolder(); }
    void SetModuleFolder(const String& folder) { paths_.SetModuleFolder(folder); }

  private:
    struct EventHandle {
        HANDLE handle = nullptr;
        EventHandle() = default;
        EventHandle(const EventHandle&) = delete;
        EventHandle& operator=(const EventHandle&) = delete;
        ~EventHandle();
    };

    void SetUpFileSystem();

    std::unique_ptr<MainWindowBase> mainWindow_;
    HINSTANCE instance_ = nullptr;
    bool windowed_ = false;
    EventHandle startEvent_;
    Registry registry_;
    std::unique_ptr<IoService> ioService_;
    std::unique_ptr<VirtualFileSystem> fileSystem_;
    int width_ = 0;
    int height_ = 0;
    String title_;
    BOOL savedFontSmoothing_ = FALSE;
    bool fontSmoothingSaved_ = false;
    bool nt_ = false;
    bool anotherCopy_ = false;
    // The language and the module folder.
    AssetPaths paths_;

    MainWindowFactory mainWindowFactory_;
    Application* previousApplication_ = nullptr;
    AssetPaths* previousPaths_ = nullptr;
};

// The application object; null before it is constructed.
extern Application* TheApplication;

// The program's entry: Init, then Run when Init succeeded; Exit always. Run's
// result, or 0 when Init failed (or there is no application).
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
