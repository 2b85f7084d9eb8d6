/*
 * Forwards each call to the main window, looking it up afresh every time, so callers hold no
 * pointer to it and may call before it exists or after it is gone.
 */
#include "framework/app/program_access.h"

#include "framework/app/main_window.h"

POINT WindowOriginOnScreen() {
    const MainWindow* window = TheMainWindow();
    return window ? window->WindowOrigin() : POINT{0, 0};
}

void SetFrameRate(int fps) {
    if (MainWindow* window = TheMainWindow()) window->SetFrameRate(fps);
}

void ResetFramesShown() {
    if (MainWindow* window = TheMainWindow()) window->ResetFramesShown();
}

RefPtr<Screen> CurrentScreenRef() {
    MainWindow* window = TheMainWindow();
    return window ? window->CurrentScreen() : nullptr;
}

RefPtr<ProgramCursor> CurrentCursorRef() {
    MainWindow* window = TheMainWindow();
    return window ? window->GetCursor() : nullptr;
}

void AddTimerOnce(TimerClient* target, int intervalMs, int value) {
    if (MainWindow* window = TheMainWindow()) window->AddTimerOnce(target, intervalMs, value);
}

void AddTimerRepeating(TimerClient* target, int intervalMs, int value) {
    if (MainWindow* window = TheMainWindow()) window->AddTimerRepeating(target, intervalMs, value);
}

bool RemoveTimers(TimerClient* target, int value) {
    MainWindow* window = TheMainWindow();
    // Without a window the answer is false, the same type of result a caller gets from the timer
    // list, so no separate check is needed.
    return window && window->RemoveTimers(target, value);
}
