#pragma once
// The program's one window and the driver of everything that moves: it makes
// the display, the sound output, the cursor and the root module when the
// window is created, runs a frame whenever the message queue is empty, hands
// input to the current screen, switches screens by their exit codes and
// rebuilds a fresh screen when one fails.

#include <memory>

#include "engine/display/display.h"
#include "engine/display/display_setup.h"
#include "engine/display/draw_engine.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound_system.h"
#include "framework/app/application.h"
#include "framework/app/frame_pacer.h"
#include "framework/app/joystick.h"
#include "framework/app/program_cursor.h"
#include "framework/app/timer_list.h"
#include "framework/modules/module.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

class MainWindow : public MainWindowBase, public SceneHost {
public:
    // How long a screen that reported its code may still keep the switch waiting.
    static constexpr int kLeaveWaitMs = 2000;
    // How many empty answers in a row a switch takes before it gives up on
    // a flow that has no screen.
    static constexpr int kMaxEmptyAnswers = 1000;

    explicit MainWindow(Application& application);
    ~MainWindow() override;

    void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(const CREATESTRUCTA* create) override;
    void OnDestroy() override;
    void OnLButtonDown(int x, int y, WPARAM keys) override;
    void OnLButtonUp(int x, int y, WPARAM keys) override;
    void OnRButtonDown(int x, int y, WPARAM keys) override;
    void OnRButtonUp(int x, int y, WPARAM keys) override;
    void OnMouseMove(int x, int y, WPARAM keys) override;
    void OnMove(int x, int y) override;
    void OnChar(WPARAM code, LPARAM flags) override;
    void OnKeyDown(WPARAM virtualKey, LPARAM flags) override;

    bool OnIdle() override;
    virtual void OnHScroll(int code, int position, HWND control);
    virtual void OnVScroll(int code, int position, HWND control);
    virtual void OnActivateApp(bool active, DWORD threadId);

    void RunFrame();
    void UpdateFrame();
    void RenderFrame();
    void SwitchScreen();

    // The scene's view of the program.
    int AppWidth() override { return application_.Width(); }
    int AppHeight() override { return application_.Height(); }
    RefPtr<Screen> CurrentScreen() override { return screen_; }
    void AddTimerOnce(TimerClient* target, int intervalMs, int value) override;
    void AddTimerRepeating(TimerClient* target, int intervalMs, int value) override;
    bool RemoveTimers(TimerClient* target, int value) override;

    void SetFrameRate(int fps) { pacer_.SetRate(fps); }
    const RefPtr<ProgramCursor>& GetCursor() const { return cursor_; }
    const RefPtr<Module>& RootModule() const { return root_; }
    SoundSystem* GetSoundSystem() const { return sound_.get(); }
    DrawEngine& GetDrawEngine() { return drawEngine_; }
    const ScreenSurfaces& Surfaces() const { return surfaces_; }
    // The client area's origin on the desktop when windowed, else (0, 0).
    POINT WindowOrigin() const;
    int FramesShown() const { return framesShown_; }
    void ResetFramesShown() { framesShown_ = 0; }
    bool IsActive() const { return active_; }
    const FramePacer& Pacer() const { return pacer_; }
    TimerList& Timers() { return timers_; }

private:
    void EndFrame();
    void RestoreSurfaces();
    void RecoverScreen();
    void PollJoystick();
    void PassHover(int x, int y);
    // Runs a step on the screen; an exception ends in RecoverScreen.
    template <class Step>
    void Guarded(Step step);
    void StartScreen(RefPtr<Screen> screen);
    // Asks the root with the pending code until a screen comes: code 1 after
    // an empty answer, 2 after 20 of them or after 10 short screens in a row.
    void AdvanceToNextScreen(int attempts);
    // The pending code, the frames shown, the module folder and the aliases
    // go with the screen that set them.
    void ForgetFinishedScreen();
    void Close();

    Application& application_;
    Display display_;
    ScreenSurfaces surfaces_;
    DrawEngine drawEngine_;
    Joystick joystick_;
    DWORD buttonMask_ = 0;
    bool active_ = false;
    FramePacer pacer_;
    TimerList timers_;
    RefPtr<TextPicture> keyTestPicture_;
    std::unique_ptr<SoundSystem> sound_;
    RefPtr<Module> root_;
    RefPtr<Screen> screen_;
    RefPtr<ProgramCursor> cursor_;
    int framesShown_ = 0;
    int shortScreens_ = 0;
    int pendingValue_ = 0;
    int pendingCode_ = 0;
    DWORD codeTime_ = 0;
};

// The main window of TheApplication, or null.
MainWindow* TheMainWindow();
