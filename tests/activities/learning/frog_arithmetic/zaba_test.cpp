/*
 * Tests a board on which a frog hops row by row over a first operand, a sign and a second operand
 * to a result, and the module that moves between levels. Board() feeds configuration text to a new
 * screen, SetRow() replaces the drawn numbers, and Hop() plays one key press, with time moved on
 * by explicit calls of Tick(). The answer is worked out on the second operand's row, before the
 * frog reaches the results. Queued sounds move on when the fixture marks them finished and another
 * tick runs. The module tests at the end cover the registered makers and the changes of level.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "activities/learning/frog_arithmetic/register.h"
#include "activities/learning/frog_arithmetic/sound_sequence.h"
#include "activities/learning/frog_arithmetic/zaba_level.h"
#include "activities/learning/frog_arithmetic/zaba_module.h"
#include "activities/learning/frog_arithmetic/zaba_screen.h"
#include "engine/config/config_text.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "platform/crt/crt_rand.h"
#include "tests/activities/support/activity_fixture.h"
#include "tests/framework/menus/registry_scope.h"

namespace {

// Windows virtual key codes of the down and up arrows, in the form OnKeyDown() takes.
constexpr int kDown = 0x28;
constexpr int kUp = 0x26;

// Rows from the top: 2 the start, 3 the first operand, 4 the sign, 5 the
// second operand, 6 the results. Nothing moves unless a test says so.
const char* const kBoard = R"(
[\TROVIK\ZABA]
IloscLeveli = 3
PasekPos = {0, 440}
StartPos = {270, 20}
WysokoscStopy = 10
SzerokoscStopy = 0
SkokDelay = 0
UmieraniePotwora = 3
BackBaseName = "gfx\zaba\tlo"
PasekBaseName = "gfx\zaba\pasek"
StartBaseName = "gfx\zaba\start"
PlusBaseName = "gfx\zaba\plus"
StatekLewoBaseName = "gfx\zaba\statekl"
StatekPrawoBaseName = "gfx\zaba\statekp"
PlatformaWynikowaBaseName = "gfx\zaba\wynik"
PlatformaLewoBaseName = "gfx\zaba\platl"
PlatformaPrawoBaseName = "gfx\zaba\platp"
ZabaBaseName = "gfx\zaba\zaba"
NextPos = {600, 450}
PrevPos = {560, 450}
)";

// Gives the keys of one level, each with the level number as its suffix, so that several levels
// can be joined in one text. The rows run from 2 to 6, hence a row count of 5 and a first row of
// 2.
std::string Level(int level, int range = 20) {
    const std::string l = std::to_string(level);
    std::string text = "IloscRzedow_" + l + " = 5\nNumerRzeduPierwszego_" + l + " = 2\nZakres_" + l +
                       " = " + std::to_string(range) + "\n";
    // Writes one row: where its first ship stands, how many there are, the step from one to the
    // next, and an item for each. With x 50 and a spacing of 230 the three ships start at 50, 280
    // and 510.
    auto row = [&](int r, const std::string& xy, int count, int spacing, const std::string& items) {
        const std::string rs = std::to_string(r);
        text += "Rzad" + rs + "XY_" + l + " = " + xy + "\nRzad" + rs + "IloscStatkow_" + l + " = " +
                std::to_string(count) + "\nRzad" + rs + "OdstepX_" + l + " = " +
                std::to_string(spacing) + "\nRzad" + rs + "Statki_" + l + " = " + items + "\n";
    };
    row(2, "{0, 20}", 1, 0, "{{3, 0, 0}}");
    row(3, "{50, 80}", 3, 230, "{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}");
    // The sign's picture is 640 wide like the screen, so a single item at x 0 fills the row and
    // the frog can come down anywhere on it.
    row(4, "{0, 140}", 1, 0, "{{4, 0, 0}}");
    row(5, "{50, 200}", 3, 230, "{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}");
    row(6, "{50, 260}", 3, 230, "{{5, 0, 0}, {5, 0, 0}, {5, 0, 0}}");
    return text;
}

class ZabaTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // A fixed seed makes the drawn numbers repeat from run to run; tests that study the
        // drawing set seeds of their own.
        CrtSrand(7);
        PutPicture("gfx\\zaba\\tlo.bmp", 640, 480);
        PutPicture("gfx\\zaba\\pasek.bmp", 640, 40);
        PutPicture("gfx\\zaba\\start.bmp", 100, 30);
        for (int mode = 0; mode < 4; ++mode)
            PutPicture("gfx\\zaba\\plus_0" + std::to_string(mode) + ".bmp", 640, 30);
        // Ships are 100 by 30 and the frog below is 20 by 20. The expected positions and landing
        // limits are worked out from these sizes, so changing one here changes the tests' numbers.
        for (const char* ship : {"statekl", "statekp", "wynik"})
            PutPicture(std::string("gfx\\zaba\\") + ship + "podstawa.bmp", 100, 30);
        PutPicture("gfx\\zaba\\platp.bmp", 100, 30);
        PutPicture("gfx\\zaba\\zaba00.bmp", 20, 20);
        PutPicture("gfx\\zaba\\zaba03.bmp", 20, 20);
        PutFilm("gfx\\zaba\\zaba01", 20, 20, 2);
        PutFilm("gfx\\zaba\\zaba02", 20, 20, 2);
        for (int i = 0; i < 3; ++i)
            PutPicture("gfx\\zaba\\liczby\\eq_0" + std::to_string(i) + ".bmp", 10, 10);
        config_.SetCurrentSection("\\TROVIK\\ZABA\\");
    }

    // Builds and shows a fresh screen with five lives and a new score; all three levels are
    // described whichever one is asked for. Each call replaces lives_ and score_, so they belong
    // to the board built last.
    RefPtr<ZabaScreen> Board(int mode, int level = 1, const std::string& more = "") {
        Config(std::string(kBoard) + Level(1) + Level(2) + Level(3) + more);
        config_.SetCurrentSection("\\TROVIK\\ZABA\\");
        lives_ = MakeRef<LivesDisplay>(5);
        score_ = MakeRef<ScoreDisplay>();
        auto screen = MakeRef<ZabaScreen>(config_, mode, 3);
        screen->SetDisplays(lives_, score_);
        screen->SetUpLevel(level);
        Show(screen);
        return screen;
    }
    // Every number carrier of the row carries n.
    static void SetRow(ZabaScreen& s, int row, int n) {
        // Setting the whole row frees a test from knowing which ship the frog will land on. It has
        // to happen before the landing that is to use the number.
        for (ZabaObject& o : s.MutableObjects())
            if (o.row == row && o.kind == kZabaNumber) o.number = n;
    }
    // Ticks until the frog stands (or dies) after a key.
    static void Hop(ZabaScreen& s, int key) {
        // A refused key leaves dy at 0, so the loop is skipped and a single tick runs. The limit
        // of 30 keeps a frog that does not land from hanging the test.
        s.OnKeyDown(key);
        for (int i = 0; i < 30 && s.Frog().dy != 0; ++i) s.Tick();
        s.Tick();
    }
    static int NumberAt(ZabaScreen& s, int row) {
        const ZabaObject& o = s.Objects()[static_cast<size_t>(s.Frog().object)];
        return o.row == row ? o.number : -1;
    }

    RefPtr<LivesDisplay> lives_;
    RefPtr<ScoreDisplay> score_;
};

TEST_F(ZabaTest, TheBoardIsBuiltFromTheLevel) {
    RefPtr<ZabaScreen> s = Board(kZabaAdd);
    EXPECT_EQ(s->StartRow(), 2);
    EXPECT_EQ(s->LargestRow(), 6);
    EXPECT_EQ(s->FirstOperandRow(), 3);
    EXPECT_EQ(s->SecondOperandRow(), 5);
    EXPECT_EQ(s->ResultRow(), 6);
    // The frog stands centred on the start with its feet 10 pixels below its middle.
    EXPECT_EQ(s->Frog().row, 2);
    // This is 310, so the frog covers 310 to 330. That lies within the middle ship of a three-ship
    // row, 280 to 380, which is why a plain hop down lands in the tests below.
    EXPECT_EQ(s->Frog().sprite->GetPos().x, 270 + 50 - 10);
    EXPECT_EQ(s->Frog().sprite->GetPos().y, 20 + 15 - 10 + 10 - 10);
    int carriers = 0;
    for (const ZabaObject& o : s->Objects()) {
        if (o.kind != kZabaNumber) continue;
        ++carriers;
        EXPECT_GE(o.number, 0);
        // Level() sets a range of 20 by default, a limit that is not itself drawn.
        EXPECT_LT(o.number, 20);
    }
    // Rows 3, 5 and 6 have three carriers each; the start and the sign carry no number.
    EXPECT_EQ(carriers, 9);
    // Both marks read 2 while there is nothing to show. Later tests see Equals() go to 0 for a
    // right result and to 1 for a wrong one.
    EXPECT_EQ(s->Equation()->Sign(), 2);
    EXPECT_EQ(s->Equation()->Equals(), 2);
    for (int g = 0; g < 3; ++g) EXPECT_EQ(s->Equation()->Digit(g, 1), kZabaBlankDigit);
    EXPECT_EQ(host_.timers_.size(), 1u);
}

TEST_F(ZabaTest, TheLevelButtonsFollowTheLevel) {
    struct Case {
        int level;
        bool prev;
        bool next;
    };
    // Three levels are configured, so 1 and 3 are the ends, and each lacks the button that would
    // lead past it.
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{3, true, false}}) {
        Board(kZabaAdd, c.level);
        EXPECT_EQ(CountNamed("PrevButton"), c.prev ? 1 : 0) << c.level;
        EXPECT_EQ(CountNamed("NextButton"), c.next ? 1 : 0) << c.level;
        EXPECT_EQ(CountNamed("HelpButton"), 1);
        EXPECT_EQ(CountNamed("MenuButton"), 0);  // no ExitPos
    }
}

TEST_F(ZabaTest, DivisionAndSubtractionDrawFittingOperands) {
    // The numbers are random, so the rules are checked over 29 seeds and not on one lucky board.
    for (unsigned seed = 1; seed < 30; ++seed) {
        CrtSrand(seed);
        RefPtr<ZabaScreen> division = Board(kZabaDivide);
        int divisor = -1;
        for (const ZabaObject& o : division->Objects())
            if (o.row == 5 && o.kind == kZabaNumber) {
                // The first carrier met fixes the divisor and the others must equal it. The frog
                // may cross on any ship, and an operand that divides by one number need not divide
                // by another.
                if (divisor < 0) divisor = o.number;
                EXPECT_EQ(o.number, divisor);
            }
        ASSERT_GE(divisor, 1);
        for (const ZabaObject& o : division->Objects())
            if (o.row == 3 && o.kind == kZabaNumber) {
                EXPECT_EQ(o.number % divisor, 0) << seed;
            }

        RefPtr<ZabaScreen> subtraction = Board(kZabaSubtract);
        // Both start values lie outside the drawn range, so the first carrier of each row replaces
        // them.
        int smallestFirst = 1000;
        int largestSecond = -1;
        for (const ZabaObject& o : subtraction->Objects()) {
            if (o.kind != kZabaNumber) continue;
            if (o.row == 3) smallestFirst = std::min(smallestFirst, o.number);
            if (o.row == 5) largestSecond = std::max(largestSecond, o.number);
        }
        // Comparing the extremes covers every pair: whichever two ships the frog uses, the
        // difference cannot be negative.
        EXPECT_GE(smallestFirst, largestSecond) << seed;
    }
}

// The numbers, the meteorites and a dying frog's flight come from the
// program's generator, which the application seeds from the clock: boards
// built after the same seed match, after other seeds they differ, whatever
// the C library's own generator holds.
TEST_F(ZabaTest, TheBoardFollowsTheProgramsSeededGenerator) {
    PutPicture("gfx\\zaba\\met01.bmp", 20, 20);
    PutPicture("gfx\\zaba\\met02.bmp", 20, 20);
    const std::string meteorites =
        "MeteorytBaseName = \"gfx\\zaba\\met\"\nIloscMeteorytow = 3\nRodzajeMeteorytow = 2\n"
        "SzerokoscEkranu = 600\nWysokoscEkranu = 400\n";
    RegistryScope registry;
    auto play = [&](unsigned seed) {
        // The C library's generator gets the same seed in each round, so it cannot be the cause of
        // a difference between boards.
        std::srand(7);
        CrtSrand(seed);
        RefPtr<ZabaScreen> s = Board(kZabaAdd, 1, meteorites);
        std::vector<int> seen;
        for (const ZabaObject& o : s->Objects()) {
            if (o.kind == kZabaNumber) seen.push_back(o.number);
            if (o.kind == kZabaMeteorite) {
                seen.push_back(static_cast<int>(o.sprite->X()));
                seen.push_back(o.dx);
            }
        }
        // A fall off the start's left end, then the flight off the screen.
        s->MutableFrog().sprite->SetPos(POINT{0, s->Frog().sprite->GetPos().y});
        // At x 0 the frog's 20 pixels end before the first ship begins at 50, so this hop misses.
        Hop(*s, kDown);
        // The sideways speed may take a few ticks to appear; it is the drawn value that closes the
        // list.
        for (int i = 0; i < 5 && s->Frog().dx == 0; ++i) s->Tick();
        seen.push_back(s->Frog().dx);
        return seen;
    };
    // The first board also writes the score table's built-in rows, whose
    // names are drawn from the same generator.
    play(1);
    const std::vector<int> first = play(1);
    // Nine numbers, then x and dx of three meteorites, then the dying frog's dx.
    ASSERT_EQ(first.size(), 9u + 6u + 1u);
    EXPECT_EQ(play(1), first);
    EXPECT_NE(play(2), first);
    EXPECT_NE(play(1000), first);
}

TEST_F(ZabaTest, AMissingRangeDrawsZero) {
    Config(std::string(kBoard) + Level(1, 0));
    config_.SetCurrentSection("\\TROVIK\\ZABA\\");
    // A range of 0 is read as 1. Draws stay below the range, so 0 is the only number possible.
    EXPECT_EQ(ReadZabaLevel(config_, 1).range, 1);
    auto s = MakeRef<ZabaScreen>(config_, kZabaAdd, 1);
    s->SetUpLevel(1);
    for (const ZabaObject& o : s->Objects())
        if (o.kind == kZabaNumber) {
            EXPECT_EQ(o.number, 0);
        }
}

TEST_F(ZabaTest, ARightEquationScoresAndRebuildsTheBoard) {
    RefPtr<ZabaScreen> s = Board(kZabaAdd, 2);
    // 7 + 5 = 12, so each ship of the result row is right and four hops solve the equation.
    SetRow(*s, 3, 7);
    SetRow(*s, 5, 5);
    SetRow(*s, 6, 12);
    Hop(*s, kDown);
    EXPECT_EQ(s->Frog().row, 3);
    EXPECT_EQ(s->Dying(), 0);
    // Digit() takes the number's place in the equation and then the digit, tens first. A 7 is a
    // blank and a 7; the result 12 further down is a 1 and a 2.
    EXPECT_EQ(s->Equation()->Digit(0, 1), 7);
    EXPECT_EQ(s->Equation()->Digit(0, 0), kZabaBlankDigit);
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\007.wav"), 1);
    Hop(*s, kDown);
    EXPECT_EQ(s->Equation()->Sign(), 1);
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\znak\\znak00.wav"), 1);
    // Reaching the second operand settles the answer, and it stays pending until the frog comes to
    // the result row.
    Hop(*s, kDown);
    EXPECT_TRUE(s->AnswerPending());
    EXPECT_EQ(s->Answer(), 12);
    Hop(*s, kDown);
    EXPECT_TRUE(s->Solved());
    EXPECT_EQ(s->Equation()->Equals(), 0);
    EXPECT_EQ(s->Equation()->Digit(2, 0), 1);
    EXPECT_EQ(s->Equation()->Digit(2, 1), 2);
    EXPECT_EQ(score_->Value(), 2);
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\rownasie.wav"), 1);
    // The result row's own number is not spoken; the praise comes in order.
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\012.wav"), 0);
    // This tick falls while the first sound is still playing, so nothing moves on. The one after
    // FinishAll() starts the next sound.
    s->Tick();
    EXPECT_TRUE(s->Solved());
    activitySound_.FinishAll();
    s->Tick();
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\012.wav"), 1);
    s->OnKeyDown(kUp);  // solved: the frog stays
    EXPECT_EQ(s->Frog().dy, 0);
    // Each pair of FinishAll() and Tick() moves the queue along; once it has run out, the tick
    // builds the new board.
    activitySound_.FinishAll();
    s->Tick();
    activitySound_.FinishAll();
    s->Tick();
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\dobrze01.wav"), 1);
    activitySound_.FinishAll();
    s->Tick();
    // A new board: the frog back on the start, the score kept.
    EXPECT_FALSE(s->Solved());
    EXPECT_EQ(s->Frog().row, 2);
    EXPECT_EQ(score_->Value(), 2);
    EXPECT_EQ(s->Equation()->Equals(), 2);
}

TEST_F(ZabaTest, AWrongResultIsJudgedAgainOnTheNextPlatform) {
    RefPtr<ZabaScreen> s = Board(kZabaMultiply);
    SetRow(*s, 3, 3);
    SetRow(*s, 5, 4);
    SetRow(*s, 6, 13);
    // Four hops lead from row 2 to row 6. The answer is 3 * 4 = 12, but the ships there say 13.
    for (int i = 0; i < 4; ++i) Hop(*s, kDown);
    EXPECT_FALSE(s->Solved());
    EXPECT_EQ(s->Equation()->Equals(), 1);
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\poprawka01.wav"), 1);
    EXPECT_EQ(s->Equation()->Digit(0, 1), 3);
    EXPECT_EQ(s->Equation()->Digit(1, 1), 4);
    // Back to the second operand and down again onto the right number.
    Hop(*s, kUp);
    // Leaving the result row takes back the verdict and the result's digits, so just the last step
    // has to be repeated.
    EXPECT_EQ(s->Frog().row, 5);
    EXPECT_EQ(s->Equation()->Equals(), 2);
    EXPECT_EQ(s->Equation()->Digit(2, 1), kZabaBlankDigit);
    SetRow(*s, 6, 12);
    Hop(*s, kDown);
    EXPECT_TRUE(s->Solved());
}

TEST_F(ZabaTest, ModesComputeTheirAnswers) {
    struct Case {
        int mode;
        int first;
        int second;
        int answer;
    };
    for (const Case& c : {Case{kZabaAdd, 7, 5, 12}, Case{kZabaMultiply, 3, 4, 12},
                          Case{kZabaSubtract, 9, 4, 5}, Case{kZabaDivide, 9, 2, 4}}) {
        RefPtr<ZabaScreen> s = Board(c.mode);
        // SetRow() bypasses the drawing rules, so 9 / 2 can be tried although a division board
        // draws operands that divide evenly. The quotient is cut to 4.
        SetRow(*s, 3, c.first);
        SetRow(*s, 5, c.second);
        for (int i = 0; i < 3; ++i) Hop(*s, kDown);
        EXPECT_EQ(s->Answer(), c.answer) << c.mode;
    }
}

TEST_F(ZabaTest, LandingNeedsTheWholeFrogOnThePlatform) {
    struct Case {
        int frogX;
        int foot;
        bool stands;
    };
    // The ship of row 3 spans 280..380; the frog is 20 wide.
    for (const Case& c : {Case{281, 0, true}, Case{280, 0, false}, Case{359, 0, true},
                          Case{360, 0, false}, Case{275, 6, true}, Case{364, 5, true},
                          Case{365, 5, false}}) {
        // A foot width f narrows the frog on both sides: it stands if x + f is above 280 and x +
        // 20 - f is below 380. With f = 6, x = 275 gives 281 and holds. With f = 5, x = 364 gives
        // 379 and holds, while 365 gives 380 and falls.
        RefPtr<ZabaScreen> s = Board(kZabaAdd, 1, "SzerokoscStopy = " + std::to_string(c.foot) + "\n");
        s->MutableFrog().sprite->SetPos(POINT{c.frogX, s->Frog().sprite->GetPos().y});
        Hop(*s, kDown);
        EXPECT_EQ(s->Dying() == 0, c.stands) << c.frogX << " " << c.foot;
        if (!c.stands) {
            // A miss costs one of the five lives as soon as the frog starts dying, not when it has
            // finished.
            EXPECT_EQ(lives_->Count(), 4);
        }
    }
}

TEST_F(ZabaTest, ClicksThatMustNotMoveTheFrog) {
    RefPtr<ZabaScreen> s = Board(kZabaAdd);
    const POINT frog = s->Frog().sprite->GetPos();
    Click(POINT{frog.x, 450});  // on the bar
    EXPECT_EQ(s->Frog().dy, 0);
    Click(POINT{frog.x, frog.y});  // level with the frog
    EXPECT_EQ(s->Frog().dy, 0);
    Click(POINT{frog.x, 2});  // above the start row
    EXPECT_EQ(s->Frog().dy, 0);
    // A child with this name blocks the jump. The same click at y 100 is ignored while it is there
    // and works once it is removed.
    auto help = MakeRef<Screen>(10, 10, POINT{0, 0});
    help->SetName("HelpScreen");
    s->AddChild(help);
    Click(POINT{frog.x, 100});
    EXPECT_EQ(s->Frog().dy, 0);
    s->RemoveChild(help.get());
    Click(POINT{frog.x, 100});
    EXPECT_GT(s->Frog().dy, 0);
    EXPECT_EQ(s->Direction(), 1);
    // The jumping clip keeps the frog's size.
    const RECT r = s->Frog().sprite->GetRect();
    EXPECT_EQ(r.bottom - r.top, 20);
}

TEST_F(ZabaTest, TestModePlaysAfterFiftySecondsOfIdleness) {
    RefPtr<ZabaScreen> s = Board(kZabaAdd, 1, "TestMode = 1\n");
    // 50 seconds in 1000 ticks makes 50 milliseconds a tick. After 999 nothing has moved, and the
    // next one starts the jump.
    for (int i = 0; i < 999; ++i) s->Tick();
    EXPECT_EQ(s->Frog().row, 2);
    EXPECT_EQ(s->Frog().dy, 0);
    s->Tick();
    // The row already names the target while dy shows the frog still in the air, so the row alone
    // does not tell that it has landed.
    EXPECT_EQ(s->Frog().row, 3);
    EXPECT_GT(s->Frog().dy, 0);
}

TEST_F(ZabaTest, FiveFallsEndTheGameWithTheScoreScreen) {
    RefPtr<ZabaScreen> s = Board(kZabaAdd);
    // A score other than 0 is needed to see that the end of the game resets it.
    score_->SetValue(9);
    // life is the count expected after each fall: 4, 3, 2, 1 and 0. The frog returns to the start
    // after each fall but the last.
    for (int life = 4; life >= 0; --life) {
        s->MutableFrog().sprite->SetPos(POINT{0, s->Frog().sprite->GetPos().y});
        Hop(*s, kDown);
        ASSERT_GT(s->Dying(), 0);
        EXPECT_EQ(lives_->Count(), life);
        s->OnKeyDown(kDown);  // dying: no jump
        // Dying() stays nonzero while the death plays out. The limit of 100 ticks prevents a hang,
        // and the check that follows fails if the limit was what ended the loop.
        for (int i = 0; i < 100 && s->Dying() != 0; ++i) s->Tick();
        EXPECT_EQ(s->Dying(), 0);
        if (life > 0) {
            EXPECT_FALSE(s->FindByName("ScoreScreen"));
            EXPECT_EQ(s->Frog().row, 2);
        }
    }
    EXPECT_TRUE(s->FindByName("ScoreScreen"));
    EXPECT_EQ(lives_->Count(), 5);
    EXPECT_EQ(score_->Value(), 0);
    // The game waits while the score screen shows.
    const POINT frog = s->Frog().sprite->GetPos();
    s->OnKeyDown(kDown);
    s->Tick();
    EXPECT_EQ(s->Frog().sprite->GetPos().y, frog.y);
}

TEST_F(ZabaTest, ACarriedFrogDiesAtTheEdgeOnlyWhenTheLevelSaysSo) {
    for (int kill : {0, 1}) {
        RefPtr<ZabaScreen> s =
            Board(kZabaAdd, 1, "UmieraniePotwora_1 = " + std::to_string(kill) + "\n");
        EXPECT_EQ(s->KillOnWrap(), kill != 0);
        for (ZabaObject& o : s->MutableObjects())
            if (o.kind == kZabaStart) o.dx = -40;
        // The frog has a speed of its own beside its platform's, so both are set; with one left at
        // 0 the two would drift apart.
        s->MutableFrog().dx = -40;
        // At 40 pixels a tick from x 310 the left edge is passed on the eighth tick (310 - 320 =
        // -10), so 20 ticks are enough.
        for (int i = 0; i < 20 && s->Dying() == 0; ++i) s->Tick();
        EXPECT_EQ(s->Dying() != 0, kill != 0);
        if (kill == 0) {
            // 0x51 is the Q key, which turns the rule on during play.
            s->OnKeyDown(0x51);
            EXPECT_TRUE(s->KillOnWrap());
        }
    }
}

TEST_F(ZabaTest, TheResultRowAlwaysBringsTheAnswerRound) {
    RefPtr<ZabaScreen> s = Board(kZabaAdd);
    // 2 + 3 = 5, while each result ship says 1, so the frog could not finish unless the screen put
    // the answer on one of them.
    SetRow(*s, 3, 2);
    SetRow(*s, 5, 3);
    SetRow(*s, 6, 1);
    for (int i = 0; i < 3; ++i) Hop(*s, kDown);
    ASSERT_TRUE(s->AnswerPending());
    for (ZabaObject& o : s->MutableObjects())
        if (o.row == 6) o.dx = 50;
    // 20 ticks of 50 pixels make 1000, more than the screen's width of 640, so the ships leave it
    // and come round again.
    for (int i = 0; i < 20; ++i) s->Tick();
    int carrying = 0;
    for (const ZabaObject& o : s->Objects()) carrying += o.row == 6 && o.number == 5 ? 1 : 0;
    // Two ships with the answer would fail here just as none would.
    EXPECT_EQ(carrying, 1);
}

TEST_F(ZabaTest, VanishingPlatformsGoAndComeBack) {
    PutPicture("gfx\\zaba\\znikp00.bmp", 100, 30);
    PutPicture("gfx\\zaba\\znikp01.bmp", 100, 30);
    PutPicture("gfx\\zaba\\znikp02.bmp", 100, 30);
    // The text added here sets row 4 of level 1 again, so a vanishing platform takes the place of
    // the sign.
    RefPtr<ZabaScreen> s = Board(kZabaAdd, 1,
                                 "PlatformaZnikajacaPrawoBaseName = \"gfx\\zaba\\znikp\"\n"
                                 "PlatformaZnikajacaLewoBaseName = \"gfx\\zaba\\znikp\"\n"
                                 "IloscPlatformZnikajacych = 3\nZnikanie_1 = 2\nZnikniecie_1 = 3\n"
                                 "Rzad4Statki_1 = {{2, 0, 0}}\n");
    // Points into the screen's own list, so it holds only as long as the board is not rebuilt; the
    // loop below just ticks and reads.
    ZabaObject* platform = nullptr;
    for (ZabaObject& o : s->MutableObjects())
        if (o.kind == kZabaVanishing) platform = &o;
    ASSERT_NE(platform, nullptr);
    std::string solid;
    // The gap of five is 3 ticks from Znikniecie_1 plus 2 from Znikanie_1. A full solid run is 3
    // frames of 2 ticks, which makes 6. Sixteen ticks take in one whole gap and one whole solid
    // run.
    for (int i = 0; i < 16; ++i) {
        s->Tick();
        solid += platform->solid ? 'S' : '-';
    }
    // Two ticks a frame to the last, away for the pause and the next period, then back.
    EXPECT_EQ(solid, "SSS-----SSSSSS--");
}

TEST_F(ZabaTest, ASequencePlaysItsSoundsOneAfterAnother) {
    auto sequence = MakeRef<SoundSequence>(MakeRef<SampleSound>("wav\\a.wav", 100));
    sequence->Append(MakeRef<SampleSound>("wav\\b.wav", 100));
    sequence->Play();
    EXPECT_EQ(activitySound_.Count("wav\\a.wav"), 1);
    // The first sound is still playing, so this call changes nothing; it may be repeated until the
    // sound ends.
    sequence->PlayNext();
    EXPECT_EQ(activitySound_.Count("wav\\b.wav"), 0);
    activitySound_.FinishAll();
    sequence->PlayNext();
    EXPECT_EQ(activitySound_.Count("wav\\b.wav"), 1);
    activitySound_.FinishAll();
    // After the last sound the index stays at 1 and nothing is played again.
    sequence->PlayNext();
    EXPECT_EQ(sequence->Index(), 1);
    EXPECT_EQ(activitySound_.played_.size(), 2u);
}

// Empties the shared table of module makers after each test; otherwise the registrations would
// still be there for the next one.
class ZabaModuleTest : public ZabaTest {
  protected:
    void TearDown() override {
        TheModuleMakers().Clear();
        ZabaTest::TearDown();
    }
};

TEST_F(ZabaModuleTest, TheRegisteredMakerBuildsTheModuleWithItsMode) {
    RegisterZabaModules(config_);
    // Takes the level menu's place and hands back the inner module unchanged, so the waiting
    // wrapper is the outermost object and its Wrapped() is the game's own module.
    TheModuleMakers().Register(ModuleKind::kLevelMenuModule,
                               [](Registry&, const ModuleMakerArgs& args) { return args.inner; });
    Registry store;
    // The second number of this list comes out as the module's Mode().
    ParseConfigString(store, "L = {31, 3}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    auto* zaba = dynamic_cast<ZabaModule*>(wrapper->Wrapped().get());
    ASSERT_NE(zaba, nullptr);
    EXPECT_EQ(zaba->Mode(), 3);
    EXPECT_EQ(zaba->FirstLevel(), 1);
    EXPECT_EQ(zaba->LastLevel(), 12);
}

TEST_F(ZabaModuleTest, LevelsChangeWithinTheirCountAndTheDisplaysLast) {
    Config(std::string("[\\TROVIK]\nPLEASEWAIT = 1\n") + kBoard + Level(1) + Level(2) + Level(3) +
           "UmieraniePotwora_2 = 1\n");
    // The module is given the levels 1 to 12, but the text has IloscLeveli = 3, and that smaller
    // limit is the one that stops Advance().
    auto module = MakeRef<ZabaModule>(config_, 1, 12, kZabaAdd);
    // The level word counts from 0, so its 2 starts level 3.
    module->Start(MakeLevelWord(2, false, true, 0));
    EXPECT_EQ(module->CurrentLevel(), 3);
    RefPtr<Screen> screen = module->CreateScreen();
    ASSERT_TRUE(dynamic_cast<ZabaScreen*>(screen.get()));
    module->Lives()->SetCount(2);
    // No level past "IloscLeveli".
    EXPECT_EQ(module->Advance(4, 0), kModuleGoOn);
    EXPECT_EQ(module->CurrentLevel(), 3);
    screen = module->CreateScreen();
    // In these calls 4 asks for the next level and 5 for the previous one.
    EXPECT_EQ(module->Advance(5, 0), kModuleGoOn);
    EXPECT_EQ(module->CurrentLevel(), 2);
    screen = module->CreateScreen();
    // Level 2 is the one with UmieraniePotwora_2 set. Two screens of level 3 came before it, and
    // the warning has sounded just once.
    EXPECT_EQ(activitySound_.Count("wav\\zaba\\uwaga.wav"), 1);
    // The two lives set on level 3 are still there on the new screen, because the display is kept
    // by the module.
    EXPECT_EQ(module->Lives()->Count(), 2);
    // The first step goes from level 2 to 1; the second has nowhere to go and stays at 1.
    for (int i = 0; i < 2; ++i) {
        module->Advance(5, 0);
        screen = module->CreateScreen();
    }
    EXPECT_EQ(module->CurrentLevel(), 1);
    EXPECT_EQ(module->Advance(2, 0), kModuleDone);
    // Ending with kModuleDone also drops the lives display, so Lives() must not be used after it.
    EXPECT_EQ(module->Lives(), nullptr);
}

}  // namespace
