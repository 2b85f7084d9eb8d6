#pragma once
// The clock activity: lessons with films in the learning mode, typing the
// time a clock shows in the test mode.

#include "framework/modules/module.h"

class Registry;

class ZegarModule : public ScreenModule {
  public:
    explicit ZegarModule(Registry& config) : ScreenModule("ZEGAR"), config_(config) {}

    // Whether the next screen built is the first of this run (it greets).
    bool FirstTime() const { return firstTime_; }

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
    bool firstTime_ = true;
};
