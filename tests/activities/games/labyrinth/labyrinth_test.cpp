/*
 * Checks the labyrinth game from its level text up to two editions of its screen and the modules
 * that start them. Plain tests call the grid, the trapezoid and the film index directly; scene
 * tests write pictures, films and mazes to disk, fill config_, build a screen and drive it with
 * clicks and a stepped clock. Files and config entries must be in place before a screen is built,
 * and the ball moves as a test advances clock_ and calls Frame. Positions, targets and film
 * indexes are then read back from the sprites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "activities/games/labyrinth/lab_grid.h"
#include "activities/games/labyrinth/lab_module.h"
#include "activities/games/labyrinth/lab_screen.h"
#include "activities/games/labyrinth/lab_sprites.h"
#include "activities/games/labyrinth/register.h"
#include "engine/config/config_text.h"
#include "framework/modules/module_factory.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/offset_picture.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

RefPtr<LabGrid> Parse(const std::string& text, int width = 640, int height = 440) {
    MemoryCharSource source(text.data(), text.size());
    return ParseLabLevel(source, width, height);
}

TEST(LabGridTest, LevelFilesReadSizesRowsAndTheRememberedCells) {
    // Sizes are read as C-style numbers, so 0x4 is 4 columns and 03 is 3 rows. The tab ends a row
    // like a line break, which makes SK.G row 0 and xXkx row 1, and letters are stored in lower
    // case.
    RefPtr<LabGrid> grid = Parse("0x4 03\r\nSK.G\txXkx\n....\nxxxx\n");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Columns(), 4);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->RowsStored(), 3);  // the surplus row is dropped
    EXPECT_EQ(grid->CellAt(0, 0), 's');
    EXPECT_EQ(grid->CellAt(1, 1), 'x');
    // The later 'k' in reading order is Kai's.
    EXPECT_EQ(grid->Kai(), (LabCell{2, 1}));
    EXPECT_EQ(grid->Gerda(), (LabCell{3, 0}));
    EXPECT_EQ(grid->Start(), (LabCell{0, 0}));
    for (const LabCell outside : {LabCell{-1, 0}, LabCell{4, 0}, LabCell{0, -1}, LabCell{0, 3}})
        EXPECT_EQ(grid->CellAt(outside), 0);

    // Without 's' the ball starts in (0, 0); a short row leaves free cells.
    grid = Parse("3 2\nxk\n");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Start(), (LabCell{0, 0}));
    EXPECT_EQ(grid->CellAt(2, 0), ' ');
    EXPECT_EQ(grid->CellAt(0, 1), ' ');

    // Refused with null are missing or non-numeric sizes, zero, negative numbers, and a grid of
    // 10,000,000,000 cells, more than a 32-bit count can hold.
    for (const char* bad : {"", "4", "x 3\n", "0 3\n", "-2 3\n", "100000 100000\n"})
        EXPECT_EQ(Parse(bad), nullptr) << bad;
}

TEST(LabGridTest, BoardArithmeticTruncatesInTheWrittenOrder) {
    // Neither 640 / 3 nor 440 / 7 is whole, so each result shows its rounding. Column 2 has its
    // centre at 5 * 640 / 6 = 533 and row 6 at 13 * 440 / 14 = 408; dividing first would give 530
    // and 403.
    LabGrid grid(3, 7, 640, 440);
    // (2c + 1) W / (2 columns), (2r + 1) H / (2 rows).
    EXPECT_EQ(grid.CellCentre(LabCell{0, 0}).x, 106);
    EXPECT_EQ(grid.CellCentre(LabCell{2, 6}).x, 533);
    EXPECT_EQ(grid.CellCentre(LabCell{2, 6}).y, 408);
    EXPECT_EQ(grid.CellCorner(LabCell{1, 1}).x, 213);
    EXPECT_EQ(grid.CellCorner(LabCell{1, 1}).y, 62);
    // A rounded-down corner pixel still belongs to the cell before it: 213 * 3 = 639 stays below
    // 640 and 62 * 7 = 434 below 440, while 642 and 441 pass. CellOf therefore need not undo
    // CellCorner.
    EXPECT_EQ(grid.CellOf(POINT{213, 62}), (LabCell{0, 0}));
    EXPECT_EQ(grid.CellOf(POINT{214, 63}), (LabCell{1, 1}));

    // The corners go top left, top right, bottom left, bottom right. Halfway down, the left edge
    // has moved from 100 to 50 and the right one from 540 to 590, so the board's middle maps to
    // (320, 250), and Unmap has to undo that.
    const POINT corners[4] = {{100, 50}, {540, 50}, {0, 450}, {640, 450}};
    LabTrapezoid walls(corners, 640, 440);
    EXPECT_EQ(walls.Map(POINT{0, 0}).x, 100);
    EXPECT_EQ(walls.Map(POINT{640, 440}).x, 640);
    EXPECT_EQ(walls.Map(POINT{320, 220}).x, 320);
    EXPECT_EQ(walls.Map(POINT{320, 220}).y, 250);
    EXPECT_EQ(walls.Map(POINT{0, 220}).x, 50);
    POINT board{};
    ASSERT_TRUE(walls.Unmap(POINT{50, 250}, &board));
    EXPECT_EQ(board.x, 0);
    EXPECT_EQ(board.y, 220);
    ASSERT_TRUE(walls.Unmap(POINT{320, 450}, &board));
    EXPECT_EQ(board.x, 320);
    EXPECT_EQ(board.y, 440);

    // A flat trapezoid (a missing list entry) unmaps nothing.
    const POINT none[4] = {};
    EXPECT_FALSE(LabTrapezoid(none, 640, 440).Unmap(POINT{10, 10}, &board));
}

class LabyrinthTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // An opaque mask and figures of 40 x 20.
        PutBmp("gfx\\Lab\\mask01.bmp", 640, 440,
               [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x102030u; });
        PutPicture("gfx\\Lab\\lab01.bmp", 640, 440);
        PutPicture("gfx\\Lab\\back.bmp", 640, 40);
        PutPicture("gfx\\Lab\\gerda.bmp");
        PutPicture("gfx\\Lab\\kai.bmp");
        PutPicture("gfx\\Lab\\frame.bmp", 300, 250);
        PutFilm("avi\\Lab\\kula", 26, 26, 8);
        PutFilm("avi\\Lab\\kula2", 26, 26, 8);
        PutFilm("avi\\Lab\\finish", 200, 150, 3);
    }
    // PutBmp is called here for the directories it creates, since an ofstream creates none; the
    // stream then replaces the bitmap with the level text, in binary mode so that line ends stay
    // as given.
    void PutLevel(const std::string& folder, const std::string& name, const std::string& text) {
        PutBmp(folder + name, 1, 1, [](int, int) { return 0u; });  // the folder
        std::filesystem::path path = own_;
        std::string p = folder + name;
        std::replace(p.begin(), p.end(), '\\', '/');
        std::ofstream(own_ / p, std::ios::binary) << text;
    }
    // 4 x 3 cells of 160 x 146: centres x 80, 240, 400, 560; y 73, 220, 366.
    void PutMaze(const std::string& more = "") {
        // The ball starts at (0, 0), Kai is at (3, 0), Gerda at (0, 2), and walls stand at (1, 1)
        // and (3, 1). Both trapezoids equal the board rectangle, so screen and board coordinates
        // are the same.
        PutLevel("gfx\\Lab\\", "lab01.txt", "4 3\ns..k\n.x.x\ng...\n");
        Config(
            "[\\TROVIK\\LAB]\nTransDown = {{{0, 0}, {640, 0}, {0, 440}, {640, 440}}}\n"
            "TransUp = {{{0, 0}, {640, 0}, {0, 440}, {640, 440}}}\nClockPos = {500, 445}\n" +
            more);
    }
    KulaSprite& Ball(const char* name = "KulaSprite") {
        auto* ball = dynamic_cast<KulaSprite*>(Find(name).get());
        if (!ball) throw std::runtime_error("no ball");
        return *ball;
    }
    bool Shown(const char* name) {
        RefPtr<Sprite> sprite = Find(name);
        return sprite && sprite->IsActive();
    }
    // Frames every 20 ms until the ball rests or the time is up.
    void Roll(int ms, const char* name = "KulaSprite") {
        // The whole of ms is played even if the ball is already at rest; the loop ends early only
        // when the screen or the named sprite is gone. Callers pass more time than the way needs.
        for (int t = 0; t < ms; t += 20) {
            clock_.AdvanceMs(20);
            Frame();
            host_.screen_->Draw();
            if (!host_.screen_ || !Find(name)) return;
        }
    }
};

TEST_F(LabyrinthTest, TheBallRollsCellByCellAlongTheCorridor) {
    PutMaze();
    Show(BuildLabScreen(config_, LabLevel{1, 1, 3, false}));
    KulaSprite& ball = Ball();
    EXPECT_EQ(ball.Position().x, 80);
    EXPECT_EQ(ball.GetPos().x, 80);  // the identity floor mapping

    Click(POINT{400, 73});  // cell (2, 0)
    EXPECT_EQ(ball.Target().x, 400);
    EXPECT_EQ(ball.StepEnd().x, 240);
    EXPECT_EQ(ball.StepDuration(), 160 * KulaSprite::kMsPerPixel);
    EXPECT_EQ(ball.Frames()->GetIndex(), 1);  // the sideways film
    // Half a step: 640 ms cover 80 of the 160 pixels, so a cell sideways takes 1280 ms, and both
    // cells are done within the 3640 ms played here.
    clock_.AdvanceMs(640);
    Frame();
    EXPECT_EQ(ball.Position().x, 160);
    EXPECT_EQ(activitySound_.Count("wav\\Lab\\kula.wav"), 1);
    Roll(3000);
    EXPECT_EQ(ball.Position().x, 400);
    EXPECT_EQ(ball.Position().y, 73);
    EXPECT_FALSE(activitySound_.stopped_.empty());
    EXPECT_FALSE(ball.GoalReached());

    // A wall cell does nothing, nor does a click on Kai's figure over a free cell.
    Click(POINT{240, 220});
    EXPECT_EQ(ball.Target().x, 400);
    Click(POINT{490, 10});
    EXPECT_EQ(ball.Target().x, 400);
    // Down the free column, then along the bottom row.
    Click(POINT{80, 366});
    EXPECT_EQ(ball.Frames()->GetIndex(), 1);  // the first step is sideways
    EXPECT_EQ(ball.StepEnd().x, 240);
    Roll(8000);
    EXPECT_EQ(ball.Cell(), (LabCell{0, 2}));
}

TEST_F(LabyrinthTest, AClickOutsideTheGridLeavesTheBallOnTheBoard) {
    // The wall tops cover (100, 50)-(420, 290) of the screen: the opaque mask
    // right of and below them maps outside the grid.
    PutLevel("gfx\\Lab\\", "lab01.txt", "4 3\n...k\n.x.x\ns...\n");
    Config(
        "[\\TROVIK\\LAB]\nTransDown = {{{0, 0}, {640, 0}, {0, 440}, {640, 440}}}\n"
        "TransUp = {{{100, 50}, {420, 50}, {100, 290}, {420, 290}}}\n");
    // The wall-top trapezoid has half the board's width and 240 / 440 of its height, so a cell
    // covers 80 x 80 screen pixels. A click at x 500 unmaps to (500 - 100) * 2 = 800, which is
    // column 5 where the last is 3.
    Show(BuildLabScreen(config_, LabLevel{1, 1, 3, false}));
    KulaSprite& ball = Ball();
    ASSERT_EQ(ball.Cell(), (LabCell{0, 2}));
    const POINT start = ball.Position();
    struct Case {
        POINT click;
        const char* where;
    };
    const Case cases[] = {
        {{500, 250}, "right of the bottom row"},
        {{150, 350}, "below the start"},
        {{600, 400}, "beyond the corner"},
    };
    for (const Case& c : cases) {
        Click(c.click);
        Roll(8000);
        EXPECT_EQ(ball.Position().x, start.x) << c.where;
        EXPECT_EQ(ball.Position().y, start.y) << c.where;
        EXPECT_EQ(ball.Target().x, start.x) << c.where;
        EXPECT_EQ(ball.Target().y, start.y) << c.where;
    }
    // Inside the grid clicks still move it: the cell (2, 2).
    Click(POINT{100 + 80 * 2 + 40, 50 + 80 * 2 + 40});
    Roll(8000);
    EXPECT_EQ(ball.Cell(), (LabCell{2, 2}));
    // Nor does a target set outside move it off.
    ball.SetTarget(LabCell{6, 2});
    Roll(8000);
    EXPECT_EQ(ball.Cell(), (LabCell{2, 2}));
}

TEST_F(LabyrinthTest, TheNextCellPrefersTheDominantAxisAndSlides) {
    PutMaze();
    Show(BuildLabScreen(config_, LabLevel{1, 1, 3, false}));
    KulaSprite& ball = Ball();
    struct Case {
        LabCell from;
        POINT vector;
        LabCell next;
    };
    // The longer component of the vector is tried first; if that neighbour is a wall, the sign of
    // the other component picks the cell, and with a zero there the ball stays. (10, 300) from (1,
    // 0) meets the wall at (1, 1), and the 10 sends it right to (2, 0). The last case leaves the
    // grid, so NextCell alone does not keep the ball on the board.
    const std::vector<Case> cases = {
        {{0, 0}, {300, 10}, {1, 0}},   // horizontal
        {{0, 0}, {100, 100}, {0, 1}},  // a tie goes down first
        {{1, 0}, {10, 300}, {2, 0}},   // blocked below: slides right
        {{2, 1}, {100, -10}, {2, 0}},  // blocked right: slides up
        {{2, 1}, {100, 0}, {2, 1}},    // blocked, nothing along the other axis
        {{0, 1}, {100, 100}, {0, 2}},
        {{3, 0}, {100, 0}, {4, 0}},  // outside the grid counts as free
    };
    for (const Case& c : cases)
        EXPECT_EQ(ball.NextCell(c.from, c.vector), c.next) << c.from.column << c.from.row;
}

TEST_F(LabyrinthTest, ReachingKaiShowsTheFrameAndTheResetStartsAgain) {
    PutMaze();
    Show(BuildLabScreen(config_, LabLevel{1, 1, 3, false}));
    KulaSprite& ball = Ball();
    ASSERT_TRUE(Shown("ClockSprite"));
    ASSERT_FALSE(Shown("FrameSprite"));
    // Stops at the frame that reaches the goal, so the closing film has not ended yet and
    // FrameSprite can be examined. The 480 pixels take 3840 ms, inside the limit of 5000.
    auto rollToGoal = [&] {
        Click(POINT{560, 73});
        for (int t = 0; t < 5000 && !ball.GoalReached(); t += 20) {
            clock_.AdvanceMs(20);
            Frame();
        }
    };
    rollToGoal();
    ASSERT_TRUE(ball.GoalReached());
    EXPECT_EQ(ball.Cell(), (LabCell{3, 0}));
    EXPECT_TRUE(Shown("FrameSprite"));
    EXPECT_FALSE(Shown("ClockSprite"));
    // Clicks are ignored until the reset.
    Click(POINT{80, 366});
    EXPECT_EQ(ball.Target().x, 560);
    // Closing the frame is what resets the ball. The sprite itself is kept and reused, so the
    // reference taken above still serves.
    Click(POINT{250, 170});  // on the frame
    EXPECT_FALSE(Shown("FrameSprite"));
    EXPECT_FALSE(ball.GoalReached());
    EXPECT_EQ(ball.Position().x, 80);
    EXPECT_TRUE(Shown("ClockSprite"));

    // The film's end closes the frame too.
    rollToGoal();
    ASSERT_TRUE(ball.GoalReached());
    Roll(2000);
    EXPECT_FALSE(Shown("FrameSprite"));
    EXPECT_FALSE(ball.GoalReached());
    EXPECT_EQ(ball.Position().x, 80);
}

TEST_F(LabyrinthTest, TheBallIsDrawnBetweenTheMaskCellsAroundIt) {
    struct Case {
        const char* level;
        std::vector<LONG> lefts;  // of the mask parts, in order; 0 marks the ball
    };
    // Three rows of three mask cells are painted around the ball, which comes right after its own
    // cell so that later cells can cover it. Parts begin 3 pixels left of the cell corner, cut off
    // at 0: corners 0, 213 and 426 give 0, 210 and 423; 320, 480 and 640 give 317, 477 and 637.
    const std::vector<Case> cases = {
        // The middle column of an odd grid paints left to right.
        {"3 3\n...\n.s.\n...\n", {0, 210, 423, 0, 210, -1, 423, 0, 210, 423}},
        // Right of the middle: right to left; cells outside the grid are painted
        // too, as far as they lie on the mask.
        {"4 1\n...s\n", {637, 477, 317, 637, 477, -1, 317, 637, 477, 317}},
    };
    for (const Case& c : cases) {
        PutMaze();
        PutLevel("gfx\\Lab\\", "lab01.txt", c.level);
        Show(BuildLabScreen(config_, LabLevel{1, 1, 3, false}));
        auto* mask = dynamic_cast<MaskSprite*>(Find("MaskSprite").get());
        ASSERT_NE(mask, nullptr);
        const Surface* maskSurface =
            dynamic_cast<SurfacePicture&>(*mask->GetPicture()).GetSurface();
        const size_t before = Queued().size();
        Ball().Draw();
        std::vector<LONG> lefts;
        const std::vector<BlitRequest> queued = Queued();
        // A blit from the mask's surface is recorded by its left edge, one from another source as
        // -1; that -1 is the ball.
        for (size_t i = before; i < queued.size(); ++i)
            lefts.push_back(queued[i].source_ == maskSurface ? queued[i].dest_.left : -1);
        EXPECT_EQ(lefts, c.lefts) << c.level;
    }
}

TEST_F(LabyrinthTest, FiguresAreMirroredByTheirSideOfTheScreen) {
    PutPicture("gfx\\figure.bmp");
    struct Case {
        int direction;
        int x;
        bool mirrored;
    };
    // Direction 1 is mirrored for x above 320 and direction -1 for x below it; the middle itself
    // and direction 0 stay unmirrored.
    for (const Case c : {Case{1, 321, true}, Case{1, 320, false}, Case{-1, 319, true},
                         Case{-1, 321, false}, Case{0, 600, false}}) {
        RefPtr<Picture> figure = MakeLabCharacter("gfx\\figure.bmp", c.direction, c.x, POINT{5, 7});
        auto* offset = dynamic_cast<OffsetPicture*>(figure.get());
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->Offset().x, 5);
        auto* blit = dynamic_cast<BlitFxPicture*>(offset->Wrapped().get());
        ASSERT_NE(blit, nullptr);
        // DirectDraw reads dwDDFX only when DDBLT_DDFX is set, so flag and effect have to change
        // together.
        EXPECT_EQ((blit->Flags() & DDBLT_DDFX) != 0, c.mirrored) << c.direction << " " << c.x;
        EXPECT_EQ(blit->Fx().dwDDFX == DDBLTFX_MIRRORLEFTRIGHT, c.mirrored);
        EXPECT_NE(blit->Flags() & DDBLT_KEYSRC, 0u);
    }
    EXPECT_EQ(MakeLabCharacter("gfx\\none.bmp", 1, 0, POINT{0, 0}), nullptr);
}

TEST_F(LabyrinthTest, TheBallFilmFollowsThePosition) {
    // Four pixels to the right move the film one frame on, four to the left wrap to the last
    // frame, 7. A C++ remainder takes the sign of its dividend, so a position far to the left
    // needs a guard, and a film of 0 frames must not reach the modulo at all.
    RollFrameIndex index(8);
    index.Follow(POINT{0, 0});
    EXPECT_EQ(index.Index(), 0);  // 160 modulo 8
    index.Follow(POINT{4, 0});
    EXPECT_EQ(index.Index(), 1);
    index.Follow(POINT{-4, 0});
    EXPECT_EQ(index.Index(), 7);
    index.Follow(POINT{-700, 0});  // never a negative frame
    EXPECT_GE(index.Index(), 0);
    RollFrameIndex none(0);
    none.Follow(POINT{5, 5});
    EXPECT_EQ(none.Index(), 0);
}

TEST_F(LabyrinthTest, MissingLevelFilesAndTrapezoidsBuildAScreenWithoutABall) {
    Show(BuildLabScreen(config_, LabLevel{2, 1, 3, false}));
    EXPECT_EQ(Find("KulaSprite"), nullptr);
    Frame();
    // A level without trapezoid entries: the ball stands, clicks unmap nothing.
    PutLevel("gfx\\Lab\\", "lab01.txt", "2 1\nsk\n");
    Show(BuildLabScreen(config_, LabLevel{1, 1, 3, false}));
    ASSERT_NE(Find("KulaSprite"), nullptr);
    Click(POINT{300, 100});
    Frame();
    EXPECT_FALSE(Ball().GoalReached());
}

TEST_F(LabyrinthTest, TheSecondEditionReadsItsSetSectionAndFolder) {
    // Level 7: set 1, maze 2.
    const std::string lists =
        "TransDown = {{}, {}, {{0, 0}, {640, 0}, {0, 440}, {640, 440}}}\n"
        "TransUp = {{}, {}, {{0, 0}, {640, 0}, {0, 440}, {640, 440}}}\n";
    for (const bool ambrin : {false, true}) {
        // The entries of the previous round must go first. Ambrin changes the folder, while
        // section LAB01 and file number 02 stay the same.
        config_.Clear();
        const std::string folder = ambrin ? "lab07" : "Lab\\01";
        PutLevel("gfx\\" + folder + "\\", "lab02.txt", "4 1\ns..k\n");
        PutBmp("gfx\\" + folder + "\\mask02.bmp", 640, 440,
               [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x102030u; });
        PutFilm("avi\\" + folder + "\\kula", 26, 26, 8);
        Config(std::string("Ambrin = ") + (ambrin ? "1" : "0") +
               "\n[\\TROVIK\\LAB01]\nLabWidth = 640\nLabHeight = 440\n" + lists);
        Show(BuildTollwenLabScreen(config_, LabLevel{7, 5, 9, false}));
        KulaSprite& ball = Ball("TollwenKulaSprite");
        EXPECT_EQ(ball.Position().x, 80);
        Click(POINT{400, 220});
        EXPECT_EQ(ball.Target().x, 400) << folder;
        EXPECT_NE(Find("TollwenMaskSprite"), nullptr);
        EXPECT_NE(Find("TollwenFrameSprite"), nullptr);
    }
}

TEST_F(LabyrinthTest, TheSecondEditionEndsAtKaiAndChoosesFourFilms) {
    PutLevel("gfx\\Lab\\00\\", "lab01.txt", "3 3\n...\n.sk\n...\n");
    PutBmp("gfx\\Lab\\00\\mask01.bmp", 640, 440,
           [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x102030u; });
    for (const char* film : {"kula", "kula2", "kula3", "kula4"})
        PutFilm(std::string("avi\\Lab\\00\\") + film, 26, 26, 4);
    Config(
        "[\\TROVIK\\LAB00]\nLabWidth = 300\nLabHeight = 300\n4Directions = 1\nFrameAtEnd = 1\n"
        "TransDown = {{}, {{0, 0}, {300, 0}, {0, 300}, {300, 300}}}\n"
        "TransUp = {{}, {{0, 0}, {300, 0}, {0, 300}, {300, 300}}}\n");
    Show(BuildTollwenLabScreen(config_, LabLevel{1, 1, 4, false}));
    KulaSprite& ball = Ball("TollwenKulaSprite");
    EXPECT_EQ(ball.Frames()->Count(), 4);
    struct Case {
        POINT click;
        int entry;
    };
    // With 4Directions the entry follows the way of the step: 3 left, 2 up, 0 down and, below, 1
    // right. Reset brings the ball back to the centre, so each click again names a direct
    // neighbour.
    for (const Case c : {Case{{50, 150}, 3}, Case{{150, 50}, 2}, Case{{150, 250}, 0}}) {
        Click(c.click);
        EXPECT_EQ(ball.Frames()->GetIndex(), c.entry) << c.click.x << "," << c.click.y;
        ball.Reset();
    }
    int value = 0;
    EXPECT_EQ(ExitCode(&value), 0);
    // Kai stands one cell to the right, so this single step reaches the goal and the screen gets
    // its exit code.
    Click(POINT{250, 150});
    EXPECT_EQ(ball.Frames()->GetIndex(), 1);
    Roll(3000, "TollwenKulaSprite");
    EXPECT_EQ(ExitCode(&value), 2);
    EXPECT_EQ(value, 13);
    EXPECT_FALSE(Shown("TollwenFrameSprite"));
}

TEST_F(LabyrinthTest, TheSecondEditionsButtonsAndExitCodes) {
    PutButton("gfx\\common\\pom");
    PutButton("gfx\\common\\men");
    Config(
        "[\\TROVIK\\LAB]\nNormalExit = 1\n[\\TROVIK\\LAB00]\nSingleButtonDescritpion = 1\nLabWidth "
        "= 640\nLabHeight = 440\n");
    Show(BuildTollwenLabScreen(config_, LabLevel{1, 1, 4, true}));
    ASSERT_NE(Find("HelpButton"), nullptr);
    ASSERT_NE(Find("MenuButton"), nullptr);
    EXPECT_EQ(Find("HelpButton")->GetPos().x, 300);
    EXPECT_EQ(Find("MenuButton")->GetPos().x, 400);
    EXPECT_EQ(Find("BackButton"), nullptr);
}

// The makers sit in a process-wide registry that outlives a test; TearDown empties it even when an
// assertion ended the test early.
class LabModulesTest : public LabyrinthTest {
  protected:
    void TearDown() override {
        TheModuleMakers().Clear();
        LabyrinthTest::TearDown();
    }
};

TEST_F(LabModulesTest, TheRegisteredMakersBuildTheLevelModules) {
    RegisterLabyrinthModules(config_);
    Registry store;
    ParseConfigString(store, "L = {10, 2, 6}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    auto* lab = dynamic_cast<LabModule*>(built.get());
    ASSERT_NE(lab, nullptr);
    EXPECT_EQ(lab->FirstLevel(), 2);
    EXPECT_EQ(lab->LastLevel(), 6);
    // The word's level counts from the first level: 2 + 3 = 5.
    lab->Start(MakeLevelWord(3, false, true, 0));
    EXPECT_EQ(lab->CurrentLevel(), 5);
    EXPECT_TRUE(lab->LevelMenuFlag());

    ModuleMakerArgs args;
    args.first = 5;
    args.last = 9;
    RefPtr<Module> second = TheModuleMakers().Make(ModuleKind::kTollwenLabModule, config_, args);
    auto* tollwen = dynamic_cast<TollwenLabModule*>(second.get());
    ASSERT_NE(tollwen, nullptr);
    // The same word gives 5 here too although the first level is 5, so the 3 is not simply added,
    // which would make 8.
    tollwen->Start(MakeLevelWord(3, false, true, 0));
    EXPECT_EQ(tollwen->CurrentLevel(), 5);
    EXPECT_TRUE(tollwen->LevelMenuFlag());
}

}  // namespace
