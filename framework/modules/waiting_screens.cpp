/*
 * Keeps one program-wide set of screen makers and calls them on request, so callers need not know
 * the code that builds the screens.
 */
#include "framework/modules/waiting_screens.h"

namespace {
WaitingScreenMakers& Makers() {
    static WaitingScreenMakers makers;
    return makers;
}
}  // namespace

// Replaces the whole set: a maker left empty in the new one removes the maker installed before.
void SetWaitingScreenMakers(WaitingScreenMakers makers) { Makers() = std::move(makers); }

const WaitingScreenMakers& TheWaitingScreenMakers() { return Makers(); }

RefPtr<Screen> BuildPleaseWaitScreen() {
    const auto& make = Makers().pleaseWait;
    return make ? make() : RefPtr<Screen>();
}

RefPtr<Screen> BuildLevelWaitScreen() {
    const auto& make = Makers().levelWait;
    return make ? make() : RefPtr<Screen>();
}

RefPtr<Screen> BuildActiveWaitingScreen(const String& picture, int parameter) {
    const auto& make = Makers().activeWaiting;
    return make ? make(picture, parameter) : RefPtr<Screen>();
}
