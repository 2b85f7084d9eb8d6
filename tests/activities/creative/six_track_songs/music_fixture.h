#pragma once
// The music and colour activities on the shared activity fixture, with the
// module table and a picture whose timeline the test moves.

#include <string>
#include <vector>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

// A picture with a timeline the test moves by hand.
class TimelinePicture : public BoxPicture {
  public:
    TimelinePicture(int count) : BoxPicture(40, 20, 0x300), count_(count) {}
    void Start() override { index_ = 0; }
    bool IsFinished() override { return index_ >= count_ - 1; }
    int GetFrameCount() override { return count_; }
    int GetFrameIndex() override { return index_; }
    int count_;
    int index_ = 0;
};

class MusicScene : public ActivityScene {
  protected:
    void TearDown() override {
        TheModuleMakers().Clear();
        ActivityScene::TearDown();
    }

    // The module a configuration list builds, through the program's table.
    RefPtr<Module> Build(const std::string& list) {
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        return BuildModule(config_, store.GetList("\\L"));
    }
    template <class T>
    RefPtr<T> Child(const char* name) {
        RefPtr<Sprite> s = host_.screen_ ? host_.screen_->FindByName(name) : nullptr;
        return RefPtr<T>(dynamic_cast<T*>(s.get()));
    }
    // The centre of a 40 x 20 element at p.
    static POINT Inside(POINT p) { return POINT{p.x + 20, p.y + 10}; }
};
