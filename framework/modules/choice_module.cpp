/*
 * Switches between a menu screen and one inner module, with innerActive_ deciding which of them
 * supplies the screen and receives the codes. Code 1 on the menu starts the inner module with the
 * chosen value.
 */
#include "framework/modules/choice_module.h"

RefPtr<Screen> ChoiceModule::CreateScreen() {
    if (innerActive_ && inner_) return inner_->CreateScreen();
    return CreateMenuScreen();
}

void ChoiceModule::Start(int) { innerActive_ = false; }

int ChoiceModule::Advance(int code, int value) {
    if (!inner_) return kModuleDone;
    if (!innerActive_) {
        switch (code) {
            case 0:
                return kModuleGoOn;
            case 1:
                innerActive_ = true;
                inner_->Start(value);
                return kModuleGoOn;
            case 2:
                return kModuleDone;
            default:
                return kModuleParentDone;
        }
    }
    // Results shift by one level: the inner module's 1 returns to the menu, and its 2 ends this
    // module.
    const int r = inner_->Advance(code, value);
    switch (r) {
        case 0:
            return kModuleGoOn;
        case 1:
            innerActive_ = false;
            return kModuleGoOn;
        case 2:
            return kModuleDone;
        default:
            return kModuleParentDone;
    }
}
