/*
 * Hands each level to a screen builder together with its level range and the level menu flag. Both
 * Start methods note the menu flag before starting, since the screen later picks its button bar by
 * it.
 */
#include "activities/games/spot_difference/pict_module.h"

#include "activities/games/spot_difference/pict_screen.h"

void PictModule::Start(int value) {
    NoteLevelMenu(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> PictModule::CreateItemScreen() {
    return BuildPictScreen(Config(),
                           PictLevel{CurrentLevel(), FirstLevel(), LastLevel(), LevelMenuFlag()});
}

void TollwenPictModule::Start(int value) {
    NoteLevelMenu(value);
    StartFirstLevel();
}

RefPtr<Screen> TollwenPictModule::CreateItemScreen() {
    return BuildTollwenPictScreen(Config(),
                                  PictLevel{CurrentLevel(), FirstLevel(), LastLevel(), LevelMenuFlag()});
}
