/*
 * Builds the continents screen from the registry section for MAPA. The options go into a
 * MapaSettings, then come the background, the menu and help buttons, and one name button and one
 * map sprite per entry of two position lists. An entry's index is the number that ties a name
 * button to its continent and picks their pictures, so both lists must keep the same order.
 */
#include "activities/learning/continents/mapa_module.h"

#include <cstdio>

#include "activities/learning/continents/mapa_screen.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"

namespace {

// The pattern must hold one integer conversion; a result over 63 characters is cut, not overrun.
String Formatted(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return String(name);
}

}  // namespace

RefPtr<Screen> MapaModule::BuildScreen() {
    // Must come before the relative keys below, which are looked up in the current section.
    config_.SetCurrentSection("\\TROVIK\\MAPA\\");
    SetModuleFolder("MAPA");
    MapaSettings settings;
    settings.welcome = config_.GetInt("\\TROVIK\\MAPA\\PowitaWav", 0) != 0;
    settings.oldControlMode = config_.GetInt("OldControlMode", 0) != 0;
    settings.normalExit = config_.GetInt("NormalExit", 0) != 0;
    auto screen = MakeRef<MapaScreen>(settings);

    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);
    screen->AddChild(
        MakeMenuButton(config_.GetPoint("ExitButtonPos", POINT{420, 420}), 2, false, true));
    screen->AddChild(
        MakeHelpButton(config_.GetPoint("HelpButtonPos", POINT{200, 423}), true, "mapa"));

    // Entry 3 becomes button number 3, with frames loaded under the prefix "przyciski\03_".
    const RegistryValueList buttons = config_.GetList("buttonsPos");
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int number = static_cast<int>(i);
        auto button = MakeRef<MapaButton>(NodeAsPoint(buttons[i].get(), POINT{0, 0}), number);
        button->SetFrameList(
            LoadNumberedFrames(Formatted("przyciski\\%02d_", number).c_str(), 0, 2, 2));
        button->SetState(0);
        // Add in number order: each call appends one found flag, which Accept later indexes by
        // number.
        screen->AddNameButton(button);
    }

    const RegistryValueList continents = config_.GetList("kontynentyPos");
    for (size_t i = 0; i < continents.size(); ++i) {
        const int number = static_cast<int>(i);
        auto continent =
            MakeRef<ContinentSprite>(NodeAsPoint(continents[i].get(), POINT{0, 0}), number);
        continent->SetFrameList(
            LoadNumberedFrames(Formatted("kontynenty\\kont_%02d_", number).c_str(), 0, 2, 2));
        continent->SetState(0);
        continent->SetOwner(screen.get());
        screen->AddChild(continent);
    }

    screen->SetMusic(RandomMusicName(config_).c_str(), 0, true);
    return screen;
}
