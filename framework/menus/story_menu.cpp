/*
 * Puts together the story menu screen and chains it in front of the modules it leads to.
 * Positions, frame names and entry sounds are fixed in the code, and each entry button carries its
 * table index as its value. LaunchStoryMenu places the menu first and the caller's set second, so
 * the set has to keep its modules in the order of the table.
 */
#include "framework/menus/story_menu.h"

#include <cstdio>

#include "engine/display/draw_engine.h"
#include "engine/pictures/picture_context.h"
#include "framework/factory/sprite_factory.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/navigable_module.h"
#include "framework/modules/window_hooks.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"

// The base class stops first, then the pointer and the engine's frames are dealt with. The engine
// may be absent, in which case only the redraw request is left out.
void StoryMenuScreen::Stop() {
    MenuScreen::Stop();
    RequestCursorHidden(true);
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
}

RefPtr<Screen> StoryMenuModule::BuildScreen() {
    EnterMenuSection(config_, Name());
    RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back");
    if (!back) return nullptr;
    auto screen = MakeRef<StoryMenuScreen>();
    screen->AddChild(back);
    // Made on every build because all the entry buttons receive it, but played only the first time
    // in a run.
    RefPtr<Sound> greeting = MakeRef<SampleSound>("wav\\bajki_menu\\powitanie.wav", 100);
    if (FirstTimeInRun("story menu greeting")) greeting->Play();
    screen->AddChild(MakeMovieSprite(POINT{192, 21}, "avi\\menu_movie.av", true, kClipReadAheadMs));

    struct Entry {
        const char* name;
        POINT at;
    };
    static const Entry kEntries[7] = {{"chin", {548, 31}},   {"edyt", {527, 133}}, {"anim", {487, 228}},
                                      {"pict", {392, 304}},  {"pieces", {285, 354}}, {"lab", {166, 385}},
                                      {"scenki", {41, 398}}};
    for (int i = 0; i < 7; ++i) {
        auto button = MakeRef<StoryMenuButton>(kEntries[i].at, 1, i, greeting);
        char sound[64];
        // Entry 0 gets 00.wav and entry 6 gets 06.wav; each path is 21 characters long, which fits
        // the buffer.
        std::snprintf(sound, sizeof sound, "wav\\bajki_menu\\%02d.wav", i);
        DressButton(*button, kEntries[i].name, sound);
        screen->AddChild(button);
    }
    auto exit = MakeRef<ExitAskButton>(POINT{519, 393}, "wav\\bajki_menu\\askexit.wav");
    DressButton(*exit, "wyj", "wav\\bajki_menu\\exit.wav");
    screen->AddChild(exit);
    screen->AddChild(MakeExitQuestion({"no", "wav\\bajki_menu\\nie.wav", "yes", "wav\\bajki_menu\\tak.wav", "doyou01"}));
    screen->SetMusic(ModuleMusicName(config_, "BAJKI_MENU").c_str(), 93, true);
    return screen;
}

RefPtr<Module> LaunchStoryMenu(Registry& config, RefPtr<Module> set, const String& name) {
    auto sequence = MakeRef<MenuSequence>(true);
    sequence->AddChild(MakeRef<PleaseWaitModule>(config, MakeRef<StoryMenuModule>(config, name)));
    sequence->AddChild(std::move(set));
    return sequence;
}
