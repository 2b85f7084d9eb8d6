/*
 * Holds one callback for the frame rate and one for the pointer, and forwards requests to them at
 * once; a request made before installation is dropped, not stored.
 */
#include "framework/modules/window_hooks.h"

#include <utility>

namespace {
std::function<void(int)>& FrameRateSetter() {
    // Constructed at first use, so it exists however early a setter is installed.
    static std::function<void(int)> setter;
    return setter;
}
std::function<void(bool)>& CursorHiddenSetter() {
    static std::function<void(bool)> setter;
    return setter;
}
}  // namespace

void SetFrameRateSetter(std::function<void(int fps)> setter) {
    FrameRateSetter() = std::move(setter);
}

void SetCursorHiddenSetter(std::function<void(bool hidden)> setter) {
    CursorHiddenSetter() = std::move(setter);
}

void RequestFrameRate(int fps) {
    if (const auto& set = FrameRateSetter()) set(fps);
}

void RequestCursorHidden(bool hidden) {
    if (const auto& set = CursorHiddenSetter()) set(hidden);
}
