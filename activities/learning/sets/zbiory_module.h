#pragma once
// The sets activity: each exercise is a page of areas and elements; the
// child drags the elements into the areas to form the sets it asks for.

#include "framework/modules/module.h"

class Registry;

class ZbioryModule : public ScreenModule {
  public:
    explicit ZbioryModule(Registry& config) : ScreenModule("ZBIORY"), config_(config) {}

    // The page of exercise n, named after its section.
    virtual RefPtr<Screen> LoadExercise(int n);

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
