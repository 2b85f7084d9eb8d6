#pragma once
// The areas of a colour-by-pattern picture: its level file holds their
// count, then per line "x,y;colour" (the colour a decimal COLORREF,
// optionally followed by the letter d).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crt/win_types.h"

struct PatternArea {
    bool done = false;
    COLORREF colour = 0;
    int x = 0;
    int y = 0;
};

// The areas of the text; nothing when the count or any of its lines is
// missing or malformed.
std::optional<std::vector<PatternArea>> ParsePatternAreas(std::string_view text);

// The file read through the program's file system; nothing when it cannot
// be read or parsed.
std::optional<std::vector<PatternArea>> ReadPatternFile(const char* windowsPath);

// The line the authoring mode writes for an area.
std::string PatternDumpLine(int x, int y, COLORREF maskColour);
