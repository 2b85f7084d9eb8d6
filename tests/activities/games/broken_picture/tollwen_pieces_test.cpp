/*
 * Checks the broken-picture variant whose levels are grouped in sets, where a set has its own
 * settings section and picture folder. Settings fills two sections, the set's own and the one
 * shared by the activity, and ShowLevel builds the screen from them; FireAll then breaks the
 * picture and brings out the pieces. Sound and pointer changes are collected in volumeSound_ and
 * hidden_, which the tests read back. Tests that loop over cases clear the config first, because
 * keys loaded for one case would otherwise stay for the next.
 */
#include "activities/games/broken_picture/tollwen_pieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "activities/games/broken_picture/register.h"
#include "engine/config/config_text.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/modules/window_hooks.h"
#include "platform/crt/crt_rand.h"
#include "platform/kernel/state_folder.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Also remembers volume changes.
class VolumeSound : public ActivitySound {
  public:
    // Records the change without passing it to the base class, so the test sees the raw calls in
    // order.
    void SetVolume(int handle, int volume, int fade) override {
        volumes_.push_back({handle, volume, fade});
    }
    struct Change {
        int handle, volume, fade;
    };
    std::vector<Change> volumes_;
};

// Level 10 is picture 2 of set 1.
class TollwenPiecesTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // Takes the place of the fixture's usual sound object, so sounds are counted here through
        // volumeSound_ and not through activitySound_.
        SetTheSoundSystem(&volumeSound_);
        SetCursorHiddenSetter([this](bool hidden) { hidden_.push_back(hidden); });
        CrtSrand(11);
        PutPicture("gfx\\pieces\\01\\02\\pict.bmp", 100, 80);
        PutPicture("gfx\\pieces\\01\\02\\broken.bmp", 100, 80);
        PutPicture("gfx\\pieces\\01\\02\\01.bmp", 30, 20);
        PutPicture("gfx\\pieces\\01\\02\\02.bmp", 30, 20);
        PutPicture("gfx\\pieces\\01\\back.bmp", 640, 480);
        PutButton("gfx\\common\\clear");
    }
    // The pointer hook captures this object, and the global sound pointer refers to one of its
    // members. Both are undone before the fixture goes away, or later calls would reach a dead
    // object. They are undone ahead of the base TearDown, which then runs with its own sound
    // object in place.
    void TearDown() override {
        SetCursorHiddenSetter(nullptr);
        SetTheSoundSystem(&activitySound_);
        ActivityScene::TearDown();
    }
    // The set's section; the first picture has 5 pieces, the second 2.
    void Settings(const std::string& set = "", const std::string& pieces = "") {
        // The second header is written between the two arguments, so set lands in PIECES01 and
        // pieces in PIECES. Time stands before set, which lets a case give that key again, as the
        // time-out test does.
        Config(
            "[\\TROVIK\\PIECES01]\nPiecesNo = {5, 2}\n"
            "PiecesPos = {{}, {{10, 10}, {50, 40}}}\nTime = 5000\n" +
            set + "[\\TROVIK\\PIECES]\n" + pieces);
    }
    RefPtr<Screen> ShowLevel(int level = 10) {
        RefPtr<Screen> screen = BuildTollwenPiecesScreen(config_, PiecesLevel{level, 1, 20, false});
        Show(screen);
        return screen;
    }
    TollwenPiecesScreen& Pieces() {
        return *dynamic_cast<TollwenPiecesScreen*>(Find("TollwenPiecesScreen").get());
    }
    // Null for an index that does not exist, which lets a test pin down the number of pieces: with
    // two, Piece(1) is found and Piece(2) is not.
    PieceSprite* Piece(int index) {
        for (const RefPtr<Sprite>& child : Pieces().Children())
            if (auto* piece = dynamic_cast<PieceSprite*>(child.get());
                piece && piece->Index() == index)
                return piece;
        return nullptr;
    }
    ProgressBar* Bar() { return dynamic_cast<ProgressBar*>(Find("TollwenProgressBar").get()); }
    void Drag(PieceSprite* piece, POINT to) {
        const POINT from = piece->GetPos();
        Press(POINT{from.x + 5, from.y + 5});
        MoveMouse(POINT{to.x + 5, to.y + 5});
        Release(POINT{to.x + 5, to.y + 5});
    }
    // Drops the two pieces on their own homes in index order, looking the pointer up anew for each
    // step.
    void PlaceAll() {
        for (int i = 0; i < 2; ++i)
            Drag(Piece(i), Piece(i)->PieceHome(Find("TollwenBrokenSprite").get()));
    }
    int Count(const std::string& name) const {
        return static_cast<int>(
            std::count(volumeSound_.played_.begin(), volumeSound_.played_.end(), name));
    }

    VolumeSound volumeSound_;
    std::vector<bool> hidden_;
};

