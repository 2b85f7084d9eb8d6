#pragma once

#include "framework/modules/module.h"

class Registry;

// Keeps the name the factory gives; the screen does not use it.
class MapaModule : public ScreenModule {
  public:
    MapaModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
