#pragma once
// The tangram's level module: one screen per level; Start takes the whole
// value as the level index.

#include "framework/modules/level_module.h"

class TangramModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

  protected:
    RefPtr<Screen> CreateItemScreen() override;
};