TEST_F(TollwenPiecesTest, LevelTenUsesSetOnePictureTwo) {
    // The lists are indexed differently: for picture 2 the colour key is element 2, while the
    // piece count and the stored points are element 1. The two leading entries just fill the
    // places before it.
    Settings("PiecesKeys = {{0, 0, 0}, {0, 0, 0}, {128, 64, 32}}\n");
    RefPtr<Screen> screen = ShowLevel(10);
    EXPECT_EQ(Pieces().Folder().Str(), "gfx\\pieces\\01\\02");
    EXPECT_EQ(screen->Children().front()->GetRect().right, 640);  // "gfx\pieces\01\back"
    EXPECT_NE(Pieces().FindByName("PictOk"), nullptr);
    EXPECT_EQ(Count("wav\\pieces\\krrpi.wav"), 1);
    // The fallback 0 differs from the expected 1, so a missing value fails the check. Stopping the
    // screen sets the value back to 0, as the setup test shows.
    EXPECT_EQ(config_.GetInt("\\TROVIK\\PIECES\\NoLoadMode", 0), 1);

    host_.FireAll();
    EXPECT_EQ(Pieces().FindByName("PictOk"), nullptr);
    ASSERT_NE(Piece(1), nullptr);  // element 1 of PiecesNo: two pieces
    EXPECT_EQ(Piece(2), nullptr);
    EXPECT_STREQ(Piece(0)->GetName(), "TollwenPieceSprite");
    // Element 2 of PiecesKeys keys the pieces: their body is see-through.
    RefPtr<Picture> picture = Piece(0)->GetPicture();
    EXPECT_TRUE(picture->IsTransparentAt(POINT{5, 5}));
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Maximum(), 5000);
    // Homes from element 1 of the set's PiecesPos plus the outline's place.
    const POINT home = Piece(1)->PieceHome(Find("TollwenBrokenSprite").get());
    EXPECT_EQ(home.x, 94);
    EXPECT_EQ(home.y, 70);
}

TEST_F(TollwenPiecesTest, TheBackgroundComesFromThePicturesFolderWhenAsked) {
    // The two backgrounds differ in size, 320 wide here and 640 in the set's folder, so the width
    // tells which one was loaded.
    PutPicture("gfx\\pieces\\01\\02\\back.bmp", 320, 240);
    Settings("SubDirBackSpriteMode = 1\n");
    RefPtr<Screen> screen = ShowLevel(10);
    EXPECT_EQ(screen->Children().front()->GetRect().right, 320);
}

