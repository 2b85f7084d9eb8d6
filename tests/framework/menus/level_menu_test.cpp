/*
 * Plays the level menus from the outside: a test makes a menu module, shows its screen, clicks at
 * fixed pixel positions and compares the value that comes with the exit code to the expected level
 * word. That word is the number of the chosen item joined with kLevelChosenBit and, depending on
 * the menu, kLevelHiBit or a difficulty shifted by kLevelDifficultyShift. A ProbeModule takes the
 * place of the level and records the words it is started with. Pictures and configuration have to
 * be in place before CreateScreen, which builds the screen from them.
 */
#include "framework/menus/level_menu.h"

#include "framework/modules/level_word.h"
#include "tests/framework/menus/menu_fixture.h"
#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::ProbeModule;

class LevelMenuTest : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        for (const char* folder : {"gfx\\animki\\levmenu\\", "gfx\\animki\\levmenu\\00\\",
                                   "gfx\\hej\\levmenu\\", "gfx\\puzzle\\levmenu\\"})
            for (const char* p : {"BACK.BMP", "FRAME01.BMP", "FRAME02.BMP"}) PutPicture(folder + std::string(p));
        // These names contain a folder, so PutButton leaves out folder_. Two frames are enough for
        // a switch, which is either off (0) or on (1).
        for (const char* s : {"LATWED", "MISTRZD", "BLATWED"}) PutButton("gfx\\common\\" + std::string(s), 2);
        folder_ = "gfx\\animki\\levmenu\\";
        // Preview n of animki stands at x = 10 + 100 * n, a formula the tests use to find where to
        // click: preview 3 is at 310.
        Config("[\\TROVIK\\ANIMKI]\nPreviews = {{10, 100}, {110, 100}, {210, 100}, {310, 100}}\n"
               "[\\TROVIK\\HEJ]\nPreviews = {{10, 100}, {110, 100}}\n");
        inner_ = MakeRef<ProbeModule>("level");
    }

    // Clicks the element (a 40 x 20 frame at its position) and reads the
    // screen's exit code.
    int Choose(POINT at, int* value) {
        Click(Inside(at));
        return ExitCode(value);
    }
    // Gives -1 when there is no such sprite or it is not a StateSprite, so a missing switch never
    // passes for one that is off.
    int SwitchState(const char* name) {
        auto* s = dynamic_cast<StateSprite*>(CurrentScreen().FindByName(name).get());
        return s ? s->GetState() : -1;
    }

    // Shared by the modules a test makes, so its starts list runs on across them.
    RefPtr<ProbeModule> inner_;
};

