/*
 * Plays the continents map through clicks and checks which finds count, when the game reports its
 * end, and what happens to pointer and music around the welcome. MakeMap builds a screen by hand
 * with two-state buttons and continents; a name is chosen first, then its continent is clicked,
 * and the screen keeps the selection and the number found. Sounds last until a test calls
 * FinishAll, which lets it look at the state before and after a recording ends. MapaBuildTest
 * instead takes the route from configuration text through the module factory to a finished screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/learning/continents/mapa_module.h"
#include "activities/learning/continents/mapa_screen.h"
#include "activities/learning/continents/register.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/window_hooks.h"
#include "framework/widgets/picture_sprite.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

// Adds streams and volume changes to what the base class records. The handle of a stream goes into
// playing_, so the stream counts as playing like other sounds.
class MapaSounds : public RecordingSoundSystem {
  public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        const int handle = 0x40000000 + ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
    void SetVolume(int handle, int volume, int fade) override {
        // Volume and fade share one number, which stays readable while the fade is below 1000:
        // volume 96 with fade 0 is stored as 96000.
        volumes_.push_back({handle, volume * 1000 + fade});
    }
    int Count(const std::string& name) const {
        // Compares the whole path, folder included, so "kont01.wav" alone would count nothing.
        return static_cast<int>(std::count(played_.begin(), played_.end(), name));
    }
    std::vector<std::string> streams_;
    std::vector<std::pair<int, int>> volumes_;  // handle, volume * 1000 + fade
};

// A child that reports a fixed exit code. It writes its value even when the code is 0, which lets
// a test check that the screen does not pass on the value of a child with nothing to report.
class CodeSprite : public PictureSprite {
  public:
    CodeSprite(int code, int value) : PictureSprite(POINT{0, 0}), code_(code), value_(value) {}
    int GetExitCode(int* value) override {
        *value = value_;
        return code_;
    }
    int code_, value_;
};

class MapaTest : public WidgetScene {
  protected:
    void SetUp() override {
        WidgetScene::SetUp();
        SetTheSoundSystem(&sounds_);
        // The setter keeps a pointer to this fixture, so TearDown has to take it out again before
        // the fixture is gone.
        SetCursorHiddenSetter([this](bool hidden) { hidden_.push_back(hidden); });
    }
    void TearDown() override {
        // Screen and sprites are released while sounds_ and the pointer setter are still
        // installed, so anything they do on their way out still finds both. The shared maker table
        // is emptied for the next test.
        host_.screen_ = nullptr;
        screen_ = nullptr;
        buttons_.clear();
        continents_.clear();
        SetCursorHiddenSetter(nullptr);
        TheModuleMakers().Clear();
        SetTheSoundSystem(&sound_);
        WidgetScene::TearDown();
    }

    // Name buttons in a column at x 0, continents in a row at y 200, each
    // 40 x 20.
    void MakeMap(int buttons, int continents, MapaSettings settings = {}) {
        screen_ = MakeRef<MapaScreen>(settings);
        buttons_.clear();
        continents_.clear();
        for (int i = 0; i < buttons; ++i) {
            auto button = MakeRef<MapaButton>(ButtonPos(i), i);
            button->SetFrameList(ButtonFrames(2));
            screen_->AddNameButton(button);
            buttons_.push_back(button);
        }
        for (int i = 0; i < continents; ++i) {
            auto continent = MakeRef<ContinentSprite>(ContinentPos(i), i);
            continent->SetFrameList(ButtonFrames(2));
            // The continent is given its screen, which holds the chosen name that a click has to
            // be compared with.
            continent->SetOwner(screen_.get());
            screen_->AddChild(continent);
            continents_.push_back(continent);
        }
        host_.screen_ = screen_;
    }
    static POINT ButtonPos(int i) { return POINT{0, 30 * i}; }
    static POINT ContinentPos(int i) { return POINT{60 * i, 300}; }
    // Clicks 5 pixels inside the sprite: for number 2 the button is hit at (5, 65) and the
    // continent at (125, 305).
    void ChooseName(int i) { Click(POINT{ButtonPos(i).x + 5, ButtonPos(i).y + 5}); }
    void ClickContinent(int i) { Click(POINT{ContinentPos(i).x + 5, ContinentPos(i).y + 5}); }
    // The sounds have ended, then the name and its continent are clicked.
    void Find(int i) {
        sounds_.FinishAll();
        ChooseName(i);
        ClickContinent(i);
    }

    MapaSounds sounds_;
    std::vector<bool> hidden_;
    RefPtr<MapaScreen> screen_;
    std::vector<RefPtr<MapaButton>> buttons_;
    std::vector<RefPtr<ContinentSprite>> continents_;
};

TEST_F(MapaTest, ChoosingANameLightsItsButtonOnly) {
    MakeMap(3, 3);
    ChooseName(1);
    EXPECT_EQ(screen_->Selected(), 1);
    EXPECT_TRUE(buttons_[1]->Lit());
    EXPECT_EQ(buttons_[1]->GetState(), 1);
    // State 1 serves for both a lit and a hovered button. Moving to (400, 100), where no sprite
    // lies, rules out hovering, so a state of 1 there means lit.
    MoveMouse(POINT{400, 100});
    EXPECT_EQ(buttons_[1]->GetState(), 1) << "a lit button stays lit when the mouse leaves";

    ChooseName(2);
    EXPECT_FALSE(buttons_[1]->Lit());
    EXPECT_EQ(buttons_[1]->GetState(), 0);
    // Button 0 is hovered but not chosen, so it falls back to 0 when the mouse leaves, while the
    // chosen button 2 keeps its 1.
    MoveMouse(POINT{5, 5});
    EXPECT_EQ(buttons_[0]->GetState(), 1) << "hovered";
    MoveMouse(POINT{400, 100});
    EXPECT_EQ(buttons_[0]->GetState(), 0);
    EXPECT_EQ(buttons_[2]->GetState(), 1);
}

TEST_F(MapaTest, AContinentCountsOnlyWhenItsNameIsChosen) {
    MakeMap(3, 3);
    ClickContinent(0);
    EXPECT_EQ(screen_->FoundCount(), 0) << "no name chosen";
    EXPECT_EQ(continents_[0]->GetState(), 0);

    // A wrong continent changes neither the count nor its picture, and the choice of name 1
    // survives it: the next click on continent 1 counts without choosing again.
    ChooseName(1);
    ClickContinent(2);
    EXPECT_EQ(screen_->FoundCount(), 0) << "another continent";
    EXPECT_EQ(continents_[2]->GetState(), 0);

    ClickContinent(1);
    EXPECT_EQ(screen_->FoundCount(), 1);
    EXPECT_EQ(screen_->LastFound(), 1);
    EXPECT_EQ(continents_[1]->GetState(), 1);
    // A find plays two sounds, the recorded name and the continent's own sound. A later click on
    // the same continent repeats just the second, as the counts below show.
    EXPECT_EQ(sounds_.Count("wav\\mapa\\kont01.wav"), 1);
    EXPECT_EQ(sounds_.Count("wav\\kont_01"), 1);

    // Ends both sounds, so the repeated click does not meet its own sound still playing.
    sounds_.FinishAll();
    ClickContinent(1);
    EXPECT_EQ(screen_->FoundCount(), 1) << "found once";
    EXPECT_EQ(sounds_.Count("wav\\mapa\\kont01.wav"), 1);
    EXPECT_EQ(sounds_.Count("wav\\kont_01"), 2) << "its own sound again";
}

TEST_F(MapaTest, TheSeventhFindEndsTheGameWhenItsNameHasBeenSaid) {
    MakeMap(7, 7);
    for (int i = 0; i < 6; ++i) Find(i);
    int value = -1;
    EXPECT_FALSE(screen_->Finished());
    EXPECT_EQ(screen_->GetExitCode(&value), 0);
    Find(6);
    EXPECT_TRUE(screen_->Finished());
    // Finished turns true with the seventh find, but the exit code waits for the recording: 0
    // here, then 2 with value 13 after FinishAll.
    EXPECT_EQ(screen_->GetExitCode(&value), 0) << "the name is still being said";
    sounds_.FinishAll();
    EXPECT_EQ(screen_->GetExitCode(&value), 2);
    EXPECT_EQ(value, 13);
}

TEST_F(MapaTest, FewerThanSevenNeverFinishAndMoreEndAfterAnySeven) {
    MakeMap(6, 6);
    for (int i = 0; i < 6; ++i) Find(i);
    EXPECT_FALSE(screen_->Finished());

    // Replaces the map of six, so the count begins at 0 again. The seven finds skip 5 and 6 and
    // run out of order, which shows that the number found decides and not which ones.
    MakeMap(9, 9);
    for (int i : {8, 0, 7, 1, 2, 3, 4}) Find(i);
    EXPECT_TRUE(screen_->Finished());
    EXPECT_EQ(screen_->LastFound(), 4);
    sounds_.FinishAll();
    int value = 0;
    EXPECT_EQ(screen_->GetExitCode(&value), 2) << "the last name was one without a recording";
}

TEST_F(MapaTest, ExitQueryFollowsTheModeKeys) {
    struct Case {
        const char* name;
        bool oldControl, normalExit, finished;
        int childCode, childValue;
        int code, value;
    };
    // In the usual mode a child's code passes through but its value becomes 0: child 4 with 7
    // gives 4 with 0. NormalExit turns that 4 into 2, and a finished game overrides the child with
    // 2 and 13. In old control mode the child's code and value pass unchanged, and a finished game
    // adds nothing.
    const Case cases[] = {
        {"running", false, false, false, 0, 5, 0, 0},
        {"menu button", false, false, false, 2, 0, 2, 0},
        {"other code", false, false, false, 4, 7, 4, 0},
        {"other code with NormalExit", false, true, false, 4, 7, 2, 0},
        {"finished", false, false, true, 4, 7, 2, 13},
        {"old control mode: children only", true, false, true, 4, 7, 4, 7},
        {"old control mode, nothing", true, false, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapaSettings settings;
        settings.oldControlMode = c.oldControl;
        settings.normalExit = c.normalExit;
        MakeMap(7, 7, settings);
        if (c.finished) {
            for (int i = 0; i < 7; ++i) Find(i);
            sounds_.FinishAll();
        }
        screen_->AddChild(MakeRef<CodeSprite>(c.childCode, c.childValue));
        // No row expects -9, so a value left unwritten would show up, also in the rows where the
        // code is 0.
        int value = -9;
        EXPECT_EQ(screen_->GetExitCode(&value), c.code);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(MapaTest, TheWelcomeHidesThePointerUntilItEnds) {
    MapaSettings settings;
    settings.welcome = true;
    MakeMap(1, 1, settings);
    screen_->SetMusic("m.wav", 0, true);
    screen_->Start();
    EXPECT_EQ(hidden_, std::vector<bool>{true});
    EXPECT_EQ(sounds_.played_.back(), "wav\\mapa\\powita.wav");
    ChooseName(0);
    EXPECT_EQ(screen_->Selected(), 0) << "clicks still work";
    screen_->Update();
    // The music volume is left alone while the welcome plays, although an update has already run.
    EXPECT_TRUE(sounds_.volumes_.empty());
    sounds_.FinishAll();
    screen_->Update();
    screen_->Update();
    EXPECT_EQ(hidden_, (std::vector<bool>{true, false, false}))
        << "on every update once the welcome ended";
    ASSERT_EQ(sounds_.volumes_.size(), 2u);
    // The first volume change goes to the music's handle with volume 96 and no fade. Two updates
    // after the end make two changes, just as they make two pointer calls.
    EXPECT_EQ(sounds_.volumes_[0], (std::pair<int, int>{screen_->Music()->Handle(), 96000}));
}

TEST_F(MapaTest, StoppingEarlyShowsThePointerAgain) {
    for (bool welcome : {true, false}) {
        SCOPED_TRACE(welcome);
        hidden_.clear();
        MapaSettings settings;
        settings.welcome = welcome;
        MakeMap(1, 1, settings);
        screen_->Start();
        screen_->Stop();
        EXPECT_EQ(hidden_.back(), false);
        // With a welcome the pointer is hidden at the start and shown at the stop, two calls.
        // Without one Stop still shows it, which is the single call.
        EXPECT_EQ(hidden_.size(), welcome ? 2u : 1u);
        // Cutting the welcome short does not raise the music; that is left to an update after the
        // welcome has ended.
        EXPECT_TRUE(sounds_.volumes_.empty());
    }
}

// Adds picture files and a configuration to the map tests, for building the screen through the
// module instead of MakeMap.
class MapaBuildTest : public MapaTest {
  protected:
    // Uses the name as given, so the caller supplies the extension, unlike
    // LearningScene::PutPicture. The top-left pixel differs from the plain rest.
    void PutPicture(const std::string& name, int w = 40, int h = 20) {
        files_.Put(name, WriteBmp(BmpSpec{w, h, 24}, [](int x, int y) {
                       return x == 0 && y == 0 ? 0x00FF00u : 0x804020u;
                   }));
    }
    PictureFiles files_;
    Registry config_;
};

TEST_F(MapaBuildTest, TheFactoryBuildsTheMapFromTheConfiguration) {
    // A background, then two frames for each of two names and two continents. They have to be
    // stored before CreateScreen loads them.
    PutPicture("gfx\\mapa\\BACK.BMP", 640, 480);
    for (int i = 0; i < 2; ++i)
        for (int f = 0; f < 2; ++f) {
            PutPicture("gfx\\mapa\\przyciski\\0" + std::to_string(i) + "_0" + std::to_string(f) + ".BMP");
            PutPicture("gfx\\mapa\\kontynenty\\KONT_0" + std::to_string(i) + "_0" + std::to_string(f) + ".BMP");
        }
    // The second continent position is a string instead of a pair, to check that a bad entry still
    // yields a continent, placed at x 0. The list L holds the module's kind, 93, and its name.
    ParseConfigString(config_,
                      "[\\TROVIK]\nMusic = {\"m.wav\"}\nActiveLoadingOn = 1\n"
                      "[\\TROVIK\\MAPA]\nPowitaWav = 1\nbuttonsPos = {{500, 10}, {500, 40}}\n"
                      "kontynentyPos = {{100, 100}, \"bad\"}\nHelpButtonPos = {150, 430}\n"
                      "L = {93, \"mapa\", \"pic\", 4}\n");
    RegisterContinentsModules(config_);
    // The RefPtr keeps the wrapper and the module inside it alive; the plain pointers taken from
    // it below are valid just as long.
    RefPtr<Module> module = BuildModule(config_, config_.GetList("\\TROVIK\\MAPA\\L"));
    auto* wrapper = dynamic_cast<ActiveWaitingModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    auto* mapa = dynamic_cast<MapaModule*>(wrapper->Wrapped().get());
    ASSERT_NE(mapa, nullptr);
    EXPECT_EQ(mapa->Name().Str(), "mapa");
    EXPECT_EQ(mapa->Advance(2, 13), 2) << "the code is the answer";

    RefPtr<Screen> built = mapa->CreateScreen();
    auto* screen = dynamic_cast<MapaScreen*>(built.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetModuleFolder().Str(), "MAPA");
    EXPECT_TRUE(screen->WelcomeSound());
    // back, menu, help, two names, two continents
    const auto& children = screen->Children();
    // The order fixes the indexes used below: names at 3 and 4, continents at 5 and 6, so
    // children[4] and children[6] are both number 1.
    ASSERT_EQ(children.size(), 7u);
    EXPECT_TRUE(children[1]->HasName("MenuButton"));
    // The configuration gives no position for this button, so (420, 420) is what the screen uses
    // by itself.
    EXPECT_EQ(children[1]->GetPos().x, 420);
    EXPECT_EQ(children[1]->GetPos().y, 420);
    EXPECT_TRUE(children[2]->HasName("HelpButton"));
    EXPECT_EQ(children[2]->GetPos().x, 150);
    auto* name = dynamic_cast<MapaButton*>(children[4].get());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Number(), 1);
    EXPECT_EQ(name->GetPos().y, 40);
    EXPECT_EQ(name->StateCount(), 2);
    auto* continent = dynamic_cast<ContinentSprite*>(children[6].get());
    ASSERT_NE(continent, nullptr);
    EXPECT_EQ(continent->GetPos().x, 0) << "a bad entry";
    EXPECT_EQ(continent->OwnSound()->FileName().Str(), "kont_01");
    EXPECT_EQ(continent->StateCount(), 2);

    host_.screen_ = built;
    screen->Start();
    // The welcome is on, so the music starts at volume 0; the update after the welcome is what
    // raises it.
    EXPECT_EQ(sounds_.streams_, std::vector<std::string>{"wav\\MAPA\\m.wav@0"});
    // Hits name 1, placed at (500, 40). The click at (105, 105) then falls on continent 0, whose
    // position was valid.
    Click(POINT{505, 45});
    EXPECT_EQ(screen->Selected(), 1);
    Click(POINT{105, 105});
    EXPECT_EQ(screen->FoundCount(), 0) << "continent 0 is not the chosen name";
    screen->Stop();
    EXPECT_EQ(hidden_.back(), false);
}

}  // namespace
