/*
 * Checks the standard buttons of a screen: which ones a bit mask adds and where, what sounds they
 * carry, the level badge, the help picture and the choice of music and speech files. Configuration
 * text is parsed into a registry, a bar is added to a screen, and the resulting children are
 * inspected. Pictures come from files placed by the fixture, and a missing one means that the
 * badge or help picture is left out. The help test follows one full cycle from press to close on a
 * live screen.
 */
#include "framework/widgets/common_buttons.h"

#include <map>

#include "engine/config/config_text.h"
#include "engine/pictures/text_picture.h"
#include "framework/widgets/clock_sprite.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

class CommonButtonsTest : public WidgetScene {
protected:
    // A 24-bit picture of one colour whose top-left pixel (the key of keyed
    // pictures) has another.
    void PutPicture(const std::string& name, int width, int height) {
        files_.Put(name, WriteBmp(BmpSpec{width, height, 24}, [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x804020u; }));
    }

    // A plain copy of what the tests compare about a child. A code of 0 stands for a child that is
    // not an exit button.
    struct Element {
        std::string name;
        POINT pos;
        int code;
        std::vector<std::string> sounds;  // "state:file"
    };
    // Lists the children in drawing order, which is also the order in which the bar added them.
    // The casts pick out the extra data of exit buttons and state sprites; other children keep the
    // defaults, and a null name becomes an empty string.
    static std::vector<Element> Elements(Screen& screen) {
        std::vector<Element> out;
        for (const RefPtr<Sprite>& child : screen.Children()) {
            Element e{child->GetName() ? child->GetName() : "", child->GetPos(), 0, {}};
            if (auto* exit = dynamic_cast<ExitButton*>(child.get())) e.code = exit->Code();
            if (auto* state = dynamic_cast<StateSpriteBase*>(child.get()))
                for (auto& s : state->Sounds()) e.sounds.push_back(std::to_string(s.state_) + ":" + s.sound_->FileName().Str());
            out.push_back(e);
        }
        return out;
    }

    PictureFiles files_;
    Registry config_;
};

TEST_F(CommonButtonsTest, BarsPlaceTheButtonsTheMaskAsksFor) {
    struct Case {
        const char* name;
        bool moduleBar;
        int mask;
        const char* settings;
        std::vector<std::string> names;
        std::map<std::string, POINT> positions;
        std::map<std::string, int> codes;
    };
    // The two bars read the mask differently: in the module bar, 8 alone gives the menu button.
    // Adding 0x10 brings the back button, moves the menu from 275 to 390 and changes its code from
    // 2 to 3, while back takes code 2. A configured previous position of 0 counts as not set and
    // falls back to 20. The mask 0xFF also asks for a badge, but no badge picture exists in this
    // test, so six buttons remain.
    const Case cases[] = {
        {"common bar", false, 1 | 2 | 4 | 8, "",
         {"PrevButton", "NextButton", "MenuButton", "HelpButton"},
         {{"PrevButton", {20, 440}}, {"NextButton", {555, 440}}, {"MenuButton", {400, 440}}, {"HelpButton", {170, 440}}},
         {{"PrevButton", 5}, {"NextButton", 4}, {"MenuButton", 2}}},
        {"configured previous position", false, 1, "[\\TROVIK] PrevXPos=33", {"PrevButton"}, {{"PrevButton", {33, 440}}}, {}},
        {"previous position 0", true, 1, "[\\TROVIK] PrevXPos=0", {"PrevButton"}, {{"PrevButton", {20, 440}}}, {}},
        {"menu alone", true, 8, "", {"MenuButton"}, {{"MenuButton", {275, 440}}}, {{"MenuButton", 2}}},
        {"menu with back", true, 8 | 0x10, "",
         {"MenuButton", "BackButton"}, {{"MenuButton", {390, 440}}, {"BackButton", {120, 445}}},
         {{"MenuButton", 3}, {"BackButton", 2}}},
        {"module bar order", true, 0xFF, "",
         {"PrevButton", "NextButton", "MenuButton", "HelpButton", "BackButton", "ScoreButton"},
         {{"HelpButton", {180, 440}}, {"ScoreButton", {485, 440}}, {"MenuButton", {390, 440}}}, {}},
    };
    // The bar needs a request object before it adds the score button. This one is never meant to
    // open a screen, so it builds none.
    class NoScreen : public ScoreScreenRequest {
    public:
        NoScreen() : ScoreScreenRequest("zaba", nullptr, 0, 0, 0, 0) {}
        RefPtr<Screen> Build() override { return nullptr; }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A registry of its own for each case, so that one case's settings cannot reach the next.
        Registry config;
        ParseConfigString(config, c.settings);
        auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
        if (c.moduleBar)
            AddModuleButtonBar(config, *screen, c.mask, "zaba", 440, MakeRef<NoScreen>());
        else
            AddButtonBar(config, *screen, c.mask, "zaba", 440);
        std::vector<std::string> names;
        for (const Element& e : Elements(*screen)) {
            names.push_back(e.name);
            // A case lists only the positions and codes it cares about. The count check keeps at()
            // from throwing for the others.
            if (c.positions.count(e.name)) {
                EXPECT_EQ(e.pos.x, c.positions.at(e.name).x) << e.name;
                EXPECT_EQ(e.pos.y, c.positions.at(e.name).y) << e.name;
            }
            if (c.codes.count(e.name)) {
                EXPECT_EQ(e.code, c.codes.at(e.name)) << e.name;
            }
        }
        EXPECT_EQ(names, c.names);
    }

    // Without a request there is no score button.
    auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
    AddModuleButtonBar(config_, *screen, 0x20, "zaba", 440, nullptr);
    EXPECT_TRUE(screen->Children().empty());
}

