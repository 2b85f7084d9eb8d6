#pragma once

#include "framework/modules/level_module.h"

class OceanModule : public LevelModule {
  public:
    OceanModule(Registry& config, const String& name, int firstLevel, int lastLevel)
        : LevelModule(config, firstLevel, lastLevel), name_(name) {}

    // The screen of the current level; null when its map file is missing.
    RefPtr<Screen> BuildLevelScreen();
    const String& Name() const { return name_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override { return BuildLevelScreen(); }

  private:
    String name_;
};
