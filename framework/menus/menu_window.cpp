/*
 * Keeps one title callback for the whole program in a function-local static, which is built on
 * first use and so is ready for even an early caller.
 */
#include "framework/menus/menu_window.h"

#include <utility>

namespace {
std::function<void(const char*)>& TitleSetter() {
    static std::function<void(const char*)> setter;
    return setter;
}
}  // namespace

void SetWindowTitleSetter(std::function<void(const char* title)> setter) { TitleSetter() = std::move(setter); }

void RequestWindowTitle(const char* title) {
    if (TitleSetter()) TitleSetter()(title ? title : "");
}
