/*
 * Checks sprites that show one frame per state and may speak when the state changes. Mouse input
 * enters at the current screen, which finds the child under the pointer and moves it through rest
 * (0), hover (1) and pressed (2); the new state picks the frame and perhaps a sound. The fixture
 * records sounds, timers and draw requests instead of carrying them out, and a sound counts as
 * playing until the test finishes it. The later tests build on this with exit codes, switches,
 * delayed names, answer verdicts, exclusive selection and a score screen.
 */
#include "framework/widgets/state_sprite.h"

#include "engine/config/asset_paths.h"
#include "framework/widgets/check_button.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/radio_group.h"
#include "framework/widgets/score_button.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

using Played = std::vector<std::string>;

using StateSpriteTest = WidgetScene;

// State 0 gets no sound, so going back to rest is silent. The -1 files a sound under its state
// without a timeline frame: FindStateSound finds it with -1 but not with frame 0.
RefPtr<Button> SpeakingButton(POINT pos) {
    auto button = WithFrames(MakeRef<Button>(pos));
    AddState(*button, Voice("wav\\common\\menu.wav"), 1, -1);
    AddState(*button, Voice("wav\\common\\press.wav"), 2, -1);
    return button;
}

TEST_F(StateSpriteTest, OnlyRisingStatesSpeak) {
    struct Case {
        const char* name;
        std::vector<int> states;
        Played played;
    };
    // A sound needs a step upwards. In {2, 1} the second step goes down and menu.wav stays silent
    // although state 1 has it; in {1, 0, 1} the drop to 0 makes the second 1 a rise again.
    const Case cases[] = {
        {"pressed then released", {2, 1}, {"wav\\common\\press.wav"}},
        {"hover then press", {1, 2}, {"wav\\common\\menu.wav", "wav\\common\\press.wav"}},
        {"down and up again", {1, 0, 1}, {"wav\\common\\menu.wav", "wav\\common\\menu.wav"}},
        {"the same state twice", {1, 1}, {"wav\\common\\menu.wav"}},
        {"a state without a sound", {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound_.played_.clear();
        auto button = SpeakingButton(POINT{0, 0});
        for (int s : c.states) {
            button->SetState(s);
            EXPECT_EQ(button->GetState(), s);
            // Each sound is ended before the next state, so that a silent step is due to the state
            // rule and not to a sound still running.
            sound_.FinishAll();
        }
        EXPECT_EQ(sound_.played_, c.played);
    }
}

TEST_F(StateSpriteTest, NothingSpeaksBeforeTheScreenShowedAFrame) {
    framesShown_ = 0;
    auto button = SpeakingButton(POINT{0, 0});
    CurrentScreen().AddChild(button);
    MoveMouse(POINT{5, 5});
    EXPECT_EQ(button->GetState(), 1);  // the frame changes all the same
    EXPECT_TRUE(sound_.played_.empty());

    // The hover sound suppressed above is not made up for later: after a frame has been shown,
    // only the new rise from 1 to 2 speaks.
    framesShown_ = 1;
    CurrentScreen().OnLButtonDown(cursor_);
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\press.wav"}));
}

TEST_F(StateSpriteTest, TheScreenRoutesHoverPressAndReleaseToTheButton) {
    auto screen = MakeRef<Screen>(200, 100, POINT{10, 5});
    auto button = SpeakingButton(POINT{20, 10});  // at (30, 15) once added
    screen->AddChild(button);
    CurrentScreen().AddChild(screen);

    MoveMouse(POINT{31, 16});
    EXPECT_EQ(button->GetState(), 1);
    CurrentScreen().OnLButtonDown(cursor_);
    EXPECT_EQ(button->GetState(), 2);
    EXPECT_EQ(screen->Focused().get(), button.get());

    // The pressed frame is opaque only in its left half; the button still
    // answers over its normal frame.
    MoveMouse(POINT{65, 20});
    // The button starts at x 30 and its frames are 40 wide, so 65 is 35 pixels in, past the opaque
    // 20 of the pressed frame. Without the test against frame 0 the button would lose the pointer
    // while held down.
    EXPECT_EQ(screen->Hovered().get(), button.get());
    EXPECT_EQ(button->GetState(), 2);

    CurrentScreen().OnLButtonUp(cursor_);
    EXPECT_EQ(button->GetState(), 1);
    MoveMouse(POINT{100, 90});
    EXPECT_EQ(button->GetState(), 0);
    // Two sounds for the whole path: the release from 2 to 1 goes downwards and does not repeat
    // the hover sound.
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\menu.wav", "wav\\common\\press.wav"}));

    // A right-button press does nothing to a button.
    MoveMouse(POINT{31, 16});
    CurrentScreen().OnRButtonDown(cursor_);
    EXPECT_EQ(button->GetState(), 1);
}

TEST_F(StateSpriteTest, HitTestFollowsTheShownFrameAndFrameZero) {
    auto plain = WithFrames(MakeRef<StateSprite>(POINT{0, 0}, false));
    auto hover = WithFrames(MakeRef<StateSprite>(POINT{0, 0}, true));
    auto bare = MakeRef<StateSprite>(POINT{0, 0}, true);
    // In state 2 only the left 20 of 40 pixels are opaque. The sprite made with true also accepts
    // points that are opaque in frame 0, so x 30 hits it and misses the plain one, while 45 lies
    // outside both frames.
    plain->SetState(2);
    hover->SetState(2);
    EXPECT_TRUE(plain->HitTest(POINT{5, 5}));
    EXPECT_FALSE(plain->HitTest(POINT{30, 5}));
    EXPECT_TRUE(hover->HitTest(POINT{30, 5}));
    EXPECT_FALSE(hover->HitTest(POINT{45, 5}));
    EXPECT_FALSE(bare->HitTest(POINT{0, 0}));  // no frame list: never hit
    EXPECT_EQ(bare->StateCount(), 0);
}

TEST_F(StateSpriteTest, AStateOutsideTheFramesChangesNothing) {
    auto button = SpeakingButton(POINT{0, 0});
    // State 5 has a sound but no frame. That way the test also shows that a refused state is not
    // spoken, since only menu.wav is recorded.
    AddState(*button, Voice("wav\\common\\far.wav"), 5, -1);
    button->SetState(1);
    button->SetState(5);
    button->SetState(-1);
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\menu.wav"}));
}

TEST_F(StateSpriteTest, ExitButtonLatchesItsCodeOncePressed) {
    auto menu = WithFrames(MakeRef<ExitButton>(POINT{0, 0}, 2, 0));
    auto entry = WithFrames(MakeRef<ExitButton>(POINT{100, 0}, 1, 7));
    CurrentScreen().AddChild(menu);
    CurrentScreen().AddChild(entry);
    // Starting from -5 proves that ExitCode writes the value even when no button has been pressed.
    int value = -5;
    EXPECT_EQ(ExitCode(&value), 0);
    EXPECT_EQ(value, 0);

    Click(POINT{105, 5});
    EXPECT_EQ(entry->GetState(), 2);  // the release does not lift it
    MoveMouse(POINT{300, 300});
    EXPECT_EQ(entry->GetState(), 2);
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 7);
    // Latched: the code stays even when the state is changed afterwards.
    entry->SetState(0);
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_EQ(value, 7);

    // A larger code of a later press wins.
    Click(POINT{5, 5});
    // Both buttons are latched now, with codes 1 and 2. The larger code brings its own value
    // along, so 7 gives way to 0.
    EXPECT_EQ(ExitCode(&value), 2);
    EXPECT_EQ(value, 0);
}

TEST_F(StateSpriteTest, AScreenIsNotReadyToLeaveWhileAButtonSpeaksItsName) {
    auto entry = WithFrames(MakeRef<ExitButton>(POINT{0, 0}, 1, 3));
    AddState(*entry, Voice("wav\\common\\name.wav"), 1, -1);
    CurrentScreen().AddChild(entry);
    // The click passes through state 1 on its way to 2, and that starts the name. The exit code is
    // there at once, while leaving has to wait until the sound has ended.
    Click(POINT{5, 5});
    int value = 0;
    EXPECT_EQ(ExitCode(&value), 1);
    EXPECT_FALSE(CurrentScreen().ReadyToLeave());
    sound_.FinishAll();
    EXPECT_TRUE(CurrentScreen().ReadyToLeave());
}

TEST_F(StateSpriteTest, SwitchButtonCyclesAndAlwaysSpeaks) {
    auto sw = WithFrames(MakeRef<SwitchButton>(POINT{0, 0}, false));
    AddState(*sw, Voice("wav\\common\\off.wav"), 0, -1);
    CurrentScreen().AddChild(sw);
    // Each click moves one state on and wraps after the last of the three frames. The step from 2
    // to 0 goes downwards, where an ordinary button would stay silent.
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        Click(POINT{5, 5});
        states.push_back(sw->GetState());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\off.wav"}));  // back to 0 speaks
}

TEST_F(StateSpriteTest, HoverCountButtonSpeaksAfterThePointerRested) {
    // The 3 is the number of Update calls the pointer has to rest before the name is spoken.
    // Hovering changes the state at once, but the sound waits for the third update.
    auto button = WithFrames(MakeRef<HoverCountButton>(POINT{0, 0}, 3));
    AddState(*button, Voice("wav\\common\\name.wav"), 1, -1);
    AddState(*button, Voice("wav\\common\\press.wav"), 2, -1);
    CurrentScreen().AddChild(button);
    MoveMouse(POINT{5, 5});
    EXPECT_EQ(button->GetState(), 1);
    CurrentScreen().Update();
    CurrentScreen().Update();
    EXPECT_TRUE(sound_.played_.empty());
    CurrentScreen().Update();
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\name.wav"}));
    for (int i = 0; i < 5; ++i) CurrentScreen().Update();
    EXPECT_EQ(sound_.played_.size(), 1u);  // once per rest

    // Leaving stops the count; pressing is silent.
    sound_.FinishAll();
    MoveMouse(POINT{300, 300});
    MoveMouse(POINT{5, 5});
    CurrentScreen().Update();
    MoveMouse(POINT{300, 300});
    // One update was counted before the pointer left. If leaving did not stop the count, two of
    // these five would complete it and the name would be spoken a second time.
    for (int i = 0; i < 5; ++i) CurrentScreen().Update();
    MoveMouse(POINT{5, 5});
    CurrentScreen().OnLButtonDown(cursor_);
    EXPECT_EQ(button->GetState(), 2);
    EXPECT_EQ(sound_.played_.size(), 1u);
}

TEST_F(StateSpriteTest, UpdateSpeaksTheSoundKeyedToStateAndTimelineFrame) {
    auto sprite = WithFrames(MakeRef<StateSprite>(POINT{0, 0}, false));
    // Keyed to state 1 at timeline frame 0, so it is Update that starts this sound. The sound is
    // finished before the last Update, which leaves the unchanged key as the reason for the
    // silence.
    sprite->Sounds().push_back({1, 0, Voice("wav\\common\\step.wav")});
    sprite->Update();  // state 0: nothing keyed
    sprite->SetState(1);
    sprite->Update();
    sound_.FinishAll();
    sprite->Update();  // same key: not again
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\step.wav"}));
}

TEST_F(StateSpriteTest, AddStateKeepsOneSoundPerStateAndSoundsCanBePreloadedAndStopped) {
    auto button = SpeakingButton(POINT{0, 0});
    AddState(*button, Voice("wav\\common\\other.wav"), 1, -1);
    ASSERT_EQ(button->Sounds().size(), 2u);
    EXPECT_EQ(button->FindStateEntry(1)->FileName(), "wav\\common\\other.wav");
    EXPECT_EQ(button->FindStateSound(1, -1)->FileName(), "wav\\common\\other.wav");
    EXPECT_EQ(button->FindStateSound(1, 0), nullptr);

    button->PreloadSounds();
    // The order shows how a sound is replaced: the old entry for state 1 is gone and the new one
    // stands at the end of the list, after the one for state 2.
    EXPECT_EQ(sound_.loaded_, (Played{"wav\\common\\press.wav", "wav\\common\\other.wav"}));

    button->SetState(1);
    const int handle = button->FindStateEntry(1)->Handle();
    ASSERT_TRUE(sound_.IsPlaying(handle));
    button->FindStateEntry(1)->Pause(300);
    EXPECT_EQ(sound_.paused_, (std::vector<std::pair<int, int>>{{handle, 300}}));
    // The broadcast travels down from the current screen, so the button has to be in the tree
    // before it can be told to stop.
    CurrentScreen().AddChild(button);
    CurrentScreen().Broadcast(StateSprite::kStopSoundsBroadcast, nullptr);
    EXPECT_FALSE(sound_.IsPlaying(handle));
}

TEST_F(StateSpriteTest, HelpButtonSoundsStopEverywhereAndTheNamesStay) {
    // The two buttons share one name but sit at different depths. A search that stopped at the
    // first match, or looked at direct children alone, would leave one of them playing.
    auto outer = SpeakingButton(POINT{0, 0});
    auto inner = SpeakingButton(POINT{0, 50});
    outer->SetName("HelpButton");
    inner->SetName("HelpButton");
    auto group = MakeRef<Screen>(100, 100, POINT{0, 0});
    group->AddChild(inner);
    CurrentScreen().AddChild(outer);
    CurrentScreen().AddChild(group);
    outer->SetState(2);
    inner->SetState(2);
    ASSERT_EQ(sound_.playing_.size(), 2u);
    StopHelpButtonSounds();
    EXPECT_TRUE(sound_.playing_.empty());
    EXPECT_TRUE(outer->HasName("HelpButton"));
    EXPECT_TRUE(inner->HasName("HelpButton"));
}

TEST_F(StateSpriteTest, CheckButtonShowsTheVerdictAndReturnsWithOneTimer) {
    SetModuleFolder("zaba");
    TheAssetPaths->SetLanguage("polish");
    // Marking the module's file as missing forces the fallback to the language folder. The failed
    // attempt is recorded too, so both paths show up in played_.
    sound_.missing_.insert("wav\\zaba\\zle.wav");
    auto check = WithFrames(MakeRef<CheckButton>(POINT{0, 0}));
    CurrentScreen().AddChild(check);
    MoveMouse(POINT{5, 5});
    EXPECT_EQ(sound_.played_, (Played{"wav\\common\\sprawdz.wav"}));

    check->AnswerWrong();
    check->AnswerWrong();
    EXPECT_EQ(check->GetState(), 1);
    // A second wrong answer replaces the pending return to state 0 instead of adding another one.
    // With two timers the first could take down a verdict that was just renewed.
    ASSERT_EQ(host_.timers_.size(), 1u);
    EXPECT_EQ(host_.timers_[0].intervalMs, 5000);
    EXPECT_EQ(host_.timers_[0].value, -1);
    // The module's folder first, then the language's.
    ASSERT_GE(sound_.played_.size(), 3u);
    EXPECT_EQ(sound_.played_[1], "wav\\zaba\\zle.wav");
    EXPECT_EQ(sound_.played_[2], "polish\\wav\\zaba\\zle.wav");

    check->AnswerRight();
    EXPECT_EQ(check->GetState(), 2);
    EXPECT_EQ(sound_.played_.back(), "wav\\zaba\\dobrze.wav");
    host_.FireAll();
    EXPECT_EQ(check->GetState(), 0);

    // A button that is gone is not called.
    check->AnswerRight();
    // Both the screen's reference and the local one are dropped while the timer is still pending.
    // Firing it afterwards must not touch the destroyed button.
    CurrentScreen().RemoveAllChildren();
    check = nullptr;
    host_.FireAll();
}

class CountingMember : public RadioMember {
public:
    using RadioMember::RadioMember;
    void OnSelected() override { ++selected_; }
    void OnDeselected() override { ++deselected_; }
    int selected_ = 0;
    int deselected_ = 0;
};

TEST_F(StateSpriteTest, RadioGroupSelectsOneMember) {
    auto group = MakeRef<Screen>(300, 20, POINT{0, 0});
    std::vector<RefPtr<CountingMember>> members;
    for (int i = 0; i < 3; ++i) {
        // Two frames limit a member to states 0 and 1. The members start at x 0, 50 and 100, so
        // the click at 105 below lands on the third.
        members.push_back(WithFrames(MakeRef<CountingMember>(POINT{50 * i, 0}, true), 2));
        group->AddChild(members.back());
    }
    CurrentScreen().AddChild(group);
    RadioGroup::Select(*group, 1);
    EXPECT_EQ(members[0]->GetState(), 0);
    EXPECT_EQ(members[1]->GetState(), 1);
    // Selecting tells the chosen member and those that were really switched off; a member already
    // at 0 gets no call, so the hooks can be relied on to mark changes.
    EXPECT_EQ(members[1]->selected_, 1);
    EXPECT_EQ(members[0]->deselected_, 0);  // already 0: not told

    Click(POINT{105, 5});
    EXPECT_EQ(members[2]->GetState(), 1);
    EXPECT_EQ(members[1]->GetState(), 0);
    EXPECT_EQ(members[1]->deselected_, 1);
    EXPECT_EQ(members[2]->selected_, 1);

    RadioGroup::Select(*group, 7);  // outside: nothing
    EXPECT_EQ(members[2]->GetState(), 1);
}

// Builds an empty screen and counts how often it was asked to, so the button can be tested without
// the real score screen.
class TestScoreRequest : public ScoreScreenRequest {
public:
    TestScoreRequest() : ScoreScreenRequest("zaba", nullptr, 1, 2, 3, 4) {}
    RefPtr<Screen> Build() override {
        ++built_;
        return MakeRef<Screen>(100, 100, POINT{0, 0});
    }
    int built_ = 0;
};

TEST_F(StateSpriteTest, ScoreButtonAddsTheScoreScreenToItsContainer) {
    auto request = MakeRef<TestScoreRequest>();
    auto group = MakeRef<Screen>(300, 100, POINT{0, 0});
    auto button = WithFrames(MakeRef<ScoreButton>(POINT{0, 0}, request));
    group->AddChild(button);
    CurrentScreen().AddChild(group);
    Click(POINT{5, 5});
    EXPECT_EQ(button->GetState(), 1);
    EXPECT_EQ(request->built_, 1);
    // The button and the new screen. The score screen joins the container that holds the button,
    // not the current screen.
    EXPECT_EQ(group->Children().size(), 2u);
}

TEST_F(StateSpriteTest, ButtonDrawsItsShownFrameAndPleaseWaitHidesThePointer) {
    auto screen = MakeRef<Screen>(200, 100, POINT{10, 5});
    auto button = SpeakingButton(POINT{20, 10});
    screen->AddChild(button);
    button->SetState(1);
    engine_->BeginFrame();
    screen->Draw();
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].key_, 0x101u);
    // The offsets add up, 10 + 20 and 5 + 10, and the frame is 40 by 20.
    EXPECT_TRUE(RectsEqual(Queued()[0].dest_, RECT{30, 15, 70, 35}));

    auto wait = MakeRef<PleaseWaitSprite>(POINT{0, 0});
    // The cursor picture exists but has no size, which is different from having none. Width and
    // height start at -1 so that the zeros must come from GetSize.
    ASSERT_TRUE(wait->GetCursorPicture());
    int w = -1, h = -1;
    wait->GetCursorPicture()->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_TRUE(wait->GetCursorPicture()->IsTransparentAt(POINT{0, 0}));
}

}  // namespace
