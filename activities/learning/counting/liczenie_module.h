#pragma once
// The counting activity: typing how many things a picture shows, and
// dragging elements into the areas of a picture until enough lie inside.

#include "framework/modules/module.h"

class Registry;

class LiczenieModule : public ScreenModule {
  public:
    explicit LiczenieModule(Registry& config) : ScreenModule("LICZENIE"), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
