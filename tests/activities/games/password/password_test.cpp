/*
 * Drives the password screen with simulated clicks, mouse moves and frames, and checks the bubbles
 * it shows, the samples it plays and the exit code it reports. A test first writes its
 * configuration, then calls ShowGame, which builds the screen from it and makes it the host's
 * current screen. Game, Bubble and Exit read that current screen, so they work only after it has
 * been shown. The last test takes another way in, through the registered module maker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/games/password/haslo_screen.h"
#include "activities/games/password/register.h"
#include "engine/config/config_text.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Answer buttons of 40 x 20 in a row at y 300; the eighth (index 7) stands first.
POINT AnswerPos(int i) { return i == 7 ? POINT{10, 300} : POINT{60 + 50 * i, 300}; }

class PasswordTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        PutPicture("gfx\\HASLO\\back.bmp", 64, 48);
        // The numbers match the states of the DinoTekst bubble: a wrong answer i shows state i,
        // and state 8 is the one at rest.
        for (int i = 0; i < 9; ++i) PutPicture("gfx\\HASLO\\tekst_0" + std::to_string(i) + ".bmp");
        PutPicture("gfx\\HASLO\\nie_00.bmp");
        PutPicture("gfx\\HASLO\\nie_01.bmp");
        // Button files count from 1 while answers count from 0, so answer index 1 goes with 02_,
        // just as its sample is 02.wav.
        for (int i = 1; i <= 8; ++i) PutButton("gfx\\HASLO\\0" + std::to_string(i) + "_");
        PutButton("gfx\\common\\men");
        PutButton("gfx\\common\\pom");
    }
    // Writes the HasloPos list for the first `answers` buttons; Settings(2) gives "HasloPos =
    // {{60, 300}, {110, 300}}". The text in `more` lands after the closing brace in the same
    // section, so it must consist of whole configuration lines.
    void Settings(int answers, const std::string& more = "") {
        std::string list = "HasloPos = {";
        for (int i = 0; i < answers; ++i) {
            const POINT p = AnswerPos(i);
            list += "{" + std::to_string(p.x) + ", " + std::to_string(p.y) + "}" +
                    (i + 1 < answers ? ", " : "");
        }
        Config("[\\TROVIK\\HASLO]\n" + list + "}\n" + more);
    }
    // The module exists only during this call, so the screen has to work on without it.
    RefPtr<Screen> ShowGame() {
        HasloModule module(config_, "haslo");
        RefPtr<Screen> screen = module.CreateScreen();
        Show(screen);
        return screen;
    }
    // Unchecked cast: the current screen must be one that came from ShowGame.
    HasloScreen& Game() { return *static_cast<HasloScreen*>(host_.screen_.get()); }
    // The name must belong to a StateSprite of the current screen.
    int Bubble(const char* name) {
        return dynamic_cast<StateSprite*>(Find(name).get())->GetState();
    }
    void ClickAnswer(int i) { Click(POINT{AnswerPos(i).x + 5, AnswerPos(i).y + 5}); }
    int Exit(int* value) { return host_.screen_->GetExitCode(value); }
};

TEST_F(PasswordTest, TheScreenHoldsItsButtonsAndBubblesInOrder) {
    // The second entry is a plain number instead of a pair. It still takes up a place in the list:
    // its button lands at (0, 0), and the third one keeps index 2.
    Config("[\\TROVIK\\HASLO]\nHasloPos = {{100, 200}, 7, {300, 200}}\n");
    ShowGame();
    struct Expected {
        const char* name;
        POINT pos;
    };
    const Expected expected[] = {
        {"-", {0, 0}},
        {"HelpButton", {400, 413}},
        {"MenuButton", {500, 413}},
        {"MenuButton", {400, 410}},
        {"HelpButton", {170, 410}},
        {"DinoTekst", {24, 200}},
        {"StraznikTekst", {184, 50}},
        {"-", {100, 200}},
        {"-", {0, 0}},
        {"-", {300, 200}},
    };
    const auto& children = Game().Children();
    ASSERT_EQ(children.size(), std::size(expected));
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        // A child without a name gives a null pointer, which "-" stands for in the table.
        EXPECT_EQ(std::string(children[i]->GetName() ? children[i]->GetName() : "-"),
                  expected[i].name);
        EXPECT_EQ(children[i]->GetPos().x, expected[i].pos.x);
        EXPECT_EQ(children[i]->GetPos().y, expected[i].pos.y);
    }
    EXPECT_EQ(dynamic_cast<HasloButton*>(children[9].get())->Index(), 2);
    EXPECT_EQ(Bubble("DinoTekst"), 8);
    EXPECT_EQ(Bubble("StraznikTekst"), 1);
    EXPECT_EQ(GetModuleFolder().Str(), "HASLO");
    EXPECT_TRUE(activitySound_.streams_.empty());  // no music
}

TEST_F(PasswordTest, AWrongAnswerShowsInTheBubbleWhileTheGuardRefuses) {
    Settings(8);
    ShowGame();
    ClickAnswer(2);
    EXPECT_EQ(Bubble("DinoTekst"), 2);
    EXPECT_EQ(Bubble("StraznikTekst"), 0);
    EXPECT_EQ(activitySound_.Count("wav\\haslo\\no.wav"), 1);
    Frame();
    EXPECT_TRUE(Game().Speaking());
    // A second wrong answer changes the bubble at once; the refusal goes on.
    ClickAnswer(5);
    EXPECT_EQ(Bubble("DinoTekst"), 5);
    // Still one: the second click did not start the refusal again while it was sounding.
    EXPECT_EQ(activitySound_.Count("wav\\haslo\\no.wav"), 1);
    // Ending the samples changes nothing by itself; the following frame notices it and puts both
    // bubbles back to rest.
    activitySound_.FinishAll();
    Frame();
    EXPECT_FALSE(Game().Speaking());
    EXPECT_EQ(Bubble("DinoTekst"), 8);
    EXPECT_EQ(Bubble("StraznikTekst"), 1);
    int value = -1;
    EXPECT_EQ(Exit(&value), 0);
}

// Index 7 stands leftmost at x 10, so a screen that judged by place instead of list index would
// fail here.
TEST_F(PasswordTest, TheEighthButtonWinsWhereverItStands) {
    Settings(8);
    ShowGame();
    ClickAnswer(7);
    EXPECT_EQ(activitySound_.Count("wav\\haslo\\no.wav"), 0);
    EXPECT_EQ(Bubble("DinoTekst"), 8);
    int value = -1;
    EXPECT_EQ(Exit(&value), 2);
    EXPECT_EQ(value, 13);
}

TEST_F(PasswordTest, ExitCodesOfTheButtons) {
    struct Case {
        const char* name;
        const char* settings;
        POINT click;
        int code;
    };
    const Case cases[] = {
        // The bar's menu button at (400, 410) lies over the screen's help button.
        {"bar menu over the help button", "", {410, 425}, 2},
        {"the screen's own menu button", "", {510, 425}, 2},
        {"a step button with NormalExit", "NormalExit = 1\n", {0, 0}, 2},
        {"a step button without it", "", {0, 0}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, NormalExit from the third case would still be set in the fourth.
        config_.Clear();
        Settings(3, c.settings);
        ShowGame();
        POINT click = c.click;
        // A click at x 0 marks the step cases: they add a button with code 4 and click 5 pixels
        // inside it.
        if (click.x == 0) {
            auto step = MakeRef<ExitButton>(POINT{600, 0}, 4, 0);
            step->SetFrameList(ButtonFrames());
            Game().AddChild(step);
            click = POINT{605, 5};
        }
        Click(click);
        int value = -1;
        EXPECT_EQ(Exit(&value), c.code);
        EXPECT_EQ(value, 0);
    }
}

TEST_F(PasswordTest, AnAnswerSpeaksAfterTwoHundredUpdatesOfHovering) {
    Settings(3);
    ShowGame();
    MoveMouse(POINT{AnswerPos(1).x + 5, AnswerPos(1).y + 5});
    EXPECT_EQ(activitySound_.Count("wav\\haslo\\02.wav"), 0);
    // Resting the pointer for 199 updates stays silent; the 200th speaks.
    for (int i = 0; i < 199; ++i) Frame();
    EXPECT_EQ(activitySound_.Count("wav\\haslo\\02.wav"), 0);
    Frame();
    EXPECT_EQ(activitySound_.Count("wav\\haslo\\02.wav"), 1);
}

TEST_F(PasswordTest, FewerThanEightAnswersCannotWin) {
    Settings(7);
    ShowGame();
    // Indices 0 to 6 are all wrong answers, since only index 7 wins.
    for (int i = 0; i < 7; ++i) ClickAnswer(i);
    int value = -1;
    EXPECT_EQ(Exit(&value), 0);
    EXPECT_FALSE(Game().Finished());
}

class PasswordModuleTest : public PasswordTest {
  protected:
    void TearDown() override {
        // The table of makers is shared beyond this fixture, and its entries were registered with
        // this fixture's config_.
        TheModuleMakers().Clear();
        PasswordTest::TearDown();
    }
};

TEST_F(PasswordModuleTest, TheRegisteredMakerBuildsTheModuleInsideItsWrapper) {
    RegisterPasswordModules(config_);
    Registry store;
    ParseConfigString(store, "L = {88, \"haslo\", \"dino\", 0}");
    RefPtr<Module> built = BuildModule(config_, store.GetList("\\L"));
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    auto* module = dynamic_cast<HasloModule*>(wrapper->Wrapped().get());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Name().Str(), "haslo");
    // The module was built before these settings existed; they only need to be there when
    // CreateScreen runs.
    Settings(8);
    Show(module->CreateScreen());
    EXPECT_NE(dynamic_cast<HasloScreen*>(host_.screen_.get()), nullptr);
}

}  // namespace
