/*
 * Runs a wrapped module behind a waiting screen. Start only sets the first-time flag again, so the
 * next screen is the waiting one; its result, whatever the code, clears the flag and starts the
 * wrapped module with the reported value. After that both classes pass screens and results
 * straight through.
 */
#include "framework/modules/loading_wrapper.h"

#include "framework/modules/waiting_screens.h"

LoadingWrapper::LoadingWrapper(Registry& config, RefPtr<ScreenFactory> waitingFactory,
                               RefPtr<Module> wrapped)
    : config_(config), waitingFactory_(std::move(waitingFactory)), wrapped_(std::move(wrapped)) {}

RefPtr<Screen> LoadingWrapper::CreateScreen() {
    // The flag is cleared in Advance, not here: asking again before the result gives another
    // waiting screen.
    if (firstTime_) return waitingFactory_ ? waitingFactory_->CreateScreen() : RefPtr<Screen>();
    ApplyAlias(config_);
    return wrapped_ ? wrapped_->CreateScreen() : RefPtr<Screen>();
}

void LoadingWrapper::Start(int) { firstTime_ = true; }

int LoadingWrapper::Advance(int code, int value) {
    if (firstTime_) {
        firstTime_ = false;
        if (wrapped_) wrapped_->Start(value);
        return kModuleGoOn;
    }
    return wrapped_ ? wrapped_->Advance(code, value) : code;
}

RefPtr<ScreenFactory> MakePleaseWaitFactory() {
    return MakeRef<FunctionScreenFactory>([] { return BuildPleaseWaitScreen(); });
}

ActiveWaitingModule::ActiveWaitingModule(Registry& config, RefPtr<Module> wrapped,
                                         const String& picture, int parameter)
    : config_(config), wrapped_(std::move(wrapped)), picture_(picture), parameter_(parameter) {}

RefPtr<Screen> ActiveWaitingModule::CreateScreen() {
    if (firstTime_) return BuildActiveWaitingScreen(picture_, parameter_);
    ApplyAlias(config_);
    // Brings back the pointer that the waiting screen hid. It runs before each screen of the
    // wrapped module and is skipped when no function is installed.
    if (const auto& show = TheWaitingScreenMakers().showCursor) show();
    return wrapped_ ? wrapped_->CreateScreen() : RefPtr<Screen>();
}

void ActiveWaitingModule::Start(int) { firstTime_ = true; }

int ActiveWaitingModule::Advance(int code, int value) {
    if (firstTime_) {
        firstTime_ = false;
        if (wrapped_) wrapped_->Start(value);
        return kModuleGoOn;
    }
    return wrapped_ ? wrapped_->Advance(code, value) : code;
}
