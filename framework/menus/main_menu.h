#pragma once
// The main menu: buttons circling on an ellipse over waves, a greeting the
// first time in a run, then random music; and the flow around it.

#include <set>
#include <string>

#include "engine/config/registry_values.h"
#include "framework/menus/menu_buttons.h"
#include "framework/modules/module.h"

class ModuleSet;
class MenuSequence;

// Moves every main-menu button of the screen it visits round the ellipse:
// angle + elapsed ms x 0.00015, x = cx + W sin a, y = cy + H cos a.
class EllipseMover : public ChildVisitor {
  public:
    EllipseMover(double width, double height, POINT centre) : width_(width), height_(height), centre_(centre) {}

    void Start() override;
    void Visit(Sprite& child) override;

    static constexpr double kRadiansPerMs = 0.00015;

  private:
    double width_;
    double height_;
    POINT centre_;
    DWORD start_ = 0;
};

class MainMenuScreen : public MenuScreen {
  public:
    explicit MainMenuScreen(Registry& config) : config_(config) {}

    // With music (the greeting) the buttons fall silent.
    void Start() override;
    // Once no music plays the buttons speak again and random music loops;
    // a music file that does not play is left out from then on.
    void Update() override;

  private:
    Registry& config_;
    bool hadMusic_ = false;
    bool silent_ = false;
    std::set<std::string> failed_;
};

// A film of the menu ("avi\menu\fale"), keyed from its top-left pixel;
// looping ones are started.
RefPtr<Picture> OpenMenuFilm(const char* name, bool loop);

// One button of a "Desc" element: code 1 with its index, or the exit (2, 0)
// for the last of count elements.
RefPtr<MainMenuButton> MakeMainMenuButton(Registry& config, const RegistryValueList& element, int index, int count,
                                          const RefPtr<Picture>& wave, const RefPtr<Picture>& splash);

// Null without "gfx\menu\back".
RefPtr<Screen> NewMainMenuScreen(Registry& config);

RefPtr<Module> LaunchMainMenu(Registry& config, RefPtr<Module> set);