TEST_F(TollwenPiecesTest, SolvingWithGoNextModeEndsTheScreen) {
    struct Case {
        std::string keys;
        int code, value;
        bool film;
    };
    // NoJajoMode leaves out the film. GoNextMode then makes the solved screen report code 2 with
    // value 13, unless OldControlMode is set, which brings the answer back to 0 and 0.
    const Case cases[] = {
        {"", 0, 0, true},
        {"NoJajoMode = 1\n", 0, 0, false},
        {"NoJajoMode = 1\nGoNextMode = 1\n", 2, 13, false},
        {"NoJajoMode = 1\nGoNextMode = 1\nOldControlMode = 1\n", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        config_.Clear();
        volumeSound_.played_.clear();
        Settings(c.keys);
        ShowLevel(10);
        host_.FireAll();
        // The sum covers both parents the film could be added to. Placing pieces neither adds nor
        // removes children, so the difference is the film alone.
        const size_t before = CurrentScreen().Children().size() + Pieces().Children().size();
        PlaceAll();
        EXPECT_EQ(Pieces().Placed(), 2);
        const size_t after = CurrentScreen().Children().size() + Pieces().Children().size();
        EXPECT_EQ(after - before, c.film ? 1u : 0u);
        // Starts at -1, so an expected 0 must really have been written.
        int value = -1;
        EXPECT_EQ(ExitCode(&value), c.code);
        EXPECT_EQ(value, c.value);
        // The praise waits on a timer, and it sounds in all four cases, with or without the film.
        host_.FireAll();
        EXPECT_EQ(Count("wav\\pieces\\01\\ok00.wav"), 1);
    }
}

TEST_F(TollwenPiecesTest, TheExitQueryFollowsTheSectionsFlags) {
    struct Case {
        std::string keys;
        bool finished;
        int code, value;
    };
    // A child that reports 3 with value 7.
    class Reporter : public PictureSprite {
      public:
        Reporter() : PictureSprite(POINT{0, 0}) {}
        int GetExitCode(int* value) override {
            *value = 7;
            return 3;
        }
    };
    // The child's value 7 tells who answered. In the first case the code is 3 as well, but the
    // value 0 shows that it is the screen's own answer. A finished screen answers 2 and 13 by
    // itself; with OldControlMode it passes on the child's 3 and 7.
    const Case cases[] = {
        {"", false, 3, 0},
        {"NormalExit = 1\n", false, 2, 0},
        {"", true, 2, 13},
        {"OldControlMode = 1\n", true, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        config_.Clear();
        Settings(c.keys);
        ShowLevel(10);
        Pieces().AddChild(MakeRef<Reporter>());
        Pieces().SetFinished(c.finished);
        int value = -1;
        EXPECT_EQ(Pieces().GetExitCode(&value), c.code);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(TollwenPiecesTest, TheTimeOutSoundsFromTheSetsFolderUnlessTimeIsOne) {
    struct Case {
        int time;
        int sounds;
        bool full;
    };
    // A Time of 1 does not act as one millisecond: after 100000 ms the bar is still at 0 and no
    // time-out has come. With 5000 the same advance stops at the maximum, so Current is 5000 and
    // not 100000.
    for (const Case& c : {Case{5000, 1, true}, Case{1, 0, false}}) {
        SCOPED_TRACE(c.time);
        config_.Clear();
        volumeSound_.played_.clear();
        Settings("Time = " + std::to_string(c.time) + "\n");
        ShowLevel(10);
        host_.FireAll();
        clock_.AdvanceMs(100000);
        Frame();
        Frame();
        EXPECT_EQ(Bar()->Full(), c.full);
        EXPECT_EQ(Bar()->Current(), c.full ? c.time : 0);
        EXPECT_EQ(Count("wav\\pieces\\01\\wrong01.wav"), c.sounds);
        // Without the time-out the pieces still move.
        PieceSprite* piece = Piece(1);
        Drag(piece, piece->PieceHome(Find("TollwenBrokenSprite").get()));
        // After a time-out the pieces are locked, so the same drag places none.
        EXPECT_EQ(Pieces().Placed(), c.full ? 0 : 1);
    }
}

TEST_F(TollwenPiecesTest, SetupModeAppendsTheDroppedPositionsWhenTheScreenStops) {
    const std::string path = StateFilePath("c:\\temp\\dane.out");
    ASSERT_FALSE(path.empty());
    // The screen appends to this file, so a leftover from an earlier run would break the exact
    // comparison below.
    std::filesystem::remove(path);
    Settings("", "SetupMode = 1\n");
    ShowLevel(10);
    host_.FireAll();
    EXPECT_EQ(Bar()->Maximum(), 9999999);
    EXPECT_EQ(Piece(1)->GetPos().x, 50);  // its stored point
    EXPECT_STREQ(Pieces().Children().front()->GetName(), "TollwenBrokenSprite");
    // Piece 1 is dropped twice, with piece 0 in between. The written line must go by piece index
    // and hold the last drop of each, not follow the order of the drops.
    Drag(Piece(1), POINT{300, 250});
    Drag(Piece(0), POINT{120, 90});
    Drag(Piece(1), POINT{310, 260});
    EXPECT_EQ(Piece(1)->GetPos().x, 310);
    CurrentScreen().Stop();
    EXPECT_EQ(config_.GetInt("\\TROVIK\\PIECES\\NoLoadMode", 1), 0);
    CurrentScreen().Stop();  // a second stop appends a second line

    // Binary mode keeps the line breaks as they were written, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A line starts with its line break and holds 30 points: two for the pieces, then 28 times
    // {0,0} for the unused places. The points are the screen positions of the drops, without the
    // outline's corner taken off.
    std::string line = "\n1 1  {120,90},{310,260},";
    for (int i = 2; i < 30; ++i) line += "{0,0},";
    EXPECT_EQ(text.str(), line + line);
    std::filesystem::remove(path);
}

TEST_F(TollwenPiecesTest, TheGreetingKeepsThePointerHiddenAndTheMusicSilent) {
    struct Case {
        std::string pieces;
        bool greeting;
        int startVolume;
    };
    // PowitaWav decides whether there is a greeting. POWITA matters just when there is one: the
    // music then starts at volume 0 instead of 96.
    const Case cases[] = {
        {"PowitaWav = 1\nPOWITA = 1\n", true, 0},
        {"PowitaWav = 1\n", true, 96},
        // Without a greeting nothing waits: the music plays at once.
        {"POWITA = 1\n", false, 96},
        {"", false, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        config_.Clear();
        volumeSound_.streams_.clear();
        volumeSound_.volumes_.clear();
        volumeSound_.played_.clear();
        hidden_.clear();
        Settings("", c.pieces + "[\\TROVIK\\Pieces]\nMusic = \"muzyka.wav\"\n");
        ShowLevel(10);
        ASSERT_EQ(volumeSound_.streams_.size(), 1u);
        EXPECT_EQ(volumeSound_.streams_[0], "wav\\muzyka.wav@" + std::to_string(c.startVolume));
        EXPECT_EQ(Count("wav\\pieces\\powita.wav"), c.greeting ? 1 : 0);
        EXPECT_EQ(hidden_, c.greeting ? std::vector<bool>{true} : std::vector<bool>{});
        // A frame drawn while the greeting still sounds must leave the volume alone.
        Frame();
        EXPECT_TRUE(volumeSound_.volumes_.empty());
        // Ending the sounds changes nothing by itself; the next frame notices it, sets the music
        // to 96 and shows the pointer again. The volume is set even where the music already began
        // at 96.
        volumeSound_.FinishAll();
        Frame();
        if (c.greeting) {
            ASSERT_EQ(volumeSound_.volumes_.size(), 1u);
            EXPECT_EQ(volumeSound_.volumes_[0].volume, 96);
            EXPECT_EQ(volumeSound_.volumes_[0].fade, 0);
            EXPECT_EQ(hidden_.back(), false);
        } else {
            EXPECT_TRUE(volumeSound_.volumes_.empty());
        }
        // Emptied so that the calls made by Stop stand alone: it shows the pointer once in each
        // case, even where it was not hidden before.
        hidden_.clear();
        CurrentScreen().Stop();
        EXPECT_EQ(hidden_, std::vector<bool>{false});
    }
}

TEST_F(TollwenPiecesTest, SingleButtonsReplaceTheBar) {
    Settings("SingleButtonDescritpion = 1\nUP = 1\nPrevButtonPos = {150, 400}\n");
    // Level 9 lies inside the range 1 to 20, so it has both a previous and a next button.
    // PrevButtonPos moves the first to 150, while the next button stays at 400.
    ShowLevel(9);
    RefPtr<Sprite> menu = Find("MenuButton");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetPos().x, 401);
    EXPECT_EQ(dynamic_cast<ExitButton*>(menu.get())->Code(), 2);
    EXPECT_NE(Find("HelpButton"), nullptr);
    ASSERT_NE(Find("PrevButton"), nullptr);
    EXPECT_EQ(Find("PrevButton")->GetPos().x, 150);
    EXPECT_EQ(Find("NextButton")->GetPos().x, 400);
}

TEST_F(TollwenPiecesTest, TheRepeatButtonRebuildsTheBrokenPicture) {
    Settings("ClearPos = {100, 420}\n");
    ShowLevel(10);
    host_.FireAll();
    ASSERT_NE(Piece(0), nullptr);
    // Five pixels inside the button that ClearPos put at (100, 420).
    Click(POINT{105, 425});
    EXPECT_EQ(Piece(0), nullptr);
    EXPECT_NE(Pieces().FindByName("PictOk"), nullptr);
    // Once for the first showing and once for the restart.
    EXPECT_EQ(Count("wav\\pieces\\krrpi.wav"), 2);
}

class TollwenPiecesModuleTest : public TollwenPiecesTest {
  protected:
    void TearDown() override {
        TheModuleMakers().Clear();
        TollwenPiecesTest::TearDown();
    }
    // Hands out a bare pointer while built_ holds the reference, so the pointer must not be used
    // after the next call. The factory may return a LoadingWrapper, in which case the module
    // inside it is taken. Null means that some other type was built.
    TollwenPiecesModule* Built(const char* list) {
        Registry store;
        ParseConfigString(store, list);
        built_ = BuildModule(config_, store.GetList("\\L"));
        auto* wrapper = dynamic_cast<LoadingWrapper*>(built_.get());
        return dynamic_cast<TollwenPiecesModule*>(wrapper ? wrapper->Wrapped().get()
                                                          : built_.get());
    }
    RefPtr<Module> built_;
};

TEST_F(TollwenPiecesModuleTest, StartTakesTheWordsLevelOnlyWithActivePieces) {
    RegisterBrokenPictureModules(config_);
    // The ActivePieces line below has no header of its own, so the current section decides where
    // it lands.
    config_.SetCurrentSection("\\TROVIK\\");
    TollwenPiecesModule* module = Built("L = {91, 9, 16}");
    ASSERT_NE(module, nullptr);
    // Without ActivePieces the word's level 1 is ignored and the module stays at its first level,
    // 9, though the menu flag is still taken. With the key set, the level becomes 9 + 1 = 10.
    module->Start(MakeLevelWord(1, false, true, 0));
    EXPECT_EQ(module->CurrentLevel(), 9);
    EXPECT_TRUE(module->LevelMenuFlag());
    Config("ActivePieces = 1\n");
    module->Start(MakeLevelWord(1, false, false, 0));
    EXPECT_EQ(module->CurrentLevel(), 10);
    EXPECT_FALSE(module->LevelMenuFlag());

    Settings();
    Config("PLEASEWAIT = 1\n");
    Show(module->CreateScreen());
    EXPECT_EQ(Pieces().Folder().Str(), "gfx\\pieces\\01\\02");
}

}  // namespace
