#pragma once
// The sea of a level: 10 rows of 16 cell letters, read one character at a
// time with line breaks skipped anywhere.

#include <array>

class CharSource;

constexpr int kOceanColumns = 16;
constexpr int kOceanRows = 10;
constexpr int kOceanCells = kOceanColumns * kOceanRows;

struct OceanCellKind {
    bool passable = false;
    bool foggy = false;
    // Shown open (frame 11) from the start.
    bool open = true;
    bool start = false;
};

// "C", "E", "K", "X" and "S"; any other letter is open, impassable water
// like "E".
OceanCellKind OceanCellKindOf(char letter);

struct OceanMap {
    // Row by row; cells the file does not fill are "E".
    std::array<char, kOceanCells> letters;
    int letterCount = 0;

    OceanMap() { letters.fill('E'); }
};

OceanMap ParseOceanMap(CharSource& source);
// Through the program's file system; false when the file does not open.
bool LoadOceanMap(const char* path, OceanMap& map);
