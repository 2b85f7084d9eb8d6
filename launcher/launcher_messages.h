#pragma once
// The launcher's message texts: a string table in English and Polish, and
// the message boxes that show them.

#include <cstdint>
#include <span>

#include "platform/resources/resources.h"

enum LauncherStringId : unsigned {
    kDirectXNeededText = 1,
    kRestartNeededText = 2,
    kNoDiskSpaceText = 3,
    kLauncherCaption = 4,
};

// Shown when the main program has no "REGISTRY" resource of its internal name.
extern const char kInternalNameMismatchText[];

// The launcher's own resource container (its string table).
std::span<const std::uint8_t> LauncherResourceContainer();

// The launcher's instance: a module over its own container, opened once.
HINSTANCE LauncherInstance();

// A warning box with OK, captioned by string 4, in the language the system
// chooses. text is a string id (MAKEINTRESOURCEA of 1 to 3) or a text.
void ShowLauncherMessage(HINSTANCE instance, LPCSTR text, unsigned captionId = kLauncherCaption);
