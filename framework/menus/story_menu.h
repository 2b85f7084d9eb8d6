#pragma once
// The story menu: seven entries on a built-in layout, a greeting the first
// time in a run, and an exit that asks first.

#include "framework/menus/menu_buttons.h"
#include "framework/modules/module.h"

class StoryMenuScreen : public MenuScreen {
  public:
    // Hides the pointer (the active waiting module shows it again) and makes
    // the next frame a full redraw.
    void Stop() override;
};

class StoryMenuModule : public ScreenModule {
  public:
    StoryMenuModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};

RefPtr<Module> LaunchStoryMenu(Registry& config, RefPtr<Module> set, const String& name);
