#pragma once
// Widgets on a software display: a virtual clock, a sound system that
// records what plays, a scene host with a current screen and a timer list
// the tests fire by hand, a cursor, and pictures with a known opaque area.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/config/asset_paths.h"
#include "engine/sound/sound_system.h"
#include "framework/scene/cursor.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"
#include "framework/scene/timer_client.h"
#include "framework/widgets/state_sprite.h"
#include "platform/kernel/clock.h"
#include "tests/engine/pictures/scene/scene_fixture.h"

// Silence that remembers every sample played, preloaded and stopped. A
// playback plays until the test ends it.
class RecordingSoundSystem : public NullSoundSystem {
public:
    int PlaySample(const char* name, int, int, int) override {
        played_.push_back(name);
        if (missing_.count(name)) return 0;
        const int handle = ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
    int LoadSample(const char* name) override {
        loaded_.push_back(name);
        return missing_.count(name) ? 0 : ++lastHandle_;
    }
    void Stop(int handle, int) override {
        if (playing_.erase(handle)) stopped_.push_back(handle);
    }
    void Pause(int handle, int fade) override { paused_.push_back({handle, fade}); }
    bool IsPlaying(int handle) override { return playing_.count(handle) != 0; }
    void FinishAll() { playing_.clear(); }

    std::vector<std::string> played_;
    std::vector<std::string> loaded_;
    std::vector<int> stopped_;
    std::vector<std::pair<int, int>> paused_;  // handle, fade
    std::set<int> playing_;
    std::set<std::string> missing_;
    int lastHandle_ = 0;
};

class TestHost : public SceneHost {
public:
    struct Timer {
        TimerClient* target;
        WeakRef ref;
        int intervalMs;
        int value;
    };

    int AppWidth() override { return 640; }
    int AppHeight() override { return 480; }
    RefPtr<Screen> CurrentScreen() override { return screen_; }
    void AddTimerOnce(TimerClient* target, int intervalMs, int value) override {
        timers_.push_back(Timer{target, WeakRef::FromObject(target), intervalMs, value});
    }
    void AddTimerRepeating(TimerClient* target, int intervalMs, int value) override {
        AddTimerOnce(target, intervalMs, value);
    }
    bool RemoveTimers(TimerClient* target, int value) override {
        const auto before = timers_.size();
        std::erase_if(timers_, [&](const Timer& t) { return t.target == target && (value == -1 || t.value == value); });
        return timers_.size() != before;
    }
    // Fires (and drops) every one-shot timer whose target still lives.
    void FireAll() {
        std::vector<Timer> due;
        due.swap(timers_);
        for (Timer& t : due)
            if (t.ref.Lock()) t.target->OnTimer(t.intervalMs, t.value);
    }

    RefPtr<Screen> screen_;
    std::vector<Timer> timers_;
};

class TestCursor : public Cursor {
public:
    TestCursor() : Cursor(640, 480) {}
    RefPtr<Picture> GetPicture() override { return picture_; }
    RefPtr<Picture> GetDefaultPicture() override { return nullptr; }
    void SetPicture(const RefPtr<Picture>& picture) override { picture_ = picture; }

    RefPtr<Picture> picture_;
};

// A picture of a size whose opaque part is a rectangle (the rest lets the
// mouse through); it draws as a fill of its colour over its whole size.
class BoxPicture : public Picture {
public:
    BoxPicture(int width, int height, RECT opaque, DWORD colour)
        : width_(width), height_(height), opaque_(opaque), colour_(colour) {}
    BoxPicture(int width, int height, DWORD colour) : BoxPicture(width, height, RECT{0, 0, width, height}, colour) {}

    void Draw(POINT at) override {
        if (DrawEngine* engine = TheDrawEngine()) engine->QueueFill(RECT{at.x, at.y, at.x + width_, at.y + height_}, colour_);
    }
    COLORREF GetPixel(POINT) override { return colour_; }
    bool IsTransparentAt(POINT p) override {
        return !(p.x >= opaque_.left && p.x < opaque_.right && p.y >= opaque_.top && p.y < opaque_.bottom);
    }
    void GetSize(int* width, int* height) override {
        *width = width_;
        *height = height_;
    }

    int width_, height_;
    RECT opaque_;
    DWORD colour_;
};

// Three frames of 40 x 20: the normal and hovered frames opaque all over,
// the pressed frame only in its left half.
inline RefPtr<FrameList> ButtonFrames(int count = 3) {
    auto frames = MakeRef<FrameList>(MakeRef<BoxPicture>(40, 20, 0x100));
    for (int i = 1; i < count; ++i)
        frames->Add(i == 2 ? MakeRef<BoxPicture>(40, 20, RECT{0, 0, 20, 20}, 0x100 + i)
                           : MakeRef<BoxPicture>(40, 20, 0x100 + i));
    return frames;
}

template <class T>
RefPtr<T> WithFrames(RefPtr<T> sprite, int count = 3) {
    sprite->SetFrameList(ButtonFrames(count));
    return sprite;
}

// A named state sound.
inline RefPtr<Sound> Voice(const char* name) { return MakeRef<SampleSound>(name, 100); }

class WidgetScene : public PictureScene {
protected:
    void SetUp() override {
        PictureScene::SetUp();
        previousClock_ = GetKernelClock();
        SetKernelClock(&clock_);
        SetTheSoundSystem(&sound_);
        SetTheSceneHost(&host_);
        SetFramesShownCounter(&framesShown_);
        host_.screen_ = MakeRef<Screen>(640, 480, POINT{0, 0});
    }
    void TearDown() override {
        host_.screen_ = nullptr;
        host_.timers_.clear();
        SetModuleFolder("");
        TheAssetPaths->SetLanguage("");
        SetFramesShownCounter(nullptr);
        SetTheSceneHost(nullptr);
        SetTheSoundSystem(nullptr);
        SetKernelClock(previousClock_);
        PictureScene::TearDown();
    }

    Screen& CurrentScreen() { return *host_.screen_; }
    // The pointer moves to the point, and the screen routes the move.
    void MoveMouse(POINT p) {
        cursor_.MoveTo(p);
        host_.screen_->OnMouseMove(cursor_);
    }
    void Click(POINT p) {
        MoveMouse(p);
        host_.screen_->OnLButtonDown(cursor_);
        host_.screen_->OnLButtonUp(cursor_);
    }
    int ExitCode(int* value) { return host_.screen_->GetExitCode(value); }
    // The fills queued this frame, in order.
    std::vector<BlitRequest> Queued() const { return engine_->Requests(); }

    VirtualClock clock_{100000};
    KernelClock* previousClock_ = nullptr;
    RecordingSoundSystem sound_;
    TestHost host_;
    TestCursor cursor_;
    int framesShown_ = 1;
};
