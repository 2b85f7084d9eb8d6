#pragma once
// The screens of the pairs game: the board of cards inside the "AnimScreen"
// screen with its clock, level number, buttons and music.

#include <vector>

#include "engine/config/registry.h"
#include "engine/pictures/picture.h"
#include "framework/menus/score_table.h"
#include "framework/scene/screen.h"

struct AnimkiLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    bool hard = false;
    // Chosen in a level menu: the module bar, else the common bar.
    bool levelMenu = false;
};

// The pictures of pattern(first) .. pattern(last) (a printf format of one
// int); a picture that does not load is kept as an empty one of its own.
void LoadCardFaces(const char* pattern, int first, int last, std::vector<RefPtr<Picture>>& faces);
// The same names followed by "a", appended.
void LoadCardFacePairs(const char* pattern, int first, int last,
                       std::vector<RefPtr<Picture>>& faces);

// Shuffles with the program's generator (CrtRand, seeded at start-up): every
// position from 1 on swaps with position rand() mod (i + 1).
void ShuffleCardOrder(std::vector<int>& order);

RefPtr<Screen> BuildAnimkiBoard(Registry& config, const AnimkiLevel& level, const char* facePattern,
                                RefPtr<ScoreTable> table);
// Null when the background is missing.
RefPtr<Screen> BuildAnimkiScreen(Registry& config, const AnimkiLevel& level);

RefPtr<Screen> BuildTollwenAnimkiBoard(Registry& config, const AnimkiLevel& level,
                                       const char* facePattern, RefPtr<ScoreTable> table);
RefPtr<Screen> BuildTollwenAnimkiScreen(Registry& config, const AnimkiLevel& level);
