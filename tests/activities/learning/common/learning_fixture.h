#pragma once
// The learning activities on the software display: the widget scene with
// pictures kept in memory, a configuration store and a sound system that
// also records streams, pauses and resumes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "tests/engine/pictures/picture_fixtures.h"
#include "tests/framework/widgets/widget_fixture.h"

class LearningSoundSystem : public RecordingSoundSystem {
  public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        const int handle = 0x40000000 + ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
    int PlayFileStreamLooped(const char* name, int volume, int pan, int fade,
                             int readAhead) override {
        looped_.push_back(name);
        return PlayFileStream(name, volume, pan, fade, readAhead);
    }
    void Resume(int handle, int fade) override { resumed_.push_back({handle, fade}); }

    std::vector<std::string> streams_;
    std::vector<std::string> looped_;
    std::vector<std::pair<int, int>> resumed_;
};

class LearningScene : public WidgetScene {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A 24-bit picture of the file name's last step (extension .BMP added);
    // rgb gives 0xRRGGBB per pixel, by default a plain colour with its own
    // top-left pixel (the key of keyed pictures).
    void PutPicture(const std::string& name, int width, int height,
                    const std::function<uint32_t(int, int)>& rgb = {});
    // name + "00", "01", "02".
    void PutButton(const std::string& name, int width = 40, int height = 20,
                   const std::function<uint32_t(int, int)>& rgb = {});
    void Config(const std::string& text) {
        ParseConfigString(config_, ("[\\TROVIK]\n" + text).c_str());
    }
    // Makes the screen current and starts it.
    void Show(const RefPtr<Screen>& screen);
    // Drags from one point to another with the left button.
    void Drag(POINT from, POINT to);
    void Type(const char* text);
    // The element of that name in the current screen.
    RefPtr<Sprite> Find(const char* name) { return CurrentScreen().FindByName(name); }
    int CountNamed(Screen& screen, const char* name);

    PictureFiles files_;
    Registry config_;
    LearningSoundSystem learningSound_;
};
