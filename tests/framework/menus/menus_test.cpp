/*
 * Builds the program's menus from configuration text and test pictures, drives them with pointer
 * moves, clicks and updates, and checks what they show, play and report. A menu's outcome travels
 * as a pair of exit code and value: the screen tests read it from the exit buttons, and the
 * controller tests feed such pairs straight into Advance and look at which module comes next. Most
 * tests read sound from the names recorded in menuSound_, while ProgramSound swaps in the real
 * sound system on a virtual device to prove that something reaches the mix. Greetings, the chosen
 * language and several hooks belong to the whole process, so MenuTest resets them around each
 * test. Within a screen test the order matters: pictures and configuration first, then the screen,
 * then Show, and after that input and updates.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

#include "engine/config/asset_paths.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/sound/direct_sound_system.h"
#include "engine/video/film_audio_track.h"
#include "framework/menus/language_choice.h"
#include "framework/menus/level_menu.h"
#include "framework/menus/main_menu.h"
#include "framework/menus/menu_registration.h"
#include "framework/menus/menu_window.h"
#include "framework/menus/section_menu.h"
#include "framework/menus/story_menu.h"
#include "framework/menus/sub_menu.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/navigable_module.h"
#include "framework/modules/window_hooks.h"
#include "platform/dsound/virtual_sound_device.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "tools/movie/av_writer.h"
#include "tests/framework/menus/menu_fixture.h"
#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::ProbeModule;

// Adds to MenuScene the questions the menu tests share: which exit buttons a screen has, what they
// report, and which sounds were asked for. The folder set by In is state for the rest of the test,
// since pictures put later by bare name belong to the same menu.
class MenuTest : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        // Some greetings sound once per run of the program, and all the tests share one process.
        // Without this reset, whether a menu greets would depend on which tests ran earlier.
        ResetRunFlags();
    }
    // The screen's folder, with its background.
    void In(const std::string& folder) {
        folder_ = folder;
        PutPicture("BACK.BMP");
    }
    // Undoes what a test may have changed for the whole process. The title and cursor hooks can
    // hold lambdas that refer to locals of a test body that has ended, so they are dropped before
    // the base class takes the scene apart.
    void TearDown() override {
        config_.SetOverrideRoot("");
        SetWindowTitleSetter(nullptr);
        SetCursorHiddenSetter(nullptr);
        SetFilmAudioTrack(0);
        MenuScene::TearDown();
    }
    // Every exit button of the screen (in the tree) with its code and value.
    static void ExitButtons(Screen& screen, std::vector<ExitButton*>* out) {
        // Walks the tree depth first in child order and looks into nested screens whether or not
        // they are active. That is why the yes button of a still hidden exit question turns up in
        // the result. The pointers own nothing and are good only while the screen lives.
        for (const RefPtr<Sprite>& child : screen.Children()) {
            if (auto* b = dynamic_cast<ExitButton*>(child.get())) out->push_back(b);
            if (auto* s = dynamic_cast<Screen*>(child.get())) ExitButtons(*s, out);
        }
    }
    // The pairs come in the order of ExitButtons, so comparing the whole vector checks the order
    // of the buttons as well as their codes and values.
    static std::vector<std::pair<int, int>> Reports(Screen& screen) {
        std::vector<ExitButton*> buttons;
        ExitButtons(screen, &buttons);
        std::vector<std::pair<int, int>> out;
        for (ExitButton* b : buttons) out.emplace_back(b->Code(), b->Value());
        return out;
    }
    // Updates the shown screen n times without moving clock_. Motion that depends on time needs
    // the clock advanced separately, while motion counted in updates needs just this.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) CurrentScreen().Update();
    }
    bool Played(const std::string& name) const {
        return std::find(menuSound_.played_.begin(), menuSound_.played_.end(), name) != menuSound_.played_.end();
    }
    // Entries hold the file name, then "@" and a number, and must match as a whole: a stream
    // opened under the right name with another number does not count.
    bool Streamed(const std::string& entry) const {
        return std::find(menuSound_.streams_.begin(), menuSound_.streams_.end(), entry) != menuSound_.streams_.end();
    }
};

// The buttons share the ellipse evenly and the last one, the exit, sits at angle 0. With four
// elements the step is a quarter turn, so the angles run down from 3 * pi / 2 to 0.
TEST_F(MenuTest, MainMenuButtonsStandOnTheEllipse) {
    In("gfx\\menu\\");
    struct Case {
        const char* name;
        const char* desc;
        std::vector<double> angles;
        std::vector<std::pair<int, int>> reports;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"one element: only the exit", "{{\"a\", \"s\", {0, 0}}}", {0}, {{2, 0}}},
        {"four elements", "{{\"a\", \"s\", {0, 0}}, {\"b\", \"s\", {0, 0}}, {\"c\", \"s\", {0, 0}}, {\"d\", \"s\", {0, 0}}}",
         {3 * pi / 2, pi, pi / 2, 0}, {{1, 0}, {1, 1}, {1, 2}, {2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config(std::string("[MAIN_MENU]\nSimple = 1\nDesc = ") + c.desc + "\n");
        RefPtr<Screen> screen = NewMainMenuScreen(config_);
        ASSERT_TRUE(screen);
        Show(screen);
        // Entries report code 1 with their index and the last element reports (2, 0). With a
        // single element the exit is all there is, so no pair with code 1 appears.
        EXPECT_EQ(Reports(*screen), c.reports);
        std::vector<ExitButton*> buttons;
        ExitButtons(*screen, &buttons);
        ASSERT_EQ(buttons.size(), c.angles.size());
        for (size_t i = 0; i < buttons.size(); ++i)
            EXPECT_NEAR(static_cast<MainMenuButton*>(buttons[i])->Angle(), c.angles[i], 1e-9);
        // Positions are read after an update, so that the mover has placed the buttons from their
        // angles.
        Frames(1);
        // Angle 0 is the top of the ellipse. Together with the point a quarter turn on, (550,
        // 190), it gives a centre of (275, 190), a horizontal radius of 275 and a vertical one of
        // 170.
        const POINT exit = buttons.back()->GetPos();
        EXPECT_EQ(exit.x, 275);
        EXPECT_EQ(exit.y, 20);
        // A quarter turn later with a configured ellipse.
        clock_.AdvanceMs(static_cast<DWORD>(std::lround(pi / 2 / EllipseMover::kRadiansPerMs)));
        // The time for the quarter turn was rounded to whole milliseconds, so the button lands
        // slightly off the exact point. The tolerance of half a pixel below absorbs that.
        Frames(1);
        EXPECT_NEAR(buttons.back()->X(), 275 + 275, 0.5);
        EXPECT_NEAR(buttons.back()->Y(), 190, 0.5);
    }
    // An empty file replaces the background, so the picture exists by name but cannot be read. The
    // builder has to answer with null rather than with a screen lacking its background.
    files_.Put(folder_ + "BACK.BMP", {});
    EXPECT_FALSE(NewMainMenuScreen(config_)) << "no background, no screen";
}

// Follows the sound through three stages: the greeting plays and hovering is silent, the greeting
// ends and music starts with hovering audible, then a second visit goes straight to the music.
TEST_F(MenuTest, MainMenuGreetsOnceAndKeepsTheButtonsQuietMeanwhile) {
    In("gfx\\menu\\");
    PutPicture("A.BMP");
    PutPicture("AA.BMP");
    Config("[MAIN_MENU]\nSimple = 1\nDesc = {{\"a\", \"hello\", {0, 0}}}\nMusic = {\"wav\\\\m1.wav\"}\n");
    Show(NewMainMenuScreen(config_));
    ASSERT_TRUE(CurrentScreen().Music());
    EXPECT_EQ(CurrentScreen().Music()->FileName(), "wav\\menu\\powita.wav");
    EXPECT_TRUE(Streamed("wav\\menu\\powita.wav@95"));
    Frames(1);
    std::vector<ExitButton*> buttons;
    ExitButtons(CurrentScreen(), &buttons);
    ASSERT_EQ(buttons.size(), 1u);
    // The exit stands at (275, 20) at angle 0, so this point is 20 pixels right of and 10 below
    // its corner. The clock has not moved, so the button is still there.
    MoveMouse(POINT{295, 30});
    EXPECT_EQ(buttons[0]->GetState(), 1) << "the hover frame shows";
    EXPECT_FALSE(Played("wav\\menu\\hello.wav")) << "but silently while the greeting plays";
    // The pointer has to leave the button first: the hover sound belongs to entering it, and a
    // move within the button would not be a new entry.
    MoveMouse(POINT{600, 400});
    menuSound_.FinishAll();
    // The change from greeting to music is made in an update, after the screen can see that the
    // greeting has finished.
    Frames(1);
    EXPECT_TRUE(Streamed("wav\\m1.wav@92")) << "random music follows the greeting";
    MoveMouse(POINT{295, 30});
    EXPECT_TRUE(Played("wav\\menu\\hello.wav"));
    // Later visits have no greeting.
    menuSound_.streams_.clear();
    Show(NewMainMenuScreen(config_));
    EXPECT_FALSE(Streamed("wav\\menu\\powita.wav@95"));
    Frames(1);
    EXPECT_TRUE(Streamed("wav\\m1.wav@92"));
}

// The program's sound system on a device in virtual time, reading its
// sounds from a folder of its own; it notes the name of every stream it is
// asked to open.
class ProgramSound {
public:
    class System : public DirectSoundSystem {
    public:
        using DirectSoundSystem::DirectSoundSystem;
        // Notes the request before passing it on, so a file that fails to open is counted too. A
        // null name is noted as an empty string, because a std::string cannot be built from null,
        // but it is passed on unchanged.
        int OpenFileStream(const char* name, int readAheadMs) override {
            opened_.push_back(name ? name : "");
            return DirectSoundSystem::OpenFileStream(name, readAheadMs);
        }
        std::vector<std::string> opened_;
    };

    // Members are built in the order of their declaration: the folder becomes the current
    // directory first, then come the device and its scope, and the sound system last. The system
    // is announced in the body, when it is complete. The previous system is kept by reference and
    // must outlive this object.
    explicit ProgramSound(SoundSystem& previous)
        : previous_(previous),
          device_(std::make_shared<VirtualSoundDevice>(44100, 441)),
          scope_(device_),
          files_(VirtualFileSystem::VirtualFileSystemWithDisk(std::make_unique<DirectoryFileSystem>(nullptr),
                                                              nullptr, nullptr)),
          system_(files_.get(), nullptr, 1, 100, 100, 0) {
        SetTheSoundSystem(&system_);
    }
    // The body runs before the members are destroyed, so the previous system is back in place
    // before system_ goes away. Screens that hold sounds of this system must be released earlier.
    ~ProgramSound() { SetTheSoundSystem(&previous_); }

    // A second of a steady tone at path (relative, with "/").
    void PutTone(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // 22050 samples at 22050 Hz make the one second. The value is constant and not zero, so
        // while it plays the mix differs from silence, which is what Heard looks for.
        WriteFile(path, WavWriter().Format(PcmFormat(1, 22050, 16)).Data(std::vector<int16_t>(22050, 4000)).File());
    }
    // Something sounds in the next ms milliseconds of the mix.
    bool Heard(int ms) {
        // Time passes on the device only when the test asks for it, so the result does not depend
        // on the speed of the machine. Successive calls listen to successive stretches: 100 ms and
        // then 500 ms still fall within a tone of one second.
        device_->AdvanceMs(ms);
        const std::vector<int16_t> mix = device_->TakeOutput();
        return std::any_of(mix.begin(), mix.end(), [](int16_t v) { return v != 0; });
    }
    // Counts requests under exactly this spelling, including backslashes, whether or not the file
    // could be opened.
    int Opened(const std::string& name) const {
        return static_cast<int>(std::count(system_.opened_.begin(), system_.opened_.end(), name));
    }

private:
    // The test works in a folder of its own, removed afterwards.
    struct Folder {
        // The name of the running test is part of the path, which keeps the folders of different
        // tests apart. Anything left by an earlier aborted run is removed before the folder is
        // made and entered.
        Folder() : home(std::filesystem::current_path()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            path = home / (std::string("sound.") + info->name());
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            std::filesystem::current_path(path);
        }
        ~Folder() {
            // The current directory is left before the folder is deleted, since Windows refuses to
            // remove a directory that a process is working in.
            std::filesystem::current_path(home);
            std::filesystem::remove_all(path);
        }
        std::filesystem::path home;
        std::filesystem::path path;
    };

    SoundSystem& previous_;
    // Declared ahead of the device, the files and the sound system, so it is destroyed after them.
    // By the time the folder is removed they no longer hold files in it open.
    Folder folder_;
    std::shared_ptr<VirtualSoundDevice> device_;
    ScopedSoundDevice scope_;
    std::unique_ptr<VirtualFileSystem> files_;
    System system_;
};

// Guards against a sound that is started but cut off at once, for instance because its owner is
// released. The recorded names could not show this, so the test listens to the mix.
TEST_F(MenuTest, GreetingsAndClicksSoundToTheirEnd) {
    for (const char* folder : {"gfx\\dino_menu\\", "gfx\\farm\\", "gfx\\menu\\"}) In(folder);
    PutButton("gfx\\farm\\RAMK00", 1);
    Config("[\\TROVIK\\FARM]\nMotionSprites = {{{-100, 0}, {100, 0}, {50, 0}, {10, 300}, {1}}}\n");
    struct Case {
        const char* sound;
        // The module in each lambda is a temporary that is gone when the screen is returned. The
        // screen and its sound therefore have to live without the module that made them.
        std::function<RefPtr<Screen>()> build;
        int frames;  // updates before listening
    };
    const Case cases[] = {
        {"wav/witam.wav", [&] { return SubMenuModule(config_).CreateScreen(); }, 0},
        {"wav/dino_menu/powita.wav", [&] { return DinoMenuModule(config_, "DINO_MENU").CreateScreen(); }, 0},
        // The frame comes into the screen on its second step and has
        // arrived, and gone with the intro, after the fourth.
        {"wav/common/pelk00.wav", [&] { return SectionMenuModule(config_, "FARM").CreateScreen(); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        // Made before the screen, so that the screen's sounds are created by this system and read
        // from its folder.
        ProgramSound sound(menuSound_);
        sound.PutTone(c.sound);
        Show(c.build());
        ASSERT_TRUE(host_.screen_);
        // For the last case the frame starts at x = -100 and moves 50 per update: -50, 0, 50, 100.
        // Its sound starts at 0, and by the fourth update the frame itself is gone, yet the sound
        // must go on.
        Frames(c.frames);
        EXPECT_TRUE(sound.Heard(100));
        EXPECT_TRUE(sound.Heard(500)) << "still sounding";
        // The host would otherwise keep the screen, and with it the sounds, beyond the life of the
        // sound system at the end of this pass.
        host_.screen_ = nullptr;
    }
}

// A track that cannot be opened looks like one that has ended. The menu must not react by asking
// for it again on every update, and it must still find a playable track when the list has one.
TEST_F(MenuTest, MainMenuMusicThatDoesNotPlayIsNotTriedAgain) {
    In("gfx\\menu\\");
    PutPicture("A.BMP");
    PutPicture("AA.BMP");
    // Asking the question uses up the answer: this call takes the first time, so the screens below
    // find the greeting already given. The flag lasts through both passes of the loop.
    FirstTimeInRun("main menu greeting");  // no greeting: the music comes at once
    struct Case {
        const char* music;
        bool heard;
    };
    for (const Case& c : {Case{"{\"wav\\\\none.wav\"}", false},
                          Case{"{\"wav\\\\none.wav\", \"wav\\\\m1.wav\"}", true}}) {
        SCOPED_TRACE(c.music);
        ProgramSound sound(menuSound_);
        sound.PutTone("wav/m1.wav");
        Config(std::string("[MAIN_MENU]\nSimple = 1\nDesc = {{\"a\", \"hello\", {0, 0}}}\nMusic = ") + c.music + "\n");
        Show(NewMainMenuScreen(config_));
        // Fifty updates give a menu that retries on every update ample chance to show it in the
        // count.
        Frames(50);
        const int tries = sound.Opened("wav\\none.wav");
        EXPECT_LE(tries, 1) << "a missing file is tried once at most, not every frame";
        // Music is picked at random, so with two tracks the good one may come first and the
        // missing one is then never opened: 0 or 1 tries are both right. With the missing track
        // alone, exactly one try is required.
        EXPECT_TRUE(c.heard || tries == 1) << "tried once";
        EXPECT_LE(sound.Opened("wav\\m1.wav"), 1);
        EXPECT_EQ(sound.Heard(100), c.heard);
        host_.screen_ = nullptr;
    }
}

// Covers the menu whose exit button does not leave but opens a question. Leaving takes two clicks,
// exit and yes, while no closes the question and keeps the menu running.
TEST_F(MenuTest, SubMenuEntriesAndTheExitQuestion) {
    In("gfx\\menu\\");
    for (const char* b : {"WYJ", "NIE", "TAK", "M1", "M2", "OCZY"}) PutButton(b);
    Config("[MENU]\nButtons = {{{10, 10}, \"m1\"}, {{110, 10}, \"m2\"}}\n");
    SubMenuModule module(config_);
    Show(module.CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_TRUE(Streamed("wav\\witam.wav@100"));
    // The pair (2, 0) is the question's yes button, found although the question is hidden. The
    // exit button that opens the question reports nothing itself and is not in the list.
    EXPECT_EQ(Reports(CurrentScreen()), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}}));
    // The eyes follow the pointer.
    auto* eyes = dynamic_cast<StateSprite*>(CurrentScreen().FindByName("oczy").get());
    ASSERT_NE(eyes, nullptr);
    // The middle band includes both its ends: 240 and 400 give frame 0, while 239 gives frame 1
    // and 401 gives frame 2. The final 100 checks that the eyes also come back from the other
    // side.
    for (auto [x, frame] : std::vector<std::pair<int, int>>{{239, 1}, {240, 0}, {400, 0}, {401, 2}, {100, 1}}) {
        MoveMouse(POINT{x, 300});
        Frames(1);
        EXPECT_EQ(eyes->GetState(), frame) << x;
    }
    // The question is hidden until the exit button asks it.
    int value = 0;
    // This is where yes will stand once the question is open. A press here beforehand must not end
    // the menu.
    Click(Inside(POINT{122, 120}));
    EXPECT_EQ(ExitCode(&value), 0) << "the hidden yes takes no press";
    // This presses the exit button; further down, (368, 120) is no and (122, 120) is yes. The
    // question is opened twice to show that it works again after a no.
    Click(Inside(POINT{260, 384}));
    EXPECT_TRUE(CurrentScreen().FindByName("ExitScreen")->IsActive());
    EXPECT_TRUE(Played("wav\\askexit.wav"));
    Click(Inside(POINT{368, 120}));
    EXPECT_FALSE(CurrentScreen().FindByName("ExitScreen")->IsActive());
    Click(Inside(POINT{260, 384}));
    Click(Inside(POINT{122, 120}));
    EXPECT_EQ(ExitCode(&value), 2);
    EXPECT_EQ(value, 0);
    // An entry.
    Show(module.CreateScreen());
    // The count covers both visits, since the record is not cleared between them: 1 means that the
    // second screen added no greeting.
    EXPECT_EQ(std::count(menuSound_.streams_.begin(), menuSound_.streams_.end(), "wav\\witam.wav@100"), 1)
        << "the greeting is once per run";
    Click(Inside(POINT{110, 10}));
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 1);
}

// Follows a section menu from its moving frames to its entries. Until the last frame has arrived
// there are no exit buttons at all, so nothing can be chosen during the intro.
TEST_F(MenuTest, SectionMenuEntriesComeAfterTheIntro) {
    In("gfx\\farm\\");
    for (int i = 0; i < 5; ++i) PutButton("0" + std::to_string(i) + "_");
    for (const char* b : {"WYJ", "NO", "YES", "RAMK00"}) PutButton(b, 1);
    PutButton("NO");
    PutButton("YES");
    PutButton("WYJ");
    std::string motion = "MotionSprites = {";
    for (int i = 0; i < 5; ++i) {
        const std::string at = i < 4 ? "{" + std::to_string(10 + 100 * i) + ", 300}" : "{500, 400}";
        // The last frame's step passes its target: it stops on it.
        const std::string step = i == 4 ? "{60, 0}" : "{50, 0}";
        // Each element holds the frame's start, its target and its step, then the entry's position
        // and a flag. Frame 0 has the flag set and is the one whose sound is checked below.
        motion += std::string(i ? ", " : "") + "{{-100, " + std::to_string(20 * i) + "}, {100, " + std::to_string(20 * i) +
                  "}, " + step + ", " + at + ", {" + (i == 0 ? "1" : "0") + "}}";
    }
    Config("[\\TROVIK\\FARM]\nExitMenuButton = 1\n" + motion + "}\n");
    SectionMenuModule module(config_, "FARM");
    Show(module.CreateScreen());
    ASSERT_TRUE(host_.screen_);
    auto& screen = static_cast<SectionMenuScreen&>(CurrentScreen());
    EXPECT_TRUE(Played("wav\\FARM\\powitanie.wav"));
    // The greeting leaves its mark in the configuration itself, under the section's own key. That
    // mark is what a later visit to the same section finds.
    EXPECT_EQ(config_.GetInt("\\TROVIK\\FARM\\MenuSound", 0), 1);
    EXPECT_NE(screen.FindByName("MarquelAnimationSprite04"), nullptr);
    EXPECT_TRUE(Reports(screen).empty());
    // After three updates the ordinary frames stand at x = 50 and the last one at 80, all short of
    // 100. The fourth brings the ordinary ones to exactly 100 and would bring the last to 140, so
    // it is held at its target and the intro ends.
    Frames(3);
    EXPECT_FALSE(screen.IntroDone());
    EXPECT_TRUE(Played("wav\\common\\pelk00.wav")) << "frame 0 came into the screen";
    Frames(1);
    EXPECT_TRUE(screen.IntroDone());
    EXPECT_EQ(screen.FindByName("MarquelAnimationSprite00"), nullptr);
    // Five elements give four entries, because ExitMenuButton = 1 turns the last into an exit that
    // asks. The (2, 0) in the list is the yes of that question.
    EXPECT_EQ(Reports(screen), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}}));
    // Hovering an entry is silent while the greeting plays.
    menuSound_.played_.clear();
    MoveMouse(Inside(POINT{110, 300}));
    EXPECT_FALSE(Played("wav\\FARM\\01.wav"));
    // Leaves the entry and ends the greeting, so that the next move counts as a new entry with
    // nothing left to keep it silent.
    MoveMouse(POINT{630, 10});
    menuSound_.FinishAll();
    MoveMouse(Inside(POINT{110, 300}));
    EXPECT_TRUE(Played("wav\\FARM\\01.wav"));
    // The exit asks; yes reports (2, 0).
    Click(Inside(POINT{500, 400}));
    Click(Inside(POINT{122, 120}));
    int value = -1;
    EXPECT_EQ(ExitCode(&value), 2);
    EXPECT_EQ(value, 0);
    // No greeting on the next visit.
    menuSound_.played_.clear();
    Show(module.CreateScreen());
    EXPECT_FALSE(Played("wav\\FARM\\powitanie.wav"));
}

// MenuSound = 1 set in advance has the same effect as an earlier visit: the menu takes the section
// as already greeted.
TEST_F(MenuTest, SectionMenuGreetingSilencedByConfiguration) {
    In("gfx\\farm\\");
    Config("[\\TROVIK\\FARM]\nMenuSound = 1\n");
    SectionMenuModule module(config_, "FARM");
    Show(module.CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_FALSE(Played("wav\\FARM\\powitanie.wav"));
}

// Here the last button ends the menu with code 2 but keeps its own index as the value. With three
// buttons that is (2, 2), unlike the (2, 0) of the section menu.
TEST_F(MenuTest, DinoMenuLastButtonReportsItsIndex) {
    In("gfx\\dino_menu\\");
    for (int i = 0; i < 3; ++i) PutButton("0" + std::to_string(i) + "_", 2);
    Config("[\\TROVIK\\DINO_MENU]\nButtons = {{10, 10}, {110, 10}, {210, 10}}\n");
    DinoMenuModule module(config_, "DINO_MENU");
    Show(module.CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_EQ(Reports(CurrentScreen()), (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 2}}));
    EXPECT_TRUE(Played("wav\\dino_menu\\powita.wav"));
    menuSound_.played_.clear();
    Show(module.CreateScreen());
    EXPECT_FALSE(Played("wav\\dino_menu\\powita.wav"));
}

TEST_F(MenuTest, DinoMenuPressedClipComesFromTheMenuFolder) {
    // Films are opened from disk: the menu's folder in a folder of the test's own.
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path own = std::filesystem::temp_directory_path() / "trovik-dino-menu-clip";
    std::filesystem::remove_all(own);
    std::filesystem::create_directories(own / "gfx" / "DINO_MENU");
    std::filesystem::current_path(own);
    // Cleans up in its destructor, so it also runs when an ASSERT returns early. The directory has
    // to be changed back before the folder is removed.
    struct Leave {
        std::filesystem::path home, own;
        ~Leave() {
            SetTheFileSystem(nullptr);
            std::filesystem::current_path(home);
            std::filesystem::remove_all(own);
        }
    } leave{home, own};
    auto write = [](const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const Bytes picture = WriteBmp(BmpSpec{40, 20, 24}, [](int, int) { return 0x804020u; });
    // Two buttons with two pictures each. Only button 00 also gets a clip, written below as
    // 00_02.av to serve as its third frame.
    for (const char* name : {"back.bmp", "00_00.bmp", "00_01.bmp", "01_00.bmp", "01_01.bmp"})
        write("gfx/DINO_MENU/" + std::string(name), picture);
    AvMovie movie;
    std::string error;
    // One frame of 8 by 6 pixels with three bytes each. The size differs on purpose from the 40 by
    // 20 pictures, so that the size of the third frame tells where it came from.
    ASSERT_TRUE(EncodeAvVideo(AvCodec::Uncompressed, 8, 6, {std::vector<uint8_t>(8 * 6 * 3, 200)}, 1, 15, movie,
                              &error))
        << error;
    write("gfx/DINO_MENU/00_02.av", WriteAvMovie(movie));
    std::unique_ptr<VirtualFileSystem> disk = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
    SetTheFileSystem(disk.get());
    {
        // The inner block releases the screen, and with it the opened clip, before the file system
        // goes and the folder is deleted.
        Config("[\\TROVIK\\DINO_MENU]\nButtons = {{10, 10}, {110, 10}}\n");
        DinoMenuModule module(config_, "DINO_MENU");
        RefPtr<Screen> screen = module.CreateScreen();
        ASSERT_TRUE(screen);
        std::vector<ExitButton*> buttons;
        ExitButtons(*screen, &buttons);
        ASSERT_EQ(buttons.size(), 2u);
        // Frames count from 0: 0 and 1 are the pictures and 2 is the pressed one. A size of 8 by 6
        // proves that the clip was found in the menu's folder.
        RefPtr<Picture> pressed = buttons[0]->GetFrameList()->GetFrame(2);
        ASSERT_TRUE(pressed);
        int width = 0;
        int height = 0;
        pressed->GetSize(&width, &height);
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 6);
    }
}

TEST_F(MenuTest, StoryMenuLayoutAndStop) {
    In("gfx\\bajki_menu\\");
    for (const char* b : {"CHIN", "EDYT", "ANIM", "PICT", "PIECES", "LAB", "SCENKI", "WYJ"}) PutButton(b);
    int hidden = 0;
    // Adding the bool counts just the calls that hide the cursor; a call that shows it adds 0.
    SetCursorHiddenSetter([&](bool h) { hidden += h; });
    StoryMenuModule module(config_, "BAJKI_MENU");
    Show(module.CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_TRUE(Played("wav\\bajki_menu\\powitanie.wav"));
    std::vector<ExitButton*> buttons;
    ExitButtons(CurrentScreen(), &buttons);
    ASSERT_EQ(buttons.size(), 8u) << "seven entries and the question's yes";
    EXPECT_EQ(buttons[3]->GetPos().x, 392);
    EXPECT_EQ(buttons[3]->Value(), 3);
    // Hovering while the greeting plays shows the hover frame, its sound stopped at once.
    MoveMouse(Inside(POINT{41, 398}));
    EXPECT_EQ(buttons[6]->GetState(), 1);
    EXPECT_TRUE(Played("wav\\bajki_menu\\06.wav"));
    // The hover sound is both played and stopped, so Played alone would not tell silence from
    // speech here. In the main menu a silenced hover sound is not played at all.
    EXPECT_FALSE(menuSound_.stopped_.empty());
    Click(Inside(POINT{41, 398}));
    int value = 0;
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 6);
    // Stopping the screen hides the cursor, exactly once.
    CurrentScreen().Stop();
    EXPECT_EQ(hidden, 1);
    Show(module.CreateScreen());
    EXPECT_EQ(std::count(menuSound_.played_.begin(), menuSound_.played_.end(), "wav\\bajki_menu\\powitanie.wav"), 1);
}

// Fixes how Menu2Controller reads a pair from its menu: code 4 answers 1, code 2 answers 2, code 0
// changes nothing, and code 1 starts the item picked by the value and answers 0, which means carry
// on.
TEST_F(MenuTest, Menu2ControllerPolicy) {
    struct Case {
        const char* name;
        int code;
        int value;
        int answer;
        const char* next;
    };
    const Case cases[] = {
        {"film button", 4, 0, 1, "menu"},
        {"menu button", 2, 0, 2, "menu"},
        {"still running", 0, 0, 0, "menu"},
        {"item A", 1, 0, 0, "a"},
        {"item B", 1, 1, 0, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto menu = MakeRef<ProbeModule>("menu");
        auto a = MakeRef<ProbeModule>("a");
        auto b = MakeRef<ProbeModule>("b");
        Menu2Controller controller(menu, a, b);
        controller.Start(5);
        EXPECT_EQ(controller.Advance(c.code, c.value), c.answer);
        EXPECT_EQ(module_test::NextScreen(controller), c.next);
    }
    auto menu = MakeRef<ProbeModule>("menu");
    auto a = MakeRef<ProbeModule>("a");
    // A controller with its second item missing. The calls that follow build on each other, since
    // what a code means depends on whether the menu or an item is being shown.
    Menu2Controller controller(menu, a, nullptr);
    controller.Advance(1, 0);
    EXPECT_EQ(a->starts, std::vector<int>{0});
    // Code 2 from an item does not leave the controller as it does from the menu. It returns to
    // the menu, which is started with the item's value, here 13.
    EXPECT_EQ(controller.Advance(2, 13), 0) << "the item is done: back to the menu";
    EXPECT_EQ(menu->starts.back(), 13);
    EXPECT_EQ(module_test::NextScreen(controller), "menu");
    EXPECT_EQ(controller.Advance(1, 1), 0) << "a missing item leaves the menu shown";
    EXPECT_EQ(module_test::NextScreen(controller), "menu");
}

// Items are level modules whose first and last level are the same, so level 4 becomes the range
// 4-4. A number that names no usable item gives null.
TEST_F(MenuTest, Menu2ItemsAreLevelModulesOfOneLevel) {
    ModuleMakers makers;
    std::vector<std::string> made;
    for (ModuleKind k : {ModuleKind::kAnimkiModule, ModuleKind::kColorModule, ModuleKind::kPuzzleModule,
                         ModuleKind::kPiecesModule}) {
        // The makers note the kind and range they were asked for and hand back a probe, so the
        // request can be checked without building a real puzzle.
        makers.Register(k, [&made, k](Registry&, const ModuleMakerArgs& a) -> RefPtr<Module> {
            made.push_back(std::to_string(static_cast<int>(k)) + ":" + std::to_string(a.first) + "-" +
                           std::to_string(a.last));
            return MakeRef<ProbeModule>("item");
        });
    }
    EXPECT_TRUE(MakeMenu2Item(config_, makers, 1, 4));
    EXPECT_TRUE(MakeMenu2Item(config_, makers, 9, 2));
    EXPECT_FALSE(MakeMenu2Item(config_, makers, 5, 1));
    EXPECT_FALSE(MakeMenu2Item(config_, makers, 10, 1));
    EXPECT_FALSE(MakeMenu2Item(config_, makers, 7, 1)) << "no maker";
    // Exactly two requests are noted, so the refused numbers never reached a maker. The comparison
    // comes before MakeMenu2, whose items go through the same makers.
    EXPECT_EQ(made, (std::vector<std::string>{std::to_string(static_cast<int>(ModuleKind::kAnimkiModule)) + ":4-4",
                                              std::to_string(static_cast<int>(ModuleKind::kPiecesModule)) + ":2-2"}));
    EXPECT_TRUE(dynamic_cast<Menu2Controller*>(MakeMenu2(config_, makers, 1, 1, 3, 2).get()));
}

// One click has to change several process-wide settings together: the language, the film audio
// track, the window title and the root under which configuration is looked up first.
TEST_F(MenuTest, LanguageChoiceMakesTheLanguageTheProgramsOwn) {
    In("gfx\\lang\\");
    PutButton("EN");
    PutButton("DE");
    Config("[LANG]\nbuttons = {{{10, 10}, 1, \"en\"}, {{110, 10}, 2, \"de\"}}\ntitles = {\"Trovik\", \"Trowik\"}\n");
    std::string title;
    SetWindowTitleSetter([&](const char* t) { title = t; });
    LanguageChoiceModule module(config_, "LANG");
    Show(module.CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_EQ(ChosenLanguageIndex(), -1);
    MoveMouse(Inside(POINT{110, 10}));
    EXPECT_TRUE(Played("wav\\LANG\\de.wav"));
    Click(Inside(POINT{110, 10}));
    int value = -1;
    // The exit value is 0 although language 2 was chosen. The choice travels through the global
    // state checked below and not through the exit pair.
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ChosenLanguageIndex(), 2);
    EXPECT_EQ(FilmAudioTrack(), 2);
    EXPECT_EQ(GetLanguage(), "de");
    EXPECT_EQ(title, "Trowik");
    // The root is the language's name in upper case. It stays in force when the configuration is
    // replaced below, which is also why TearDown has to reset it.
    EXPECT_EQ(config_.OverrideRoot(), "DE");
    // Keys are now looked up under the language's tree first.
    Config("[\\DE]\n[\\DE\\TROVIK]\nWord = 7\n[\\TROVIK]\nWord = 1\n");
    // Both trees define Word. The full path \TROVIK\Word is tried as \DE\TROVIK\Word first, which
    // gives 7, and the plain 1 is passed over.
    EXPECT_EQ(config_.GetInt("\\TROVIK\\Word", 0), 7);
}

// Checks the module trees that the registered makers build from number lists: which wrapper stands
// where, and what it contains. No screen is shown here, so the casts to the concrete types carry
// the test.
TEST_F(MenuTest, RegisteredMakersBuildTheFlows) {
    ModuleMakers makers;
    RegisterMenuModules(makers);
    for (ModuleKind k : {ModuleKind::kLevelMenuModule, ModuleKind::kLevelChoiceModule, ModuleKind::kMainMenu,
                         ModuleKind::kStoryMenu, ModuleKind::kSectionMenu, ModuleKind::kDinoMenu,
                         ModuleKind::kSubMenu, ModuleKind::kLanguageChoiceModule})
        EXPECT_TRUE(makers.Has(k)) << static_cast<int>(k);
    std::vector<std::string> puzzles;
    for (ModuleKind k : {ModuleKind::kAnimkiModule, ModuleKind::kBPuzzleModule, ModuleKind::kTollwenLabModule}) {
        makers.Register(k, [&puzzles](Registry&, const ModuleMakerArgs& a) -> RefPtr<Module> {
            // Notes name and level range, for example "hej:1-9", and returns a probe in place of
            // the level.
            puzzles.push_back(a.name.Str() + ":" + std::to_string(a.first) + "-" + std::to_string(a.last));
            return MakeRef<ProbeModule>("level");
        });
    }
    // "ActiveLoading" is read relative to the section current when the tree is built.
    Config("ActiveLoading = 1\n[MENU]\nModules = {\"hej\", \"ho\"}\n[\\TROVIK\\FARM]\nModules = {{100}}\n");
    config_.SetCurrentSection("\\TROVIK\\");
    // Wraps the text as a setting so that the ordinary configuration parser turns it into a list.
    // The temporary registry dies on return, so the tree may not depend on it.
    auto build = [&](const char* text) {
        Registry lists;
        ParseConfigString(lists, (std::string("L = ") + text).c_str());
        return BuildModule(config_, lists.GetList("L"), makers);
    };
    {
        SCOPED_TRACE("level menu");
        // The level menu is wrapped in a waiting screen, so the menu has to be taken out with
        // Wrapped before its own settings can be read.
        RefPtr<Module> m = build("{11, 1, 5}");
        auto* pw = dynamic_cast<PleaseWaitModule*>(m.get());
        ASSERT_NE(pw, nullptr);
        auto* menu = dynamic_cast<LevelMenuModule*>(pw->Wrapped().get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Word(), "animki");
        EXPECT_TRUE(menu->Switches());
    }
    {
        SCOPED_TRACE("set-based level menu");
        RefPtr<Module> m = build("{35, 2, 4}");
        auto* pw = dynamic_cast<PleaseWaitModule*>(m.get());
        ASSERT_NE(pw, nullptr);
        auto* menu = dynamic_cast<LevelChoiceModule*>(pw->Wrapped().get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Word(), "lab");
        EXPECT_FALSE(menu->Switches());
    }
    {
        SCOPED_TRACE("MENU flow");
        // The level menus built above may have gone through the same recording makers, so the list
        // starts afresh here.
        puzzles.clear();
        RefPtr<Module> m = build("{42}");
        auto* sequence = dynamic_cast<MenuSequence*>(m.get());
        ASSERT_NE(sequence, nullptr);
        ASSERT_EQ(sequence->Children().size(), 2u);
        auto* set = dynamic_cast<ModuleSet*>(sequence->Children()[1].get());
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->Children().size(), 2u);
        auto* entry = dynamic_cast<PleaseWaitModule*>(set->Children()[1].get());
        ASSERT_NE(entry, nullptr);
        auto* menu = dynamic_cast<MenuLevelMenuModule*>(entry->Wrapped().get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->EntryName(), "ho");
        // Both names in Modules have had their puzzle made with levels 1 to 9 as soon as the tree
        // is built, before any entry is chosen.
        EXPECT_EQ(puzzles, (std::vector<std::string>{"hej:1-9", "ho:1-9"}));
    }
    {
        SCOPED_TRACE("section flow with active loading");
        // The flow has a single step here because no language choice is configured. ActiveLoading
        // = 1 puts an ActiveWaitingModule in front of the menu.
        RefPtr<Module> m = build("{50, \"FARM\"}");
        auto* flow = dynamic_cast<LinearSequence*>(m.get());
        ASSERT_NE(flow, nullptr);
        ASSERT_EQ(flow->Children().size(), 1u);
        auto* sequence = dynamic_cast<MenuSequence*>(flow->Children()[0].get());
        ASSERT_NE(sequence, nullptr);
        auto* wait = dynamic_cast<ActiveWaitingModule*>(sequence->Children()[0].get());
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->Picture(), "gfx\\ActiveWaiting\\screenMain");
        EXPECT_EQ(wait->Parameter(), 0);
    }
    {
        SCOPED_TRACE("root flow with the language choice");
        // This configuration has no ActiveLoading, so the plain PleaseWaitModule is expected
        // again. LangChoose adds the language choice as a first step, making two children.
        Config("LangChoose = \"LANG\"\n[MAIN_MENU]\nModules = {{100}}\n");
        RefPtr<Module> m = build("{0}");
        auto* flow = dynamic_cast<LinearSequence*>(m.get());
        ASSERT_NE(flow, nullptr);
        ASSERT_EQ(flow->Children().size(), 2u);
        EXPECT_NE(dynamic_cast<LanguageChoiceModule*>(flow->Children()[0].get()), nullptr);
        auto* sequence = dynamic_cast<MenuSequence*>(flow->Children()[1].get());
        ASSERT_NE(sequence, nullptr);
        EXPECT_NE(dynamic_cast<PleaseWaitModule*>(sequence->Children()[0].get()), nullptr);
    }
}

// Plays a whole visit by feeding exit pairs to the sequence: waiting screen, menu, entry, waiting
// screen, menu, exit. An answer of 0 means the sequence goes on and 1 that it has ended.
TEST_F(MenuTest, MenuSequenceRoundTrip) {
    In("gfx\\menu\\");
    // A main-menu choice starts its entry; when the entry is done the menu is back.
    module_test::WaitingScreensScope waiting;
    Config("[MAIN_MENU]\nSimple = 1\nDesc = {{\"a\", \"s\", {0, 0}}, {\"x\", \"s\", {0, 0}}}\n");
    auto entry = MakeRef<ProbeModule>("entry");
    auto set = MakeRef<ModuleSet>(true);
    set->AddChild(entry);
    RefPtr<Module> menu = LaunchMainMenu(config_, set);
    menu->Start(0);
    EXPECT_EQ(module_test::NextScreen(*menu), "please-wait");
    // Ends the waiting screen, so the screen created next is the menu itself.
    EXPECT_EQ(menu->Advance(1, -1), 0);
    Show(menu->CreateScreen());
    ASSERT_TRUE(host_.screen_);
    EXPECT_EQ(menu->Advance(1, 0), 0);
    EXPECT_EQ(entry->starts, std::vector<int>{0});
    EXPECT_EQ(module_test::NextScreen(*menu), "entry");
    // The entry is done, and the waiting screen comes before the menu once more. The value 13 does
    // not end the sequence.
    EXPECT_EQ(menu->Advance(2, 13), 0);
    EXPECT_EQ(module_test::NextScreen(*menu), "please-wait");
    EXPECT_EQ(menu->Advance(1, -1), 0);
    EXPECT_EQ(menu->Advance(2, 0), 1) << "the exit entry leaves the menu";
}

}  // namespace

namespace {

// A clip that has played to its end once the test says so.
class TestClip : public BoxPicture {
public:
    TestClip() : BoxPicture(40, 20, 0x200) {}
    void Start() override { finished_ = false; }
    bool IsFinished() override { return finished_; }
    bool finished_ = true;
};

TEST_F(MenuTest, MainMenuButtonWaitsForItsPressedClip) {
    auto clip = MakeRef<TestClip>();
    auto frames = MakeRef<FrameList>(MakeRef<BoxPicture>(40, 20, 0x100));
    frames->Add(MakeRef<BoxPicture>(40, 20, 0x101));
    // Added third, so the clip is frame 2, the one a pressed button shows. Frames 0 and 1 are
    // still pictures for rest and hover.
    frames->Add(clip);
    auto button = MakeRef<MainMenuButton>(POINT{100, 100}, 1, 3, 0.0);
    button->SetFrameList(frames);
    AddState(*button, Voice("hover.wav"), 1, -1);
    CurrentScreen().AddChild(button);
    EXPECT_TRUE(button->ReadyToLeave());
    // Silenced by the greeting, the hover sound does not speak.
    CurrentScreen().Broadcast(kMenuSilence, nullptr);
    // Silence applies to sound alone, and it lasts until kMenuSpeak arrives. The pointer then
    // leaves and enters again, because the hover sound goes with entering.
    MoveMouse(POINT{110, 110});
    EXPECT_FALSE(Played("wav\\LANG\\hover.wav") || Played("wav\\hover.wav"));
    MoveMouse(POINT{300, 300});
    CurrentScreen().Broadcast(kMenuSpeak, nullptr);
    MoveMouse(POINT{110, 110});
    EXPECT_TRUE(Played("wav\\hover.wav"));
    menuSound_.FinishAll();
    CurrentScreen().OnLButtonDown(cursor_);
    int value = 0;
    // The exit code is there as soon as the button is pressed, while the clip is still running.
    // Whoever leaves the menu must therefore ask ReadyToLeave as well, or the clip is cut short.
    EXPECT_EQ(button->GetExitCode(&value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(button->ReadyToLeave()) << "the pressed clip plays first";
    clip->finished_ = true;
    EXPECT_TRUE(button->ReadyToLeave());
}

// Layers marked as main decide the hit test and the size; the others are only decoration around
// them. Otherwise a wide effect layer would make the button react far outside its visible shape.
TEST_F(MenuTest, LayeredPicturesTakeTheMouseByTheirMainLayer) {
    auto picture = MakeRef<LayeredPicture>();
    picture->Add(MakeRef<BoxPicture>(200, 100, 0x1), POINT{-50, -50}, false);
    // A main layer of 40 by 20 at offset (10, 5), solid only in its left 20 by 20 pixels. The
    // point (15, 10) falls on its pixel (5, 5), which is solid.
    picture->Add(MakeRef<BoxPicture>(40, 20, RECT{0, 0, 20, 20}, 0x2), POINT{10, 5}, true, true);
    // A null picture is ignored and not stored as an empty layer, so the count stays at 2.
    picture->Add(nullptr, POINT{0, 0}, true);
    EXPECT_EQ(picture->Count(), 2);
    EXPECT_FALSE(picture->IsTransparentAt(POINT{15, 10}));
    EXPECT_TRUE(picture->IsTransparentAt(POINT{5, 10})) << "the wave under it does not count";
    // This is pixel (35, 5) of the main layer: within its 40 by 20 box but outside the solid part.
    // The test therefore looks at the picture's own transparency and not just its bounds.
    EXPECT_TRUE(picture->IsTransparentAt(POINT{45, 10}));
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    // The size reaches from the origin to the far corner of the main layer: 10 + 40 = 50 and 5 +
    // 20 = 25. The other layer, which extends to x = 150, is left out.
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 25);
    auto none = MakeRef<LayeredPicture>();
    // Without layers nothing can be hit and nothing is left to wait for, so an empty picture never
    // blocks a menu.
    EXPECT_TRUE(none->IsTransparentAt(POINT{0, 0}));
    EXPECT_TRUE(none->IsFinished());
}

}  // namespace

namespace {

// With Simple = 0 an element also names a sound for the press. Two lengths of element are
// accepted, the longer having one more point before its last number, and both must give the same
// states and sounds.
TEST_F(MenuTest, MainMenuFilmFormsSpeakTheirSounds) {
    In("gfx\\menu\\");
    struct Case {
        const char* name;
        const char* element;
    };
    const Case cases[] = {
        {"seven elements", "{\"e\", \"hi\", \"push\", {0, 0}, {0, 0}, {0, 0}, -1}"},
        {"eight elements", "{\"e\", \"hi\", \"push\", {0, 0}, {0, 0}, {0, 0}, {5, 5}, 1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config(std::string("[MAIN_MENU]\nSimple = 0\nDesc = {") + c.element + ", " + c.element + "}\n");
        RefPtr<Screen> screen = NewMainMenuScreen(config_);
        ASSERT_TRUE(screen);
        std::vector<ExitButton*> buttons;
        ExitButtons(*screen, &buttons);
        ASSERT_EQ(buttons.size(), 2u);
        for (ExitButton* b : buttons) {
            // State 1 is hovering and state 2 the press, so "hi" and "push" have to land on
            // different states. Both buttons are checked, as the last one is an exit and must not
            // lose its sounds.
            EXPECT_EQ(b->StateCount(), 3);
            ASSERT_TRUE(b->FindStateSound(1, -1));
            EXPECT_EQ(b->FindStateSound(1, -1)->FileName(), "wav\\menu\\hi.wav");
            ASSERT_TRUE(b->FindStateSound(2, -1));
            EXPECT_EQ(b->FindStateSound(2, -1)->FileName(), "wav\\menu\\push.wav");
        }
        EXPECT_EQ(Reports(*screen), (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
    }
}

// Each optional setting adds its own part to the section menu. Reports, question, help buttons and
// eyes are all checked in every case, so a part that appears unasked is noticed as well.
TEST_F(MenuTest, SectionMenuExtraButtons) {
    In("gfx\\farm\\");
    for (const char* b : {"WYJ", "WYZEJ", "POM", "OCZY", "00_"}) PutButton(b);
    struct Case {
        const char* name;
        const char* settings;
        std::vector<std::pair<int, int>> reports;  // after the intro
        bool question;
        int helpButtons;
        bool eyes;
    };
    // Start, target and step are all zero, so the frames have arrived from the beginning and a
    // single update ends the intro.
    const std::string motion = "MotionSprites = {{{0, 0}, {0, 0}, {0, 0}, {10, 300}, {0}}, "
                               "{{0, 0}, {0, 0}, {0, 0}, {500, 400}, {0}}}\n";
    // The plain exit and the exit that asks give the same reports, (1, 0) and (2, 0); the question
    // flag is what tells them apart. The up button comes ahead of the entries, and HelpPosition
    // and HelpPos add one help button each.
    const Case cases[] = {
        {"every element an entry", "", {{1, 0}, {1, 1}}, false, 0, false},
        {"a plain exit", "ExitMenuButton = 2\n", {{1, 0}, {2, 0}}, false, 0, false},
        {"an exit that asks", "ExitMenuButton = 1\n", {{1, 0}, {2, 0}}, true, 0, false},
        {"up and both helps", "MenuUpPosition = {600, 10}\nHelpPosition = {600, 100}\nHelpPos = {600, 200}\n",
         {{2, 0}, {1, 0}, {1, 1}}, false, 2, false},
        {"eyes", "Eyes = {300, 10}\npositionOne = 100\npositionTwo = 500\n", {{1, 0}, {1, 1}}, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new registry for every case keeps out the settings of the previous one, and also the
        // MenuSound mark that a shown section menu writes.
        Registry fresh;
        // The case's settings follow the motion line, so they belong to the FARM section that was
        // opened last.
        ParseConfigString(fresh, ("[\\TROVIK]\n[\\TROVIK\\FARM]\n" + motion + c.settings).c_str());
        SectionMenuModule module(fresh, "FARM");
        Show(module.CreateScreen());
        ASSERT_TRUE(host_.screen_);
        Frames(1);
        EXPECT_EQ(Reports(CurrentScreen()), c.reports);
        EXPECT_EQ(CurrentScreen().FindByName("ExitScreen") != nullptr, c.question);
        int helps = 0;
        for (const RefPtr<Sprite>& child : CurrentScreen().Children()) helps += child->HasName("HelpButton");
        EXPECT_EQ(helps, c.helpButtons);
        auto* eyes = dynamic_cast<StateSprite*>(CurrentScreen().FindByName("oczy").get());
        EXPECT_EQ(eyes != nullptr, c.eyes);
        if (eyes) {
            // positionOne and positionTwo are the ends of the middle band and belong to it: 100
            // and 500 give frame 0, 99 gives 1 and 501 gives 2.
            for (auto [x, frame] : std::vector<std::pair<int, int>>{{99, 1}, {100, 0}, {500, 0}, {501, 2}}) {
                MoveMouse(POINT{x, 470});
                Frames(1);
                EXPECT_EQ(eyes->GetState(), frame) << x;
            }
        }
    }
}

}  // namespace
