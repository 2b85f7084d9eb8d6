/*
 * Notes the level menu's flag before starting at the word's level, and builds each item's screen
 * from the level range and that flag.
 */
#include "activities/games/broken_picture/pieces_module.h"

#include "activities/games/broken_picture/pieces_screen.h"

void PiecesModule::Start(int value) {
    NoteLevelMenu(value);
    StartAtWordLevel(value);
}

RefPtr<Screen> PiecesModule::CreateItemScreen() {
    return BuildPiecesScreen(Config(),
                             PiecesLevel{CurrentLevel(), FirstLevel(), LastLevel(), LevelMenuFlag()});
}
