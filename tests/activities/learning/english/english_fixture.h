#pragma once
// The English lessons on the shared activity fixture: pictures below
// "gfx\funny", the lessons' configuration section and module folder.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "tests/activities/support/activity_fixture.h"

// Timeline of a film that ends when the test says so.
class FilmStandIn : public BoxPicture {
  public:
    FilmStandIn() : BoxPicture(40, 20, 0x300) {}
    bool IsFinished() override { return finished_; }
    void Start() override { finished_ = false; }
    bool finished_ = false;
};

class EnglishScene : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // As the modules set it: relative sounds resolve under "wav\funny".
        SetModuleFolder("funny");
    }

    // path + "00", "01" (and "02" ...), below "gfx\funny" or, for a path that
    // starts with "gfx\", below the data folder.
    void PutFrames(const std::string& path, int frames) {
        for (int i = 0; i < frames; ++i) PutPicture(path + (i < 10 ? "0" : "") + std::to_string(i));
    }
    void PutPicture(const std::string& path, int width = 40, int height = 20) {
        ActivityScene::PutPicture(path.rfind("gfx\\", 0) == 0 ? path : "gfx\\funny\\" + path, width, height);
    }
    void Config(const std::string& text) {
        ParseConfigString(config_, ("[\\TROVIK]\n[\\TROVIK\\FUNNY]\n" + text).c_str());
    }
    int Played(const std::string& name) const {
        return static_cast<int>(std::count(activitySound_.played_.begin(), activitySound_.played_.end(), name));
    }
    bool WasLoaded(const std::string& name) const {
        return std::find(activitySound_.loaded_.begin(), activitySound_.loaded_.end(), name) !=
               activitySound_.loaded_.end();
    }
};
