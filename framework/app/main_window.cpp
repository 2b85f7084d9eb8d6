/*
 * Drives the program from the window's messages: creation builds the sound, display, cursor and
 * root module, and while the application is active each idle call runs frames of update, draw and
 * screen switch. The root module supplies one screen at a time; a screen's nonzero exit code stays
 * pending until the screen may leave, then goes back to the root to find the next one. Button and
 * key handlers give their event to the current screen and run an extra update at once. Work on the
 * screen runs under a catch-all that swaps a failed screen for a fresh one, so screen_ must be
 * tested again after such a step.
 */
#include "framework/app/main_window.h"

#include "engine/files/clock.h"
#include "engine/files/virtual_file_system.h"
#include "engine/pictures/colour_key_test.h"
#include "engine/pictures/picture_context.h"
#include "engine/sound/direct_sound_system.h"
#include "framework/menus/menu_window.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/window_hooks.h"
#include "framework/widgets/state_sprite.h"
#include "platform/kernel/event.h"

namespace {
// Set in the constructor, before the window has a handle, so code that needs the real window must
// also test Handle().
MainWindow* g_mainWindow = nullptr;
}

MainWindow* TheMainWindow() { return g_mainWindow; }

MainWindow::MainWindow(Application& application) : application_(application) {
    joystick_.Open(0);
    g_mainWindow = this;
    SetTheSceneHost(this);
    SetFramesShownCounter(&framesShown_);
    // These setters capture this, so the destructor has to replace them before the object is gone.
    SetFrameRateSetter([this](int fps) { pacer_.SetRate(fps); });
    SetCursorHiddenSetter([this](bool hidden) {
        if (cursor_) cursor_->hidden_ = hidden;
    });
    SetWindowTitleSetter([this](const char* title) {
        if (Handle()) SetWindowTextA(Handle(), title);
    });
}

// The order matters: pictures, screen and modules go first, each global pointer is cleared before
// the object behind it is freed, and the surfaces are released before the display closes.
MainWindow::~MainWindow() {
    cursor_ = nullptr;
    screen_ = nullptr;
    root_ = nullptr;
    keyTestPicture_ = nullptr;
    timers_ = TimerList();
    SetTheSoundSystem(nullptr);
    sound_.reset();
    SetTheDrawEngine(nullptr);
    SetTheDirectDraw(nullptr);
    surfaces_.back_.Reset();
    surfaces_.primary_.Reset();
    display_.Close();
    if (TheSceneHost() == this) SetTheSceneHost(nullptr);
    SetFramesShownCounter(nullptr);
    SetFrameRateSetter(nullptr);
    SetCursorHiddenSetter(nullptr);
    SetWindowTitleSetter(nullptr);
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

void MainWindow::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATEAPP:
            OnActivateApp(wParam != 0, static_cast<DWORD>(lParam));
            return;
        case WM_HSCROLL:
            // The position is a signed 16-bit value: through SHORT a high word of 0xFFFF arrives
            // as -1, not 65535.
            OnHScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
            return;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam));
            return;
        default:
            Window::Dispatch(window, message, wParam, lParam);
    }
}

void MainWindow::OnHScroll(int, int, HWND) { NotHandled(); }
void MainWindow::OnVScroll(int, int, HWND) { NotHandled(); }

void MainWindow::OnCreate(const CREATESTRUCTA*) {
    Registry& config = application_.GetRegistry();
    sound_ = CreateConfiguredSoundSystem(config, TheFileSystem(), Handle());
    SetTheSoundSystem(sound_.get());

    if (SetUpDisplay(display_, Handle(), application_.IsWindowed(), application_.Width(),
                     application_.Height(), drawEngine_, surfaces_)) {
        SetTheDrawEngine(&drawEngine_);
        SetTheDirectDraw(display_.Interface());
        keyTestPicture_ = ColourKeyTestPicture(surfaces_);
    }
    cursor_ = MakeProgramCursor(config, application_.Width(), application_.Height());
    buttonMask_ = joystick_.ButtonMask();

    root_ = BuildModule(config, config.GetList("\\TROVIK\\MainModule"));
    if (!root_) {
        StartScreen(nullptr);
        return;
    }
    root_->Start(0);
    RefPtr<Screen> first = root_->CreateScreen();
    if (first) {
        StartScreen(std::move(first));
    } else {
        // The flow may open with entries that build no screen: ask on as a
        // switch would.
        pendingCode_ = 1;
        pendingValue_ = 0;
        // Starts at 1 because the CreateScreen call above already gave one empty answer.
        AdvanceToNextScreen(1);
    }
}