TEST_F(LevelMenuTest, PreviewsReportTheLevelWordOfTheSwitchThatIsOn) {
    struct Case {
        const char* name;
        bool switches;
        const char* press;  // a switch pressed before the preview, or null
        int preview;
        int word;
        bool remembersMaster;
    };
    // Every case gets a new module, so no choice carries over. Pressing the master switch and then
    // preview 3 gives 3 with both the chosen bit and the high bit; without the switch the high bit
    // is absent.
    const Case cases[] = {
        {"easy on at first", true, nullptr, 3, 3 | kLevelChosenBit, false},
        {"master pressed", true, "MasterSW", 3, 3 | kLevelChosenBit | kLevelHiBit, true},
        {"easy pressed again", true, "EasySW", 1, 1 | kLevelChosenBit, false},
        {"no switches", false, nullptr, 2, 2 | kLevelChosenBit, false},
    };
    // Top-left corners of the switches: the easy one first, then the master one.
    const POINT switchAt[] = {{100, 15}, {322, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = MakeRef<LevelMenuModule>(config_, inner_, "animki", c.switches, 0);
        Show(module->CreateScreen());
        ASSERT_TRUE(host_.screen_);
        EXPECT_EQ(CurrentScreen().FindByName("MasterSW") != nullptr, c.switches);
        if (c.press) Click(Inside(switchAt[std::string(c.press) == "MasterSW" ? 1 : 0]));
        int value = 0;
        EXPECT_EQ(Choose(POINT{10 + 100 * c.preview, 100}, &value), 1);
        EXPECT_EQ(value, c.word);
        EXPECT_EQ(module->RememberedMaster(), c.remembersMaster);
    }
}

// The two switches act as a radio pair: a press can turn a switch on, but only a press on the
// other one turns it off.
TEST_F(LevelMenuTest, SwitchesKeepExactlyOneOn) {
    auto module = MakeRef<LevelMenuModule>(config_, inner_, "animki", true, 0);
    Show(module->CreateScreen());
    EXPECT_EQ(SwitchState("EasySW"), 1);
    EXPECT_EQ(SwitchState("MasterSW"), 0);
    Click(Inside(POINT{100, 15}));
    EXPECT_EQ(SwitchState("EasySW"), 1) << "pressing the switch that is on leaves it on";
    EXPECT_EQ(SwitchState("MasterSW"), 0);
    Click(Inside(POINT{322, 7}));
    EXPECT_EQ(SwitchState("EasySW"), 0);
    EXPECT_EQ(SwitchState("MasterSW"), 1);
    Click(Inside(POINT{322, 7}));
    EXPECT_EQ(SwitchState("MasterSW"), 1);
}

TEST_F(LevelMenuTest, TheMenuComesBackWithTheSwitchOfTheLastChoice) {
    auto module = MakeRef<LevelMenuModule>(config_, inner_, "animki", true, 0);
    module->Start(-1);
    Show(module->CreateScreen());
    Click(Inside(POINT{322, 7}));
    int value = 0;
    ASSERT_EQ(Choose(POINT{210, 100}, &value), 1);
    // The exit code and value read from the screen are handed to the module by hand. It must then
    // start the level with exactly the word the preview reported.
    EXPECT_EQ(module->Advance(1, value), kModuleGoOn);
    ASSERT_EQ(inner_->starts.size(), 1u);
    EXPECT_EQ(inner_->starts[0], 2 | kLevelChosenBit | kLevelHiBit);
    EXPECT_EQ(module_test::NextScreen(*module), "level");
    // The level's exit button: the level module is done, the menu is shown again.
    EXPECT_EQ(module->Advance(1, 0), kModuleGoOn);
    Show(module->CreateScreen());
    EXPECT_EQ(SwitchState("MasterSW"), 1);
    EXPECT_EQ(SwitchState("EasySW"), 0);
}

TEST_F(LevelMenuTest, BarsKeysAndMissingBackground) {
    {
        SCOPED_TRACE("help and the menu button");
        auto module = MakeRef<LevelMenuModule>(config_, inner_, "animki", false, 0);
        Show(module->CreateScreen());
        auto* menu = dynamic_cast<ExitButton*>(CurrentScreen().FindByName("MenuButton").get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Code(), 2);
        EXPECT_EQ(menu->GetPos().x, 390);
        EXPECT_NE(CurrentScreen().FindByName("HelpButton"), nullptr);
        ASSERT_TRUE(CurrentScreen().Music());
        EXPECT_EQ(CurrentScreen().Music()->Volume(), 93);
    }
    {
        SCOPED_TRACE("no help");
        Config("[\\TROVIK\\ANIMKI]\nLevHelp = 0\n");
        auto module = MakeRef<LevelMenuModule>(config_, inner_, "animki", false, 0);
        Show(module->CreateScreen());
        EXPECT_EQ(CurrentScreen().FindByName("HelpButton"), nullptr);
        // With the help button gone, the menu button moves from x = 390 to 275.
        EXPECT_EQ(CurrentScreen().FindByName("MenuButton")->GetPos().x, 275);
    }
    {
        SCOPED_TRACE("preview sounds come from the animki folder");
        Config("[\\TROVIK\\PUZZLE]\nPreviews = {{10, 100}, {110, 100}, {210, 100}}\nPreviewSound = 1\n");
        auto module = MakeRef<LevelMenuModule>(config_, inner_, "puzzle", false, 0);
        Show(module->CreateScreen());
        // Sounds played while the screen was being shown are dropped, so the one left must come
        // from the pointer reaching the preview.
        menuSound_.played_.clear();
        MoveMouse(Inside(POINT{210, 100}));
        ASSERT_EQ(menuSound_.played_.size(), 1u);
        // The third preview has index 2, hence "02.wav", and the folder is animki although the
        // module was made for puzzle.
        EXPECT_EQ(menuSound_.played_[0], "wav\\animki\\levmenu\\02.wav");
    }
    {
        SCOPED_TRACE("a screen-dependent background that is missing");
        Config("[\\TROVIK\\COLOR]\nScreenDepended = 1\n");
        // SetUp puts no pictures into a color folder, so no background can be found and
        // CreateScreen gives null.
        auto module = MakeRef<LevelMenuModule>(config_, inner_, "color", false, 3);
        EXPECT_FALSE(module->CreateScreen());
        // The main window's retry with code 1 starts the level at item 0.
        module->Advance(1, 0);
        EXPECT_EQ(inner_->starts.back(), 0);
    }
}

TEST_F(LevelMenuTest, SetMenuCountsPreviewsFromTheShownSet) {
    // With six levels to a set, the reported item is set * 6 + preview: preview 2 of set 1 is 6 +
    // 2 = 8, and preview 0 of set 2 is 12.
    Config("[\\TROVIK\\ANIMKI]\nSetSize = 6\n");
    for (int set = 0; set < 3; ++set) PutButton("BUTTON_0" + std::to_string(set) + "_");
    struct Case {
        const char* name;
        int set;
        bool master;
        int preview;
        int word;
    };
    const Case cases[] = {
        {"set 1, easy", 1, false, 2, 8 | kLevelChosenBit},
        {"set 1, master", 1, true, 2, 8 | kLevelChosenBit | kLevelHiBit},
        {"set 0", 0, false, 3, 3 | kLevelChosenBit},
        {"set 2", 2, false, 0, 12 | kLevelChosenBit},
    };
    // Corners of the three set buttons, indexed by set number.
    const POINT setAt[] = {{199, 382}, {280, 369}, {362, 378}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = MakeRef<LevelChoiceModule>(config_, inner_, "animki", true);
        Show(module->CreateScreen());
        ASSERT_TRUE(host_.screen_);
        Click(Inside(setAt[c.set]));
        EXPECT_EQ(module->CurrentSet(), c.set);
        if (c.master) Click(Inside(POINT{316, 7}));
        int value = 0;
        EXPECT_EQ(Choose(POINT{10 + 100 * c.preview, 100}, &value), 1);
        EXPECT_EQ(value, c.word);
    }
}

TEST_F(LevelMenuTest, SetButtonsShowTheSetAndKeepTheirStateUnderThePointer) {
    for (int set = 0; set < 3; ++set) PutButton("BUTTON_0" + std::to_string(set) + "_");
    auto module = MakeRef<LevelChoiceModule>(config_, inner_, "animki", false);
    Show(module->CreateScreen());
    // Plain pointers owned by the screen. They are read again after a click has changed the set,
    // so the change may replace the previews but must keep these buttons alive.
    std::vector<LevelSetButton*> buttons;
    for (const RefPtr<Sprite>& child : CurrentScreen().Children())
        if (auto* b = dynamic_cast<LevelSetButton*>(child.get())) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 3u);
    // State 2 marks the shown set, 1 a button under the pointer and 0 one at rest.
    EXPECT_EQ(buttons[0]->GetState(), 2);
    EXPECT_EQ(buttons[1]->GetState(), 0);
    auto previews = [&] {
        int n = 0;
        for (const RefPtr<Sprite>& child : CurrentScreen().Children()) n += child->HasName("TollwenMenuButton");
        return n;
    };
    EXPECT_EQ(previews(), 4);
    MoveMouse(Inside(POINT{280, 369}));
    EXPECT_EQ(buttons[1]->GetState(), 1);
    // A point away from the buttons, used to make the pointer leave them.
    MoveMouse(POINT{600, 300});
    EXPECT_EQ(buttons[1]->GetState(), 0);
    Click(Inside(POINT{280, 369}));
    EXPECT_EQ(buttons[1]->GetState(), 2);
    MoveMouse(POINT{600, 300});
    EXPECT_EQ(buttons[1]->GetState(), 2) << "leaving gives back the pressed state";
    EXPECT_EQ(buttons[0]->GetState(), 0);
    EXPECT_EQ(previews(), 4) << "the old set's previews are replaced";
    EXPECT_NE(CurrentScreen().FindByName("BackSprite"), nullptr);
    EXPECT_EQ(CurrentScreen().FindByName("MasterSW"), nullptr);
    // The set is remembered for the next visit.
    Show(module->CreateScreen());
    EXPECT_EQ(module->CurrentSet(), 1);
}

