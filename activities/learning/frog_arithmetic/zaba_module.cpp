/*
 * Builds a board for the current level and decides from the board's closing code which level
 * follows. The lives and score are handed to each new screen, so they carry over from level to
 * level until the game ends.
 */
#include "activities/learning/frog_arithmetic/zaba_module.h"

#include <cstdio>

#include "activities/learning/frog_arithmetic/zaba_screen.h"
#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/widgets/common_buttons.h"

ZabaModule::ZabaModule(Registry& config, int firstLevel, int lastLevel, int mode)
    : LevelModule(config, firstLevel, lastLevel), mode_(mode) {}

void ZabaModule::Start(int value) { StartAtWordLevel(value); }

RefPtr<Screen> ZabaModule::CreateLevelScreen(int level) {
    Registry& config = Config();
    config.SetCurrentSection("\\TROVIK\\ZABA\\");
    SetModuleFolder("ZABA");
    levels_ = config.GetInt("IloscLeveli", 0);
    // Made only when absent: Advance clears both at the end of the game, and the next game then
    // starts with 5 lives and a new score.
    if (!lives_) lives_ = MakeRef<LivesDisplay>(5);
    if (!score_) score_ = MakeRef<ScoreDisplay>();
    auto screen = MakeRef<ZabaScreen>(config, mode_, levels_);
    screen->SetDisplays(lives_, score_);
    screen->SetUpLevel(level);
    char key[64];
    std::snprintf(key, sizeof key, "UmieraniePotwora_%d", level);
    if (config.GetInt(key, 0) != 0) screen->Speak("wav\\zaba\\uwaga.wav");
    screen->SetMusic(ModuleMusicName(config, "ZABA").c_str(), 93, true);
    return screen;
}

int ZabaModule::Advance(int code, int value) {
    const int r = ForwardToItem(code, value);
    if (r == 0) return kModuleGoOn;
    if (r == 4 || r == 5) {
        int level = CurrentLevel() + (r == 4 ? 1 : -1);
        if (r == 4 && levels_ > 0 && level > levels_) level = levels_;
        if (level > LastLevel()) level = LastLevel();
        if (level < FirstLevel()) level = FirstLevel();
        // The selection is an index counted from the first level: with levels 3 to 8, level 5 is
        // passed as 2.
        SelectAndStart(level - FirstLevel(), value);
        return kModuleGoOn;
    }
    lives_ = nullptr;
    score_ = nullptr;
    return r == 3 ? kModuleParentDone : kModuleDone;
}
