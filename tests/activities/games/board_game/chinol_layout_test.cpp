/*
 * Checks how the board layout is read from configuration text and how a player's path is made from
 * it. Each test passes key lines to one helper, which puts them under the section headers, parses
 * them and returns the finished layout. The tests cover an empty section, a filled one, and one
 * with short or malformed lists. The last two go on to build paths from the layout, since line
 * points and field counts are kept apart there and meet only in the path.
 */
#include "activities/games/board_game/chinol_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"

namespace {

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// The text becomes the body of the section, so callers write bare Key=value lines. The registry is
// local, so no key carries over from one call to the next.
ChinolLayout Read(const std::string& text) {
    Registry config;
    ParseConfigString(config, ("[\\TROVIK]\n[\\TROVIK\\CHINOL]\n" + text).c_str());
    config.SetCurrentSection("\\TROVIK\\CHINOL\\");
    return ReadChinolLayout(config);
}

TEST(ChinolLayoutTest, AnEmptySectionGivesTheDefaults) {
    const ChinolLayout layout = Read("");
    EXPECT_TRUE(Same(layout.exitPos, {476, 420}));
    EXPECT_TRUE(Same(layout.helpPos, {434, 420}));
    EXPECT_TRUE(Same(layout.startPos, {256, 440}));
    EXPECT_TRUE(layout.startButtonKey);
    EXPECT_TRUE(Same(layout.newGamePos, {0, 0}));
    EXPECT_TRUE(Same(layout.pawnOffset, {-5, 11}));
    EXPECT_TRUE(Same(layout.dicePos, {468, 350}));
    EXPECT_FALSE(layout.infoKey);
    EXPECT_FALSE(layout.playerFlash);
    EXPECT_EQ(layout.infoFontSize, 38);
    EXPECT_FALSE(layout.singlePawnBrush);
    EXPECT_EQ(layout.segments, 0);
    EXPECT_TRUE(layout.backFields.empty());
    EXPECT_TRUE(layout.moveFields.empty());
    for (const ChinolPlayerLayout& p : layout.players) {
        // A line holds one point even without a Lines key, so the start point can be read from
        // line[0]; one point gives no segments.
        ASSERT_EQ(p.line.size(), 1u);
        EXPECT_TRUE(Same(p.line[0], {0, 0}));
        EXPECT_TRUE(p.fields.empty());
        EXPECT_EQ(p.infoColour, 0u);
    }
}

TEST(ChinolLayoutTest, EveryKeyIsRead) {
    // The per-player lists have four entries. The malformed ones ({}, 7 and 5) sit among good ones
    // to show that they don't shift or spoil their neighbours.
    const ChinolLayout layout = Read(
        "ExitPos={1,2}\nHelpPos={3,4}\nStartPos={5,6}\nStartButtonKey=0\nNewGamePos={7,8}\n"
        "StartPionekOffset={9,10}\nDicePos={11,12}\nInfoKey=1\nPlayerFlash=1\nInfoFontSize=20\n"
        "SinglePionekBrush=1\n"
        "PlayerPositions={{10,11},{20,21},{30,31},{40,41}}\n"
        "PlayerTypePositions={{12,13},{22,23},{32,33},{42,43}}\n"
        "Lines={{{0,0},{50,0},{50,50}},{{1,1},{2,2},{3,3}},{{4,4},{5,5},{6,6}},{{7,7},{8,8},{9,9}}}"
        "\n"
        "Fields={{5,6},{1,2},{3,4},{7,8}}\n"
        "StartPositions={{{1,1},{2,2},{3,3},{4,4}},{},{},{{5,5},{6,6},{7,7},{8,8}}}\n"
        "PlayerInfoColor={{255,0,0},{0,255,0},{0,0,255},7}\n"
        "PlayerInfoOffset={{1,2},{3,4},5,{7,8}}\n"
        "BackFields={{100,101},{102,103}}\n"
        "MoveFields={{{200,201},-2},{{202,203},3}}\n");
    EXPECT_TRUE(Same(layout.exitPos, {1, 2}));
    EXPECT_TRUE(Same(layout.helpPos, {3, 4}));
    EXPECT_TRUE(Same(layout.startPos, {5, 6}));
    EXPECT_FALSE(layout.startButtonKey);
    EXPECT_TRUE(Same(layout.newGamePos, {7, 8}));
    EXPECT_TRUE(Same(layout.pawnOffset, {9, 10}));
    EXPECT_TRUE(Same(layout.dicePos, {11, 12}));
    EXPECT_TRUE(layout.infoKey);
    EXPECT_TRUE(layout.playerFlash);
    EXPECT_EQ(layout.infoFontSize, 20);
    EXPECT_TRUE(layout.singlePawnBrush);
    // The first point of a line is the start and each further one ends a segment, so three points
    // give two.
    EXPECT_EQ(layout.segments, 2);
    EXPECT_TRUE(Same(layout.players[2].panel, {30, 31}));
    EXPECT_TRUE(Same(layout.players[3].typeSwitch, {42, 43}));
    ASSERT_EQ(layout.players[1].line.size(), 3u);
    EXPECT_TRUE(Same(layout.players[1].line[2], {3, 3}));
    EXPECT_EQ(layout.players[3].fields, (std::vector<int>{7, 8}));
    EXPECT_TRUE(Same(layout.players[0].bases[3], {4, 4}));
    // Player 1's base list is empty, so its places read as (0, 0), while the lists after it still
    // reach their own players.
    EXPECT_TRUE(Same(layout.players[1].bases[0], {0, 0}));
    EXPECT_TRUE(Same(layout.players[3].bases[1], {6, 6}));
    // Colours are packed with red in the low byte: {255,0,0} becomes 0x0000FF and {0,0,255}
    // becomes 0xFF0000.
    EXPECT_EQ(layout.players[0].infoColour, 0x0000FFu);
    EXPECT_EQ(layout.players[2].infoColour, 0xFF0000u);
    EXPECT_EQ(layout.players[3].infoColour, 0u);  // no colour: black
    EXPECT_TRUE(Same(layout.players[1].infoOffset, {3, 4}));
    EXPECT_TRUE(Same(layout.players[2].infoOffset, {0, 0}));  // no point
    ASSERT_EQ(layout.backFields.size(), 2u);
    EXPECT_TRUE(Same(layout.backFields[1], {102, 103}));
    ASSERT_EQ(layout.moveFields.size(), 2u);
    EXPECT_TRUE(Same(layout.moveFields[0].at, {200, 201}));
    EXPECT_EQ(layout.moveFields[0].steps, -2);
    EXPECT_EQ(layout.moveFields[1].steps, 3);

    const RefPtr<ChinolPlayer> path = MakeChinolPlayer(layout, 0);
    ASSERT_EQ(path->SegmentCount(), 2);
    EXPECT_TRUE(Same(path->Start(), {0, 0}));
    // Segment i ends at point i + 1 of the line, because point 0 is the start.
    EXPECT_TRUE(Same(path->Segment(1).end, {50, 50}));
    EXPECT_EQ(path->Segment(1).fields, 6);
}

TEST(ChinolLayoutTest, ShortListsGiveZerosAndTheFirstLineCountsTheSegments) {
    const ChinolLayout layout = Read(
        "Lines={{{0,0},{10,0},{20,0},{30,0}},{{5,5}},\"text\"}\n"
        "Fields={{1,2,3},{4}}\n"
        "PlayerPositions={{1,1}}\n"
        "MoveFields={{{1,2}},7,{{3,4},5}}\n"
        "BackFields={{1,2},3}\n");
    // Player 0's line sets the count for everyone: four points give 3. Player 1 has one point,
    // player 2 a text and player 3 nothing, yet each path gets 3 segments.
    EXPECT_EQ(layout.segments, 3);
    for (int p = 0; p < kChinolPlayers; ++p) {
        SCOPED_TRACE(p);
        const RefPtr<ChinolPlayer> path = MakeChinolPlayer(layout, p);
        EXPECT_EQ(path->SegmentCount(), 3);
    }
    const RefPtr<ChinolPlayer> second = MakeChinolPlayer(layout, 1);
    EXPECT_TRUE(Same(second->Start(), {5, 5}));
    // Player 1's one point is used up as the start, so the segment ends are filled with (0, 0);
    // its field counts {4} read as 4 and then 0.
    EXPECT_TRUE(Same(second->Segment(2).end, {0, 0}));
    EXPECT_EQ(second->Segment(0).fields, 4);
    EXPECT_EQ(second->Segment(1).fields, 0);
    EXPECT_TRUE(Same(layout.players[3].panel, {0, 0}));
    // A malformed entry keeps its slot and reads as zeros: {{1,2}} lacks a step count and 7 lacks
    // a point.
    ASSERT_EQ(layout.moveFields.size(), 3u);
    EXPECT_EQ(layout.moveFields[0].steps, 0);
    EXPECT_TRUE(Same(layout.moveFields[1].at, {0, 0}));
    EXPECT_EQ(layout.moveFields[2].steps, 5);
    ASSERT_EQ(layout.backFields.size(), 2u);
    EXPECT_TRUE(Same(layout.backFields[1], {0, 0}));
}

}  // namespace