TEST_F(LevelMenuTest, MenuEditionReportsTheDifficulty) {
    struct Case {
        const char* name;
        const char* press;
        int word;
        int remembered;
    };
    // The preview clicked is always number 0, so the word holds just the chosen bit and the
    // difficulty: 0, 1 or 2 moved up by kLevelDifficultyShift.
    const Case cases[] = {
        {"very easy at first", nullptr, kLevelChosenBit, 0},
        {"easy", "EasySW", kLevelChosenBit | (1 << kLevelDifficultyShift), 1},
        {"master", "MasterSW", kLevelChosenBit | (2 << kLevelDifficultyShift), 2},
        {"very easy again", "VEasySW", kLevelChosenBit, 0},
    };
    const std::map<std::string, POINT> at = {{"VEasySW", {197, 13}}, {"EasySW", {289, 10}}, {"MasterSW", {382, 12}}};
    // One module serves all the cases, so each screen after the first is made with the difficulty
    // remembered from the case before. The last case therefore has to get from master back to very
    // easy.
    auto module = MakeRef<MenuLevelMenuModule>(config_, inner_, "hej");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(module->CreateScreen());
        ASSERT_TRUE(host_.screen_);
        if (c.press) Click(Inside(at.at(c.press)));
        // Counts the switches that are on; the three must behave as one group with a single
        // choice.
        int on = 0;
        for (const auto& [name, p] : at) on += SwitchState(name.c_str()) == 1;
        EXPECT_EQ(on, 1);
        int value = 0;
        EXPECT_EQ(Choose(POINT{10, 100}, &value), 1);
        EXPECT_EQ(value, c.word);
        EXPECT_EQ(LevelDifficultyOf(value), c.remembered);
        EXPECT_EQ(module->RememberedDifficulty(), c.remembered);
    }
    // Switch positions from the configuration.
    Config("[\\TROVIK\\HEJ]\nLevels = {{5, 300}, {60, 300}, {120, 300}}\n");
    Show(module->CreateScreen());
    // EasySW takes the second point of the list, so its x is 60.
    EXPECT_EQ(CurrentScreen().FindByName("EasySW")->GetPos().x, 60);
    EXPECT_EQ(CurrentScreen().FindByName("VEasySW")->GetPos().y, 300);
}

}  // namespace
