#pragma once
// Test doubles for the scene: a leaf sprite that logs what it is asked and
// draws a fill of its own colour, a cursor, a host, and a draw engine whose
// queued requests the tests read back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/display/draw_engine.h"
#include "framework/scene/cursor.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"
#include "framework/scene/timer_client.h"

using CallLog = std::vector<std::string>;

class TestSprite : public Sprite {
public:
    TestSprite(CallLog* log, const char* name, RECT rect, DWORD colour = 1);

    void Draw() override;
    RECT GetRect() override;
    bool HitTest(POINT p) override;
    int GetExitCode(int* value) override;
    bool ReadyToLeave() override { return readyToLeave_; }
    bool IsReady() override;
    void Start() override { Log("start"); }
    void Stop() override { Log("stop"); }
    void Update() override;
    bool WantsMouse(Cursor&) override { return wantsMouse_; }
    bool ReleasesMouse(Cursor&) override { return releasesMouse_; }
    void OnMouseEnter(Cursor&) override { Log("enter"); }
    bool OnMouseMove(Cursor&) override;
    void OnMouseLeave(Cursor&) override { Log("leave"); }
    void OnLButtonDown(Cursor&) override { Log("ldown"); }
    void OnLButtonUp(Cursor&) override { Log("lup"); }
    void OnRButtonDown(Cursor&) override { Log("rdown"); }
    void OnRButtonUp(Cursor&) override { Log("rup"); }
    void OnChar(int code) override { Log("char" + std::to_string(code)); }
    void OnKeyDown(int key) override { Log("key" + std::to_string(key)); }
    bool SetFocus(bool gain) override;
    void Broadcast(int code, const RefPtr<RefCounted>&) override { Log("broadcast" + std::to_string(code)); }

    void Log(const std::string& what);

    CallLog* log_;
    std::string label_;
    RECT rect_;
    DWORD colour_;
    int exitCode_ = 0;
    int exitValue_ = -1;
    bool hit_ = true;
    bool ready_ = true;
    bool readyToLeave_ = true;
    bool wantsMouse_ = true;
    bool releasesMouse_ = true;
    bool movesAnswer_ = true;
    bool takesFocus_ = true;
    bool givesUpFocus_ = true;
    std::function<void()> onUpdate_;
};

RefPtr<TestSprite> MakeTestSprite(CallLog* log, const char* name, RECT rect, DWORD colour = 1);

class TestCursor : public Cursor {
public:
    TestCursor() : Cursor(640, 480) {}
    RefPtr<Picture> GetPicture() override { return picture_; }
    RefPtr<Picture> GetDefaultPicture() override { return default_; }
    void SetPicture(const RefPtr<Picture>& picture) override { picture_ = picture; }

    RefPtr<Picture> picture_;
    RefPtr<Picture> default_;
};

struct TimerCall {
    TimerClient* target;
    int interval;
    int value;
};

class TestHost : public SceneHost {
public:
    int AppWidth() override { return width_; }
    int AppHeight() override { return height_; }
    RefPtr<Screen> CurrentScreen() override { return screen_; }
    void AddTimerOnce(TimerClient* target, int interval, int value) override;
    void AddTimerRepeating(TimerClient* target, int interval, int value) override;
    bool RemoveTimers(TimerClient*, int) override { return false; }

    int width_ = 640;
    int height_ = 480;
    RefPtr<Screen> screen_;
    std::vector<TimerCall> once_;
    std::vector<TimerCall> repeating_;
    // Entries kept as the main window keeps them: weakly.
    std::vector<WeakInterfaceRef<TimerClient>> weak_;
};

// A draw engine without surfaces over a 640 x 480 screen, installed as the
// pictures' engine, and a host; both removed at the end.
class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    void BeginFrame() { engine_.BeginFrame(); }
    // The fill colours and blit stamps queued this frame, in order.
    std::vector<DWORD> Queued() const;
    const std::vector<BlitRequest>& Requests() const { return engine_.Requests(); }

    DrawEngine engine_;
    TestHost host_;
    TestCursor cursor_;
    CallLog log_;
};
