#pragma once
// A window class whose procedure records every message, for the window and
// message-queue tests. Each test runs on the headless (scripted) queue.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/user/scripted_input.h"
#include "platform/user/user.h"

// A message of the tests' own.
constexpr UINT WM_USER_TEST = 0x0401;

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingWindows : public ::testing::Test {
  protected:
    static constexpr char kClass[] = "RecordingWindow";

    void SetUp() override {
        UseScriptedInput(SIZE{1920, 1080});
        log_ = &seen_;
        answer_ = &answers_;
        WNDCLASSEXA wc;
        wc.cbSize = kWndClassExASize;
        wc.lpfnWndProc = Procedure;
        wc.lpszClassName = kClass;
        RegisterClassExA(&wc);  // already there after the first test of the process
    }
    void TearDown() override {
        for (HWND w : made_) DestroyWindow(w);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        log_ = nullptr;
        answer_ = nullptr;
        UseSdlInput();
    }

    HWND Make(DWORD style = 0, int width = 640, int height = 480) {
        HWND w = CreateWindowExA(0, kClass, "test", style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                                 height, nullptr, nullptr, nullptr, nullptr);
        if (w) made_.push_back(w);
        return w;
    }

    std::vector<UINT> Messages() const {
        std::vector<UINT> out;
        for (const Seen& s : seen_) out.push_back(s.message);
        return out;
    }

    // Removes and dispatches everything queued; the messages removed.
    std::vector<MSG> Drain() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
            out.push_back(m);
            DispatchMessageA(&m);
        }
        return out;
    }

    // Per message, what the procedure answers instead of DefWindowProcA.
    std::function<bool(UINT, LRESULT*)> answers_;
    std::vector<Seen> seen_;
    std::vector<HWND> made_;

  private:
    static LRESULT Procedure(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        if (log_) log_->push_back(Seen{w, message, wParam, lParam});
        LRESULT r = 0;
        if (answer_ && *answer_ && (*answer_)(message, &r)) return r;
        return DefWindowProcA(w, message, wParam, lParam);
    }
    static inline std::vector<Seen>* log_ = nullptr;
    static inline std::function<bool(UINT, LRESULT*)>* answer_ = nullptr;
};
