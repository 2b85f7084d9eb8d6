#pragma once
// The level modules of spot the difference.

#include "framework/modules/level_module.h"

class PictModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The level menu's flag, then the level of the word.
    void Start(int value) override;

  protected:
    RefPtr<Screen> CreateItemScreen() override;
};

class TollwenPictModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The level menu's flag, then always the first level.
    void Start(int value) override;

  protected:
    RefPtr<Screen> CreateItemScreen() override;
};
