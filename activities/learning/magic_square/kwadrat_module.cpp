/*
 * Assembles the magic square screen from a background, a checker, a film button and three kind
 * buttons. The buttons receive makers instead of finished screens, so a click builds a fresh board
 * or film. All board makers share one checker, and making a board points that checker at it.
 */
#include "activities/learning/magic_square/kwadrat_module.h"

#include "activities/learning/magic_square/kwadrat_widgets.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

void HoverSound(StateSpriteBase& button, const char* wav) {
    AddState(button, MakeRef<SampleSound>(wav, 100), 1, -1);
}

}  // namespace

RefPtr<Screen> KwadratModule::BuildScreen() {
    // BoardMaker looks its key up by bare name, now and again at later clicks, so this section has
    // to stay current while the screen is in use.
    config_.SetCurrentSection("\\TROVIK\\KWADRAT\\");
    SetModuleFolder("KWADRAT");

    RefPtr<PictureSprite> background = MakePictureSprite(POINT{0, 0}, "back");
    // Without a background no screen is made at all, and the caller gets null.
    if (!background) return nullptr;
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    screen->AddChild(background);

    // Made before the kind buttons because every BoardMaker needs it.
    auto checker = MakeRef<KwadratChecker>(POINT{564, 389});
    checker->SetName("KwadratChecker");
    checker->SetFrameList(LoadButtonFrames("sprawdz", true));
    screen->AddChild(checker);

    auto film =
        MakeRef<FunctionScreenFactory>([] { return RefPtr<Screen>(MakeRef<KwadratHelpScreen>()); });
    auto filmButton = MakeRef<KwadratFilmButton>(POINT{41, 37}, film);
    filmButton->SetFrameList(LoadButtonFrames("znak_", true));
    HoverSound(*filmButton, "znak.wav");
    screen->AddChild(filmButton);

    struct Kind {
        POINT pos;
        const char* frames;
        const char* sound;
        const char* picture;
        const char* key;
    };
    static const Kind kKinds[] = {
        {{41, 141}, "aI_", "kwadrat01.wav", "kwadr01", "kwadrat1"},
        {{41, 247}, "aII_", "kwadrat02.wav", "kwadr02", "kwadrat2"},
        {{41, 353}, "aIII_", "kwadrat03.wav", "kwadr03", "kwadrat3"},
    };
    RefPtr<BoardMaker> first;
    for (const Kind& kind : kKinds) {
        auto maker = MakeRef<BoardMaker>(config_, checker, kind.picture, kind.key);
        // Keeps the maker of the first table row for the opening board, so reordering kKinds
        // changes which square appears first.
        if (!first) first = maker;
        auto button = MakeRef<KwadratKindButton>(kind.pos, maker);
        button->SetFrameList(LoadButtonFrames(kind.frames, true));
        HoverSound(*button, kind.sound);
        screen->AddChild(button);
    }

    screen->AddChild(MakeBackButton(POINT{400, 440}, 2));
    screen->AddChild(MakeHelpButton(POINT{204, 435}, true, "kwadrat\\help.wav"));
    screen->AddChild(first->MakeBoard());
    // The film is shown at the start too, and the checker ignores clicks until its screen is gone.
    screen->AddChild(film->CreateScreen());
    screen->SetMusic(ModuleMusicName(config_, "KWADRAT").c_str(), 95, true);
    return screen;
}
