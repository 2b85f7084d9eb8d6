#pragma once
// The language choice: one button per language; a press makes it the
// program's language and ends the screen with (1, 0).

#include "framework/menus/menu_buttons.h"
#include "framework/modules/module.h"

class LanguageChoiceModule : public ScreenModule {
  public:
    LanguageChoiceModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
