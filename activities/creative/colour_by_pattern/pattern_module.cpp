/*
 * Builds the screen of the current picture, passing the first and last numbers for its step
 * buttons.
 */
#include "activities/creative/colour_by_pattern/pattern_module.h"

#include "activities/creative/colour_by_pattern/pattern_screen.h"

void WzoryKoloryModule::Start(int) { StartFirstLevel(); }

RefPtr<Screen> WzoryKoloryModule::CreateItemScreen() {
    return BuildWzoryKoloryScreen(Config(), PatternPage{CurrentLevel(), FirstLevel(), LastLevel()});
}