void MainWindow::StartScreen(RefPtr<Screen> screen) {
    screen_ = std::move(screen);
    if (screen_) {
        screen_->Start();
    } else {
        // Nothing to show and nothing that could change that: end rather
        // than sit on a black window.
        Close();
    }
}

// Posts the message instead of destroying the window here, so the frame or handler that asked can
// finish before the close is dispatched.
void MainWindow::Close() {
    if (Handle()) PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

void MainWindow::ForgetFinishedScreen() {
    pendingCode_ = pendingValue_ = framesShown_ = 0;
    application_.SetModuleFolder(String());
    application_.GetRegistry().ClearAliases();
}

bool MainWindow::OnIdle() {
    if (HANDLE started = application_.StartEvent()) WaitForSingleObject(started, 0);
    if (!active_) return false;
    // The signed difference in the loop below keeps working when the millisecond count wraps: with
    // until at 5 and the clock at 0xFFFFFFFB it gives -10, so frames go on. On NT one frame per
    // idle call is enough to return to the message queue.
    const DWORD until = NowMs() + 15;
    RunFrame();
    if (!application_.IsNT()) {
        while (static_cast<int32_t>(NowMs() - until) < 0) RunFrame();
    }
    return true;
}

void MainWindow::RunFrame() {
    UpdateFrame();
    RenderFrame();
    SwitchScreen();
}

// Calls may nest, as when a button handler runs UpdateFrame. The innermost one catches the
// exception and recovers, so the outer step carries on, possibly with another screen or none.
template <class Step>
void MainWindow::Guarded(Step step) {
    try {
        step();
    } catch (...) {
        RecoverScreen();
    }
}

void MainWindow::UpdateFrame() {
    // Timers tick even without a screen and have their own guard, so a failing timer client does
    // not skip the screen's update. The test of screen_ comes afterwards because recovery can
    // leave it null.
    Guarded([&] { timers_.Tick(); });
    if (!screen_) return;
    Guarded([&] {
        if (application_.GetRegistry().GetInt("\\TROVIK\\UseJoy", 0)) PollJoystick();
        if (cursor_) screen_->OnMouseMove(*cursor_);
        if (!screen_->IsPaused()) screen_->Update();
        // Counts updates rather than drawn frames: paused screens and the extra updates after
        // input count too.
        ++framesShown_;
    });
}

void MainWindow::RenderFrame() {
    if (!screen_) return;
    Guarded([&] {
        drawEngine_.BeginFrame();
        screen_->Draw();
        if (cursor_) cursor_->Draw();
        drawEngine_.Flush();
        EndFrame();
    });
}

POINT MainWindow::WindowOrigin() const {
    if (!application_.IsWindowed()) return POINT{0, 0};
    return POINT{surfaces_.screenRect_.left, surfaces_.screenRect_.top};
}

void MainWindow::EndFrame() {
    const POINT origin{surfaces_.screenRect_.left, surfaces_.screenRect_.top};
    // Lost surfaces are restored and the frame is presented once more; a second failure is ignored
    // and the next frame tries again.
    if (drawEngine_.Present(origin) == DDERR_SURFACELOST) {
        RestoreSurfaces();
        drawEngine_.Present(origin);
    }
    pacer_.Pace();
}

void MainWindow::RestoreSurfaces() {
    if (surfaces_.primary_) surfaces_.primary_->Restore();
    if (surfaces_.back_) surfaces_.back_->Restore();
    if (screen_) screen_->IsReady();
    if (cursor_) cursor_->IsReady();
    drawEngine_.ForgetFrames();
}

// A pending code of 0 means that the screen has not ended. The first nonzero code is kept with its
// value and time, and the screen is not asked for it again while it delays the switch.
void MainWindow::SwitchScreen() {
    if (!screen_) return;
    Guarded([&] {
        if (pendingCode_ == 0) {
            int value = 0;
            pendingCode_ = screen_->GetExitCode(&value);
            if (pendingCode_ == 0) return;
            pendingValue_ = value;
            codeTime_ = NowMs();
        }
        // With the code taken at 10000 ms, a screen that is not ready still holds the switch at
        // 12000 and is removed from 12001 on.
        if (!screen_->ReadyToLeave() && static_cast<int32_t>(NowMs() - codeTime_) <= kLeaveWaitMs) return;

        pacer_.SetRate(100);
        screen_->Stop();
        screen_ = nullptr;
        // Counts screens in a row that ended with fewer than two updates; one longer screen sets
        // it back to 0. AdvanceToNextScreen uses it to notice a flow that only flashes past.
        shortScreens_ = framesShown_ < 2 ? shortScreens_ + 1 : 0;
        if (cursor_) {
            cursor_->WarpTo(POINT{320, 240});
            cursor_->SetShape(0);
        }
        AdvanceToNextScreen(0);
    });
}

// The first round passes on the code already pending, later rounds one chosen here. Counting from
// 0, empty answers 1 to 20 are followed by code 1 and the 21st by code 2, unless ten short screens
// in a row bring code 2 at once. The 1001st empty answer closes the window.
void MainWindow::AdvanceToNextScreen(int attempts) {
    for (;; ++attempts) {
        // A nonzero result from Advance means that the flow has ended.
        if (!root_ || root_->Advance(pendingCode_, pendingValue_) != 0) {
            Close();
            pendingCode_ = pendingValue_ = framesShown_ = 0;
            return;
        }
        // The folder and aliases must be cleared before CreateScreen, since clearing them later
        // would wipe whatever the new screen sets while it is built.
        application_.SetModuleFolder(String());
        screen_ = nullptr;
        application_.GetRegistry().ClearAliases();
        if (RefPtr<Screen> next = root_->CreateScreen()) {
            // Stored before Start so that CurrentScreen() already returns the new screen while it
            // starts.
            screen_ = std::move(next);
            screen_->Start();
            pendingCode_ = pendingValue_ = framesShown_ = 0;
            return;
        }
        if (attempts >= kMaxEmptyAnswers) {
            // A flow that never gives a screen and never ends.
            Close();
            pendingCode_ = pendingValue_ = framesShown_ = 0;
            return;
        }
        pendingCode_ = attempts >= 20 || shortScreens_ >= 10 ? 2 : 1;
        pendingValue_ = 0;
    }
}

// Runs inside a catch handler, so it lets no exception from the restart escape. The failed screen
// is dropped without a Stop call, and the root is started with 1 where OnCreate passes 0.
void MainWindow::RecoverScreen() {
    screen_ = nullptr;
    // Nothing of the failed screen is left for the fresh one: not its exit
    // code (which would end it at once), its folder, aliases or frames.
    ForgetFinishedScreen();
    if (!root_) return;
    try {
        root_->Start(1);
        StartScreen(root_->CreateScreen());
    } catch (...) {
        // The fresh screen failed too: there is nothing left to show.
        screen_ = nullptr;
        Close();
    }
}

void MainWindow::OnMouseMove(int x, int y, WPARAM) {
    // Hides the system pointer, as the program draws its own. The screen learns of the move in the
    // next UpdateFrame.
    SetCursor(nullptr);
    if (!cursor_) return;
    cursor_->MoveTo(POINT{x, y});
    cursor_->Refresh();
}

void MainWindow::OnLButtonDown(int x, int y, WPARAM) {
    if (!screen_ || !cursor_) return;
    cursor_->leftButton_ = true;
    Guarded([&] {
        PassHover(x, y);
        screen_->OnLButtonDown(*cursor_);
        // Updating at once lets the screen act on the press before a release waiting in the queue
        // is handled.
        UpdateFrame();
    });
}

void MainWindow::OnLButtonUp(int x, int y, WPARAM) {
    if (!screen_ || !cursor_) return;
    cursor_->leftButton_ = false;
    Guarded([&] {
        PassHover(x, y);
        screen_->OnLButtonUp(*cursor_);
        UpdateFrame();
    });
}

void MainWindow::OnRButtonDown(int x, int y, WPARAM) {
    if (!screen_ || !cursor_) return;
    cursor_->rightButton_ = true;
    Guarded([&] {
        PassHover(x, y);
        screen_->OnRButtonDown(*cursor_);
        UpdateFrame();
    });
}

void MainWindow::OnRButtonUp(int x, int y, WPARAM) {
    if (!screen_ || !cursor_) return;
    cursor_->rightButton_ = false;
    Guarded([&] {
        PassHover(x, y);
        screen_->OnRButtonUp(*cursor_);
        UpdateFrame();
    });
}

void MainWindow::PassHover(int x, int y) {
    // A press that comes with the pointer's move, before a frame passed the
    // hover on, must land where the pointer is now.
    cursor_->MoveTo(POINT{x, y});
    screen_->OnMouseMove(*cursor_);
}

void MainWindow::OnChar(WPARAM code, LPARAM) {
    if (!screen_) return;
    Guarded([&] {
        screen_->OnChar(static_cast<int>(code & 0xFF));
        UpdateFrame();
    });
}

void MainWindow::OnKeyDown(WPARAM virtualKey, LPARAM) {
    if (!screen_) return;
    Guarded([&] {
        screen_->OnKeyDown(static_cast<int>(virtualKey));
        UpdateFrame();
    });
}

// Needs a current screen; UpdateFrame has checked it. All the buttons together act as the left
// mouse button.
void MainWindow::PollJoystick() {
    if (joystick_.Poll()) buttonMask_ = joystick_.ButtonMask();
    if (!joystick_.IsPresent() || !cursor_) return;
    // Integer division leaves a dead zone: a deflection of 17 moves nothing, 100 moves 5 pixels
    // per update.
    cursor_->MoveBy(POINT{joystick_.AxisX() / 18, joystick_.AxisY() / 18});
    const DWORD changed = (joystick_.Buttons() ^ joystick_.PreviousButtons()) & buttonMask_;
    if (!changed) return;
    const bool pressed = (joystick_.Buttons() & buttonMask_) != 0;
    // Pressing a second button while one is held changes the mask but not the pressed state, so no
    // second press is sent.
    if (pressed == cursor_->leftButton_) return;
    cursor_->leftButton_ = pressed;
    if (pressed) {
        screen_->OnLButtonDown(*cursor_);
    } else {
        screen_->OnLButtonUp(*cursor_);
    }
}

// active_ starts false, so no frame runs until the first activation message arrives.
void MainWindow::OnActivateApp(bool active, DWORD) {
    if (screen_) screen_->SetPaused(!active);
    active_ = active;
    drawEngine_.ForgetFrames();
}

void MainWindow::OnMove(int x, int y) {
    if (!application_.IsWindowed()) return;
    surfaces_.screenRect_ = RECT{x, y, x + application_.Width(), y + application_.Height()};
}

// The screen is stopped while the cursor, modules and sound still exist, and the registry is
// emptied only after they are released.
void MainWindow::OnDestroy() {
    if (screen_) screen_->Stop();
    screen_ = nullptr;
    cursor_ = nullptr;
    root_ = nullptr;
    SetTheSoundSystem(nullptr);
    sound_.reset();
    application_.GetRegistry().Clear();
    PostQuitMessage(0);
}

void MainWindow::AddTimerOnce(TimerClient* target, int intervalMs, int value) {
    timers_.AddOnce(target, intervalMs, value);
}

void MainWindow::AddTimerRepeating(TimerClient* target, int intervalMs, int value) {
    timers_.AddRepeating(target, intervalMs, value);
}

bool MainWindow::RemoveTimers(TimerClient* target, int value) { return timers_.Remove(target, value); }
