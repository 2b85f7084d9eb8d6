#pragma once
// The magic square: the child types the missing numbers of a 3 x 3 square
// whose rows, columns and diagonals must have one sum.

#include "framework/modules/module.h"

class Registry;

class KwadratModule : public ScreenModule {
  public:
    explicit KwadratModule(Registry& config) : ScreenModule("KWADRAT"), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
