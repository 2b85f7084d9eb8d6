/*
 * Builds the screen for the current level, passing on the level range.
 */
#include "activities/games/tangram/tangram_module.h"

#include "activities/games/tangram/tangram_screen.h"

RefPtr<Screen> TangramModule::CreateItemScreen() {
    return BuildTangramScreen(Config(), TangramLevel{CurrentLevel(), FirstLevel(), LastLevel()});
}
