/*
 * Starts the two labyrinth modules and builds their level screens. LabModule begins at the level
 * in the start value, TollwenLabModule at its first level; both note the menu flag first, for the
 * screen builders.
 */
#include "activities/games/labyrinth/lab_module.h"

#include "activities/games/labyrinth/lab_screen.h"

void LabModule::Start(int value) {
    NoteLevelMenu(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> LabModule::CreateItemScreen() {
    return BuildLabScreen(Config(),
                          LabLevel{CurrentLevel(), FirstLevel(), LastLevel(), LevelMenuFlag()});
}

void TollwenLabModule::Start(int value) {
    NoteLevelMenu(value);
    StartFirstLevel();
}

RefPtr<Screen> TollwenLabModule::CreateItemScreen() {
    return BuildTollwenLabScreen(Config(),
                                 LabLevel{CurrentLevel(), FirstLevel(), LastLevel(), LevelMenuFlag()});
}
