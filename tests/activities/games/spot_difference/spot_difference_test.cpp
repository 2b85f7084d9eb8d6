/*
 * Plays levels of the picture game in its two forms, BuildPictScreen and BuildTollwenPictScreen,
 * and checks counter, marks, apples, clock, sounds and exit codes. A generated mask with two
 * coloured squares decides which clicks are hits, and ClickLeft and ClickRight turn mask points
 * into screen points. Files and settings are written before a level is built; after that the tests
 * follow its state through the PictHitCounter found among the screen's children. The last tests
 * reach the same screens through modules and their registered makers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/games/spot_difference/pict_hit_counter.h"
#include "activities/games/spot_difference/pict_module.h"
#include "activities/games/spot_difference/pict_screen.h"
#include "activities/games/spot_difference/register.h"
#include "engine/config/config_text.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/widgets/clock_sprite.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Each difference has a colour of its own in the mask, and black means that there is nothing to
// find.
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// A mask of 200 x 200 with two differences: red at (10..30, 10..30) and blue
// at (100..120, 100..120).
uint32_t TwoDifferences(int x, int y) {
    // The upper bounds are exclusive: 29 still hits and 30 misses. So (15, 15) is red, (110, 110)
    // is blue and (150, 150) is black.
    if (x >= 10 && x < 30 && y >= 10 && y < 30) return kRed;
    if (x >= 100 && x < 120 && y >= 100 && y < 120) return kBlue;
    return 0;
}

class SpotDifferenceTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // Four cursor shapes, so that shape 3 can be seen.
        auto shapes = MakeRef<FrameList>(MakeRef<BoxPicture>(4, 4, 1));
        for (int i = 1; i < 4; ++i) shapes->Add(MakeRef<BoxPicture>(4, 4, 1 + i));
        cursor_.picture_ = shapes;
    }

    // For number "02" this writes 02.bmp, 02A.bmp and the mask 02-M.bmp, together with the
    // background and the apple film that a folder's levels share.
    void PutLevel(const std::string& folder, const std::string& number) {
        PutPicture(folder + "back.bmp", 64, 48);
        PutPicture(folder + number + ".bmp", 200, 200);
        PutPicture(folder + number + "A.bmp", 200, 200);
        PutBmp(folder + number + "-M.bmp", 200, 200, TwoDifferences);
        PutFilm(folder + "japko", 20, 20, 3);
    }
    // Prepares level 2, whose entry in Diffs, the second, is 2 and so agrees with the two squares
    // of the mask. `more` continues the same section.
    void PutFirstEdition(int apples, const std::string& more = "") {
        PutLevel("gfx\\pict\\", "02");
        PutFilm("gfx\\pict\\bingo", 30, 30, 4);
        Config("[\\TROVIK\\PICT]\nDiffs = {5, 2, 7}\nMaxWrongHits = " + std::to_string(apples) +
               "\nClockPos = {500, 10}\n" + more);
    }
    RefPtr<Screen> ShowLevel(int level, bool levelMenu = false) {
        // The level lies in the range 1 to 3, which decides the step buttons: level 1 gets no
        // PrevButton and level 3 no NextButton.
        RefPtr<Screen> screen = BuildPictScreen(config_, PictLevel{level, 1, 3, levelMenu});
        Show(screen);
        return screen;
    }
    // The counter is looked up by type because it carries no name. The reference belongs to the
    // current screen and must not be kept across another ShowLevel.
    PictHitCounter& Counter() {
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            if (auto* counter = dynamic_cast<PictHitCounter*>(child.get())) return *counter;
        throw std::runtime_error("no counter");
    }
    // Null when the screen has no such apple, so callers check before they use it.
    StateSprite* Apple(int i) {
        return dynamic_cast<StateSprite*>(Find(("JAPKO_" + std::to_string(i)).c_str()).get());
    }
    // A click inside the left picture at a point of the mask.
    void ClickLeft(POINT p) { Click(POINT{66 + p.x, 54 + p.y}); }
    // Both pictures share the top edge 54 and lie 325 - 66 = 259 pixels apart. Mask point (110,
    // 110) is (435, 164) here and (176, 164) on the left.
    void ClickRight(POINT p) { Click(POINT{325 + p.x, 54 + p.y}); }
    // The clock may be absent altogether or present but switched off; both count as not shown.
    bool ClockShown() {
        RefPtr<Sprite> clock = Find("ClockSprite");
        return clock && clock->IsActive();
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            out.push_back(child->GetName() ? child->GetName() : "-");
        return out;
    }
};

TEST_F(SpotDifferenceTest, TheScreenHoldsItsElementsInOrder) {
    struct Case {
        const char* name;
        int level;
        bool levelMenu;
        std::string settings;
        std::vector<std::string> names;
    };
    const std::string apples = "JAPKO_0 JAPKO_1 JAPKO_2";
    const Case cases[] = {
        {"middle level, common bar",
         2,
         false,
         "",
         {"-", "-", "JAPKO_0", "JAPKO_1", "JAPKO_2", "-", "-", "ClockSprite", "PrevButton",
          "NextButton", "MenuButton", "HelpButton"}},
        {"first level, module bar",
         1,
         true,
         "",
         {"-", "-", "JAPKO_0", "JAPKO_1", "JAPKO_2", "-", "-", "ClockSprite", "NextButton",
          "MenuButton", "HelpButton", "BackButton"}},
        {"single buttons, then the bar",
         3,
         false,
         "SingleButtonDescritpion = 1\n",
         {"-", "-", "JAPKO_0", "JAPKO_1", "JAPKO_2", "-", "-", "ClockSprite", "MenuButton",
          "HelpButton", "PrevButton", "PrevButton", "MenuButton", "HelpButton"}},
    };
    // Writes only the files of level 2; the loop below adds the pictures for levels 1 and 3, which
    // do without a mask because nothing is clicked.
    PutFirstEdition(3);
    for (const char* name : {"01.bmp", "01A.bmp", "03.bmp", "03A.bmp"})
        PutPicture(std::string("gfx\\pict\\") + name, 200, 200);
    // In the last case the single buttons Menu, Help and Prev come before the bar's Prev, Menu and
    // Help, which is why the names appear twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_.Clear();
        Config("[\\TROVIK\\PICT]\nDiffs = {5, 2, 7}\nMaxWrongHits = 3\nClockPos = {500, 10}\n" +
               c.settings);
        ShowLevel(c.level, c.levelMenu);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(SpotDifferenceTest, PlacesAndCountsFollowTheConfiguration) {
    PutFirstEdition(3, "SingleButtonDescritpion = 1\nUP = 1\nMusic = \"song.wav\"\n");
    RefPtr<Screen> screen = ShowLevel(2);
    EXPECT_EQ(Counter().GetPos().x, 318);
    EXPECT_EQ(Counter().GetPos().y, 438);
    EXPECT_EQ(Counter().Differences(), 2);  // element 1 of Diffs
    EXPECT_EQ(Counter().Text().Text().Str(), "2");
    // Three apples stand at y 280, 320 and 360.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(Apple(i), nullptr);
        EXPECT_EQ(Apple(i)->GetPos().x, 2);
        EXPECT_EQ(Apple(i)->GetPos().y, 280 + 40 * i);
        EXPECT_EQ(Apple(i)->GetState(), 0);
    }
    // With "UP" the single menu button ends with code 2, else 3.
    auto* menu = dynamic_cast<ExitButton*>(Find("MenuButton").get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPos().x, 401);
    EXPECT_EQ(menu->Code(), 2);
    // Building leaves the store in this section, and lookups by relative name depend on it.
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\PICT\\");
    ASSERT_EQ(activitySound_.streams_.size(), 1u);
    // A recorded stream is the name and the volume joined by "@", so this checks both at once.
    EXPECT_NE(activitySound_.streams_[0].find("song.wav@93"), std::string::npos)
        << activitySound_.streams_[0];
}

TEST_F(SpotDifferenceTest, FindingEveryDifferenceMarksBothPicturesAndCheers) {
    PutFirstEdition(3);
    ShowLevel(2);
    ClickLeft(POINT{15, 15});
    EXPECT_EQ(Counter().ToFind(), 1);
    EXPECT_EQ(Counter().Text().Text().Str(), "1");
    // One hit puts a sign on each picture, so the count rises by two for every difference found.
    EXPECT_EQ(CountNamed("BINGO_OBJ"), 2);
    std::vector<POINT> signs;
    for (const RefPtr<Sprite>& child : host_.screen_->Children())
        if (child->HasName("BINGO_OBJ")) signs.push_back(child->GetPos());
    EXPECT_EQ(signs[0].x, 66);
    EXPECT_EQ(signs[0].y, 54);
    // The second sign belongs to the right picture, 259 pixels further on than the first.
    EXPECT_EQ(signs[1].x, 325);
    EXPECT_EQ(activitySound_.Count("wav\\pict\\bingo01.wav"), 1);
    EXPECT_TRUE(ClockShown());

    ClickRight(POINT{110, 110});
    EXPECT_EQ(Counter().ToFind(), 0);
    EXPECT_EQ(CountNamed("BINGO_OBJ"), 4);
    // With nothing left to find the clock goes, the pointer takes shape 3 and the common sample
    // plays at once. The picture's own cheer waits for a timer.
    EXPECT_FALSE(ClockShown());
    EXPECT_EQ(cursor_.GetShape(), 3);
    EXPECT_EQ(activitySound_.Count("wav\\common\\ok.wav"), 1);
    EXPECT_EQ(activitySound_.Count("wav\\pict\\ok.wav"), 0);
    host_.FireAll();  // the delayed cheer, held by the screen
    EXPECT_EQ(activitySound_.Count("wav\\pict\\ok.wav"), 1);

    // Nothing is left to find: clicks anywhere do nothing, apples stay.
    ClickLeft(POINT{150, 150});
    ClickLeft(POINT{15, 15});
    EXPECT_EQ(Apple(0)->GetState(), 0);
    EXPECT_EQ(Counter().WrongHits(), 0);
    EXPECT_EQ(CountNamed("BINGO_OBJ"), 4);
    int value = 0;
    EXPECT_EQ(host_.screen_->GetExitCode(&value), 0);  // the first edition never ends by itself
}

TEST_F(SpotDifferenceTest, WrongClicksEatApplesAndTheLastOneRestartsThePicture) {
    PutFirstEdition(2);
    ShowLevel(2);
    ClickLeft(POINT{15, 15});
    // A difference once found no longer counts, whichever of the two pictures is clicked.
    ClickRight(POINT{15, 15});  // the same difference again: a wrong click
    EXPECT_EQ(Apple(0)->GetState(), 1);
    EXPECT_EQ(Counter().WrongHits(), 1);
    EXPECT_EQ(Counter().ToFind(), 1);
    EXPECT_EQ(activitySound_.Count("wav\\pict\\jablko01.wav"), 1);

    ClickLeft(POINT{150, 150});  // black: no difference
    EXPECT_EQ(Apple(1)->GetState(), 1);
    EXPECT_EQ(Counter().WrongHits(), 2);
    // Zero means that no restart is pending; eating the last apple sets the time.
    EXPECT_NE(Counter().RestartTime(), 0u);
    ClickLeft(POINT{160, 160});  // beyond the last apple: nothing
    EXPECT_EQ(Counter().WrongHits(), 2);
    EXPECT_EQ(activitySound_.Count("wav\\pict\\jablko01.wav"), 2);

    // The restart is due after 1000 ms and happens in a frame: at 999 ms the signs are still
    // there, one more millisecond and the next frame removes them.
    clock_.AdvanceMs(999);
    Frame();
    EXPECT_EQ(CountNamed("BINGO_OBJ"), 2);
    clock_.AdvanceMs(1);
    Frame();
    EXPECT_EQ(Counter().RestartTime(), 0u);
    EXPECT_EQ(CountNamed("BINGO_OBJ"), 0);
    // The restart puts everything back together: the differences to find, the wrong hits, the
    // found list, the apples and the clock.
    EXPECT_EQ(Counter().ToFind(), 2);
    EXPECT_EQ(Counter().WrongHits(), 0);
    EXPECT_TRUE(Counter().Found().empty());
    EXPECT_EQ(Apple(0)->GetState(), 0);
    EXPECT_EQ(Apple(1)->GetState(), 0);
    EXPECT_TRUE(ClockShown());
    const std::string last = activitySound_.played_.back();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the sample's name is left open.
    EXPECT_EQ(last.rfind("wav\\common\\nie", 0), 0u) << last;

    // The same difference counts again after the restart.
    ClickLeft(POINT{15, 15});
    EXPECT_EQ(Counter().ToFind(), 1);
}

TEST_F(SpotDifferenceTest, WithoutApplesWrongClicksDoNothing) {
    // With MaxWrongHits 0 there is no last apple that could start the restart, however often one
    // clicks wrongly.
    PutFirstEdition(0);
    ShowLevel(2);
    EXPECT_EQ(Find("JAPKO_0"), nullptr);
    ClickLeft(POINT{150, 150});
    ClickLeft(POINT{150, 150});
    EXPECT_EQ(Counter().WrongHits(), 0);
    EXPECT_EQ(Counter().RestartTime(), 0u);
}

TEST_F(SpotDifferenceTest, MissingDataBuildsWhatItCan) {
    // No pictures, no films, no Diffs element for the level.
    Config("[\\TROVIK\\PICT]\nDiffs = {1}\nMaxWrongHits = 2\n");
    // Level 4 would need the fourth entry of Diffs, which has just one; the number of differences
    // then falls to 0.
    RefPtr<Screen> screen = BuildPictScreen(config_, PictLevel{4, 1, 9, false});
    Show(screen);
    EXPECT_EQ(Counter().Differences(), 0);
    // The number of apples comes from MaxWrongHits alone, so they exist even though their film is
    // missing.
    EXPECT_NE(Apple(1), nullptr);
    // The click and the frame have no result to check; they must simply run through without
    // pictures or mask.
    Click(POINT{100, 100});
    Frame();
    // No ClockPos was configured, and without it there is no clock.
    EXPECT_EQ(Find("ClockSprite"), nullptr);
}

class TollwenPictTest : public SpotDifferenceTest {};

TEST_F(TollwenPictTest, LevelsComeInSetsOfTen) {
    // Level 23: set 2, picture 3, Diffs element 22.
    PutLevel("gfx\\pict\\02\\", "03");
    PutFilm("gfx\\pict\\bingo", 30, 30, 2);
    std::string diffs = "Diffs = {";
    // Every entry but number 22 is 9, so reading a neighbouring entry would show at once in the
    // count below.
    for (int i = 0; i < 23; ++i) diffs += std::to_string(i == 22 ? 2 : 9) + (i < 22 ? ", " : "}\n");
    Config("[\\TROVIK\\PICT]\n" + diffs +
           "CounterHitPos = {20, 30}\nSingleButtonDescription = 1\nNoHura = 1\n");
    RefPtr<Screen> screen = BuildTollwenPictScreen(config_, PictLevel{23, 21, 30, false});
    Show(screen);
    EXPECT_EQ(Counter().Differences(), 2);
    EXPECT_EQ(Counter().GetPos().x, 20);
    // Neither MaxWrongHits nor ClockPos is set here, hence no apples and no clock between the
    // unnamed elements and the buttons.
    EXPECT_EQ(Names(), (std::vector<std::string>{"-", "-", "-", "-", "HelpButton", "MenuButton"}));
    ClickLeft(POINT{15, 15});
    int value = 0;
    EXPECT_EQ(screen->GetExitCode(&value), 0);
    ClickLeft(POINT{105, 105});
    // Unlike the first form, this one ends by itself at the last difference, with code 2 and value
    // 13.
    EXPECT_EQ(screen->GetExitCode(&value), 2);
    EXPECT_EQ(value, 13);
    EXPECT_TRUE(host_.timers_.empty());  // no delayed cheer with NoHura
}

TEST_F(TollwenPictTest, NormalExitReportsEveryButtonAsCodeTwo) {
    struct Case {
        const char* settings;
        int code;
    };
    // Level 1 of 1 to 2 has a NextButton. It reports 4 by default and 2 under NormalExit, with the
    // value 0 either way, so a button still differs from a win with its 13.
    for (const Case& c : {Case{"", 4}, Case{"NormalExit = 1\n", 2}}) {
        config_.Clear();
        PutButton("gfx\\common\\next");
        Config(std::string("[\\TROVIK\\PICT]\nDiffs = {3, 3}\n") + c.settings);
        RefPtr<Screen> screen = BuildTollwenPictScreen(config_, PictLevel{1, 1, 2, false});
        Show(screen);
        auto* next = dynamic_cast<ExitButton*>(Find("NextButton").get());
        ASSERT_NE(next, nullptr);
        Click(POINT{next->GetPos().x + 1, next->GetPos().y + 1});
        int value = -1;
        EXPECT_EQ(screen->GetExitCode(&value), c.code) << c.settings;
        EXPECT_EQ(value, 0);
    }
}

class PictModulesTest : public SpotDifferenceTest {
  protected:
    // The list lives in a store that is gone on return, so the module must have taken what it
    // needs from it by then.
    RefPtr<Module> Build(const std::string& list) {
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        return BuildModule(config_, store.GetList("\\L"));
    }
    void TearDown() override {
        // The makers were registered with this fixture's config_ and have to go before it does.
        TheModuleMakers().Clear();
        SpotDifferenceTest::TearDown();
    }
};

TEST_F(PictModulesTest, TheRegisteredMakersBuildTheLevelModules) {
    RegisterSpotDifferenceModules(config_);
    RefPtr<Module> first = Build("{13, 3, 9}");
    auto* pict = dynamic_cast<PictModule*>(first.get());
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->FirstLevel(), 3);
    EXPECT_EQ(pict->LastLevel(), 9);
    // The level of the word, and the level-menu flag of bit 17.
    pict->Start(MakeLevelWord(2, false, true, 0));
    // The word counts levels from the module's first one: 3 + 2 = 5.
    EXPECT_EQ(pict->CurrentLevel(), 5);
    EXPECT_TRUE(pict->LevelMenuFlag());
    // A word of -1 means no choice: the module begins at its first level with the menu flag off.
    pict->Start(-1);
    EXPECT_EQ(pict->CurrentLevel(), 3);
    EXPECT_FALSE(pict->LevelMenuFlag());

    // The extra elements name a waiting picture, and the result is the level module inside a
    // wrapper.
    RefPtr<Module> second = Build("{87, 21, 30, \"gfx\\\\wait\", 0}");
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(second.get());
    ASSERT_NE(wrapper, nullptr);
    auto* tollwen = dynamic_cast<TollwenPictModule*>(wrapper->Wrapped().get());
    ASSERT_NE(tollwen, nullptr);
    // Whatever level it is given, it starts at its first.
    tollwen->Start(MakeLevelWord(4, false, true, 0));
    // An offset of 4 would lead to level 25, but only the flag of the word is taken over.
    EXPECT_EQ(tollwen->CurrentLevel(), 21);
    EXPECT_TRUE(tollwen->LevelMenuFlag());
}

TEST_F(PictModulesTest, TheModuleBuildsTheLevelScreenAfterTheWaitingScreen) {
    Config("[\\TROVIK]\nPLEASEWAIT = 1\n[\\TROVIK\\PICT]\nDiffs = {1, 1, 1}\n");
    auto module = MakeRef<PictModule>(config_, 1, 3);
    // Offset 1 from first level 1 gives level 2. No level pictures are written; the screen must
    // come about without them.
    module->Start(MakeLevelWord(1, false, false, 0));
    RefPtr<Screen> screen = module->CreateScreen();
    ASSERT_NE(screen, nullptr);
    Show(screen);
    // Level 2 of 1..3: both step buttons.
    EXPECT_NE(Find("PrevButton"), nullptr);
    EXPECT_NE(Find("NextButton"), nullptr);
}

}  // namespace
