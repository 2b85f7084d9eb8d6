/*
 * Builds all exercises of the sets activity in advance, with one page and one button for each
 * entry of SwitchPos. LoadExercise moves the registry section and the module folder to its
 * exercise, then restores only the folder, so BuildScreen reads its own list before the first
 * call. Pages and buttons go into separate containers under one root, and the button of exercise 0
 * is chosen at the end.
 */
#include "activities/learning/sets/zbiory_module.h"

#include <cstdio>
#include <map>

#include "activities/learning/sets/zbiory_key.h"
#include "activities/learning/sets/zbiory_widgets.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

String Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return String(text);
}

RefPtr<Screen> AppScreen() {
    return MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
}

}  // namespace

// Exercise 3 uses the folder ZBIORY\03 and the section \TROVIK\ZBIORY\03. The section is still
// current when the method returns.
RefPtr<Screen> ZbioryModule::LoadExercise(int n) {
    SetModuleFolder(Numbered("ZBIORY\\%02d", n));
    const String section = Numbered("\\TROVIK\\ZBIORY\\%02d", n);
    config_.SetCurrentSection(ConcatStrings(section.c_str(), "\\"));

    RefPtr<Screen> page = AppScreen();
    page->SetName(section.c_str());
    page->AddChild(MakePictureSprite(POINT{0, 0}, "back"));
    // One mask serves all elements of the page.
    auto mask = MakeRef<MaskArea>(LoadBitmapPicture("mask", true, 0, false),
                                  config_.GetPoint("MaskPos", POINT{0, 0}));

    // Only the pictures the bar shows are loaded, each once.
    const int pictureCount = config_.GetInt("NoBitmaps", 0);
    const String pattern = config_.GetString("Pattern", "");
    std::map<int, RefPtr<BitmapPicture>> pictures;
    const std::vector<ZbioryBarEntry> bar = ReadZbioryBar(config_);
    for (std::size_t k = 0; k < bar.size(); ++k) {
        // The element's number is its place in the bar counted from 1, not its picture number, so
        // two elements with the same picture remain distinct.
        auto element = MakeRef<ZbioryElem>(bar[k].pos, mask, static_cast<int>(k) + 1);
        const int number = bar[k].picture;
        // With NoBitmaps at 4, numbers 0 and 5 are both refused. The element is added to the page
        // all the same, only without a picture being set.
        if (number >= 1 && number <= pictureCount) {
            // Elements with the same number share one loaded picture; the map lasts for this page
            // only, because the pattern may differ in the next exercise.
            auto found = pictures.find(number);
            if (found == pictures.end())
                found = pictures
                            .emplace(number,
                                     LoadKeyedPicture(ZbioryPictureName(pattern, number).c_str(), 2,
                                                      POINT{0, 0}))
                            .first;
            element->SetPicture(found->second);
        }
        page->AddChild(element);
    }

    // The caller goes on to load button frames and sounds by short names, so the folder must no
    // longer be that of the exercise.
    SetModuleFolder("ZBIORY");
    page->AddChild(
        MakeHelpButton(POINT{204, 435}, true, Numbered("zbiory\\help%02d.wav", n).c_str()));
    return page;
}

RefPtr<Screen> ZbioryModule::BuildScreen() {
    config_.SetCurrentSection("\\TROVIK\\ZBIORY\\");
    SetModuleFolder("ZBIORY");

    RefPtr<Screen> pages = AppScreen();
    pages->SetName("SCREEN_BACK");
    RefPtr<Screen> buttons = AppScreen();

    // Read into a local list before the loop, because LoadExercise changes the current section.
    const RegistryValueList points = config_.GetList("SwitchPos");
    RefPtr<ZbioryExerciseButton> first;
    // Counting down makes exercise 0 the last one loaded, so first ends up holding its button and
    // its section is the last one set here.
    for (int i = static_cast<int>(points.size()) - 1; i >= 0; --i) {
        const POINT at = NodeAsPoint(points[static_cast<std::size_t>(i)].get(), POINT{0, 0});
        RefPtr<Screen> page = LoadExercise(i);
        pages->AddChild(page);
        auto button = MakeRef<ZbioryExerciseButton>(at, page);
        button->SetFrameList(LoadButtonFrames(Numbered("%d_", i).c_str(), true, -1));
        AddState(*button, MakeRef<SampleSound>(Numbered("%02d.wav", i).c_str(), 100), 1, -1);
        buttons->AddChild(button);
        first = button;
    }
    // An empty SwitchPos leaves no button to choose, and the screen is still built with its back
    // button and checker.
    if (first) first->Choose();

    buttons->AddChild(MakeBackButton(POINT{400, 440}, 2));
    auto checker = MakeRef<ZbioryChecker>(POINT{577, 402}, config_);
    checker->SetFrameList(LoadButtonFrames("sprawdz", true, -1));
    buttons->AddChild(checker);

    RefPtr<Screen> root = AppScreen();
    root->AddChild(pages);
    root->AddChild(buttons);
    root->SetMusic(ModuleMusicName(config_, "ZBIORY").c_str(), 95, true);
    return root;
}
