#pragma once
// The splash and waiting screens on a software display: pictures kept in
// memory behind the program's file system, a virtual clock, a sound system
// that records samples and streams, a scene host and the main window's
// frame-rate and pointer setters recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config/asset_paths.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/window_hooks.h"
#include "platform/kernel/clock.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tests/engine/pictures/scene/scene_fixture.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace splash_test {

// Streams are recorded as "stream:" + name and play until the test ends them.
class SoundLog : public RecordingSoundSystem {
  public:
    int PlayFileStream(const char* name, int, int, int, int) override {
        played_.push_back(std::string("stream:") + name);
        const int handle = ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
};

class SplashScene : public PictureScene {
  protected:
    void SetUp() override {
        PictureScene::SetUp();
        previousClock_ = GetKernelClock();
        SetKernelClock(&clock_);
        SetTheSoundSystem(&sound_);
        SetTheSceneHost(&host_);
        SetFramesShownCounter(&framesShown_);
        SetFrameRateSetter([this](int fps) { frameRates_.push_back(fps); });
        SetCursorHiddenSetter([this](bool hidden) { cursorHidden_.push_back(hidden); });
    }
    void TearDown() override {
        host_.screen_ = nullptr;
        SetFrameRateSetter(nullptr);
        SetCursorHiddenSetter(nullptr);
        SetModuleFolder("");
        TheAssetPaths->SetLanguage("");
        SetFramesShownCounter(nullptr);
        SetTheSceneHost(nullptr);
        SetTheSoundSystem(nullptr);
        SetKernelClock(previousClock_);
        PictureScene::TearDown();
    }

    void Config(const std::string& text) { ParseConfigString(config_, text.c_str()); }
    // A 24-bit picture of one colour (0xRRGGBB), stored by its file name.
    void PutPicture(const std::string& file, int width, int height, uint32_t rgb = 0x804020) {
        files_.Put(file, WriteBmp(BmpSpec{width, height, 24}, [rgb](int, int) { return rgb; }));
    }
    // The shown screen, started.
    void Show(const RefPtr<Screen>& screen) {
        host_.screen_ = screen;
        screen->Start();
    }
    static int ExitOf(Screen& screen, int* value) {
        *value = 12345;
        return screen.GetExitCode(value);
    }

    PictureFiles files_;
    Registry config_;
    VirtualClock clock_{100000};
    KernelClock* previousClock_ = nullptr;
    SoundLog sound_;
    TestHost host_;
    TestCursor cursor_;
    int framesShown_ = 1;
    std::vector<int> frameRates_;
    std::vector<bool> cursorHidden_;
};

}  // namespace splash_test
