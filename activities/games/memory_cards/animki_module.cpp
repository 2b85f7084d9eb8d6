/*
 * Turns the start value of either pairs module into a hard flag and a current level, then hands
 * both, with the level range and the menu flag, to the matching screen builder.
 */
#include "activities/games/memory_cards/animki_module.h"

#include "activities/games/memory_cards/animki_screen.h"

void AnimkiModule::Start(int value) {
    // CreateItemScreen reads hard_, so it is set before the level starts.
    hard_ = IsHiLevel(value);
    if (Config().GetInt("\\TROVIK\\ANIMKI\\disableNewVer", 0) == 0)
        NoteLevelMenu(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> AnimkiModule::CreateItemScreen() {
    return BuildAnimkiScreen(
        Config(), AnimkiLevel{CurrentLevel(), FirstLevel(), LastLevel(), hard_, LevelMenuFlag()});
}

void TollwenAnimkiModule::Start(int value) {
    hard_ = IsHiLevel(value);
    NoteLevelMenu(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> TollwenAnimkiModule::CreateItemScreen() {
    return BuildTollwenAnimkiScreen(
        Config(), AnimkiLevel{CurrentLevel(), FirstLevel(), LastLevel(), hard_, LevelMenuFlag()});
}
