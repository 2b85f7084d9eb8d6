/*
 * Exercises the MuzykaSamograj screen, where six looping tracks start together and the buttons
 * change just their volume. A track button switches its track between 0 and 100; when switched off
 * it goes silent at once but lets its animation run to the end of the loop. A song button replaces
 * all six tracks with those of another song. Tests call handlers or click the shown screen, then
 * compare button states with the playbacks the sound system recorded. Animation time stands still
 * unless a test moves a clip's frame index.
 */
#include "activities/creative/six_track_songs/muzyka_samograj.h"

#include <gtest/gtest.h>

#include "activities/creative/six_track_songs/register.h"
#include "framework/modules/loading_wrapper.h"
#include "tests/activities/creative/six_track_songs/music_fixture.h"

namespace {

// Song and track are both zero-based and padded to two digits: song 1, track 4 gives
// wav\muzykasamograj\01\04.wav. The folder is in lower case here, unlike in the greeting and
// button names.
std::string TrackName(int song, int track) {
    char name[64];
    std::snprintf(name, sizeof name, "wav\\muzykasamograj\\%02d\\%02d.wav", song, track);
    return name;
}

class SamograjTest : public MusicScene {
  protected:
    // The points are 50 pixels apart and don't overlap for 40 x 20 elements: track buttons lie at
    // y = 0, song buttons at y = 100. Tests click by these coordinates, so changing them moves the
    // targets.
    void SetUp() override {
        MusicScene::SetUp();
        PutPicture("gfx\\muzykasamograj\\back.bmp", 640, 480);
        for (int t = 0; t < 6; ++t) PutPicture("gfx\\muzykasamograj\\buttons\\button_0" + std::to_string(t) + ".bmp");
        for (int i = 0; i < 3; ++i) PutButton("gfx\\muzykasamograj\\but_0" + std::to_string(i) + "_");
        Config(
            "[MuzykaSamograj]\n"
            "Buttons = {{0, 0}, {50, 0}, {100, 0}, {150, 0}, {200, 0}, {250, 0}}\n"
            "SongButtons = {{0, 100}, {50, 100}, {100, 100}}\n");
    }
    RefPtr<MuzykaSamograjScreen> Open() {
        RefPtr<Screen> s = BuildMuzykaSamograjScreen(config_);
        Show(s);
        return RefPtr<MuzykaSamograjScreen>(static_cast<MuzykaSamograjScreen*>(s.get()));
    }
    // Looks the button up by name in the screen being shown, so Open() must come first. The result
    // is null when the configuration gave that track no point.
    RefPtr<SamograjTrackButton> TrackButton(int t) {
        return Child<SamograjTrackButton>(("Samograj_0" + std::to_string(t)).c_str());
    }
    // The track's playback as the sound system sees it.
    const ActivitySound::Playback& Playback(MuzykaSamograjScreen& screen, int t) {
        // Looked up afresh on each call, because a song change gives every track a new handle.
        const ActivitySound::Playback* p = activitySound_.Find(screen.Track(t)->Handle());
        EXPECT_NE(p, nullptr);
        // The fallback is static so that the returned reference stays valid. A missing playback is
        // then reported as a failed expectation and the test goes on instead of dereferencing
        // null.
        static const ActivitySound::Playback none;
        return p ? *p : none;
    }
    // A two-frame list whose clip frame's timeline the test moves.
    RefPtr<TimelinePicture> GiveClip(SamograjTrackButton& button) {
        // Four frames, so indices 0 to 3, and the clip counts as finished from index 3. It becomes
        // the second entry of the list, the one shown in state 1, while the plain box serves state
        // 0. The caller keeps the returned clip to move its index.
        auto clip = MakeRef<TimelinePicture>(4);
        auto frames = MakeRef<FrameList>(MakeRef<BoxPicture>(40, 20, 0x100));
        frames->Add(clip);
        button.SetFrameList(frames);
        return clip;
    }
};

TEST_F(SamograjTest, ScreenStartsSongZeroSilentAndLoopingWithItsButtons) {
    RefPtr<MuzykaSamograjScreen> screen = Open();
    EXPECT_EQ(config_.CurrentSection().Str(), "\\TROVIK\\MuzykaSamograj\\");
    EXPECT_EQ(GetModuleFolder(), "MuzykaSamograj");
    EXPECT_EQ(screen->Song(), 0);
    for (int t = 0; t < 6; ++t) {
        const auto& p = Playback(*screen, t);
        EXPECT_EQ(p.name, TrackName(0, t));
        // The tracks run silently from the start, so a button can bring its instrument in by
        // volume alone, in step with the others.
        EXPECT_EQ(p.volume, 0);
        EXPECT_TRUE(p.looped);
        RefPtr<SamograjTrackButton> button = TrackButton(t);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetState(), 0);
        EXPECT_FALSE(button->IsOn());
    }
    // Played in track order, all together.
    std::vector<std::string> order;
    for (const std::string& name : activitySound_.played_)
        if (name.rfind("wav\\muzykasamograj\\", 0) == 0) order.push_back(name);
    ASSERT_EQ(order.size(), 6u);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(order[static_cast<size_t>(t)], TrackName(0, t));
    EXPECT_TRUE(screen->FindByName("BackButton"));
    EXPECT_TRUE(screen->FindByName("HelpButton"));
    int songButtons = 0;
    for (const RefPtr<Sprite>& child : screen->Children())
        songButtons += dynamic_cast<SamograjSongButton*>(child.get()) != nullptr;
    EXPECT_EQ(songButtons, 3);
}

