#pragma once
// The clock activity's lessons and test items as the configuration gives
// them (relative keys of the current section), and the judging of a typed
// time.

#include <vector>

#include "engine/config/registry.h"

struct ZegarTestItem {
    POINT pos{0, 0};  // the hours field
    int hour = 0;
};

std::vector<POINT> ReadZegarLessons(Registry& config);
std::vector<ZegarTestItem> ReadZegarTestItems(Registry& config);

// What a typed time (the hours text followed by the minutes text) answers
// for a clock showing the hour: 0 wrong, 1 the first form of the hour (0 to
// 11), 2 the second form (12 to 23).
int JudgeClockAnswer(const String& typed, int hour);
