/*
 * Assembles the counting activity as two full-size mode screens, typing and filling, under one
 * root screen. Both hold the same two mode buttons, so each mode can be reached from the other. An
 * exercise gets a button on each mode screen for which the registry gave it valid data. The
 * exercise frames are not made here but when an exercise button is pressed.
 */
#include "activities/learning/counting/liczenie_module.h"

#include <cstdio>

#include "activities/learning/counting/liczenie_layout.h"
#include "activities/learning/counting/liczenie_widgets.h"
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

// Attaches the sound to the button's state 1.
void HoverSound(StateSpriteBase& button, const String& wav) {
    AddState(button, MakeRef<SampleSound>(wav.c_str(), 100), 1, -1);
}

// T needs a constructor taking position, number and exercise. Number 3 loads frames under "3_" but
// the sound "03.wav": only the sound name is padded.
template <class T>
RefPtr<T> ExerciseButtonOf(int i, const LiczenieExercise& exercise) {
    auto button = MakeRef<T>(exercise.button, i, exercise);
    button->SetFrameList(LoadButtonFramesKeyed(Numbered("%i_", i).c_str(), POINT{60, 0}));
    HoverSound(*button, Numbered("%02d.wav", i));
    return button;
}

}  // namespace

RefPtr<Screen> LiczenieModule::BuildScreen() {
    // ReadLiczenieLayout reads relative keys, so the section has to be set before it is called.
    config_.SetCurrentSection("\\TROVIK\\LICZENIE\\");
    SetModuleFolder("LICZENIE");

    RefPtr<Screen> root = AppScreen();
    RefPtr<Screen> typing = AppScreen();
    RefPtr<Screen> filling = AppScreen();
    typing->AddChild(MakePictureSprite(POINT{0, 0}, "wpisz\\back"));
    filling->AddChild(MakePictureSprite(POINT{0, 0}, "uzup\\back"));

    // The button is given a plain pointer and keeps it weakly; a counted one would form a cycle,
    // because the typing screen holds this button as a child.
    auto typingMode = MakeRef<LiczenieModeButton>(POINT{0, 0}, typing.get());
    typingMode->SetFrameList(LoadButtonFrames("wpisz", true));
    HoverSound(*typingMode, "wpisz.wav");
    auto fillingMode = MakeRef<LiczenieModeButton>(POINT{296, 0}, filling.get());
    fillingMode->SetFrameList(LoadButtonFrames("uzupel", true));
    HoverSound(*fillingMode, "uzupelnij.wav");
    // The same two button objects become children of both screens, so their state is shared
    // between the modes.
    for (Screen* mode : {typing.get(), filling.get()}) {
        mode->AddChild(typingMode);
        mode->AddChild(fillingMode);
    }

    const std::vector<LiczenieExercise> exercises = ReadLiczenieLayout(config_);
    for (std::size_t i = 0; i < exercises.size(); ++i) {
        // The number is the layout index, not the place within a mode: if exercise 1 has no typing
        // data, the typing screen shows 0 and 2, and their picture names still match.
        const int n = static_cast<int>(i);
        if (exercises[i].typing)
            typing->AddChild(ExerciseButtonOf<TypingExerciseButton>(n, exercises[i]));
        if (exercises[i].filling)
            filling->AddChild(ExerciseButtonOf<FillingExerciseButton>(n, exercises[i]));
    }

    auto wpiszCheck = MakeRef<WpiszCheckButton>(POINT{566, 374});
    // The exercise buttons and the check find each other through this name, so it must equal the
    // string looked up when an exercise opens. The same holds for "UzupCheckButton".
    wpiszCheck->SetName("WpiszCheckButton");
    wpiszCheck->SetFrameList(LoadButtonFrames("sprawdz", true));
    typing->AddChild(wpiszCheck);
    auto uzupCheck = MakeRef<UzupCheckButton>(POINT{566, 374});
    uzupCheck->SetName("UzupCheckButton");
    uzupCheck->SetFrameList(LoadButtonFrames("sprawdz", true));
    filling->AddChild(uzupCheck);

    typing->AddChild(MakeBackButton(POINT{400, 440}, 2));
    filling->AddChild(MakeBackButton(POINT{400, 440}, 2));
    typing->AddChild(MakeHelpButton(POINT{204, 435}, true, "liczenie\\wpisz_help.wav"));
    filling->AddChild(MakeHelpButton(POINT{204, 435}, true, "liczenie\\uzup_help.wav"));

    root->AddChild(filling);
    root->AddChild(typing);
    root->SetMusic(ModuleMusicName(config_, "LICZENIE").c_str(), 95, true);
    return root;
}
