/*
 * Checks that module lists written as configuration text turn into the right splash, logo, info
 * and credits modules, and that those give working screens. Each test starts with the makers
 * registered against config_; Built parses a list and runs it through BuildModule, and SplashOf
 * and Describe flatten a splash module into one comparable string. The makers and waiting screens
 * are global tables, so they are emptied again after each test.
 */
#include "framework/modules/splash_modules.h"

#include "framework/modules/active_waiting_screen.h"
#include "framework/modules/info_screens.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/navigable_module.h"
#include "framework/modules/scroll_credits.h"
#include "framework/modules/splash_screen.h"
#include "framework/modules/waiting_screens.h"
#include "tests/framework/modules/splash_fixture.h"

namespace {

using splash_test::SplashScene;

class SplashModulesTest : public SplashScene {
  protected:
    void SetUp() override {
        SplashScene::SetUp();
        RegisterSplashModules(config_);
    }
    // The makers were registered with config_, which dies with the fixture, so both tables are
    // emptied before the base class takes the rest down.
    void TearDown() override {
        TheModuleMakers().Clear();
        SetWaitingScreenMakers({});
        SplashScene::TearDown();
    }
    // The module of a list written in configuration text.
    RefPtr<Module> Built(const std::string& list) {
        // The list is parsed into a store of its own, so config_ holds just the settings a test
        // put there. The store lives only until the module is built.
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        return BuildModule(config_, store.GetList("\\L"));
    }
    // Null passes through each step: a null module, another module type or another factory type
    // gives null, which Describe prints as "-". A wrong type then fails as a string mismatch
    // instead of a crash.
    static SplashScreenFactory* SplashOf(Module* m) {
        auto* sfm = dynamic_cast<ScreenFactoryModule*>(m);
        return sfm ? dynamic_cast<SplashScreenFactory*>(sfm->Factory().get()) : nullptr;
    }
    // The letters stand for end flags, duration, exit code, fill colour and sound name. An item
    // that is neither a picture nor a film stays "?".
    static std::string Describe(SplashScreenFactory* f) {
        if (!f) return "-";
        std::string item = "?";
        if (auto* p = dynamic_cast<PictureItem*>(f->Item().get()))
            item = "picture " + p->Name().Str();
        if (auto* p = dynamic_cast<FilmItem*>(f->Item().get())) item = "film " + p->Name().Str();
        return item + " e=" + std::to_string(f->EndFlags()) +
               " d=" + std::to_string(f->Duration()) + " c=" + std::to_string(f->ExitCode()) +
               " f=" + std::to_string(f->FillColour()) + " s=" + f->SoundName().Str();
    }
};

TEST_F(SplashModulesTest, TheFactoryBuildsTheSplashKindsThroughTheRegisteredMakers) {
    // End flags add up: 1 time, 2 click, 4 key, 8 end of the music, 16 a clip. So 7 is time, click
    // or key, and 22 is click, key or clip. A 0 in the sound's place gives an empty name, and a
    // film listed without a duration gets 2000.
    const std::pair<const char*, const char*> cases[] = {
        {"{20, \"pic\", \"snd.wav\", 3000}", "picture pic e=7 d=3000 c=1 f=0 s=snd.wav"},
        {"{20, \"pic\", 0, 1500}", "picture pic e=7 d=1500 c=1 f=0 s="},
        {"{41, \"intro.av\"}", "film intro.av e=22 d=2000 c=1 f=0 s="},
    };
    for (const auto& [list, expected] : cases) {
        SCOPED_TRACE(list);
        RefPtr<Module> m = Built(list);
        EXPECT_EQ(Describe(SplashOf(m.get())), expected);
    }
    EXPECT_NE(dynamic_cast<LogoModule*>(Built("{41, \"intro.av\"}").get()), nullptr);

    for (const char* list : {"{44, \"INFO\"}", "{45, \"PAGES\"}"}) {
        SCOPED_TRACE(list);
        RefPtr<Module> m = Built(list);
        auto* wrapper = dynamic_cast<PleaseWaitModule*>(m.get());
        ASSERT_NE(wrapper, nullptr);
        auto* screenModule = dynamic_cast<ScreenModule*>(wrapper->Wrapped().get());
        ASSERT_NE(screenModule, nullptr);
        // Cuts the name out of the list text: six characters stand before it and two after, so
        // {44, "INFO"} with 12 characters leaves 12 - 8 = 4.
        EXPECT_EQ(screenModule->Name().Str(),
                  std::string(list).substr(6, std::string(list).size() - 8));
        if (list[1] == '4' && list[2] == '4') {
            EXPECT_NE(dynamic_cast<InfoScreenModule*>(screenModule), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<InfoPagesModule*>(screenModule), nullptr);
        }
    }
}

TEST_F(SplashModulesTest, TheRootFlowGetsLogosCreditsAndScrollingCredits) {
    ParseConfigString(config_,
                      "[\\TROVIK]\nLogo = \"logo.bmp\"\nAviLogo = \"a.av\"\nScrollCredits = 1\n");
    RefPtr<Module> root = Built("{0}");
    auto* flow = dynamic_cast<ModuleList*>(root.get());
    ASSERT_NE(flow, nullptr);
    // The order matters: the film logo comes before the picture logo, and the scrolling credits
    // close the flow.
    ASSERT_EQ(flow->Children().size(), 3u);
    EXPECT_EQ(Describe(SplashOf(flow->Children()[0].get())), "film a.av e=22 d=2000 c=1 f=0 s=");
    EXPECT_EQ(Describe(SplashOf(flow->Children()[1].get())),
              "picture logo.bmp e=1 d=2000 c=1 f=0 s=");
    EXPECT_NE(dynamic_cast<ScrollCreditsModule*>(flow->Children()[2].get()), nullptr);

    ParseConfigString(
        config_,
        "[\\TROVIK]\nLogo = 0\nAviLogo = 0\nCredits = \"end.bmp\"\nEndSound = \"bye.wav\"\n");
    root = Built("{0}");
    // The old list may be gone once root is reassigned, so the raw pointer has to be taken again.
    flow = dynamic_cast<ModuleList*>(root.get());
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->Children().size(), 1u);
    // 14 is 2 + 4 + 8: a click, a key or the end of the sound closes the credits picture, but not
    // time.
    EXPECT_EQ(Describe(SplashOf(flow->Children()[0].get())),
              "picture end.bmp e=14 d=2000 c=1 f=0 s=bye.wav");
}

