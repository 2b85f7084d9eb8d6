/*
 * Tests the yeti hunt, in which a figure shows up in one of several places and each catch fills a
 * part of a panel until the whole yeti's film ends the game. The first group assembles the screen
 * by hand in MakeHunt, with stub films whose end the test decides, scripted random draws and a
 * recording sound system, so that each appearance can be foretold. The second group writes real
 * pictures and films to a folder and builds the screen through the registered module. Both rely on
 * global hooks that set-up installs and tear-down must take back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "activities/games/yeti/register.h"
#include "activities/games/yeti/yeti_module.h"
#include "activities/games/yeti/yeti_screen.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/virtual_file_system.h"
#include "engine/video/video_picture.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/window_hooks.h"
#include "platform/crt/crt_rand.h"
#include "tests/framework/widgets/widget_fixture.h"
#include "tools/movie/av_writer.h"

namespace {

// A 30 x 30 opaque film stand-in: starting it rewinds, the test ends it.
class FilmStub : public BoxPicture {
  public:
    explicit FilmStub(DWORD colour) : BoxPicture(30, 30, colour) {}
    // Starting clears the finished flag, so a stub used again counts as playing until the test
    // ends it anew. The count of starts shows whether a film was really restarted and not just
    // shown.
    void Start() override {
        finished_ = false;
        ++starts_;
    }
    bool IsFinished() override { return finished_; }
    bool finished_ = false;
    int starts_ = 0;
};

// rand() answers from a list, then counts up.
std::vector<int> g_rand;
size_t g_randNext = 0;
// This count runs on from test to test, because set-up rewinds just the list. A test that depends
// on a draw must script it. Counting up, rather than repeating one number, lets a loop that draws
// until it finds a free form come to an end.
int g_randCount = 0;
int ScriptedRand() { return g_randNext < g_rand.size() ? g_rand[g_randNext++] : g_randCount++; }

// A child that reports a fixed exit code.
class CodeSprite : public PictureSprite {
  public:
    CodeSprite(int code, int value) : PictureSprite(POINT{0, 0}), code_(code), value_(value) {}
    // The value is written even when the code is 0, so the screen's own handling of the value can
    // be told apart from the child's.
    int GetExitCode(int* value) override {
        *value = value_;
        return code_;
    }
    int code_, value_;
};

class YetiSounds : public RecordingSoundSystem {
  public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        streams_.push_back(std::string(name) + "@" + std::to_string(volume));
        // The high base keeps stream handles apart from small running numbers, though both come
        // from the same counter. Adding the handle to playing_ makes the stream count as playing.
        const int handle = 0x40000000 + ++lastHandle_;
        playing_.insert(handle);
        return handle;
    }
    void SetVolume(int handle, int volume, int fade) override {
        // Both numbers are packed into one for easy comparison: volume 96 with fade 0 is recorded
        // as 96000. This stays unambiguous for fades from 0 to 999.
        volumes_.push_back({handle, volume * 1000 + fade});
    }
    std::vector<std::string> streams_;
    std::vector<std::pair<int, int>> volumes_;  // handle, volume * 1000 + fade
};

class YetiTest : public WidgetScene {
  protected:
    void SetUp() override {
        WidgetScene::SetUp();
        // This comes after the base set-up so that the recorder replaces the sound system of the
        // base fixture.
        SetTheSoundSystem(&sounds_);
        SetCursorHiddenSetter([this](bool hidden) { hidden_.push_back(hidden); });
        g_rand.clear();
        g_randNext = 0;
        SetCrtRandHook(ScriptedRand);
    }
    // The screen and everything it holds are released first, while the hooks and the recorder are
    // still in place. The hooks go next, since one of them captures this fixture.
    void TearDown() override {
        host_.screen_ = nullptr;
        screen_ = nullptr;
        yeti_ = nullptr;
        panel_ = nullptr;
        films_ = nullptr;
        stubs_.clear();
        wholeBody_ = nullptr;
        SetCrtRandHook(nullptr);
        SetCursorHiddenSetter(nullptr);
        TheModuleMakers().Clear();
        // The recorder is a member and dies with the fixture, so the global pointer must be moved
        // off it. The base tear-down then finds its own sound system set, as it left it.
        SetTheSoundSystem(&sound_);
        WidgetScene::TearDown();
    }

    // A screen with the panel and the yeti over ten film stand-ins.
    void MakeHunt(std::vector<POINT> places, std::vector<int> modes, YetiSettings settings = {}) {
        // The screen asks this function for the film of the whole yeti. The film is handed over
        // already started, and wholeBody_ keeps a second reference so that a test can end it.
        screen_ = MakeRef<YetiScreen>(settings, [this] {
            wholeBody_ = MakeRef<FilmStub>(0x77);
            wholeBody_->Start();
            return RefPtr<Picture>(wholeBody_);
        });
        std::vector<RefPtr<StateSprite>> parts;
        for (int i = 0; i < kYetiForms; ++i) {
            auto part = MakeRef<StateSprite>(POINT{500, 40 * i}, true);
            // Two frames per part: state 0 while it is missing and state 1 once it is caught.
            part->SetFrameList(ButtonFrames(2));
            parts.push_back(part);
        }
        panel_ = MakeRef<PictureSprite>(POINT{464, -16});
        screen_->BuildReadyArea(panel_, parts);
        films_ = FrameList::FrameListEmpty();
        stubs_.clear();
        // Ten films are five forms in two modes: the index is the form plus 5 times the mode, so
        // form 3 in mode 1 is film 8.
        for (int i = 0; i < 10; ++i) {
            stubs_.push_back(MakeRef<FilmStub>(0x200 + i));
            films_->Add(stubs_.back());
        }
        yeti_ = MakeRef<YetiSprite>(std::move(places), std::move(modes));
        yeti_->SetFrameList(films_);
        // The owner is set before the yeti joins the screen, so a catch has a screen to report to.
        yeti_->SetOwner(screen_.get());
        yeti_->SetState(0);
        screen_->AddChild(yeti_);
        // The host needs the screen too, because clicks go through it.
        host_.screen_ = screen_;
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) screen_->Update();
    }
    // The state is also the index of the film on show, so this ends the film the yeti is playing
    // and no other.
    void EndShownFilm() { stubs_[static_cast<size_t>(yeti_->GetState())]->finished_ = true; }
    // The sounds of the last click have ended.
    void ClickYeti() {
        sounds_.FinishAll();
        // The position is read at the moment of the click, because a catch moves the yeti. Five
        // pixels in is well inside the 30 x 30 film.
        Click(POINT{yeti_->GetPos().x + 5, yeti_->GetPos().y + 5});
    }
    bool Contains(Sprite* s) {
        for (const auto& c : screen_->Children())
            if (c.get() == s) return true;
        return false;
    }

    YetiSounds sounds_;
    std::vector<bool> hidden_;
    RefPtr<YetiScreen> screen_;
    RefPtr<PictureSprite> panel_;
    RefPtr<FrameList> films_;
    std::vector<RefPtr<FilmStub>> stubs_;
    RefPtr<YetiSprite> yeti_;
    RefPtr<FilmStub> wholeBody_;
};

TEST_F(YetiTest, TheYetiFirstShowsUp150UpdatesAfterFilmZeroHasPlayed) {
    g_rand = {1, 3};  // place 1, form 3
    MakeHunt({{10, 10}, {200, 100}}, {0, 1});
    // Updates do not count towards the wait until the film has ended, however many there are.
    Updates(20);
    EXPECT_EQ(yeti_->WaitTicks(), 0) << "the first film is still playing";
    EXPECT_EQ(yeti_->GetPos().x, -100);

    EndShownFilm();
    Updates(149);
    EXPECT_EQ(yeti_->GetPos().x, -100);
    EXPECT_EQ(yeti_->WaitTicks(), 149);
    // The 150th update brings the yeti out and sets the wait back to 0. Draw 1 picks the place
    // (200, 100) and draw 3 the form.
    Updates(1);
    EXPECT_EQ(yeti_->GetPos().x, 200);
    EXPECT_EQ(yeti_->GetPos().y, 100);
    EXPECT_EQ(yeti_->GetState(), 3 + 5) << "form 3 in the place's mode 1";
    EXPECT_EQ(stubs_[8]->starts_, 1) << "the film plays from its start";
    EXPECT_EQ(yeti_->WaitTicks(), 0);
}

TEST_F(YetiTest, EveryCatchFillsAPartAndACaughtFormNeverComesBack) {
    // Place 0 and form 2 at each pick; once 2 is caught the loop draws on
    // until it finds a free form.
    g_rand = {0, 2, 0, 2, 2, 4, 0, 4, 0, 0, 4, 1, 0, 1, 3};
    MakeHunt({{100, 100}}, {});
    yeti_->Appear();
    ASSERT_EQ(yeti_->Form(), 2);

    std::vector<int> caught;
    for (int i = 0; i < kYetiForms; ++i) {
        const int form = yeti_->Form();
        EXPECT_TRUE(yeti_->IsFree(form)) << "catch " << i;
        caught.push_back(form);
        ClickYeti();
        EXPECT_EQ(screen_->ReadyParts()[static_cast<size_t>(form)]->GetState(), 1);
        EXPECT_FALSE(yeti_->IsFree(form));
        // A catch brings the next appearance at once, without an update. The fifth has none to
        // follow, so its state is left out.
        if (i < kYetiForms - 1) {
            EXPECT_LT(yeti_->GetState(), 5) << "without a mode only films 0-4";
        }
    }
    EXPECT_EQ(caught, (std::vector<int>{2, 4, 0, 1, 3}));
    EXPECT_EQ(std::count(sounds_.played_.begin(), sounds_.played_.end(), "wav\\yeti\\flash.wav"),
              5);
    // The screen is 480 high, so at y = 480 nothing of the yeti is visible any more.
    EXPECT_EQ(yeti_->GetPos().y, 480) << "below the screen";
    EXPECT_TRUE(screen_->Finished());
}

TEST_F(YetiTest, TheLastFreeFormKeepsAppearingUntilCaught) {
    MakeHunt({{100, 100}, {300, 100}}, {0, 0});
    for (int form : {0, 1, 2, 3}) {
        // The two scripted draws serve the Appear below. The catch then draws its next appearance
        // from the running count, and the following round overrides that with its own Appear.
        g_rand = {0, form};
        g_randNext = 0;
        yeti_->Appear();
        ClickYeti();
    }
    for (int round = 0; round < 3; ++round) {
        // After the place, the draws 0, 1, 2, 3 and 0 are all caught forms and must be passed over
        // before 4 is accepted. Appearing again without a click changes nothing in the count of
        // catches.
        g_rand = {round, 0, 1, 2, 3, 0, 4};
        g_randNext = 0;
        yeti_->Appear();
        EXPECT_EQ(yeti_->Form(), 4);
    }
    EXPECT_EQ(screen_->CaughtCount(), 4);
    EXPECT_FALSE(screen_->Finished());
}

TEST_F(YetiTest, TheFifthCatchReplacesThePanelByTheWholeYeti) {
    MakeHunt({{100, 100}}, {0});
    for (int form = 0; form < kYetiForms; ++form) {
        // Rewinding the list for each round fixes the form, so the catches come in the order 0 to
        // 4.
        g_rand = {0, form};
        g_randNext = 0;
        yeti_->Appear();
        ClickYeti();
    }
    EXPECT_FALSE(Contains(panel_.get()));
    for (const auto& part : screen_->ReadyParts()) EXPECT_FALSE(Contains(part.get()));
    ASSERT_TRUE(screen_->WholeBody());
    EXPECT_TRUE(Contains(screen_->WholeBody().get()));
    // The whole yeti takes over the place of the panel, which MakeHunt put at (464, -16).
    EXPECT_EQ(screen_->WholeBody()->GetPos().x, 464);
    EXPECT_EQ(screen_->WholeBody()->GetPos().y, -16);
    // The flash is still the last sound on the fifth catch, so the other one is searched for in
    // the whole record.
    EXPECT_EQ(sounds_.played_.back(), "wav\\yeti\\flash.wav");
    EXPECT_NE(std::find(sounds_.played_.begin(), sounds_.played_.end(), "wav\\yeti\\yeti.wav"),
              sounds_.played_.end());

    int value = -5;
    // Completing the yeti is not enough to leave: the query answers 0 until the film has ended,
    // and then 2 with the value 13.
    EXPECT_EQ(screen_->GetExitCode(&value), 0) << "the film still plays";
    Updates(300);
    EXPECT_EQ(yeti_->GetPos().y, 480) << "no more appearances";
    wholeBody_->finished_ = true;
    EXPECT_EQ(screen_->GetExitCode(&value), 2);
    EXPECT_EQ(value, 13);
}

// In the normal mode a child's code passes through but its value is dropped, so 4 with 7 becomes 4
// with 0. NormalExit turns that code into 2. The old control mode hands on both code and value of
// the child and takes no notice of the finished film.
TEST_F(YetiTest, ExitQueryFollowsTheModeKeys) {
    struct Case {
        const char* name;
        bool oldControl, normalExit, finished, filmOver;
        int childCode, childValue;
        int code, value;
    };
    const Case cases[] = {
        {"running", false, false, false, false, 0, 0, 0, 0},
        {"menu button", false, false, false, false, 2, 0, 2, 0},
        {"other button code", false, false, false, false, 4, 7, 4, 0},
        {"other code with NormalExit", false, true, false, false, 4, 7, 2, 0},
        {"film playing", false, false, true, false, 0, 0, 0, 0},
        {"film over", false, false, true, true, 0, 0, 2, 13},
        {"old control mode: children only", true, false, true, true, 4, 7, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YetiSettings settings;
        settings.oldControlMode = c.oldControl;
        settings.normalExit = c.normalExit;
        MakeHunt({{100, 100}}, {0}, settings);
        auto child = MakeRef<CodeSprite>(c.childCode, c.childValue);
        screen_->AddChild(child);
        if (c.finished) {
            // Reporting the forms directly completes the yeti without any clicks. The film belongs
            // to this case's screen, since MakeHunt has just built a new one.
            for (int form = 0; form < kYetiForms; ++form) screen_->PartCaught(form);
            wholeBody_->finished_ = c.filmOver;
        }
        // The start value of -9 is not expected in any case, which proves that the query writes
        // the value even when it returns 0.
        int value = -9;
        EXPECT_EQ(screen_->GetExitCode(&value), c.code);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(YetiTest, TheWelcomeHidesThePointerAndKeepsTheMusicSilent) {
    YetiSettings settings;
    settings.welcome = true;
    MakeHunt({{100, 100}}, {0}, settings);
    // The music starts at volume 0, so it runs unheard under the welcome and needs no later start,
    // just a change of volume.
    screen_->SetMusic("wav\\music\\a.wav", 0, true);
    screen_->Start();
    EXPECT_EQ(hidden_, std::vector<bool>{true});
    EXPECT_EQ(sounds_.played_.back(), "wav\\yeti\\powita.wav");
    EXPECT_EQ(sounds_.streams_, std::vector<std::string>{"wav\\music\\a.wav@0"});

    Updates(3);
    EXPECT_EQ(hidden_.size(), 1u) << "the welcome still speaks";
    EXPECT_TRUE(sounds_.volumes_.empty());
    sounds_.FinishAll();
    // The end of the welcome is noticed in Update, so one call is needed before the pointer comes
    // back and the volume rises.
    screen_->Update();
    EXPECT_EQ(hidden_, (std::vector<bool>{true, false}));
    ASSERT_EQ(sounds_.volumes_.size(), 1u);
    EXPECT_EQ(sounds_.volumes_[0].first, screen_->Music()->Handle());
    EXPECT_EQ(sounds_.volumes_[0].second, 96000) << "96 without a fade";

    // After Stop the pointer must be visible, whatever happened on the way.
    screen_->Stop();
    EXPECT_EQ(hidden_.back(), false);
}

TEST_F(YetiTest, WithoutTheWelcomeThePointerStaysAndTheMusicIsLeftAlone) {
    MakeHunt({{100, 100}}, {0});
    screen_->SetMusic("wav\\music\\a.wav", 96, true);
    screen_->Start();
    Updates(3);
    // Not even a call that shows the pointer is expected: without a welcome, the screen leaves the
    // setter alone.
    EXPECT_TRUE(hidden_.empty());
    EXPECT_TRUE(sounds_.volumes_.empty());
    EXPECT_FALSE(screen_->WelcomeSound());
}

TEST_F(YetiTest, APanelOrPlacesMissingDoNotBreakTheHunt) {
    MakeHunt({}, {});
    EndShownFilm();
    // These are 50 updates more than the wait of 150, so an appearance was due and did not happen
    // for want of a place.
    Updates(200);
    EXPECT_EQ(yeti_->GetPos().x, -100) << "nowhere to appear";
    screen_->PartCaught(7);  // no such part
    // The count still goes up, although no part of the panel could be filled.
    EXPECT_EQ(screen_->CaughtCount(), 1);
}

// Built from the configuration, with pictures and films in a folder of the
// test's own, read through the program's file system (films need its
// asynchronous reads).
class YetiBuildTest : public YetiTest {
  protected:
    void SetUp() override {
        YetiTest::SetUp();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        home_ = std::filesystem::current_path();
        const std::filesystem::path own =
            home_ / (std::string(test->test_suite_name()) + "." + test->name());
        // Remains of an earlier run are removed, so a test sees no files except those it writes
        // itself.
        std::filesystem::remove_all(own);
        std::filesystem::create_directories(own);
        // The current folder belongs to the whole process, so the old one is kept in home_ and
        // restored at the end. The relative paths given to Put depend on it.
        std::filesystem::current_path(own);
        files_ = VirtualFileSystem::VirtualFileSystemWithDisk(
            std::make_unique<DirectoryFileSystem>(nullptr), nullptr, nullptr);
        SetTheFileSystem(files_.get());
    }
    // The global pointer is cleared before the file system it points to is destroyed. Screens
    // built from files should be local to the test, so that they are gone before this runs.
    void TearDown() override {
        SetTheFileSystem(nullptr);
        files_.reset();
        std::filesystem::current_path(home_);
        YetiTest::TearDown();
    }
    static void Put(const std::string& path, const Bytes& bytes) {
        const std::filesystem::path p(path);
        std::filesystem::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void PutPicture(const std::string& path, int w = 40, int h = 20) {
        Put(path, WriteBmp(BmpSpec{w, h, 24},
                           [](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : 0x804020u; }));
    }
    void PutFilm(const std::string& path) {
        // Three frames of 16 x 12 at 3 bytes a pixel, all of one grey.
        std::vector<std::vector<uint8_t>> rgb(3, std::vector<uint8_t>(16 * 12 * 3, 90));
        AvMovie movie;
        std::string error;
        // A failed assertion leaves just this helper: the film is then not written and the calling
        // test goes on.
        ASSERT_TRUE(EncodeAvVideo(AvCodec::Uncompressed, 16, 12, rgb, 1, 15, movie, &error))
            << error;
        Put(path, WriteAvMovie(movie));
    }
    std::filesystem::path home_;
    std::unique_ptr<VirtualFileSystem> files_;
    Registry config_;
};

TEST_F(YetiBuildTest, TheModuleBuildsTheHuntFromTheConfiguration) {
    PutPicture("gfx/yeti/back.bmp", 640, 480);
    PutPicture("gfx/yeti/bodyready/body_back.bmp");
    for (int i = 0; i < 5; ++i)
        for (int f = 0; f < 2; ++f)
            PutPicture("gfx/yeti/bodyready/body0" + std::to_string(i) + "_0" + std::to_string(f) +
                       ".bmp");
    for (int i = 0; i < 10; ++i) PutFilm("gfx/yeti/bodyparts/body1_0" + std::to_string(i) + ".av");
    PutFilm("gfx/yeti/bodyready/body_caly.av");
    PutPicture("gfx/yeti/rocks/rock00.bmp");
    PutPicture("gfx/yeti/rocks/rock01.bmp");
    // Two entries are wrong on purpose: the 7 among the ready places and the "x" among the rocks.
    // The help button has no key here, so its place shows the default.
    ParseConfigString(
        config_,
        "[\\TROVIK]\nMusic = {\"wav\\\\music\\\\m1.wav\"}\n"
        "[\\TROVIK\\YETI]\nreadyPos = {{500, 10}, {500, 60}, 7, {500, 160}, {500, 210}}\n"
        "yetiPos = {{100, 200}, {300, 250}}\nyetiMode = {0, 1}\n"
        "rocksPos = {{90, 210}, \"x\"}\nExitButtonPos = {410, 415}\n"
        "L = {92, \"yeti\", \"pic\", 3}\n");
    RegisterYetiModules(config_);
    RefPtr<Module> module = BuildModule(config_, config_.GetList("\\TROVIK\\YETI\\L"));
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    auto* yetiModule = dynamic_cast<YetiModule*>(wrapper->Wrapped().get());
    ASSERT_NE(yetiModule, nullptr);
    EXPECT_EQ(yetiModule->Name().Str(), "yeti");

    RefPtr<Screen> built = yetiModule->CreateScreen();
    auto* screen = dynamic_cast<YetiScreen*>(built.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetModuleFolder().Str(), "YETI");

    // back, menu, help, panel, five parts, yeti, two rocks
    const auto& children = screen->Children();
    ASSERT_EQ(children.size(), 12u);
    EXPECT_TRUE(children[1]->HasName("MenuButton"));
    EXPECT_EQ(children[1]->GetPos().x, 410);
    EXPECT_TRUE(children[2]->HasName("HelpButton"));
    EXPECT_EQ(children[2]->GetPos().x, 200);
    EXPECT_EQ(children[2]->GetPos().y, 423);
    EXPECT_EQ(children[3]->GetPos().x, 464);
    EXPECT_EQ(children[3]->GetPos().y, -16);
    ASSERT_EQ(screen->ReadyParts().size(), 5u);
    // An entry that is not a pair falls back to x = 0 and y = 10 times its index: 20 for part 2,
    // and 10 for rock 1 below. The entries after it keep their own places.
    EXPECT_EQ(screen->ReadyParts()[2]->GetPos().x, 0) << "a bad entry";
    EXPECT_EQ(screen->ReadyParts()[2]->GetPos().y, 20);
    EXPECT_EQ(screen->ReadyParts()[4]->GetPos().y, 210);
    EXPECT_EQ(screen->ReadyParts()[0]->StateCount(), 2);
    auto* yeti = dynamic_cast<YetiSprite*>(children[9].get());
    ASSERT_NE(yeti, nullptr);
    EXPECT_EQ(yeti->GetPos().x, -100);
    EXPECT_EQ(yeti->GetPos().y, -100);
    EXPECT_EQ(yeti->StateCount(), 10);
    EXPECT_EQ(yeti->GetState(), 0);
    EXPECT_EQ(children[10]->GetPos().x, 90);
    EXPECT_EQ(children[11]->GetPos().x, 0) << "a bad rock entry";
    EXPECT_EQ(children[11]->GetPos().y, 10);

    // The last of the ten films is a real video picture, so the list was filled from the film
    // files to its end.
    EXPECT_NE(dynamic_cast<ClockedVideoPicture*>(yeti->GetFrameList()->GetFrame(9).get()), nullptr);

    screen->Start();
    // No welcome: the music plays at once.
    EXPECT_EQ(sounds_.streams_, std::vector<std::string>{"wav\\music\\m1.wav@96"});
    int value = 0;
    EXPECT_EQ(screen->GetExitCode(&value), 0);

    // The whole yeti's film (three frames at 15 a second) ends the hunt.
    for (int form = 0; form < kYetiForms; ++form) screen->PartCaught(form);
    ASSERT_TRUE(screen->WholeBody());
    EXPECT_NE(dynamic_cast<ClockedVideoPicture*>(screen->WholeBody()->GetPicture().get()), nullptr);
    EXPECT_EQ(screen->GetExitCode(&value), 0);
    // The film lasts about 200 ms, so ten steps of 100 ms are ample, and the bound keeps a film
    // that never ends from hanging the test.
    for (int i = 0; i < 10 && screen->GetExitCode(&value) == 0; ++i) {
        clock_.AdvanceMs(100);
        // The result is not needed: the call gives the screen a chance to move the film on to the
        // new time.
        screen->IsReady();
    }
    EXPECT_EQ(screen->GetExitCode(&value), 2);
    EXPECT_EQ(value, 13);
    screen->Stop();
}

TEST_F(YetiBuildTest, TheMusicIsSilentOnlyWhileTheWelcomeSpeaks) {
    struct Case {
        const char* yeti;
        const char* startStream;
        bool raised;  // to 96 once the welcome has ended
    };
    const Case cases[] = {
        {"PowitaWav = 1\n", "wav\\music\\m1.wav@0", true},
        {"", "wav\\music\\m1.wav@96", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yeti);
        // Configuration and records are emptied for each case, so the key of the first case cannot
        // reach the second. No pictures or films are written here, and the screen is built all the
        // same.
        config_.Clear();
        sounds_.streams_.clear();
        sounds_.volumes_.clear();
        ParseConfigString(config_, (std::string("[\\TROVIK]\nMusic = {\"wav\\\\music\\\\m1.wav\"}\n"
                                                "[\\TROVIK\\YETI]\n") +
                                    c.yeti + "L = {92, \"yeti\", \"pic\", 3}\n")
                                       .c_str());
        RegisterYetiModules(config_);
        RefPtr<Module> module = BuildModule(config_, config_.GetList("\\TROVIK\\YETI\\L"));
        auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
        ASSERT_NE(wrapper, nullptr);
        auto* yetiModule = dynamic_cast<YetiModule*>(wrapper->Wrapped().get());
        ASSERT_NE(yetiModule, nullptr);
        RefPtr<Screen> screen = yetiModule->CreateScreen();
        ASSERT_NE(screen, nullptr);
        screen->Start();
        EXPECT_EQ(sounds_.streams_, std::vector<std::string>{c.startStream});
        // With the welcome over, one Update raises the volume in the first case. In the second the
        // music has played at 96 from the start, so no change is recorded.
        sounds_.FinishAll();
        screen->Update();
        EXPECT_EQ(sounds_.volumes_.size(), c.raised ? 1u : 0u);
        screen->Stop();
        // Each case registers its makers afresh, so the old ones are removed first.
        TheModuleMakers().Clear();
    }
}

}  // namespace
