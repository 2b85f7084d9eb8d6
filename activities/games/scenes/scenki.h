#pragma once
// Animated scenes: a wide background with pictures and clickable animated
// objects on it, scrolled sideways by pushing the pointer against the left
// or right edge of the screen.

#include <vector>

#include "engine/config/char_source.h"
#include "engine/config/registry.h"
#include "engine/config/strings.h"
#include "framework/modules/level_module.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

// Pointer shapes of the scenes.
constexpr int kScenkiShapeObject = 1;
constexpr int kScenkiShapeLeftArrow = 5;
constexpr int kScenkiShapeRightArrow = 6;

// One placement of the scene description: a picture file when the name
// holds a dot, else an animation description.
struct ScenkiRecord {
    String name;
    POINT pos;
};

// The records after the first token, up to the end or a name "end".
std::vector<ScenkiRecord> ParseScenkiDescription(CharSource& source);

class ScenkiScreen : public Screen {
  public:
    // The scroll range is the width beyond the application's.
    ScenkiScreen(int width, int height);

    // Scrolls at the edges, then the screen's own handling.
    bool OnMouseMove(Cursor& cursor) override;
    int ScrollRange() const { return scrollRange_; }

  private:
    int scrollRange_;
};

class ScenkiObject : public StateSprite {
  public:
    // Frame 0 is the resting state; each other frame is one animation.
    ScenkiObject(POINT pos, RefPtr<FrameList> frames);

    void Update() override;
    void OnMouseEnter(Cursor& cursor) override;
    bool OnMouseMove(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    // Plays the next animation once the shown one has ended.
    void OnLButtonDown(Cursor& cursor) override;

    int NextState() const { return nextState_; }

  private:
    int nextState_ = 1;
};

// The scene of number n from "gfx\scenki\%02d\".
RefPtr<ScenkiScreen> BuildScenkiScene(Registry& config, int n);

class ScenkiModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The strip behind the bar, the scene, the bar and the help overlay.
    RefPtr<Screen> BuildLevelScreen(int n);

  protected:
    RefPtr<Screen> CreateItemScreen() override { return BuildLevelScreen(CurrentLevel()); }
};
