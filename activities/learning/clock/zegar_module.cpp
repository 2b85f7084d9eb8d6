/*
 * Builds the clock activity as a tree of screens. The root holds a back screen with the learning
 * and test modes, and over it a front screen with the mode and back buttons. A mode button raises
 * its screen within the back one, so the front stays above both. Lessons and test items come from
 * the registry.
 */
#include "activities/learning/clock/zegar_module.h"

#include <cstdio>

#include "activities/learning/clock/zegar_items.h"
#include "activities/learning/clock/zegar_widgets.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "engine/video/movie_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

RefPtr<Screen> AppScreen() {
    return MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
}

RefPtr<ZegarModeButton> ModeButton(POINT pos, RefPtr<Screen> mode, const char* frames,
                                   const char* sound) {
    auto button = MakeRef<ZegarModeButton>(pos, std::move(mode));
    button->SetFrameList(LoadButtonFrames(frames, true, -1));
    AddState(*button, MakeRef<SampleSound>(sound, 100), 1, -1);
    return button;
}

}  // namespace

RefPtr<Screen> ZegarModule::BuildScreen() {
    config_.SetCurrentSection("\\TROVIK\\ZEGAR\\");
    SetModuleFolder("ZEGAR");

    RefPtr<Screen> root = AppScreen();
    RefPtr<Screen> back = AppScreen();
    // The widgets look this name up to switch modes and to stop the greeting.
    back->SetName("BACK_SCREEN");
    // The greeting belongs to the back screen and is set for the first screen this module builds;
    // the root has its own music, so stopping one leaves the other alone.
    if (firstTime_) {
        back->SetMusic("powita.wav", 98, false);
        firstTime_ = false;
    }
    RefPtr<Screen> front = AppScreen();
    front->SetName("FRONT_SCREEN");

    RefPtr<Screen> learning = AppScreen();
    learning->AddChild(MakePictureSprite(POINT{0, 0}, "nauka\\back"));
    RefPtr<Screen> test = AppScreen();
    test->AddChild(MakePictureSprite(POINT{0, 0}, "test\\back"));

    front->AddChild(ModeButton(POINT{20, 96}, learning, "przycg", "nauka.wav"));
    front->AddChild(ModeButton(POINT{19, 189}, test, "przycd", "test.wav"));

    const std::vector<POINT> lessons = ReadZegarLessons(config_);
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        // The index is the lesson number BuildLessonScreen later puts in file names, while the
        // button art uses a letter: lesson 2 has nauka\c.
        auto button = MakeRef<ZegarLessonButton>(lessons[i], static_cast<int>(i));
        char frames[32];
        // Lesson buttons are lettered from 'a'.
        std::snprintf(frames, sizeof frames, "nauka\\%c",
                      static_cast<char>('a' + static_cast<int>(i)));
        button->SetFrameList(LoadButtonFrames(frames, true, -1));
        learning->AddChild(button);
    }

    const std::vector<ZegarTestItem> items = ReadZegarTestItems(config_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int item = static_cast<int>(i);
        auto hours = MakeRef<ClockDigitField>(items[i].pos, item, items[i].hour);
        // The minutes start 54 pixels to the right, 8 past the 46-pixel hours field. Both carry
        // the hour, since the answer is judged inside a field.
        auto minutes = MakeRef<ClockDigitField>(POINT{items[i].pos.x + 54, items[i].pos.y}, item,
                                                items[i].hour);
        LinkFields(*hours, *minutes);
        test->AddChild(hours);
        test->AddChild(minutes);
    }

    front->AddChild(MakeBackButton(POINT{400, 440}, 2));

    auto intro = MakeRef<IntroSprite>(POINT{454, 72});
    auto movie = MakeRef<MoviePicture>("avi\\zegar\\zegar", false, 5000, -1);
    movie->Prepare();
    intro->SetPicture(movie);
    learning->AddChild(intro);

    learning->AddChild(MakeHelpButton(POINT{204, 435}, true, "zegar\\nauka_help.wav"));
    test->AddChild(MakeHelpButton(POINT{204, 435}, true, "zegar\\test_help.wav"));

    back->AddChild(test);
    // Added after the test, so the learning mode is in front at the start.
    back->AddChild(learning);
    root->AddChild(back);
    root->AddChild(front);
    root->SetMusic(ModuleMusicName(config_, "ZEGAR").c_str(), 95, true);
    return root;
}
