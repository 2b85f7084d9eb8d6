#pragma once
// Game screens on the software display: the widget scene with a program
// file system over a folder of the test's own, picture and film writers, a
// configuration store and a sound system that also records streams.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/registry.h"
#include "engine/files/virtual_file_system.h"
#include "tests/framework/widgets/widget_fixture.h"

class GameSound : public RecordingSoundSystem {
  public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        const int handle = 0x40000000 + ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade,
                             int readAhead) override {
        return PlayFileStream(name, volume, pan, fade, readAhead);
    }
    void SuspendStreams() override { ++suspended_; }
    void ResumeStreams() override { ++resumed_; }
    // How often the sample was played.
    int Count(const std::string& name) const;

    std::vector<std::string> streams_;
    int suspended_ = 0;
    int resumed_ = 0;
};

class GameScene : public WidgetScene {
  protected:
    void SetUp() override;
    void TearDown() override;

    // 0xRRGGBB of a pixel.
    using Rgb = std::function<uint32_t(int x, int y)>;
    // A 24-bit BMP at a Windows path ("gfx\pict\01.bmp") below the folder.
    void PutBmp(const std::string& path, int width, int height, const Rgb& rgb);
    // One colour, the top-left pixel (the key of keyed pictures) green.
    void PutPicture(const std::string& path, int width = 40, int height = 20);
    // path + "00", "01", "02" (".bmp").
    void PutButton(const std::string& path);
    // An uncompressed film of plain-colour frames (".av").
    void PutFilm(const std::string& path, int width, int height, int frames);
    void Config(const std::string& text);
    // Makes the screen current and starts it.
    void Show(const RefPtr<Screen>& screen);
    void Frame() { host_.screen_->Update(); }
    void Press(POINT p);
    void Release(POINT p);
    // The named element of the current screen.
    RefPtr<Sprite> Find(const char* name) { return host_.screen_->FindByName(name); }
    int CountNamed(const char* name);

    Registry config_;
    GameSound gameSound_;
    std::unique_ptr<VirtualFileSystem> files_;
    std::filesystem::path home_;
    std::filesystem::path own_;
};
