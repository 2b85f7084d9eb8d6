#pragma once
// The crossword's board and its level file "load.txt".

#include <array>
#include <cstdint>
#include <vector>

#include "engine/config/char_source.h"
#include "engine/config/strings.h"
#include "platform/crt/win_types.h"

constexpr int kCrossBoardSize = 15;
constexpr int kCrossMinLength = 3;
constexpr int kCrossMaxLength = 15;
constexpr int kCrossCellSize = 34;

// 15 x 15 letters (0 empty) and the count of placed words.
struct CrossBoard {
    std::array<std::array<uint8_t, kCrossBoardSize>, kCrossBoardSize> cells{};  // [column][row]
    int placed = 0;

    void Clear() { *this = CrossBoard{}; }
    // Whether the word fits at (column, row) running across or down: every
    // cell empty or holding the same letter. False off the board.
    bool Fits(int column, int row, bool across, const String& word) const;
    void Write(int column, int row, bool across, const String& word);
};

// The program's one board.
CrossBoard& TheCrossBoard();

struct CrossWordRecord {
    int column = 0;
    int row = 0;
    char direction = 'H';  // 'H' across, any other letter down
    String word;
    String base;  // the picture base name
    POINT pos{0, 0};
};

struct CrossLevel {
    String music;
    POINT successPos{0, 0};
    POINT origin{0, 0};
    std::vector<CrossWordRecord> words;
};

// Records whose word is not 3 to 15 letters long or leaves the board are left out.
CrossLevel ParseCrossLevel(CharSource& source);
