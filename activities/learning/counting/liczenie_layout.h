#pragma once
// The counting exercises as the configuration describes them, read from the
// relative keys of the current section. An exercise whose entries for a
// mode are missing or malformed is not offered in that mode.

#include <vector>

#include "engine/config/registry.h"

struct LiczenieExercise {
    POINT button{0, 0};
    bool typing = false;
    int expected[2] = {0, 0};  // "EDIT1", "EDIT2"
    bool filling = false;
    POINT firstElement{0, 0};
    int step = 0;
    int count = 0;
};

std::vector<LiczenieExercise> ReadLiczenieLayout(Registry& config);
