#pragma once
// The MENU screen (folder "MENU") whose entries are level menus of the flip
// puzzle, and MENU2, the two-choice screen the films show between parts.

#include "framework/menus/menu_buttons.h"
#include "framework/modules/module.h"

class ModuleMakers;

class SubMenuScreen : public MenuScreen {
  public:
    // The greeting stream the first time in a run.
    void Start() override;

  private:
    // Held while the screen lives: a sound stops when its last holder goes.
    RefPtr<Sound> greeting_;
};

class SubMenuModule : public ScreenModule {
  public:
    explicit SubMenuModule(Registry& config) : ScreenModule("MENU"), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};

// One PleaseWaitModule over a MENU-edition level menu of the flip puzzle
// (levels 1 to 9) per text of "\TROVIK\MENU\Modules".
RefPtr<Module> BuildSubMenuModules(Registry& config, const ModuleMakers& makers);
RefPtr<Module> LaunchSubMenu(Registry& config, const ModuleMakers& makers);

class Menu2Button : public ExitButton {
  public:
    Menu2Button(POINT pos, int value, int type) : ExitButton(pos, 1, value), type_(type) {}
    int Type() const { return type_; }

  private:
    int type_;
};

class Menu2Module : public ScreenModule {
  public:
    Menu2Module(Registry& config, int typeA, int typeB) : config_(config), typeA_(typeA), typeB_(typeB) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
    int typeA_;
    int typeB_;
};

// The MENU2 screen, then the item chosen there, then MENU2 again.
class Menu2Controller : public Module {
  public:
    Menu2Controller(RefPtr<Module> menu, RefPtr<Module> itemA, RefPtr<Module> itemB)
        : menu_(std::move(menu)), itemA_(std::move(itemA)), itemB_(std::move(itemB)), current_(menu_) {}

    RefPtr<Screen> CreateScreen() override;
    void Start(int value) override;
    // Code 2 on the menu leaves the films (2), code 4 goes on with them (1).
    int Advance(int code, int value) override;

    const RefPtr<Module>& CurrentModule() const { return current_; }

  private:
    RefPtr<Module> menu_;
    RefPtr<Module> itemA_;
    RefPtr<Module> itemB_;
    RefPtr<Module> current_;
};

// The level module of the type over the single level; none for a type
// without one.
RefPtr<Module> MakeMenu2Item(Registry& config, const ModuleMakers& makers, int type, int level);
RefPtr<Module> MakeMenu2(Registry& config, const ModuleMakers& makers, int typeA, int levelA, int typeB, int levelB);
