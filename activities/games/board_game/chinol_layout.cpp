/*
 * Reads the board's layout from the configuration's current section and turns one player's part of
 * it into a walkable path. The lists are fetched once and then indexed by player through small
 * helpers that take a short list or a missing node as zeros. The first player's line fixes the
 * number of segments for all four, so MakeChinolPlayer can build every path to the same length.
 */
#include "activities/games/board_game/chinol_layout.h"

#include <algorithm>

#include "engine/config/registry.h"

namespace {

// The pointer is borrowed from the list, so it must not outlive it.
const RegistryValue* At(const RegistryValueList& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

RegistryValueList ListAt(const RegistryValueList& list, size_t i) {
    return NodeAsList(At(list, i), {});
}

POINT PointAt(const RegistryValueList& list, size_t i) {
    return NodeAsPoint(At(list, i), POINT{0, 0});
}

}  // namespace

ChinolLayout ReadChinolLayout(Registry& config) {
    ChinolLayout layout;
    layout.exitPos = config.GetPoint("ExitPos", layout.exitPos);
    layout.helpPos = config.GetPoint("HelpPos", layout.helpPos);
    layout.startPos = config.GetPoint("StartPos", layout.startPos);
    // Whole-number defaults are written out here, while the points above take theirs from the
    // struct, so a changed default of this kind has to be changed in both places.
    layout.startButtonKey = config.GetInt("StartButtonKey", 1) != 0;
    layout.newGamePos = config.GetPoint("NewGamePos", layout.newGamePos);
    layout.pawnOffset = config.GetPoint("StartPionekOffset", layout.pawnOffset);
    layout.dicePos = config.GetPoint("DicePos", layout.dicePos);
    layout.infoKey = config.GetInt("InfoKey", 0) != 0;
    layout.playerFlash = config.GetInt("PlayerFlash", 0) != 0;
    layout.infoFontSize = config.GetInt("InfoFontSize", 38);
    layout.singlePawnBrush = config.GetInt("SinglePionekBrush", 0) != 0;

    const RegistryValueList panels = config.GetList("PlayerPositions");
    const RegistryValueList switches = config.GetList("PlayerTypePositions");
    const RegistryValueList lines = config.GetList("Lines");
    const RegistryValueList fields = config.GetList("Fields");
    const RegistryValueList bases = config.GetList("StartPositions");
    const RegistryValueList colours = config.GetList("PlayerInfoColor");
    const RegistryValueList offsets = config.GetList("PlayerInfoOffset");

    // Five points give 4 segments. The size becomes an int before the subtraction, so an empty
    // list gives -1, raised to 0, and not a huge unsigned number.
    layout.segments = std::max(0, static_cast<int>(ListAt(lines, 0).size()) - 1);
    for (size_t p = 0; p < kChinolPlayers; ++p) {
        ChinolPlayerLayout& player = layout.players[p];
        player.panel = PointAt(panels, p);
        player.typeSwitch = PointAt(switches, p);
        const RegistryValueList line = ListAt(lines, p);
        const RegistryValueList counts = ListAt(fields, p);
        // One point more than there are segments, so even with 0 segments the line holds its start
        // point.
        for (size_t i = 0; i <= static_cast<size_t>(layout.segments); ++i)
            player.line.push_back(PointAt(line, i));
        // Count i belongs to the segment that ends at point i + 1.
        for (size_t i = 0; i < static_cast<size_t>(layout.segments); ++i)
            player.fields.push_back(NodeAsInt(At(counts, i), 0));
        const RegistryValueList places = ListAt(bases, p);
        for (size_t k = 0; k < kChinolPawns; ++k) player.bases[k] = PointAt(places, k);
        player.infoColour = NodeAsColour(At(colours, p), 0);
        player.infoOffset = PointAt(offsets, p);
    }

    for (const auto& node : config.GetList("BackFields"))
        layout.backFields.push_back(NodeAsPoint(node.get(), POINT{0, 0}));
    // An entry is a point followed by a step count; without the count the field moves a pawn 0
    // steps.
    for (const auto& node : config.GetList("MoveFields")) {
        const RegistryValueList entry = NodeAsList(node.get(), {});
        layout.moveFields.push_back(ChinolMoveField{PointAt(entry, 0), NodeAsInt(At(entry, 1), 0)});
    }
    return layout;
}

RefPtr<ChinolPlayer> MakeChinolPlayer(const ChinolLayout& layout, int p) {
    const ChinolPlayerLayout& player = layout.players[static_cast<size_t>(p)];
    auto made = MakeRef<ChinolPlayer>(player.line.empty() ? POINT{0, 0} : player.line[0]);
    // Point 0 is the start, so segments begin at point 1: with counts {5, 3}, point 1 ends a
    // segment of 5 fields and point 2 one of 3.
    for (int i = 1; i <= layout.segments; ++i) {
        const size_t at = static_cast<size_t>(i);
        made->AddSegment(at < player.line.size() ? player.line[at] : POINT{0, 0},
                         at - 1 < player.fields.size() ? player.fields[at - 1] : 0);
    }
    return made;
}
