/*
 * Plays the tangram screen through simulated mouse input and checks where pieces land, how they
 * turn, which sounds play and when the figure counts as solved. Each test first writes a
 * configuration with Settings, then ShowLevel builds the screen from it and puts it into the host,
 * and Drag moves pieces with the same press, turn and release a player would use. Pictures are
 * generated with known opaque areas, so the limits can be worked out to the pixel. The last test
 * takes the longer way, from a registered maker through the module to the screen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "activities/games/tangram/register.h"
#include "activities/games/tangram/tangram_module.h"
#include "activities/games/tangram/tangram_screen.h"
#include "engine/config/config_text.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "platform/kernel/state_folder.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Pieces of 40 x 40: white, with an opaque square from (10, 10) to (30, 30).
uint32_t PiecePixel(int x, int y) {
    return x >= 10 && x < 30 && y >= 10 && y < 30 ? 0x3060C0u : 0xFFFFFFu;
}

// The starts are 50 pixels apart and the pieces 40 high, so no two overlap and a press hits the
// intended one. Piece 3 starts at (560, 160).
POINT Start(int i) { return POINT{560, 10 + 50 * i}; }

// Entry i is the configured place of piece i. The pieces 3 and 5 may trade places, and so may 4
// and 6, as the solving test shows.
const POINT kTargets[7] = {{100, 100}, {150, 100}, {200, 100}, {100, 200},
                           {150, 200}, {200, 200}, {250, 200}};

class TangramTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        PutPicture("gfx\\TANGRAM\\back.bmp", 64, 48);
        PutPicture("gfx\\TANGRAM\\przykl_03.bmp", 64, 48);
        PutPicture("gfx\\TANGRAM\\przykl_03a.bmp", 64, 48);
        PutButton("gfx\\TANGRAM\\przycisk_");
        for (int i = 0; i < 7; ++i)
            for (int f = 0; f < 4; ++f)
                PutBmp(
                    "gfx\\TANGRAM\\elem_" + std::to_string(i) + "_0" + std::to_string(f) + ".bmp",
                    40, 40, PiecePixel);
    }
    // Some tests have already stopped the screen themselves, so Stop must bear being called twice.
    // It runs before the base fixture takes down what the screen uses.
    void TearDown() override {
        if (host_.screen_) host_.screen_->Stop();
        ActivityScene::TearDown();
    }
    void Settings(const std::string& more = "") {
        std::string starts = "StartPos = {";
        // The places are listed by level, counted from 1: two empty entries stand for levels 1 and
        // 2, and the third is level 3, the default of ShowLevel.
        std::string targets = "Pos = {{}, {}, {";
        for (int i = 0; i < 7; ++i) {
            const POINT s = Start(i);
            starts += "{" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", 0, 4}" +
                      (i < 6 ? ", " : "}\n");
            // The third number is the state the piece must show on its target. It is 0 except for
            // piece 1, which therefore has to be turned before the figure is solved.
            targets += "{" + std::to_string(kTargets[i].x) + ", " + std::to_string(kTargets[i].y) +
                       ", " + (i == 1 ? "1" : "0") + "}" + (i < 6 ? ", " : "}}\n");
        }
        // The state map is given for piece 1 alone. The text in `more` follows in the same
        // section, so a test can add keys without naming the section again.
        Config("[\\TROVIK\\TANGRAM]\n" + starts + targets + "PiecesStates = {{}, {0, 1, 0, 1}}\n" +
               more);
    }
    RefPtr<TangramScreen> ShowLevel(int level = 3, int last = 5) {
        RefPtr<Screen> screen = BuildTangramScreen(config_, TangramLevel{level, 1, last});
        Show(screen);
        return RefPtr<TangramScreen>(static_cast<TangramScreen*>(screen.get()));
    }
    TangramScreen& Tangram() { return *static_cast<TangramScreen*>(host_.screen_.get()); }
    TangramPiece& Piece(int i) { return *Tangram().Piece(i); }
    // Drags the piece by its middle so that its position becomes `to`; turns
    // it `turns` times on the way.
    void Drag(int i, POINT to, int turns = 0) {
        const POINT from = Piece(i).GetPos();
        // A press 20 pixels in lies inside the opaque square, and the release keeps that offset.
        // Taking piece 0 from (560, 10) to (100, 100) presses at (580, 30) and releases at (120,
        // 120).
        Press(POINT{from.x + 20, from.y + 20});
        // The right button counts while the left one still holds the piece, so the turns come
        // between press and release.
        for (int t = 0; t < turns; ++t) host_.screen_->OnRButtonDown(cursor_);
        Release(POINT{to.x + 20, to.y + 20});
    }
    void ExpectAt(int i, POINT p) {
        EXPECT_EQ(Piece(i).GetPos().x, p.x) << "piece " << i;
        EXPECT_EQ(Piece(i).GetPos().y, p.y) << "piece " << i;
    }
};

TEST_F(TangramTest, TheScreenShowsTheExampleAndThePiecesAtTheirStarts) {
    Settings("Music = \"tune.wav\"\nFreeMode = 1\n");
    ShowLevel(5, 5);
    EXPECT_EQ(GetModuleFolder().Str(), "TANGRAM");
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\TANGRAM\\");
    const auto& children = Tangram().Children();
    // Four children precede the seven pieces, which makes eleven before the navigation buttons.
    ASSERT_GE(children.size(), 11u);
    auto* hint = dynamic_cast<PictureSpriteBase*>(children[2].get());
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ShowsPicture());
    EXPECT_NE(dynamic_cast<TangramButton*>(children[3].get()), nullptr);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(children[4 + static_cast<size_t>(i)].get(), &Piece(i));
        ExpectAt(i, Start(i));
    }
    // Level 5 of 1..5: Prev only, then the menu and help buttons.
    EXPECT_NE(Find("PrevButton"), nullptr);
    EXPECT_EQ(Find("NextButton"), nullptr);
    auto* menu = dynamic_cast<ExitButton*>(Find("MenuButton").get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPos().x, 401);
    EXPECT_EQ(menu->Code(), 2);
    EXPECT_EQ(activitySound_.Count("wav\\TANGRAM\\swoj.wav"), 1);  // free mode on the last level
    ASSERT_EQ(activitySound_.streams_.size(), 1u);
    EXPECT_NE(activitySound_.streams_[0].find("tune.wav@91"), std::string::npos);
}

TEST_F(TangramTest, ADropIsValidOnlyInsideThePlayArea) {
    // The limits apply to opaque pixels, not to the piece's corner: at x = -3 the leftmost one is
    // at 7, and at y = 389 the lowest is at 418. The right limit looks at the bottommost pixel: at
    // x = 390 the bottom row begins at 400, which passes although the square reaches to 419.
    struct Case {
        const char* name;
        POINT to;
        bool valid;
    };
    // The opaque square spans (10..29, 10..29) of the piece.
    const Case cases[] = {
        {"inside", {100, 100}, true},
        {"left edge at 7", {-3, 100}, true},
        {"left of 7", {-4, 100}, false},
        {"top at 3", {100, -7}, true},
        {"top above 3", {100, -8}, false},
        {"bottom at 418", {100, 389}, true},
        {"bottom below 418", {100, 390}, false},
        {"bottommost at 400", {390, 100}, true},
        {"bottommost right of 400", {391, 100}, false},
    };
    Settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLevel();
        // One turn on the way shows that a refused drop also takes back the turn and the state.
        Drag(0, c.to, 1);
        EXPECT_FALSE(Piece(0).Dragging());
        EXPECT_EQ(Piece(0).Returning(), !c.valid);
        EXPECT_EQ(Piece(0).Turn(), c.valid ? 1 : 0);
        EXPECT_EQ(Piece(0).GetState(), c.valid ? 1 : 0);
        EXPECT_EQ(activitySound_.Count("wav\\TANGRAM\\ok.wav"), c.valid ? 1 : 0);
        EXPECT_EQ(activitySound_.Count("wav\\TANGRAM\\zle.wav"), c.valid ? 0 : 1);
        // The sound counts are compared per case, so the record must be emptied before the next
        // screen.
        host_.screen_->Stop();
        activitySound_.played_.clear();
    }
}

TEST_F(TangramTest, ARefusedPieceGlidesHomeAndTakesNoPressOnTheWay) {
    Settings();
    ShowLevel();
    Drag(0, POINT{-4, 300});
    ASSERT_TRUE(Piece(0).Returning());
    Frame();
    ExpectAt(0, POINT{-3, 299});
    // The point is on the opaque square at its new place, so it is the glide that keeps the press
    // from starting a drag.
    Press(POINT{-3 + 20, 299 + 20});
    EXPECT_FALSE(Piece(0).Dragging());
    Release(POINT{-3 + 20, 299 + 20});
    // One frame has already been run above. The way is 564 pixels across, from -4 to 560, and 290
    // up, so 564 frames are due; the bound of 2000 keeps a piece that never arrives from hanging
    // the test.
    int frames = 1;
    while (Piece(0).Returning() && frames < 2000) {
        Frame();
        ++frames;
    }
    ExpectAt(0, Start(0));
    EXPECT_EQ(frames, 564);  // one pixel a frame along the longer axis
}

TEST_F(TangramTest, TurningNeedsADragAndWrapsAroundTheFrames) {
    Settings();
    ShowLevel();
    MoveMouse(POINT{Start(2).x + 20, Start(2).y + 20});
    host_.screen_->OnRButtonDown(cursor_);
    EXPECT_EQ(Piece(2).Turn(), 0);
    // Five turns over four frames leave turn 1.
    Drag(2, POINT{200, 300}, 5);
    EXPECT_EQ(Piece(2).Turn(), 1);
    // The state map of piece 1 gives turns 0 and 2 the same state.
    Drag(1, POINT{150, 300}, 2);
    EXPECT_EQ(Piece(1).Turn(), 2);
    EXPECT_EQ(Piece(1).LogicalState(), 0);
    EXPECT_EQ(Piece(2).LogicalState(), 1);  // no state map: the turn itself
}

TEST_F(TangramTest, TheFigureIsSolvedWithPairsOnEitherTarget) {
    struct Case {
        const char* name;
        int targets[7];  // of pieces 0 .. 6
        int offset;      // of piece 6
        bool solved;
    };
    const Case cases[] = {
        {"exact", {0, 1, 2, 3, 4, 5, 6}, 0, true},
        {"pairs swapped", {0, 1, 2, 5, 6, 3, 4}, 0, true},
        {"ten pixels off", {0, 1, 2, 3, 4, 5, 6}, 10, true},
        {"eleven pixels off", {0, 1, 2, 3, 4, 5, 6}, 11, false},
        // Each target needs a piece of its own.
        {"3 and 5 on one target", {0, 1, 2, 3, 4, 3, 6}, 0, false},
        {"4 and 6 on one target", {0, 1, 2, 3, 6, 5, 6}, 0, false},
        {"both pairs stacked", {0, 1, 2, 5, 4, 5, 4}, 0, false},
    };
    Settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLevel();
        for (int i = 0; i < 7; ++i) {
            // The case names a target for each piece: in "pairs swapped", piece 3 goes to target 5
            // at (200, 200) and piece 5 to target 3 at (100, 200).
            const POINT t = kTargets[c.targets[i]];
            // Piece 1 must show state 1: one turn.
            Drag(i, POINT{t.x + (i == 6 ? c.offset : 0), t.y}, i == 1 ? 1 : 0);
            // The figure must not count as solved before the seventh piece is down.
            if (i < 6) {
                EXPECT_EQ(activitySound_.Count("wav\\TANGRAM\\hura.wav"), 0);
            }
        }
        EXPECT_EQ(activitySound_.Count("wav\\TANGRAM\\hura.wav"), c.solved ? 1 : 0);
        for (int i = 0; i < 7; ++i) EXPECT_EQ(Piece(i).IsActive(), !c.solved);
        host_.screen_->Stop();
        activitySound_.played_.clear();
    }
}

TEST_F(TangramTest, TheHintShowsWhileTheButtonIsHeld) {
    Settings();
    ShowLevel();
    // The pointer is taken before the press because showing and hiding the hint moves it within
    // the child list, after which index 2 is another sprite.
    auto* hint = dynamic_cast<PictureSpriteBase*>(Tangram().Children()[2].get());
    const POINT button{494 + 10, 230 + 10};
    Press(button);
    EXPECT_TRUE(hint->ShowsPicture());
    EXPECT_EQ(Tangram().Children().back().get(), hint);
    Release(button);
    EXPECT_FALSE(hint->ShowsPicture());
    EXPECT_EQ(Tangram().Children().front().get(), hint);
    EXPECT_EQ(activitySound_.Count("wav\\tangram\\podp.wav"), 2);  // hovered, then pressed

    Press(button);
    EXPECT_TRUE(hint->ShowsPicture());
    // Leaving with the button still held must hide the hint as well, since no release follows.
    host_.screen_->OnMouseLeave(cursor_);
    EXPECT_FALSE(hint->ShowsPicture());
}

TEST_F(TangramTest, SetupModeWritesThePlacesWhenTheScreenStops) {
    Settings("SetupMode = 1\n");
    ShowLevel();
    Drag(0, POINT{100, 100});
    Drag(1, POINT{150, 100}, 1);
    // The file is read after Stop, which writes it. Each entry is x, y and turn, and pieces that
    // were not dragged appear at their starts, such as (560, 110) for piece 2.
    host_.screen_->Stop();
    std::ifstream in(StateFilePath("\\tangram03.out"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "{ {100,100,0}, {150,100,1}, {560,110,0}, {560,160,0}, {560,210,0}, {560,260,0}, "
              "{560,310,0} }");
}

class TangramModuleTest : public TangramTest {
  protected:
    // The makers are global, so they are cleared to keep this registration out of later tests.
    void TearDown() override {
        TheModuleMakers().Clear();
        TangramTest::TearDown();
    }
};

TEST_F(TangramModuleTest, TheRegisteredMakerBuildsTheLevelModuleBehindThePleaseWaitScreen) {
    RegisterTangramModules(config_);
    Registry store;
    ParseConfigString(store, "L = {60, 1, 5}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    auto* module = dynamic_cast<TangramModule*>(wrapper->Wrapped().get());
    ASSERT_NE(module, nullptr);
    // The places are configured after the module is built but before its screen is. Level 3 is the
    // one that Settings fills in.
    Settings();
    Config("[\\TROVIK]\nPLEASEWAIT = 1\n");
    module->Start(2);
    EXPECT_EQ(module->CurrentLevel(), 3);
    Show(module->CreateScreen());
    EXPECT_EQ(Tangram().Level(), 3);
}

}  // namespace
