#pragma once
// The modules of the English lessons: the whole activity, and the colour
// and alphabet lessons alone.

#include "engine/config/registry.h"
#include "framework/modules/module.h"

// Makes "\TROVIK\FUNNY" the current section and "FUNNY" the module folder.
void EnterFunnySection(Registry& config);

class FunnyModule : public Module {
  public:
    explicit FunnyModule(Registry& config) : config_(config) {}
    RefPtr<Screen> CreateScreen() override;

  private:
    Registry& config_;
};

class FunnyColorModule : public Module {
  public:
    explicit FunnyColorModule(Registry& config) : config_(config) {}
    RefPtr<Screen> CreateScreen() override;

  private:
    Registry& config_;
};

class FunnyAlphabetModule : public Module {
  public:
    explicit FunnyAlphabetModule(Registry& config) : config_(config) {}
    RefPtr<Screen> CreateScreen() override;

  private:
    Registry& config_;
};