TEST_F(SplashModulesTest, BuiltModulesGiveTheirScreens) {
    PutPicture("gfx\\LOGO.BMP", 100, 100);
    PutPicture("gfx\\info\\BACK.BMP", 640, 480);
    ParseConfigString(config_, "[\\TROVIK]\n[\\TROVIK\\INFO]\n");
    RefPtr<Module> logo = Built("{20, \"logo\", 0, 100}");
    RefPtr<Screen> screen = logo->CreateScreen();
    ASSERT_NE(dynamic_cast<SplashScreen*>(screen.get()), nullptr);
    Show(screen);
    int value = 0;
    screen->OnKeyDown(27);
    EXPECT_EQ(ExitOf(*screen, &value), 1);

    RefPtr<Module> info = Built("{44, \"INFO\"}");
    info->Start(0);
    RefPtr<Screen> wait = info->CreateScreen();
    ASSERT_NE(dynamic_cast<SplashScreen*>(wait.get()), nullptr) << "the please-wait screen";
    Show(wait);
    // The please-wait screen needs the clock to move by at least 1 ms before it ends.
    clock_.AdvanceMs(1);
    EXPECT_EQ(ExitOf(*wait, &value), 1);
    EXPECT_EQ(value, -1);
    // The wrapper hands out two screens in turn: Advance takes the wait screen's code and returns
    // 0, and the next CreateScreen gives the wrapped module's own screen.
    EXPECT_EQ(info->Advance(1, value), 0);
    EXPECT_NE(dynamic_cast<InfoScreen*>(info->CreateScreen().get()), nullptr);
}

TEST_F(SplashModulesTest, TheWaitingScreensAreInstalled) {
    EXPECT_NE(dynamic_cast<SplashScreen*>(BuildPleaseWaitScreen().get()), nullptr);
    RefPtr<Screen> level = BuildLevelWaitScreen();
    ASSERT_TRUE(level);
    int value = 0;
    // Unlike the please-wait screen, this one ends without the clock moving.
    EXPECT_EQ(ExitOf(*level, &value), 1);
    EXPECT_EQ(value, -1);

    PutPicture("gfx\\TARGET.BMP", 640, 480);
    RefPtr<Screen> active = BuildActiveWaitingScreen("target", 2);
    auto* fade = dynamic_cast<ActiveWaitingScreen*>(active.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Mode(), 2);
    EXPECT_EQ(fade->Picture().Str(), "target");

    // Drops what the earlier calls may have recorded, so the comparison sees the one call made by
    // showCursor.
    cursorHidden_.clear();
    TheWaitingScreenMakers().showCursor();
    EXPECT_EQ(cursorHidden_, std::vector<bool>{false});
}

}  // namespace
