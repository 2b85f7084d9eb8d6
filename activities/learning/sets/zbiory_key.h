#pragma once
// What the sets activity reads from an exercise's section and how it judges
// the areas: the elements of the bar, the names of their pictures, the
// groups of elements by area colour and the answer key.

#include <vector>

#include "engine/config/registry.h"

struct ZbioryBarEntry {
    POINT pos{0, 0};
    int picture = 0;  // 1-based
};

// The "Bar" list of the current section.
std::vector<ZbioryBarEntry> ReadZbioryBar(Registry& config);

// The pattern with its first "%d" replaced by the number; everything else,
// other conversions too, stays as written.
String ZbioryPictureName(const String& pattern, int number);

// Each of the three channels (the low three bytes) differs by at most 7.
bool ColoursClose(COLORREF a, COLORREF b);

struct ZbioryGroup {
    COLORREF colour = 0;
    std::vector<int> numbers;
};

// The element joins the first group whose colour is close, else starts one.
void AddToGroups(std::vector<ZbioryGroup>& groups, COLORREF colour, int number);

// Whether any alternative of the key matches: every set of it, in order,
// names a group by a close colour, lists only numbers of that group, and
// has exactly one item more than the group has numbers. An alternative with
// no sets matches.
bool AnswerMatches(const RegistryValueList& key, const std::vector<ZbioryGroup>& groups);
