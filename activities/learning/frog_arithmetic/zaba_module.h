#pragma once
// The frog arithmetic level module: one board per level, with the lives
// and the score kept for the whole game.

#include "activities/learning/frog_arithmetic/zaba_displays.h"
#include "framework/modules/level_module.h"

class ZabaModule : public LevelModule {
  public:
    // mode: 0 addition, 1 multiplication, 2 subtraction, 3 division.
    ZabaModule(Registry& config, int firstLevel, int lastLevel, int mode);

    void Start(int value) override;
    // 4 the next level (up to "IloscLeveli"), 5 the previous one; any other
    // code ends the game.
    int Advance(int code, int value) override;

    RefPtr<Screen> CreateLevelScreen(int level);
    int Mode() const { return mode_; }
    LivesDisplay* Lives() const { return lives_.get(); }
    ScoreDisplay* Score() const { return score_.get(); }

  protected:
    RefPtr<Screen> CreateItemScreen() override { return CreateLevelScreen(CurrentLevel()); }

  private:
    int mode_;
    int levels_ = 0;
    RefPtr<LivesDisplay> lives_;
    RefPtr<ScoreDisplay> score_;
};
