/*
 * Reads one level's settings and rows from the configuration into a plain ZabaLevel. Each key is
 * made from a format string, the level and, for rows, the row number, so the right section must
 * already be current. Missing keys fall back to 0 or an empty list, and the values that later
 * steer loops, indexes or a modulo are clamped here, so the board can use them without checking
 * again.
 */
#include "activities/learning/frog_arithmetic/zaba_level.h"

#include <algorithm>
#include <cstdio>

#include "engine/config/registry.h"
#include "engine/config/registry_values.h"

namespace {

int LevelInt(Registry& config, const char* format, int level) {
    char key[64];
    std::snprintf(key, sizeof key, format, level);
    return config.GetInt(key, 0);
}

}  // namespace

ZabaLevel ReadZabaLevel(Registry& config, int level) {
    ZabaLevel out;
    out.vanishTicks = LevelInt(config, "Znikanie_%d", level);
    out.vanishedTicks = LevelInt(config, "Znikniecie_%d", level);
    out.killOnWrap = LevelInt(config, "UmieraniePotwora_%d", level);
    // Row numbers count on from the first one: kept far from overflowing.
    out.firstRow = std::clamp(LevelInt(config, "NumerRzeduPierwszego_%d", level), -100000, 100000);
    // Numbers are drawn modulo the range: a missing or bad one counts as 1.
    out.range = std::max(1, LevelInt(config, "Zakres_%d", level));
    // Rows beyond what the board can hold are never read.
    const int rows = std::clamp(LevelInt(config, "IloscRzedow_%d", level), 0, kZabaMaxObjects);
    char key[64];
    for (int i = 0; i < rows; ++i) {
        ZabaRow row;
        // Keys follow the row's own number, not its position: with a first row of 2 on level 7, i
        // = 1 reads "Rzad3XY_7".
        row.number = out.firstRow + i;
        std::snprintf(key, sizeof key, "Rzad%dXY_%d", row.number, level);
        row.first = config.GetPoint(key, POINT{0, 0});
        std::snprintf(key, sizeof key, "Rzad%dOdstepX_%d", row.number, level);
        row.spacing = config.GetInt(key, 0);
        std::snprintf(key, sizeof key, "Rzad%dIloscStatkow_%d", row.number, level);
        const int count = std::clamp(config.GetInt(key, 0), 0, kZabaMaxObjects);
        std::snprintf(key, sizeof key, "Rzad%dStatki_%d", row.number, level);
        const RegistryValueList list = config.GetList(key);
        // The stated count and the list may disagree; the shorter one wins, so a count of 5 with 3
        // entries gives 3 items.
        for (int j = 0; j < count && static_cast<size_t>(j) < list.size(); ++j) {
            const RegistryValueList item = ListList(list, static_cast<size_t>(j));
            row.items.push_back(ZabaItem{ListInt(item, 0), ListInt(item, 1), ListInt(item, 2)});
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}
