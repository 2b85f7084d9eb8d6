#pragma once
// The configuration text format and its loaders. A text is a sequence of
// section statements "[path]" and assignments "name = value", where a value
// is a quoted string, a number or a list "{ value, ... }". Parsing stops
// silently at the first statement that does not match; what came before
// stays in the store.

#include "engine/config/char_source.h"
#include "engine/config/registry.h"
#include "platform/crt/win_types.h"

// Lists nest at most this deep; deeper text stops the parse like any other
// malformed statement (unbounded nesting would exhaust the stack).
inline constexpr int kMaxConfigListDepth = 256;

// Parses the whole source into the store; the store's current section is
// the same afterwards as before.
void ParseConfigText(Registry& store, CharSource& source);
// A zero-terminated text, such as the command line; null parses nothing.
void ParseConfigString(Registry& store, const char* text);

// The program's own resource of type "REGISTRY" with that name (or integer
// id) in that language, parsed into the store. False when it is missing;
// true whenever text was found, however much of it parsed.
bool LoadConfigResourceText(Registry& store, LPCSTR name, WORD language);
