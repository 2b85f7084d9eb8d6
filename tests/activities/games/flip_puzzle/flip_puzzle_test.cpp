/*
 * Tests the tile puzzle in its two editions: the grid and its shuffle, selecting, swapping and
 * mirroring tiles, and what follows a solved board. A test writes registry text, builds a screen
 * from it and a PuzzleLevel, shows it and then acts on tiles, arrows or the clock. A solved board
 * is noticed when the next Frame runs, so Solve is followed by Frame before the result is checked.
 * The second edition reuses the first one's fixture with its own folder and sections, and a last
 * fixture unwraps modules built from a list.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "activities/games/flip_puzzle/puzzle_module.h"
#include "activities/games/flip_puzzle/puzzle_tile.h"
#include "activities/games/flip_puzzle/register.h"
#include "engine/config/config_text.h"
#include "engine/files/clock.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "platform/crt/crt_rand.h"
#include "tests/activities/support/activity_fixture.h"
#include "tests/framework/menus/registry_scope.h"

namespace {

// Each mirror flag is a bit of its own, so XOR with this mask turns a tile over on both axes.
constexpr DWORD kMirrors = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;

class FlipPuzzleTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        CrtSrand(5);
        for (const char* folder : {"gfx\\puzzle\\", "gfx\\puzzleHi\\"}) {
            const std::string g = folder;
            PutPicture(g + "back.bmp", 640, 480);
            // frame1 and frame2 differ in size so that a test can tell by the drawn width which
            // one is showing.
            PutPicture(g + "frame1.bmp", 110, 110);
            PutPicture(g + "frame2.bmp", 100, 100);
            for (const char* arrow : {"hflip1", "hflip2", "vflip1", "vflip2"})
                PutPicture(g + arrow + ".bmp", 20, 20);
        }
    }
    // The text follows the \TROVIK\PUZZLE header, so plain keys land there unless it opens a
    // section itself. In PuzzleLevel the first value is the level and the last two are the hi and
    // new-version flags.
    RefPtr<Screen> ShowFirst(const std::string& config = "",
                             PuzzleLevel level = {3, 1, 5, false, false}) {
        Config("[\\TROVIK\\PUZZLE]\n" + config);
        RefPtr<Screen> screen = BuildPuzzleScreen(config_, level);
        Show(screen);
        return screen;
    }
    PuzzleBoard* Board() {
        for (const RefPtr<Sprite>& child : CurrentScreen().Children())
            if (auto* board = dynamic_cast<PuzzleBoard*>(child.get())) return board;
        return nullptr;
    }
    // Needs a shown screen with a board. Tiles come in the group's order, which follows their
    // homes and not their shuffled places; the pointers do not own them.
    std::vector<PuzzleTile*> Tiles() {
        std::vector<PuzzleTile*> tiles;
        for (const RefPtr<Sprite>& child : Board()->Tiles()->Children())
            if (auto* tile = dynamic_cast<PuzzleTile*>(child.get())) tiles.push_back(tile);
        return tiles;
    }
    // Every tile back home and upright.
    void Solve() {
        for (PuzzleTile* tile : Tiles()) {
            tile->SetPos(tile->Home());
            // ToggleMirror flips the bit whichever way it stands, so the bit is tested first;
            // otherwise an upright tile would end up mirrored.
            if (tile->Mirror() & DDBLTFX_MIRRORLEFTRIGHT)
                tile->ToggleMirror(DDBLTFX_MIRRORLEFTRIGHT);
            if (tile->Mirror() & DDBLTFX_MIRRORUPDOWN) tile->ToggleMirror(DDBLTFX_MIRRORUPDOWN);
        }
    }
    static POINT Centre(Sprite& sprite) {
        const RECT r = sprite.GetRect();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The centre is worked out at each call, so a tile that has changed places is still hit. The
    // 10 ms keep one tap's time apart from the next.
    void Tap(Sprite& sprite) {
        Click(Centre(sprite));
        clock_.AdvanceMs(10);
    }
    // "score" of every row of the table.
    std::vector<int> Scores(const char* table) {
        // Reads the table through config_ and skips empty rows, so the lists from two calls can be
        // compared to see whether a score was added.
        ScoreTable scores(config_, 10, String(table), 0);
        std::vector<int> out;
        for (int i = 0; i < scores.RowCount(); ++i)
            if (!scores.RowEmpty(i)) out.push_back(scores.ValueAt(i));
        return out;
    }

    RegistryScope registry_;
};

// The generator's draws while the hook is in place.
int g_draws = 0;
// Gives a fixed sequence cut to 0..32767: the first draw is 7919, the fifth 39595 & 0x7FFF = 6827.
// The product is unsigned so that it wraps instead of overflowing after many draws.
int CountedDraw() {
    ++g_draws;
    return static_cast<int>((static_cast<unsigned>(g_draws) * 7919u) & 0x7FFFu);
}

TEST_F(FlipPuzzleTest, TheGridFollowsPuzzleSize) {
    struct Case {
        std::string size;
        size_t tiles;
        int w, h;
    };
    // Tile sizes are whole-number shares of a 440 x 330 board: with no key 4 x 3 tiles of 110 x
    // 110, while three columns give 440 / 3 = 146.
    const Case cases[] = {{"", 12, 110, 110},
                          {"PuzzleSize = {3, 3}\n", 9, 146, 110},
                          {"PuzzleSize = {2, 1}\n", 2, 220, 330}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        config_.Clear();
        ShowFirst(c.size);
        std::vector<PuzzleTile*> tiles = Tiles();
        ASSERT_EQ(tiles.size(), c.tiles);
        std::set<std::pair<int, int>> homes;
        for (PuzzleTile* tile : tiles) {
            const RECT r = tile->GetRect();
            EXPECT_EQ(r.right - r.left, c.w);
            EXPECT_EQ(r.bottom - r.top, c.h);
            homes.insert({static_cast<int>(tile->Home().x), static_cast<int>(tile->Home().y)});
        }
        // Homes in rows from (100, 54), in the group's order.
        EXPECT_EQ(tiles.front()->Home().x, 100);
        EXPECT_EQ(tiles.front()->Home().y, 54);
        // The last tile's column times the tile width: 12 tiles give 11 % 4 = 3, so 100 + 3 * 110
        // = 430; 9 tiles give 8 % 3 = 2, so 100 + 2 * 146 = 392.
        EXPECT_EQ(tiles.back()->Home().x,
                  100 + (static_cast<long>(c.tiles) - 1) % (440 / c.w) * c.w);
        EXPECT_EQ(homes.size(), c.tiles);
        // The shuffle keeps every place taken once.
        std::set<std::pair<int, int>> places;
        for (PuzzleTile* tile : tiles)
            places.insert({static_cast<int>(tile->GetPos().x), static_cast<int>(tile->GetPos().y)});
        EXPECT_EQ(places, homes);
    }
}

TEST_F(FlipPuzzleTest, TheShuffleAndTheGridStayBoundedForHugeSizes) {
    struct Case {
        std::string size;
        int maxDraws;  // two a swap
        size_t tiles;
    };
    // Each limit is twice the allowed swaps: 12 tiles get 24000 draws, 12100 tiles have the same
    // 200000 as 100 tiles, and 145200 tiles may take 1161600.
    const Case cases[] = {
        // Ordinary sizes: a thousand swaps a tile.
        {"PuzzleSize = {4, 3}\n", 2 * 12000, 12},
        {"PuzzleSize = {10, 10}\n", 2 * 100000, 100},
        // Tiles of four by three pixels: a bounded shuffle, not 12 million
        // swaps.
        {"PuzzleSize = {110, 110}\n", 2 * 100000, 110 * 110},
        // No tile narrower or lower than a pixel; four swaps a tile.
        {"PuzzleSize = {100000, 100000}\n", 2 * 4 * 440 * 330, 440 * 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        config_.Clear();
        g_draws = 0;
        // The hook is in place just while the screen is built, so draws made later, when it is
        // shown, do not count.
        SetCrtRandHook(&CountedDraw);
        Config("[\\TROVIK\\PUZZLE]\n" + c.size);
        RefPtr<Screen> screen = BuildPuzzleScreen(config_, PuzzleLevel{3, 1, 5, false, false});
        SetCrtRandHook(nullptr);
        Show(screen);
        EXPECT_LE(g_draws, c.maxDraws);
        // Small boards must use exactly two draws a swap, so an extra draw while building would
        // show here; larger ones are held to the upper limit alone.
        if (c.tiles <= 100) {
            EXPECT_EQ(g_draws, c.maxDraws);
        }
        EXPECT_EQ(Tiles().size(), c.tiles);
        for (PuzzleTile* tile : Tiles()) {
            const RECT r = tile->GetRect();
            // ASSERT leaves at the first bad tile instead of reporting up to 145200 of them.
            ASSERT_GE(r.right - r.left, 1);
            ASSERT_GE(r.bottom - r.top, 1);
        }
    }
}

TEST_F(FlipPuzzleTest, TheScreenStacksBackBoardBarModelAndClock) {
    // Both films are for level 3, the level passed below; the model is then recognised by its
    // place, (283, 404).
    PutFilm("avi\\puzzle\\03_m", 40, 30, 2);
    PutFilm("avi\\hej\\03_m", 40, 30, 2);
    PutPicture("gfx\\hej\\back.bmp", 640, 480);
    PutButton("gfx\\common\\pom");
    PutButton("gfx\\common\\men");
    struct Case {
        bool second;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.second);
        config_.Clear();
        Config("[\\TROVIK\\PUZZLE]\nClockPos = {500, 10}\n[\\TROVIK\\hej]\nClockPos = {500, 10}\n");
        RefPtr<Screen> screen =
            c.second
                ? BuildBPuzzleScreen(config_, PuzzleLevel{3, 1, 5, false, true}, String("hej"), 0)
                : BuildPuzzleScreen(config_, PuzzleLevel{3, 1, 5, false, false});
        Show(screen);
        // The place of the first child of each kind.
        int board = -1, bar = -1, model = -1, clock = -1, i = 0;
        // Keeps the first index at which a kind turns up. It stays -1 if none does, which the
        // ASSERTs below catch before the order is compared.
        auto first = [&](int& at, bool is) {
            if (is && at < 0) at = i;
        };
        for (const RefPtr<Sprite>& child : screen->Children()) {
            first(board, dynamic_cast<PuzzleBoard*>(child.get()) != nullptr);
            first(bar, child->HasName("HelpButton") || child->HasName("MenuButton"));
            first(model, child->GetPos().x == 283 && child->GetPos().y == 404);
            first(clock, child->HasName("ClockSprite"));
            ++i;
        }
        ASSERT_GE(board, 1);  // after the background
        ASSERT_GE(bar, 0);
        ASSERT_GE(model, 0);
        ASSERT_GE(clock, 0);
        EXPECT_LT(board, bar);
        EXPECT_LT(bar, model);
        EXPECT_LT(model, clock);
    }
}

TEST_F(FlipPuzzleTest, WithoutAClockNoTimeIsRecorded) {
    PutPicture("gfx\\hej\\back.bmp", 640, 480);
    struct Case {
        bool second;
        const char* table;
    };
    // New version is on in both cases, so the missing ClockPos is what keeps the score out. The
    // table is Puzzle for the first edition and 00, the difficulty, for the second.
    for (const Case& c : {Case{false, "Puzzle"}, Case{true, "00"}}) {
        SCOPED_TRACE(c.second);
        config_.Clear();
        activitySound_.played_.clear();
        const std::vector<int> before = Scores(c.table);
        Config("[\\TROVIK\\PUZZLE]\nPuzzleSize = {2, 1}\n[\\TROVIK\\hej\\00]\nPuzzleSize = {2, 1}\n");
        RefPtr<Screen> screen =
            c.second
                ? BuildBPuzzleScreen(config_, PuzzleLevel{3, 1, 5, false, true}, String("hej"), 0)
                : BuildPuzzleScreen(config_, PuzzleLevel{3, 1, 5, false, true});
        Show(screen);
        ASSERT_EQ(Find("ClockSprite"), nullptr);
        Solve();
        Frame();
        ASSERT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
        EXPECT_EQ(Scores(c.table), before);
        EXPECT_EQ(activitySound_.Count("wav\\common\\score_ok.wav") +
                      activitySound_.Count("wav\\common\\score_no.wav"),
                  0);
        // One millisecond past the 3000 ms after which a placed score would bring up the score
        // screen.
        clock_.AdvanceMs(3001);
        Frame();
        EXPECT_EQ(Find("ScoreScreen"), nullptr);
    }
}

TEST_F(FlipPuzzleTest, AMirroredTileAtHomeOrAnUprightTileAwayKeepsItUnsolved) {
    ShowFirst("PuzzleSize = {2, 1}\n");
    std::vector<PuzzleTile*> tiles = Tiles();
    Solve();
    // No Frame runs between Solve and this flip, or the puzzle would already count as solved.
    tiles[0]->ToggleMirror(DDBLTFX_MIRRORUPDOWN);
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 0);
    tiles[0]->ToggleMirror(DDBLTFX_MIRRORUPDOWN);
    // Two upright tiles trade places, so each stands on the other's home.
    const POINT a = tiles[0]->GetPos();
    tiles[0]->SetPos(tiles[1]->GetPos());
    tiles[1]->SetPos(a);
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 0);
    Solve();
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    // One suspend is matched by one resume, so finishing does not leave the streams halted.
    EXPECT_EQ(activitySound_.suspendedStreams_, 1);
    EXPECT_EQ(activitySound_.resumedStreams_, 1);
    // Without NewVersion there is no table: no score sound.
    EXPECT_EQ(activitySound_.Count("wav\\common\\score_no.wav") +
                  activitySound_.Count("wav\\common\\score_ok.wav"),
              0);
    // Solved, the tiles no longer react.
    Tap(*tiles[0]);
    Frame();
    EXPECT_EQ(tiles[0]->GetState(), 0);
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
}

// A tile's state is 0 at rest, 1 when selected and 2 when picked up; repeated presses on the same
// tile go 0, 1, 2 and back to 1.
TEST_F(FlipPuzzleTest, SelectingPickingAndSwappingTiles) {
    ShowFirst("PuzzleSize = {3, 1}\n");
    std::vector<PuzzleTile*> tiles = Tiles();
    PuzzleTile& x = *tiles[0];
    PuzzleTile& y = *tiles[1];
    const POINT xAt = x.GetPos();
    const POINT yAt = y.GetPos();
    PuzzleBoard& board = *Board();

    // Selecting X, then Y: the selection moves, the arrows follow.
    Tap(x);
    Frame();
    EXPECT_EQ(x.GetState(), 1);
    EXPECT_TRUE(board.HArrow()->ShowsPicture());
    // Without shift keys HArrow stands 35 pixels to the left of the tile's corner and VArrow 35
    // pixels above it.
    EXPECT_EQ(board.HArrow()->GetPos().x, xAt.x - 35);
    EXPECT_EQ(board.VArrow()->GetPos().y, xAt.y - 35);
    Tap(y);
    Frame();
    EXPECT_EQ(x.GetState(), 0);
    EXPECT_EQ(y.GetState(), 1);
    // The states have changed after one frame; the arrow's new place is checked after a second.
    Frame();
    EXPECT_EQ(board.HArrow()->GetPos().x, yAt.x - 35);

    // Pressing the picked-up tile again puts it back to selected.
    Tap(y);
    Frame();
    EXPECT_EQ(y.GetState(), 2);
    Tap(y);
    Frame();
    EXPECT_EQ(y.GetState(), 1);
    EXPECT_EQ(y.GetPos().x, yAt.x);
}

TEST_F(FlipPuzzleTest, APickedUpTileChangesPlacesWithTheNextOnePressed) {
    ShowFirst("PuzzleSize = {3, 1}\n");
    std::vector<PuzzleTile*> tiles = Tiles();
    PuzzleTile& x = *tiles[0];
    PuzzleTile& y = *tiles[1];
    // Both places are copied before the swap. The tiles form a single row, so comparing x is
    // enough to tell them apart.
    const POINT xAt = x.GetPos();
    const POINT yAt = y.GetPos();
    Tap(x);
    Frame();
    Tap(x);
    Frame();
    EXPECT_EQ(x.GetState(), 2);
    EXPECT_FALSE(Board()->HArrow()->ShowsPicture());  // no arrows while picked up
    Tap(y);
    Frame();
    EXPECT_EQ(x.GetPos().x, yAt.x);
    EXPECT_EQ(y.GetPos().x, xAt.x);
    // After the swap the moved tile is selected, no longer picked up, and the arrows stand beside
    // its new place.
    EXPECT_EQ(x.GetState(), 1);
    EXPECT_EQ(y.GetState(), 0);
    EXPECT_EQ(Board()->HArrow()->GetPos().x, yAt.x - 35);
}

TEST_F(FlipPuzzleTest, EachArrowPressFlipsTheSelectedTileOnce) {
    ShowFirst("PuzzleSize = {2, 1}\nhArrowShift = {10, 10}\nvArrowShift = {60, 10}\n");
    PuzzleTile& tile = *Tiles()[0];
    // The tile may already be mirrored at the start, so the checks compare with these flags by XOR
    // and not with fixed values.
    const DWORD before = tile.Mirror();
    Tap(tile);
    Frame();
    PuzzleBoard& board = *Board();
    ASSERT_TRUE(board.HArrow()->IsActive());
    const POINT at = tile.GetPos();
    EXPECT_EQ(board.HArrow()->GetPos().x, at.x + 10);
    EXPECT_EQ(board.VArrow()->GetPos().x, at.x + 60);
    // State 2 is a pressed arrow. The next frame flips the tile and puts the arrow back to 1; the
    // frame after that must not flip it again.
    board.HArrow()->SetState(2);
    Frame();
    EXPECT_EQ(tile.Mirror(), before ^ DDBLTFX_MIRRORLEFTRIGHT);
    EXPECT_EQ(board.HArrow()->GetState(), 1);
    Frame();
    EXPECT_EQ(tile.Mirror(), before ^ DDBLTFX_MIRRORLEFTRIGHT);
    board.VArrow()->SetState(2);
    Frame();
    EXPECT_EQ(tile.Mirror(), before ^ kMirrors);
}

TEST_F(FlipPuzzleTest, ATilePickedUpBlinksBetweenItsFrames) {
    ShowFirst("PuzzleSize = {2, 1}\n");
    PuzzleTile& tile = *Tiles()[0];
    Tap(tile);
    Tap(tile);
    ASSERT_EQ(tile.GetState(), 2);
    // The frame drawn over the (invisible) piece: frame2 first, frame1
    // 300 ms later, frame2 again after 600.
    // frame1 is 110 pixels wide, frame2 100.
    auto drawn = [&]() -> int {
        // A new frame starts the queue afresh, so what Queued() returns comes from this tile
        // alone.
        engine_->BeginFrame();
        tile.Draw();
        if (Queued().empty()) return 0;
        const RECT r = Queued().back().dest_;
        return static_cast<int>(r.right - r.left);
    };
    // At that many ms after the tile was picked up.
    const DWORD t0 = tile.LastStateChange();
    // Advances by what is still missing from the time already passed, so calls have to go up in
    // ms: from 299 to 300 the clock moves by 1.
    auto at = [&](int ms) {
        clock_.AdvanceMs(ms - static_cast<int>(NowMs() - t0));
        return drawn();
    };
    EXPECT_EQ(at(10), 100);
    EXPECT_EQ(at(299), 100);
    EXPECT_EQ(at(300), 110);
    EXPECT_EQ(at(599), 110);
    EXPECT_EQ(at(600), 100);
    // Selected: frame1 steadily.
    tile.SetStateIfEnabled(1);
    ASSERT_EQ(tile.GetState(), 1);
    EXPECT_EQ(drawn(), 110) << tile.GetState();
    tile.SetStateIfEnabled(0);
    EXPECT_EQ(drawn(), 0);
}

TEST_F(FlipPuzzleTest, TheFinishTakesTheClocksTimeAndOffersItToTheTable) {
    // ClockPos adds the clock and the new-version flag the table, so the finish has both a time
    // and a place to offer it.
    ShowFirst("PuzzleSize = {2, 1}\n[\\TROVIK\\PUZZLE]\nClockPos = {500, 10}\n",
              PuzzleLevel{3, 1, 5, true, true});
    ASSERT_NE(Find("ClockSprite"), nullptr);
    EXPECT_NE(Find("ScoreButton"), nullptr);
    EXPECT_NE(Find("BackButton"), nullptr);
    clock_.AdvanceMs(4000);
    Frame();
    Solve();
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    // Whether the time earns a row depends on the table, so either sound will do, but exactly one
    // of them.
    EXPECT_EQ(activitySound_.Count("wav\\common\\score_ok.wav") +
                  activitySound_.Count("wav\\common\\score_no.wav"),
              1);
    auto* clock = dynamic_cast<PictureSpriteBase*>(Find("ClockSprite").get());
    EXPECT_FALSE(clock->ShowsPicture());
    // Decides what to expect later: the score screen follows a placed time and stays away
    // otherwise.
    const bool placed = activitySound_.Count("wav\\common\\score_ok.wav") == 1;
    // At exactly 3000 ms nothing opens yet; one more millisecond is needed.
    clock_.AdvanceMs(3000);
    Frame();
    EXPECT_EQ(Find("ScoreScreen"), nullptr);
    clock_.AdvanceMs(1);
    Frame();
    EXPECT_EQ(Find("ScoreScreen") != nullptr, placed);
    Frame();
    EXPECT_LE(CountNamed("ScoreScreen"), 1);
}

TEST_F(FlipPuzzleTest, TheBarFollowsTheEditionAndTheFlags) {
    struct Case {
        bool hi, newVersion;
        bool back;
    };
    // The second and third cases differ just in hi and show the same buttons, so Back and Score
    // follow the new-version flag.
    for (const Case& c :
         {Case{false, false, false}, Case{false, true, true}, Case{true, true, true}}) {
        config_.Clear();
        ShowFirst("", PuzzleLevel{1, 1, 5, c.hi, c.newVersion});
        EXPECT_EQ(Find("BackButton") != nullptr, c.back);
        EXPECT_EQ(Find("ScoreButton") != nullptr, c.back);
        EXPECT_EQ(Find("PrevButton"), nullptr);
        EXPECT_NE(Find("NextButton"), nullptr);
        EXPECT_NE(Find("HelpButton"), nullptr);
        EXPECT_STREQ(CurrentScreen().GetName(), "PuzzleScreen");
    }
}

TEST_F(FlipPuzzleTest, TheModelFilmOfTheLevelStandsBelowTheBoard) {
    // There is a film for level 4 but none for level 3, so level 3 must show no model; the file
    // name has the level in two digits.
    PutFilm("avi\\puzzle\\04_m", 40, 30, 2);
    for (int level : {3, 4}) {
        config_.Clear();
        ShowFirst("", PuzzleLevel{level, 1, 5, false, false});
        int films = 0;
        for (const RefPtr<Sprite>& child : CurrentScreen().Children())
            films += child->GetPos().x == 283 && child->GetPos().y == 404 ? 1 : 0;
        EXPECT_EQ(films, level == 4 ? 1 : 0) << level;
    }
}

// Adds the second edition's pictures in folder hej: one background for the whole edition, and
// frames in a subfolder for each difficulty from 00 to 02.
class BPuzzleTest : public FlipPuzzleTest {
  protected:
    void SetUp() override {
        FlipPuzzleTest::SetUp();
        PutPicture("gfx\\hej\\back.bmp", 640, 480);
        for (const char* d : {"00", "01", "02"}) {
            PutPicture(std::string("gfx\\hej\\") + d + "\\frame1.bmp", 110, 110);
            PutPicture(std::string("gfx\\hej\\") + d + "\\frame2.bmp", 110, 110);
        }
        PutPicture("gfx\\hej\\level.bmp", 30, 30);
    }
};

TEST_F(BPuzzleTest, TheDifficultyPicksItsKeysAndTheLevelPicture) {
    // ClockPos stands in the edition's own section, the other keys in 01, the section of
    // difficulty 1. Four tiles instead of the default twelve show that 01 was read.
    Config(
        "[\\TROVIK\\hej]\nClockPos = {10, 10}\n[\\TROVIK\\hej\\01]\nPuzzleSize = {2, 2}\n"
        "LevelPictName = \"level\"\nLevelPictPos = {500, 20}\n");
    RefPtr<Screen> screen =
        BuildBPuzzleScreen(config_, PuzzleLevel{2, 1, 5, false, true}, String("hej"), 1);
    Show(screen);
    EXPECT_STREQ(screen->GetName(), "BPuzzleScreen");
    EXPECT_EQ(Tiles().size(), 4u);
    EXPECT_NE(Find("ClockSprite"), nullptr);
    EXPECT_NE(Find("ScoreButton"), nullptr);
    EXPECT_NE(Find("PrevButton"), nullptr);
    bool levelPicture = false;
    for (const RefPtr<Sprite>& child : screen->Children())
        levelPicture |= child->GetPos().x == 500 && child->GetPos().y == 20;
    EXPECT_TRUE(levelPicture);
    Solve();
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    // The table always exists: a score sound either way.
    EXPECT_EQ(activitySound_.Count("wav\\common\\score_ok.wav") +
                  activitySound_.Count("wav\\common\\score_no.wav"),
              1);
}

class FlipPuzzleModuleTest : public FlipPuzzleTest {
  protected:
    void TearDown() override {
        TheModuleMakers().Clear();
        FlipPuzzleTest::TearDown();
    }
    // Builds the module described by the list L and returns the M inside it, or null. built_ holds
    // the module, so the pointer is good until the next call or the end of the test.
    template <class M>
    M* Built(const char* list) {
        Registry store;
        ParseConfigString(store, list);
        built_ = BuildModule(config_, store.GetList("\\L"));
        Module* module = built_.get();
        // Through the loading wrapper and the level menu.
        for (int depth = 0; depth < 4 && module && !dynamic_cast<M*>(module); ++depth) {
            // Takes off one loading wrapper a round, at most four. A module that is neither a
            // wrapper nor an M ends the search, and the cast below gives null.
            if (auto* wrapper = dynamic_cast<LoadingWrapper*>(module)) {
                module = wrapper->Wrapped().get();
            } else {
                break;
            }
        }
        return dynamic_cast<M*>(module);
    }
    RefPtr<Module> built_;
};

TEST_F(FlipPuzzleModuleTest, TheRegisteredMakersBuildBothEditions) {
    RegisterFlipPuzzleModules(config_);
    PuzzleModule* first = Built<PuzzleModule>("L = {5, 2, 6}");
    ASSERT_NE(first, nullptr);
    // The level in the word counts from the module's first level: 2 + 2 = 4. The two flags come
    // back as Hi and NewVersion.
    first->Start(MakeLevelWord(2, true, true, 0));
    EXPECT_EQ(first->CurrentLevel(), 4);
    EXPECT_TRUE(first->Hi());
    EXPECT_TRUE(first->NewVersion());
    // -1 carries no choice, so the module goes to its first level with hi off.
    first->Start(-1);
    EXPECT_FALSE(first->Hi());
    EXPECT_EQ(first->CurrentLevel(), 2);

    EXPECT_TRUE(TheModuleMakers().Has(ModuleKind::kBPuzzleModule));
    ModuleMakerArgs args;
    args.first = 1;
    args.last = 9;
    args.name = "hej";
    // Made straight from the table and not from a list, so the result is cast without taking off a
    // wrapper.
    RefPtr<Module> second = TheModuleMakers().Make(ModuleKind::kBPuzzleModule, config_, args);
    auto* b = dynamic_cast<BPuzzleModule*>(second.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SectionName().Str(), "hej");
    // First level 1 plus 3 gives level 4. The last value is the difficulty, which a start with -1
    // sets back to 0.
    b->Start(MakeLevelWord(3, false, true, 2));
    EXPECT_EQ(b->CurrentLevel(), 4);
    EXPECT_EQ(b->Difficulty(), 2);
    b->Start(-1);
    EXPECT_EQ(b->Difficulty(), 0);
}

}  // namespace
