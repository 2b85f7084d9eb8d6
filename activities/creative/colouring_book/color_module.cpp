/*
 * Runs the colouring book over a range of pictures and builds the screen for one of them. Start
 * notes which button bar is wanted, CreateItemScreen looks up the current picture's fill list, and
 * BuildColorScreen puts the canvas, a colour chooser, buttons and printing together. The module
 * owns the fill lists and a canvas only borrows one, so the module has to outlive its screens.
 */
#include "activities/creative/colouring_book/color_module.h"

#include <cstdio>

#include "activities/creative/colouring_book/color_palettes.h"
#include "activities/creative/colouring_book/diploma.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

// One list per picture: 3 to 7 makes five, and a reversed range makes none.
ColorModule::ColorModule(Registry& config, int first, int last)
    : LevelModule(config, first, last),
      fillLists_(static_cast<size_t>(last >= first ? last - first + 1 : 0)) {}

void ColorModule::Start(int value) {
    // Set ahead of the level start, so that a screen built from then on reads the new flag.
    newVersion_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

FillList* ColorModule::Fills(int n) {
    const int index = n - FirstLevel();
    if (index < 0 || static_cast<size_t>(index) >= fillLists_.size()) return nullptr;
    // The vector keeps its size after construction, so this pointer stays valid as long as the
    // module lives.
    return &fillLists_[static_cast<size_t>(index)];
}

RefPtr<Screen> ColorModule::CreateItemScreen() {
    const int n = CurrentLevel();
    return BuildColorScreen(Config(), ColorPage{n, FirstLevel(), LastLevel(), newVersion_}, Fills(n));
}

RefPtr<Screen> BuildColorScreen(Registry& config, const ColorPage& page, FillList* fills) {
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "gfx\\color\\back");
    if (!back) return nullptr;
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->AddChild(back);

    auto canvas = MakeRef<ColorSprite>(
        config.GetPoint("\\TROVIK\\COLOR\\CanvasPos", POINT{21, 19}), fills);
    char name[64];
    std::snprintf(name, sizeof name, "gfx\\color\\%02d.bmp", page.n);
    canvas->SetPicture(LoadBitmapPicture(name, true, 0, false));
    screen->AddChild(canvas);

    if (config.GetInt("\\TROVIK\\COLOR\\Version2", 0) != 0) {
        AddFixedPanel(config, *screen, canvas);
    } else {
        AddFreePalette(config, *screen, canvas);
    }

    if (config.GetInt("\\TROVIK\\COLOR\\History", 0) != 0) {
        screen->AddChild(
            MakeColorTool(config.GetPoint("\\TROVIK\\COLOR\\ClearPos", POINT{482, 426})));
    } else if (fills) {
        fills->clear();
    }

    // In a range of 1 to 8, picture 1 gets only the next button and picture 8 only the previous
    // one; a single picture gets neither.
    const int steps = (page.n > page.first ? kBarPrev : 0) | (page.n < page.last ? kBarNext : 0);
    if (page.newVersion) {
        AddModuleButtonBar(config, *screen, steps | kBarHelp | kBarMenu | kBarBack, "color", 430,
                           nullptr);
    } else {
        AddButtonBar(config, *screen, steps | kBarHelp | kBarMenu, "color", 430);
    }

    config.SetCurrentSection("\\TROVIK\\COLOR");
    // The callback captures nothing: PrintDiploma finds the canvas through the current screen when
    // it runs.
    AddPrinting(config, *screen, 42000, false, [](const PrinterChoice& choice) {
        PrintDiploma(choice.driverName, choice.printerName, choice.settings);
    });

    AddHelpOverlay(*screen, "color");
    screen->SetMusic(ModuleMusicName(config, "COLOR").c_str(), 93, true);
    return screen;
}
