#pragma once
// Configuration code that needs the program's file system: loading
// configuration text from a file, asking whether a picture exists, and
// letting the store's alias reset clear the path substitutions too.

#include "engine/config/registry.h"
#include "engine/config/strings.h"
#include "platform/crt/win_types.h"

// From a file: name opened through TheFileSystem and parsed; false when
// there is no file system yet or the file does not open. Otherwise the
// program's "REGISTRY" resource of that name in that language; false when it
// is missing. True whenever text was found, however much of it parsed.
bool LoadConfigResource(Registry& store, LPCSTR name, bool fromFile, WORD language);

// True when TheFileSystem has GfxPath (name), else whether it has
// GfxLanguagePath (name).
bool GfxFileExists(const String& name);

// Makes Registry::ClearAliases also clear TheFileSystem's path substitutions.
void InstallPathSubstitutionClearer();
