#pragma once
// The level modules of the pairs game.

#include "framework/modules/level_module.h"

class AnimkiModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The hard flag, the level menu's flag (kept as it was with
    // "\TROVIK\ANIMKI\disableNewVer"), then the level of the word.
    void Start(int value) override;
    bool Hard() const { return hard_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    bool hard_ = false;
};

class TollwenAnimkiModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The hard and level-menu flags, then the level of the word.
    void Start(int value) override;
    bool Hard() const { return hard_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    bool hard_ = false;
};
