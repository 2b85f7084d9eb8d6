/*
 * Plays the broken-picture activity with a hand-driven clock, hand-fired timers and recorded
 * sound. ShowLevel builds a screen from the loaded config text, so Settings or Config must run
 * first. The whole picture is shown until a two-second timer fires; FireAll stands in for that
 * wait, and from then on the pieces, the outline and the progress bar can be looked up. The tests
 * then drag pieces, advance the clock and draw frames, and read the outcome from positions,
 * pending timers and sound counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/games/broken_picture/piece_sprite.h"
#include "activities/games/broken_picture/pieces_module.h"
#include "activities/games/broken_picture/pieces_screen.h"
#include "activities/games/broken_picture/register.h"
#include "engine/config/config_text.h"
#include "framework/modules/module_factory.h"
#include "platform/crt/crt_rand.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

constexpr POINT kRepeat{490, 430};

class BrokenPictureTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // The seed fixes the random numbers behind the starting spots, so a run can be repeated.
        CrtSrand(7);
        PutPicture("gfx\\pieces\\02\\pict.bmp", 100, 80);
        PutPicture("gfx\\pieces\\02\\broken.bmp", 100, 80);
        // Pieces of one colour; black, the default key, does not occur.
        PutPicture("gfx\\pieces\\02\\01.bmp", 30, 20);
        PutPicture("gfx\\pieces\\02\\02.bmp", 30, 20);
        PutButton("gfx\\common\\clear");
    }
    // The extra text is joined after the Time line and so still belongs to the PIECES section.
    // List element 1 serves level 2: two pieces with the stored points (10, 10) and (50, 40).
    void Settings(const std::string& more = "") {
        Config(
            "[\\TROVIK\\PIECES]\nPiecesNo = {5, 2}\nPiecesPos = {{}, {{10, 10}, {50, 40}}}\nTime = "
            "5000\n" +
            more);
    }
    RefPtr<Screen> ShowLevel(int level = 2) {
        RefPtr<Screen> screen = BuildPiecesScreen(config_, PiecesLevel{level, 1, 3, false});
        Show(screen);
        return screen;
    }
    // Dereferences the lookup without a check, so a level must be on show before this is called.
    PiecesScreen& Pieces() { return *dynamic_cast<PiecesScreen*>(Find("PiecesScreen").get()); }
    std::vector<PieceSprite*> PieceList() {
        std::vector<PieceSprite*> out;
        for (const RefPtr<Sprite>& child : Pieces().Children())
            if (auto* piece = dynamic_cast<PieceSprite*>(child.get())) out.push_back(piece);
        return out;
    }
    // Gives null while the pieces do not exist: before the picture breaks and after the repeat
    // button. The pointers belong to the screen's children and must be fetched again after a
    // rebuild.
    PieceSprite* Piece(int index) {
        for (PieceSprite* piece : PieceList())
            if (piece->Index() == index) return piece;
        return nullptr;
    }
    ProgressBar* Bar() { return dynamic_cast<ProgressBar*>(Find("ProgressBar").get()); }
    // Drags the piece by its point (5, 5) so that its position becomes `to`.
    void Drag(PieceSprite* piece, POINT to) {
        // Press and release use the same offset inside the piece, so it cancels out: from (400,
        // 100) to (54, 40) the mouse goes from (405, 105) to (59, 45).
        const POINT from = piece->GetPos();
        Press(POINT{from.x + 5, from.y + 5});
        MoveMouse(POINT{to.x + 5, to.y + 5});
        Release(POINT{to.x + 5, to.y + 5});
    }
    size_t TimersOf(int interval) {
        size_t n = 0;
        for (const auto& t : host_.timers_) n += t.intervalMs == interval ? 1 : 0;
        return n;
    }
};

TEST_F(BrokenPictureTest, TheWholePictureBreaksTwoSecondsAfterTheStart) {
    Settings("PowitaWav = 1\n");
    ShowLevel();
    EXPECT_NE(Pieces().FindByName("PictOk"), nullptr);
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\krrpi.wav"), 1);
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\powita.wav"), 1);
    // This pending timer is what will break the picture; there are no pieces until it fires.
    ASSERT_EQ(TimersOf(2000), 1u);
    EXPECT_TRUE(PieceList().empty());

    host_.FireAll();
    EXPECT_EQ(Pieces().FindByName("PictOk"), nullptr);
    // A suspend without its resume would leave the streams halted, so both are counted.
    EXPECT_EQ(activitySound_.suspendedStreams_, 1);
    EXPECT_EQ(activitySound_.resumedStreams_, 1);
    ASSERT_EQ(PieceList().size(), 2u);
    for (PieceSprite* piece : PieceList()) {
        // The random start keeps the whole 30 by 20 piece inside the area from (356, 29) to (602,
        // 200), so its corner goes no further than (572, 180).
        const POINT p = piece->GetPos();
        EXPECT_GE(p.x, 356);
        EXPECT_LE(p.x, 602 - 30);
        EXPECT_GE(p.y, 29);
        EXPECT_LE(p.y, 200 - 20);
    }
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Maximum(), 5000);
    EXPECT_EQ(Bar()->GetPos().x, 47);
    EXPECT_EQ(Bar()->GetPos().y, 399);
    ASSERT_NE(Find("BrokenSprite"), nullptr);
    EXPECT_EQ(Find("BrokenSprite")->GetPos().x, 44);

    clock_.AdvanceMs(2500);
    Frame();
    EXPECT_EQ(Bar()->Current(), 2500);
    // Half of the 5000 ms has gone, so half of the 553 pixel bar shows: 276 in whole pixels.
    EXPECT_EQ(Bar()->ShownWidth(), 553 / 2);
}

TEST_F(BrokenPictureTest, APieceSnapsWithinTwelvePixelsOfItsHome) {
    struct Case {
        int dx, dy;
        bool snaps;
    };
    // Each axis is tested by itself, limit included. (12, 12) snaps although it is about 17 pixels
    // away in a straight line, while (13, 0) fails on x alone.
    const Case cases[] = {{-12, -12, true}, {12, 12, true},  {0, 0, true},   {13, 0, false},
                          {0, 13, false},   {-13, 0, false}, {0, -13, false}};
    // A single piece leaves no neighbour that could lie over it and take the mouse press.
    Settings("PiecesNo = {5, 1}\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        ShowLevel();
        host_.FireAll();
        PieceSprite* piece = Piece(0);
        ASSERT_NE(piece, nullptr);
        // A miss sends the piece back here, so the point is read before the drag.
        const POINT rest = piece->Rest();
        // The home is the stored point plus the outline's corner: 44 + 10 = 54 and 30 + 10 = 40.
        const POINT home = piece->PieceHome(Find("BrokenSprite").get());
        EXPECT_EQ(home.x, 54);
        EXPECT_EQ(home.y, 40);
        Drag(piece, POINT{home.x + c.dx, home.y + c.dy});
        EXPECT_FALSE(piece->Dragging());
        const POINT at = piece->GetPos();
        const POINT expected = c.snaps ? home : rest;
        EXPECT_EQ(at.x, expected.x);
        EXPECT_EQ(at.y, expected.y);
        EXPECT_EQ(Pieces().Placed(), c.snaps ? 1 : 0);
    }
}

TEST_F(BrokenPictureTest, PlacingEveryPieceInTimePlaysTheFilmAndSilencesTheBar) {
    Settings("AbsMode = 0\n");
    ShowLevel();
    host_.FireAll();
    PieceSprite* top = Piece(1);
    Drag(top, top->PieceHome(Find("BrokenSprite").get()));
    EXPECT_EQ(Pieces().Placed(), 1);
    // A placed piece no longer moves.
    const POINT placed = top->GetPos();
    Drag(top, POINT{400, 100});
    EXPECT_EQ(top->GetPos().x, placed.x);
    // One of two pieces is placed, so the praise timer must not be set yet.
    EXPECT_EQ(TimersOf(2200), 0u);

    PieceSprite* last = Piece(0);
    Drag(last, last->PieceHome(Find("BrokenSprite").get()));
    EXPECT_EQ(Pieces().Placed(), 2);
    EXPECT_EQ(TimersOf(2200), 1u);  // the delayed praise
    EXPECT_EQ(activitySound_.suspendedStreams_, 2);
    EXPECT_EQ(activitySound_.resumedStreams_, 2);

    // 6000 ms is past the 5000 ms limit, so a bar still running would fill and play the time-out
    // sound here.
    clock_.AdvanceMs(6000);
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\wrong01.wav"), 0);
    EXPECT_FALSE(Bar()->Full());  // the bar stopped when the last piece was placed
}

TEST_F(BrokenPictureTest, TheTimeOutLocksThePiecesUntilTheRepeatButtonBreaksThePictureAgain) {
    Settings();
    ShowLevel();
    // While the whole picture is shown the repeat button does nothing.
    Click(kRepeat);
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\repeat.wav"), 1);  // its hover sound
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\krrpi.wav"), 1);
    // A click that restarted the level would have set a second timer.
    EXPECT_EQ(TimersOf(2000), 1u);

    host_.FireAll();
    clock_.AdvanceMs(5000);
    // Two frames past the limit with one sound show that the time-out is reported once and not on
    // each frame.
    Frame();
    Frame();
    EXPECT_TRUE(Bar()->Full());
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\wrong01.wav"), 1);
    PieceSprite* piece = Piece(1);
    const POINT rest = piece->GetPos();
    Drag(piece, POINT{54, 40});
    EXPECT_EQ(piece->GetPos().x, rest.x);
    EXPECT_EQ(Pieces().Placed(), 0);

    // The click undoes the broken stage: pieces and bar go, the whole picture returns and a new
    // two-second timer is set. The piece pointer taken above must not be used after this.
    Click(kRepeat);
    EXPECT_TRUE(PieceList().empty());
    EXPECT_EQ(Find("ProgressBar"), nullptr);
    EXPECT_NE(Pieces().FindByName("PictOk"), nullptr);
    EXPECT_EQ(activitySound_.Count("wav\\pieces\\krrpi.wav"), 2);
    EXPECT_EQ(TimersOf(2000), 1u);
    host_.FireAll();
    EXPECT_EQ(PieceList().size(), 2u);
    EXPECT_FALSE(Bar()->Full());
}

TEST_F(BrokenPictureTest, SetupModeStartsPiecesAtTheirStoredPointsAndKeepsDrops) {
    Settings("SetupMode = 1\n");
    ShowLevel();
    host_.FireAll();
    // 9999999 ms is more than two and a half hours, so the time-out does not disturb the arranging
    // of pieces.
    EXPECT_EQ(Bar()->Maximum(), 9999999);
    PieceSprite* piece = Piece(1);
    // The stored point is used as a plain screen position here; with the outline's corner added,
    // this piece's home would be (94, 70).
    EXPECT_EQ(piece->GetPos().x, 50);
    EXPECT_EQ(piece->GetPos().y, 40);
    // The outline lies at the bottom, under the pieces.
    EXPECT_EQ(Pieces().Children().front()->GetName(), std::string("BrokenSprite"));
    Drag(piece, POINT{300, 250});
    EXPECT_EQ(piece->GetPos().x, 300);
    EXPECT_EQ(piece->GetPos().y, 250);
    // The second drag shows that a dropped piece stays movable, unlike a placed one.
    Drag(piece, POINT{310, 260});
    EXPECT_EQ(piece->GetPos().x, 310);
    EXPECT_EQ(Pieces().Placed(), 0);
}

TEST_F(BrokenPictureTest, ListsWithoutAnElementForThePictureGiveNoPieces) {
    // Level 2 reads element 1, but this list ends at element 0. Time is absent too, so the bar
    // falls back to 30000.
    Config("[\\TROVIK\\PIECES]\nPiecesNo = {5}\n");
    ShowLevel(2);
    host_.FireAll();
    EXPECT_TRUE(PieceList().empty());
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Maximum(), 30000);
}

class PiecesModuleTest : public BrokenPictureTest {
  protected:
    // The maker table is global, so makers left in it would reach the next test.
    void TearDown() override {
        TheModuleMakers().Clear();
        BrokenPictureTest::TearDown();
    }
};

TEST_F(PiecesModuleTest, TheRegisteredMakerBuildsTheLevelModule) {
    RegisterBrokenPictureModules(config_);
    Registry store;
    ParseConfigString(store, "L = {23, 2, 6}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    auto* module = dynamic_cast<PiecesModule*>(built.get());
    ASSERT_NE(module, nullptr);
    // The word's level counts from the module's first level, so 1 gives 2 + 1 = 3.
    module->Start(MakeLevelWord(1, false, true, 0));
    EXPECT_EQ(module->CurrentLevel(), 3);
    EXPECT_TRUE(module->LevelMenuFlag());
    Settings();
    Config("[\\TROVIK]\nPLEASEWAIT = 1\n");
    // With -1 the module opens at its first level, as folder 02 and the absent previous button
    // show.
    module->Start(-1);
    RefPtr<Screen> screen = module->CreateScreen();
    Show(screen);
    EXPECT_EQ(Pieces().Folder().Str(), "gfx\\pieces\\02");
    EXPECT_EQ(Find("PrevButton"), nullptr);  // level 2 is the module's first
    EXPECT_NE(Find("NextButton"), nullptr);
}

}  // namespace
