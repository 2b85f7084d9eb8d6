#pragma once
// One level of the frog game as its configuration gives it: the rows of
// objects and the level's own settings. Read with the section "\TROVIK\ZABA"
// current.

#include <vector>

#include "platform/crt/win_types.h"

class Registry;

// Kinds of the board's objects.
enum ZabaKind {
    kZabaBar = -1,
    kZabaNumber = 0,
    kZabaPlatform = 1,
    kZabaVanishing = 2,
    kZabaStart = 3,
    kZabaSign = 4,
    kZabaMeteorite = 5,
    kZabaBackground = 6,
};
// The item kind of a result platform in a row list (shown as a number carrier).
constexpr int kZabaResultItem = 5;

struct ZabaItem {
    int kind = 0;
    int dx = 0;
    int dy = 0;
};

struct ZabaRow {
    int number = 0;
    POINT first{0, 0};
    int spacing = 0;
    // At most the row's object count.
    std::vector<ZabaItem> items;
};

struct ZabaLevel {
    int vanishTicks = 0;
    int vanishedTicks = 0;
    int killOnWrap = 0;
    int firstRow = 0;
    // At least 1.
    int range = 1;
    std::vector<ZabaRow> rows;
};

// The board keeps at most this many objects.
constexpr int kZabaMaxObjects = 50;

ZabaLevel ReadZabaLevel(Registry& config, int level);
