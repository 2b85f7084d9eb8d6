#pragma once
// The English lessons on the software display: pictures kept in memory,
// a configuration store and a sound system that records what plays.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tests/framework/widgets/widget_fixture.h"

class EnglishSoundSystem : public RecordingSoundSystem {
  public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        return 0x40000000 + ++lastHandle_;
    }
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade,
                             int readAhead) override {
        return PlayFileStream(name, volume, pan, fade, readAhead);
    }
    void SuspendStreams() override { ++suspended_; }
    void ResumeStreams() override { ++resumed_; }

    std::vector<std::string> streams_;
    int suspended_ = 0;
    int resumed_ = 0;
};

// Timeline of a film that ends when the test says so.
class FilmStandIn : public BoxPicture {
  public:
    FilmStandIn() : BoxPicture(40, 20, 0x300) {}
    bool IsFinished() override { return finished_; }
    void Start() override { finished_ = false; }
    bool finished_ = false;
};

class EnglishScene : public WidgetScene {
  protected:
    void SetUp() override {
        WidgetScene::SetUp();
        SetTheSoundSystem(&audio_);
        // As the modules set it: relative sounds resolve under "wav\funny".
        SetModuleFolder("funny");
    }
    void TearDown() override {
        SetTheSoundSystem(nullptr);
        WidgetScene::TearDown();
    }

    // A 24-bit picture whose top-left pixel (the key of keyed pictures) has
    // its own colour; name is the file's last step.
    void PutPicture(const std::string& name, int width = 40, int height = 20) {
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        files_.Put(upper + ".BMP", WriteBmp(BmpSpec{width, height, 24}, [](int x, int y) {
                       return x == 0 && y == 0 ? 0x00FF00u : 0x804020u;
                   }));
    }
    // name + "00", "01" (and "02" ...).
    void PutFrames(const std::string& name, int frames) {
        for (int i = 0; i < frames; ++i) PutPicture(name + (i < 10 ? "0" : "") + std::to_string(i));
    }
    void Config(const std::string& text) {
        ParseConfigString(config_, ("[\\TROVIK]\n[\\TROVIK\\FUNNY]\n" + text).c_str());
    }
    void Show(const RefPtr<Screen>& screen) {
        host_.screen_ = screen;
        if (screen) screen->Start();
    }
    int Played(const std::string& name) const {
        return static_cast<int>(std::count(audio_.played_.begin(), audio_.played_.end(), name));
    }
    bool WasLoaded(const std::string& name) const {
        return std::find(audio_.loaded_.begin(), audio_.loaded_.end(), name) !=
               audio_.loaded_.end();
    }

    PictureFiles files_;
    Registry config_;
    EnglishSoundSystem audio_;
};
