#pragma once
// The level module of the broken picture.

#include "framework/modules/level_module.h"

class PiecesModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // The level menu's flag, then the level of the word.
    void Start(int value) override;

  protected:
    RefPtr<Screen> CreateItemScreen() override;
};
