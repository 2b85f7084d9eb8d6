#include "activities/games/spot_difference/pict_module.h"

#include "activities/games/spot_difference/pict_screen.h"

void PictModule::Start(int value) {
    levelMenu_ = IsChosenLevel(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> PictModule::CreateItemScreen() {
    return BuildPictScreen(Config(),
                           PictLevel{CurrentLevel(), FirstLevel(), LastLevel(), levelMenu_});
}

void TollwenPictModule::Start(int value) {
    levelMenu_ = IsChosenLevel(value);
    StartFirstLevel();
}

RefPtr<Screen> TollwenPictModule::CreateItemScreen() {
    return BuildTollwenPictScreen(Config(),
                                  PictLevel{CurrentLevel(), FirstLevel(), LastLevel(), levelMenu_});
}
