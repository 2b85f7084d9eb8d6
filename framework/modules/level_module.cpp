/*
 * Runs numbered levels, each behind a waiting screen. A start sets the pending flag; CreateScreen
 * reads it to choose the screen, and ConsumeWait clears it at the waiting screen's result,
 * answering 0 so that Advance goes on.
 */
#include "framework/modules/level_module.h"

#include "engine/config/registry.h"
#include "framework/modules/waiting_screens.h"

LevelModule::LevelModule(Registry& config, int firstLevel, int lastLevel)
    : config_(config), firstLevel_(firstLevel), lastLevel_(lastLevel), currentLevel_(firstLevel) {}

RefPtr<Screen> LevelModule::CreateScreen() {
    if (waitPending_) {
        if (config_.GetInt("\\TROVIK\\PLEASEWAIT", 0) == 0) return BuildLevelWaitScreen();
        // No waiting screen means no result to swallow; left set, the flag would eat the level's
        // own first result.
        waitPending_ = false;
    }
    return CreateItemScreen();
}

int LevelModule::Advance(int code, int value) {
    const int r = ForwardToItem(code, value);
    switch (r) {
        case 0:
            return kModuleGoOn;
        case 1:
        case 2:
            return kModuleDone;
        case 3:
            return kModuleParentDone;
        case 4:
            SelectAndStart(Current() + 1, value);
            return kModuleGoOn;
        default:
            // Every code other than 0 to 4 steps back a level.
            SelectAndStart(Current() - 1, value);
            return kModuleGoOn;
    }
}

void LevelModule::ArmWait(int) { waitPending_ = true; }

int LevelModule::ConsumeWait(int code, int) {
    if (waitPending_) {
        waitPending_ = false;
        return 0;
    }
    return code;
}

void LevelModule::StartFirstLevel() {
    Select(0);
    StartItem(0);
}
