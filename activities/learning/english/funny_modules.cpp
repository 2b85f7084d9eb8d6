/*
 * Builds the screens of the English activity, either whole with its bar and pages or as a single
 * lesson. Each CreateScreen enters the activity's section first, because the configuration reads
 * that follow may use short keys. The single lessons get a null FunnyScreen and their own menu and
 * help buttons in place of the bar.
 */
#include "activities/learning/english/funny_modules.h"

#include "activities/learning/english/english_sprites.h"
#include "activities/learning/english/funny_screen.h"
#include "activities/learning/english/poem_screens.h"
#include "engine/config/asset_paths.h"
#include "framework/widgets/common_buttons.h"

void EnterFunnySection(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\FUNNY\\");
    SetModuleFolder("FUNNY");
}

RefPtr<Screen> FunnyModule::CreateScreen() {
    EnterFunnySection(config_);
    auto screen = MakeRef<FunnyScreen>(config_);
    // The pages must exist before Page is asked for one below.
    screen->CreateSubScreens();
    BuildFunnyBar(config_, *screen);
    screen->SetMusic("wav\\mus4.wav", 91, true);
    // Added after the bar, so the enter page starts above it; the first bar click moves it to the
    // bottom.
    screen->AddChild(screen->Page(kFunnyEnter));
    return screen;
}

namespace {

// The menu and help buttons and the music of a lesson shown alone.
void AddAloneButtons(Registry& config, Screen& screen, const char* helpFolder, int musicVolume) {
    screen.AddChild(MakeMenuButton(POINT{390, 428}, 1, false, true));
    screen.AddChild(MakeHelpButton(POINT{180, 428}, true, helpFolder));
    screen.SetMusic(ModuleMusicName(config, "FUNNY").c_str(), musicVolume, true);
}

}  // namespace

RefPtr<Screen> FunnyColorModule::CreateScreen() {
    EnterFunnySection(config_);
    auto screen = MakeRef<ColorStatesScreen>(config_, nullptr);
    AddAloneButtons(config_, *screen, "funny\\color", 100);
    return screen;
}

RefPtr<Screen> FunnyAlphabetModule::CreateScreen() {
    EnterFunnySection(config_);
    // A short key, found only because the section was entered first.
    const int letters = config_.GetInt("LetterCount", 22);
    auto screen = MakeRef<AlphabetScreen>(config_, nullptr, letters);
    AddAloneButtons(config_, *screen, "funny\\alfabet", 91);
    return screen;
}
