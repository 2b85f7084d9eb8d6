#pragma once
// The int with which a level menu starts a level module: bits 0-15 the level
// counted from the module's first level, bit 16 the harder ("Hi") variant,
// bit 17 set for a level chosen in a level menu, bits 18 and up the MENU
// edition's difficulty. A negative value (the please-wait screen hands on -1)
// is no level word: it names no level and sets no flag.

inline constexpr int kLevelIndexMask = 0xFFFF;
inline constexpr int kLevelHiBit = 1 << 16;
inline constexpr int kLevelChosenBit = 1 << 17;
inline constexpr int kLevelDifficultyShift = 18;

constexpr int LevelIndexOf(int word) { return word < 0 ? 0 : word & kLevelIndexMask; }
constexpr bool IsHiLevel(int word) { return word >= 0 && (word & kLevelHiBit) != 0; }
constexpr bool IsChosenLevel(int word) { return word >= 0 && (word & kLevelChosenBit) != 0; }
constexpr int LevelDifficultyOf(int word) { return word < 0 ? 0 : word >> kLevelDifficultyShift; }

constexpr int MakeLevelWord(int index, bool hi, bool chosen, int difficulty) {
    return (index & kLevelIndexMask) | (hi ? kLevelHiBit : 0) | (chosen ? kLevelChosenBit : 0) |
           (difficulty << kLevelDifficultyShift);
}
