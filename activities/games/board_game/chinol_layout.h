#pragma once
// The board game's layout as the configuration gives it (the keys of its
// section, read relative to the current section). Lists indexed by player
// that are short or of the wrong kind give zeros and empty lists, so any
// configuration makes a board.

#include <array>
#include <vector>

#include "activities/games/board_game/chinol_path.h"
#include "platform/crt/win_types.h"

class Registry;

constexpr int kChinolPlayers = 4;
constexpr int kChinolPawns = 4;

struct ChinolMoveField {
    POINT at;
    int steps;
};

struct ChinolPlayerLayout {
    POINT panel{0, 0};
    POINT typeSwitch{0, 0};
    // The start point, then the end point of every segment.
    std::vector<POINT> line;
    std::vector<int> fields;
    std::array<POINT, kChinolPawns> bases{};
    COLORREF infoColour = 0;
    POINT infoOffset{0, 0};
};

struct ChinolLayout {
    POINT exitPos{476, 420};
    POINT helpPos{434, 420};
    POINT startPos{256, 440};
    bool startButtonKey = true;
    POINT newGamePos{0, 0};
    POINT pawnOffset{-5, 11};
    POINT dicePos{468, 350};
    bool infoKey = false;
    bool playerFlash = false;
    int infoFontSize = 38;
    bool singlePawnBrush = false;
    // Segments of every player's path: points of the first line minus one.
    int segments = 0;
    std::array<ChinolPlayerLayout, kChinolPlayers> players;
    std::vector<POINT> backFields;
    std::vector<ChinolMoveField> moveFields;
};

ChinolLayout ReadChinolLayout(Registry& config);

// Player p's path: the line's start point and `segments` segments, missing
// points and field counts taken as 0.
RefPtr<ChinolPlayer> MakeChinolPlayer(const ChinolLayout& layout, int p);
