#include "activities/games/memory_cards/animki_module.h"

#include "activities/games/memory_cards/animki_screen.h"

void AnimkiModule::Start(int value) {
    hard_ = IsHiLevel(value);
    if (Config().GetInt("\\TROVIK\\ANIMKI\\disableNewVer", 0) == 0)
        levelMenu_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> AnimkiModule::CreateItemScreen() {
    return BuildAnimkiScreen(
        Config(), AnimkiLevel{CurrentLevel(), FirstLevel(), LastLevel(), hard_, levelMenu_});
}

void TollwenAnimkiModule::Start(int value) {
    hard_ = IsHiLevel(value);
    levelMenu_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> TollwenAnimkiModule::CreateItemScreen() {
    return BuildTollwenAnimkiScreen(
        Config(), AnimkiLevel{CurrentLevel(), FirstLevel(), LastLevel(), hard_, levelMenu_});
}