TEST_F(SamograjTest, MissingButtonPointsLeaveTrackButtonsOut) {
    // Replaces the set-up's configuration before the screen is built: two points give buttons 0
    // and 1, and an empty list gives no song buttons.
    Config("[MuzykaSamograj]\nButtons = {{0, 0}, {50, 0}}\nSongButtons = {}\n");
    RefPtr<MuzykaSamograjScreen> screen = Open();
    EXPECT_TRUE(TrackButton(1));
    EXPECT_FALSE(TrackButton(2));
    // Every track still plays, and switching the songs reaches no missing button.
    screen->LoadSong(1);
    for (int t = 0; t < 6; ++t) EXPECT_EQ(Playback(*screen, t).name, TrackName(1, t));
}

TEST_F(SamograjTest, TrackButtonTurnsOnThenFinishesItsLoopBeforeItStops) {
    RefPtr<MuzykaSamograjScreen> screen = Open();
    RefPtr<SamograjTrackButton> button = TrackButton(2);
    RefPtr<TimelinePicture> clip = GiveClip(*button);

    button->OnLButtonDown(cursor_);
    EXPECT_TRUE(button->IsOn());
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(Playback(*screen, 2).volume, 100);
    EXPECT_EQ(Playback(*screen, 1).volume, 0);

    // Switching off has two parts: the volume drops to 0 at once, while the button stays in state
    // 1 until its clip reaches the end.
    button->OnLButtonDown(cursor_);
    EXPECT_FALSE(button->IsOn());
    EXPECT_TRUE(button->IsFinishing());
    EXPECT_EQ(Playback(*screen, 2).volume, 0);
    // Index 2 is the last but one of four frames, so the button must go on animating; index 3 is
    // the last and lets it stop.
    clip->index_ = 2;
    button->Update();
    EXPECT_EQ(button->GetState(), 1) << "the animation runs on until its last frame";
    clip->index_ = 3;
    button->Update();
    EXPECT_EQ(button->GetState(), 0);
    EXPECT_FALSE(button->IsFinishing());
}