TEST_F(CommonButtonsTest, ButtonsSpeakTheirNamesAndArePreloaded) {
    struct Case {
        const char* name;
        RefPtr<StateSpriteBase> button;
        std::vector<std::string> sounds;
    };
    // The number before the colon is the state in which the sound plays. For help buttons, a name
    // with a file extension is taken as a file below wav, while any other name, even a single dot,
    // is a directory that holds help.wav. The flag adds the spoken name from the common directory.
    // Without a name there is no sound at all.
    const Case cases[] = {
        {"menu", MakeMenuButton(POINT{0, 0}, 2, false, true), {"1:wav\\common\\menu.wav"}},
        {"back", MakeBackButton(POINT{0, 0}, 2), {"1:wav\\common\\back.wav"}},
        {"next", MakeNextButton(POINT{0, 0}, "zaba"), {"1:wav\\zaba\\next.wav"}},
        {"next without a module", MakeNextButton(POINT{0, 0}, nullptr), {}},
        {"prev", MakePrevButton(POINT{0, 0}, "zaba"), {"1:wav\\zaba\\prev.wav"}},
        {"help of a module", MakeHelpButton(POINT{0, 0}, true, "zaba"), {"2:wav\\zaba\\help.wav", "1:wav\\common\\help.wav"}},
        {"help of a file", MakeHelpButton(POINT{0, 0}, false, "zaba\\pomoc.wav"), {"2:wav\\zaba\\pomoc.wav"}},
        {"help named by a dot", MakeHelpButton(POINT{0, 0}, false, "."), {"2:wav\\.\\help.wav"}},
        {"help without a name", MakeHelpButton(POINT{0, 0}, false, nullptr), {}},
        {"score", MakeScoreButton(POINT{0, 0}, nullptr), {"1:wav\\common\\score.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sounds;
        for (auto& s : c.button->Sounds()) sounds.push_back(std::to_string(s.state_) + ":" + s.sound_->FileName().Str());
        EXPECT_EQ(sounds, c.sounds);
    }
    // The cases name nine different files: one each for seven buttons, two for the module's help
    // button, and none for the two without a name. None of the buttons was started or shown, so
    // making them is enough to load the sounds.
    EXPECT_EQ(sound_.loaded_.size(), 9u);  // every sound preloaded once
}

TEST_F(CommonButtonsTest, TheModuleBarShowsTheLevelBadge) {
    // The two badges differ in size, so the width alone tells which one was chosen.
    PutPicture("gfx\\common\\LATWE00.BMP", 10, 10);
    PutPicture("gfx\\common\\MISTRZ00.BMP", 12, 12);
    struct Case {
        int mask;
        const char* settings;
        int size;
        POINT at;
    };
    const Case cases[] = {
        {0x40, "", 10, {552, 12}},
        {0x80, "", 12, {552, 12}},
        {0x40 | 0x80, "", 10, {552, 12}},  // both bits: the easy badge
        {0x80, "[\\TROVIK] [\\TROVIK\\zaba] LevelPict={7,8}", 12, {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Registry config;
        ParseConfigString(config, c.settings);
        auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
        AddModuleButtonBar(config, *screen, c.mask, "zaba", 440, nullptr);
        // Also covers the case with both bits set, which must yield one badge and not two on top
        // of each other.
        ASSERT_EQ(screen->Children().size(), 1u);
        auto* badge = dynamic_cast<PictureSprite*>(screen->Children()[0].get());
        ASSERT_NE(badge, nullptr);
        int w = 0, h = 0;
        badge->GetSize(&w, &h);
        EXPECT_EQ(w, c.size);
        EXPECT_EQ(badge->GetPos().x, c.at.x);
        EXPECT_EQ(badge->GetPos().y, c.at.y);
    }
}

TEST_F(CommonButtonsTest, TheHelpPictureOpensWhileTheButtonIsPressedAndPausesTheScreen) {
    PutPicture("gfx\\zaba\\HELP.BMP", 300, 200);
    for (const char* frame : {"POM00.BMP", "POM01.BMP", "POM02.BMP"})
        PutPicture("gfx\\common\\" + std::string(frame), 40, 30);
    Screen& screen = CurrentScreen();
    auto clock = MakeRef<ClockSprite>(POINT{500, 0}, true);
    screen.AddChild(clock);
    AddButtonBar(config_, screen, kBarHelp, "zaba", 100);
    AddHelpOverlay(screen, "zaba");
    RefPtr<Sprite> help = screen.FindByName("HelpScreen");
    ASSERT_TRUE(help);
    auto* picture = dynamic_cast<HelpScreenSprite*>(help.get());
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->IsActive());
    EXPECT_FALSE(picture->ShowsPicture());
    screen.Start();

    // The help button stands at x 170 and y 100, so this point is five pixels inside it.
    MoveMouse(POINT{175, 105});
    screen.OnLButtonDown(cursor_);
    // The press by itself changes the button's state; the following update notices it, opens the
    // picture and pauses the screen.
    screen.Update();
    EXPECT_TRUE(picture->IsActive());
    EXPECT_TRUE(picture->ShowsPicture());
    EXPECT_TRUE(screen.IsPaused());
    // The picture has to be the last child, since the search for the mouse starts at the top. That
    // is how the next press reaches it instead of the button beneath.
    EXPECT_EQ(screen.Children().back().get(), help.get());
    EXPECT_EQ(sound_.played_.back(), "wav\\zaba\\help.wav");

    // Paused, the clock stands still.
    const std::string shown = clock->Text().Text().Str();
    clock_.AdvanceMs(3000);
    screen.Update();
    EXPECT_EQ(clock->Text().Text().Str(), shown);

    // The release puts the button back to 1; the next press hides the picture.
    screen.OnLButtonUp(cursor_);
    MoveMouse(POINT{175, 105});
    EXPECT_EQ(screen.Hovered().get(), help.get());
    // This press goes to the picture, which closes and ends the pause at once, without waiting for
    // an update.
    screen.OnLButtonDown(cursor_);
    EXPECT_FALSE(picture->IsActive());
    EXPECT_FALSE(picture->ShowsPicture());
    EXPECT_FALSE(screen.IsPaused());
    // The update must not open the picture again. It would if the button were still in its pressed
    // state, so the release before the closing press matters.
    screen.Update();
    EXPECT_FALSE(picture->ShowsPicture());
    // The clock runs again and now shows the three seconds that passed during the pause.
    EXPECT_NE(clock->Text().Text().Str(), shown);
}

TEST_F(CommonButtonsTest, NoHelpPictureNoOverlay) {
    auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
    AddHelpOverlay(*screen, "zaba");
    EXPECT_TRUE(screen->Children().empty());
    // A missing file is an ordinary outcome here: loading returns null, and the screen above is
    // left without an overlay.
    EXPECT_EQ(HelpScreenSprite::Load(POINT{0, 0}, "gfx\\zaba\\help", true), nullptr);
}

TEST_F(CommonButtonsTest, ShowOnStateFollowsTheSource) {
    auto source = WithFrames(MakeRef<Button>(POINT{0, 0}));
    auto shown = MakeRef<PictureSprite>(POINT{0, 0});
    ShowOnState condition(shown, source, 2);
    // The condition polls its source on each tick and shows the target only while the state equals
    // 2. Calling it directly stands for a screen's update.
    condition.Tick();
    EXPECT_FALSE(shown->ShowsPicture());
    source->SetState(2);
    condition.Tick();
    EXPECT_TRUE(shown->ShowsPicture());
}

TEST_F(CommonButtonsTest, MusicPraiseAndReproachNames) {
    ParseConfigString(config_, "[\\TROVIK] Music={\"a.wav\",\"b.wav\",\"c.wav\"} CountOk=1 [\\TROVIK\\zaba] Music=\"own.wav\"");
    // A module's own entry wins. A module without one gets a random name from the common list, as
    // the next check shows.
    EXPECT_EQ(ModuleMusicName(config_, "zaba"), "own.wav");
    std::set<std::string> seen;
    // With an even draw from three names, the chance that 200 tries miss one of them is
    // negligible, so the full set can be expected.
    for (int i = 0; i < 200; ++i) seen.insert(ModuleMusicName(config_, "other").Str());
    EXPECT_EQ(seen, (std::set<std::string>{"a.wav", "b.wav", "c.wav"}));
    // CountOk=1 limits the choice to the first praise file. The number of reproaches is not
    // configured, so the default of five applies below.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(PraiseSoundName(config_), "wav\\common\\tak1.wav");
    std::set<std::string> reproaches;
    for (int i = 0; i < 200; ++i) reproaches.insert(ReproachSoundName(config_).Str());
    EXPECT_EQ(reproaches, (std::set<std::string>{"wav\\common\\nie1.wav", "wav\\common\\nie2.wav", "wav\\common\\nie3.wav",
                                                 "wav\\common\\nie4.wav", "wav\\common\\nie5.wav"}));
    Registry empty;
    // With nothing configured both functions return an empty name instead of failing.
    EXPECT_EQ(RandomMusicName(empty), "");
    EXPECT_EQ(ModuleMusicName(empty, "zaba"), "");
}

}  // namespace
