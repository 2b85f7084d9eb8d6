#pragma once
// Activity screens on the software display: the widget scene with the
// program's file system over the test's own folder (files kept at their whole
// paths, so a picture looked up in the wrong folder is not found), picture
// and film writers, a configuration store, and a sound system that also
// records streams, volumes and loops.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/registry.h"
#include "engine/files/virtual_file_system.h"
#include "tests/framework/widgets/widget_fixture.h"

class ActivitySound : public RecordingSoundSystem {
  public:
    struct Playback {
        std::string name;
        int volume = 0;
        bool looped = false;
    };

    int PlaySample(const char* name, int volume, int pan, int fade) override;
    int PlaySampleLooped(const char* name, int volume, int pan, int fade) override;
    void SetVolume(int handle, int volume, int fade) override;
    void SetLoop(int handle, int start, int end) override;
    // Streams are recorded as "name@volume" and play until the test ends them.
    int PlayFileStream(const char* name, int volume, int pan, int fade, int readAhead) override;
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade,
                             int readAhead) override;
    void Resume(int handle, int fade) override { resumes_.push_back({handle, fade}); }
    void SuspendStreams() override { ++suspendedStreams_; }
    void ResumeStreams() override { ++resumedStreams_; }

    // How often a sample was played.
    int Count(const std::string& name) const;
    // Names of the playbacks still playing, in handle order.
    std::vector<std::string> Playing() const;
    const Playback* Find(int handle) const;

    std::map<int, Playback> playbacks_;
    std::vector<std::string> streams_;
    std::vector<std::string> looped_;          // looped streams
    std::vector<std::pair<int, int>> resumes_;  // handle, fade
    int suspendedStreams_ = 0;
    int resumedStreams_ = 0;
};

class ActivityScene : public WidgetScene {
  protected:
    void SetUp() override;
    void TearDown() override;

    // 0xRRGGBB of a pixel.
    using Rgb = std::function<uint32_t(int x, int y)>;
    // A file at a Windows path relative to the data folder ("gfx\pict\01.bmp").
    void PutFile(const std::string& path, const std::vector<uint8_t>& bytes);
    // A 24-bit BMP; ".bmp" is added to a path without an extension.
    void PutBmp(const std::string& path, int width, int height, const Rgb& rgb);
    // By default one colour with a top-left pixel (the key of keyed pictures)
    // of its own.
    void PutPicture(const std::string& path, int width = 40, int height = 20, const Rgb& rgb = {});
    // path + "00", "01", "02".
    void PutButton(const std::string& path, int width = 40, int height = 20, const Rgb& rgb = {});
    // An uncompressed film of plain-colour frames (".av" is added).
    void PutFilm(const std::string& path, int width, int height, int frames);
    void Config(const std::string& text);
    // Makes the screen current and starts it.
    void Show(const RefPtr<Screen>& screen);
    void Frame() { host_.screen_->Update(); }
    void Press(POINT p);
    void Release(POINT p);
    // Drags from one point to another with the left button.
    void Drag(POINT from, POINT to);
    void Type(const char* text);
    // The named element of the current screen.
    RefPtr<Sprite> Find(const char* name) { return host_.screen_->FindByName(name); }
    int CountNamed(const char* name) { return CountNamed(*host_.screen_, name); }
    int CountNamed(Screen& screen, const char* name);

    Registry config_;
    ActivitySound activitySound_;
    std::unique_ptr<VirtualFileSystem> files_;
    // The test's own folder, which is the data folder.
    std::filesystem::path own_;
};