TEST_F(SamograjTest, AFinishingClipThatSkipsItsLastFrameStillStops) {
    // Updates may miss the last frame, so the button can't wait for index 3 alone. An index lower
    // than the one seen before means that the clip has wrapped, and this must end the animation
    // too.
    struct Case {
        const char* name;
        int atClick;              // the clip's frame when the button is switched off
        std::vector<int> frames;  // frames seen by the following updates
        int runningUpdates;       // updates after which the button still animates
    };
    // With four frames, 1, 2, 0 runs on at 2 and stops at 0, since 0 is below 2. In the second
    // case the first update already sees 1 after 2, so the frame at the click has to count as
    // seen. An unchanged index is no wrap: 2, 2, 2 keeps running and only the 1 stops it.
    const Case cases[] = {
        {"wraps past the last frame", 1, {2, 0}, 1},
        {"wraps at once", 2, {1}, 0},
        {"jumps beyond the count", 1, {5}, 0},
        {"stands still, then wraps", 2, {2, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<MuzykaSamograjScreen> screen = Open();
        RefPtr<SamograjTrackButton> button = TrackButton(1);
        RefPtr<TimelinePicture> clip = GiveClip(*button);
        button->OnLButtonDown(cursor_);
        // Set between the two clicks, because the switching-off click is where the comparison of
        // frames starts.
        clip->index_ = c.atClick;
        button->OnLButtonDown(cursor_);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            clip->index_ = c.frames[i];
            button->Update();
            // Counts updates from zero: with runningUpdates = 1, update 0 still animates and
            // update 1 must have stopped.
            const bool running = static_cast<int>(i) < c.runningUpdates;
            EXPECT_EQ(button->GetState(), running ? 1 : 0) << i;
            EXPECT_EQ(button->IsFinishing(), running) << i;
        }
    }
}

TEST_F(SamograjTest, ClickWhileFinishingTurnsItOnAgainAtOnce) {
    RefPtr<MuzykaSamograjScreen> screen = Open();
    RefPtr<SamograjTrackButton> button = TrackButton(0);
    RefPtr<TimelinePicture> clip = GiveClip(*button);
    button->OnLButtonDown(cursor_);
    button->OnLButtonDown(cursor_);
    // The three clicks mean on, finishing and on again. The last one must also cancel the
    // finishing, or the clip's end would put an active button off.
    button->OnLButtonDown(cursor_);
    EXPECT_TRUE(button->IsOn());
    EXPECT_FALSE(button->IsFinishing());
    EXPECT_EQ(Playback(*screen, 0).volume, 100);
    clip->index_ = 3;
    button->Update();
    EXPECT_EQ(button->GetState(), 1) << "an instrument that is on keeps playing";
}

TEST_F(SamograjTest, SongButtonRestartsAllTracksSilentAndPutsButtonsOff) {
    RefPtr<MuzykaSamograjScreen> screen = Open();
    RefPtr<SamograjTrackButton> on = TrackButton(1);
    RefPtr<SamograjTrackButton> finishing = TrackButton(4);
    GiveClip(*on);
    GiveClip(*finishing);
    // Leaves one button on and the other still finishing, the two states that a song change treats
    // differently.
    on->OnLButtonDown(cursor_);
    finishing->OnLButtonDown(cursor_);
    finishing->OnLButtonDown(cursor_);

    // The same song is chosen twice: the second pass shows that the button restarts the tracks
    // even when the song doesn't change.
    for (int song : {2, 2}) {
        std::vector<int> old;
        for (int t = 0; t < 6; ++t) old.push_back(screen->Track(t)->Handle());
        // Cleared on each pass so that the count covers this click alone, one stop for each of the
        // six tracks.
        activitySound_.stopped_.clear();
        Click(Inside(POINT{100, 100}));
        EXPECT_EQ(screen->Song(), song);
        EXPECT_EQ(activitySound_.stopped_.size(), 6u) << "the previous tracks stop, also of the same song";
        for (int t = 0; t < 6; ++t) {
            // A new handle proves a new playback; the name alone couldn't tell on the second pass,
            // where it stays the same.
            EXPECT_NE(screen->Track(t)->Handle(), old[static_cast<size_t>(t)]);
            EXPECT_EQ(Playback(*screen, t).name, TrackName(song, t));
            EXPECT_EQ(Playback(*screen, t).volume, 0);
            EXPECT_TRUE(Playback(*screen, t).looped);
        }
    }
    // A button that was on goes to state 0 directly, without finishing its loop, in line with its
    // new track starting at volume 0.
    EXPECT_FALSE(on->IsOn());
    EXPECT_EQ(on->GetState(), 0);
    EXPECT_TRUE(finishing->IsFinishing()) << "a finishing animation goes on finishing";
    // Turned on again, the instrument joins the new song.
    on->OnLButtonDown(cursor_);
    EXPECT_EQ(Playback(*screen, 1).volume, 100);
}

TEST_F(SamograjTest, SongButtonSpeaksItsNameAfterResting) {
    Open();
    MoveMouse(Inside(POINT{50, 100}));
    // The name is due on the 100th update with the pointer at rest: 99 updates must stay silent
    // and the next one speaks. The point (50, 100) belongs to the second song button, hence
    // 01.wav.
    for (int i = 0; i < 99; ++i) CurrentScreen().Update();
    EXPECT_EQ(activitySound_.Count("wav\\MuzykaSamograj\\buttons\\01.wav"), 0);
    CurrentScreen().Update();
    EXPECT_EQ(activitySound_.Count("wav\\MuzykaSamograj\\buttons\\01.wav"), 1);
}

TEST_F(SamograjTest, TrackButtonsShowTheHandCursorUnlessAnotherShapeHolds) {
    auto shapes = MakeRef<FrameList>(MakeRef<BoxPicture>(4, 4, 1));
    // One frame from the constructor and six added here make seven, so shapes 0 to 6 used below
    // all have a picture.
    for (int i = 1; i < 7; ++i) shapes->Add(MakeRef<BoxPicture>(4, 4, 1 + i));
    cursor_.picture_ = shapes;
    Open();
    RefPtr<SamograjTrackButton> button = TrackButton(0);
    struct Case {
        int before, entered, left;
    };
    // Shapes 0 and 3 turn into 1 on entering and go to 0 on leaving, so the earlier 3 isn't
    // restored. Shapes 5 and 6 stay untouched both ways.
    for (const Case& c : {Case{0, 1, 0}, Case{3, 1, 0}, Case{5, 5, 5}, Case{6, 6, 6}}) {
        cursor_.SetShape(c.before);
        button->OnMouseEnter(cursor_);
        EXPECT_EQ(cursor_.GetShape(), c.entered) << c.before;
        button->OnMouseLeave(cursor_);
        EXPECT_EQ(cursor_.GetShape(), c.left) << c.before;
    }
}

TEST_F(SamograjTest, GreetingPlaysOnTheFirstVisitOfTheRunOnly) {
    const char* greeting = "wav\\MuzykaSamograj\\powita.wav";
    Open();
    EXPECT_EQ(activitySound_.Count(greeting), 1);
    // The visit is remembered in the configuration, which both screens share; that entry is what
    // the test expects to be 1 once the greeting has played.
    EXPECT_EQ(config_.GetInt("\\TROVIK\\MuzykaSamograj\\MenuSound", 0), 1);
    Open();
    EXPECT_EQ(activitySound_.Count(greeting), 1);
}

TEST_F(SamograjTest, ModuleIsRegisteredBehindThePleaseWaitScreen) {
    // The table must be filled before Build() looks the name up. The wrapper is opened to check
    // which module it holds, and that this module creates the right screen.
    RegisterSixTrackSongsModules(config_);
    RefPtr<Module> module = Build("{64, \"MuzykaSamograj\"}");
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    auto* inner = dynamic_cast<MuzykaSamograjModule*>(wrapper->Wrapped().get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Name(), "MuzykaSamograj");
    RefPtr<Screen> screen = inner->CreateScreen();
    EXPECT_NE(dynamic_cast<MuzykaSamograjScreen*>(screen.get()), nullptr);
}

}  // namespace
