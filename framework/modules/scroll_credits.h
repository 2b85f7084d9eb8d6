#pragma once
// The credits that scroll: pieces of picture stacked below each other move
// up at a fixed speed; the screen ends once the last piece's top has passed
// "MinHeight".

#include "framework/modules/module.h"
#include "framework/widgets/picture_sprite.h"

class Registry;

class ScrollSprite : public PictureSprite {
  public:
    // speed: pixels per second upwards.
    ScrollSprite(POINT pos, int speed) : PictureSprite(pos), speed_(speed) {}

    void Start() override;
    void Update() override;
    // (1, -1) once the top is above the upper limit, else 0.
    int GetExitCode(int* value) override;

    void SetUpperLimit(int limit) { upperLimit_ = limit; }
    int UpperLimit() const { return upperLimit_; }

  private:
    POINT start_{0, 0};
    DWORD startTime_ = 0;
    int speed_;
    int upperLimit_ = -99999;
};

// From the section "\TROVIK\SCROLL"; null when no piece loads.
RefPtr<Screen> NewScrollScreen(Registry& config);

class ScrollCreditsModule : public ScreenModule {
  public:
    explicit ScrollCreditsModule(Registry& config) : config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return NewScrollScreen(config_); }

  private:
    Registry& config_;
};
