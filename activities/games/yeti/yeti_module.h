/*
 * Declares the module that builds the yeti screen; config_ is borrowed and must outlive it.
 */
#pragma once

#include "framework/modules/module.h"

class Registry;

class YetiModule : public ScreenModule {
  public:
    YetiModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
