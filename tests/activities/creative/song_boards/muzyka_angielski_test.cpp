/*
 * Exercises a song board where the player picks an instrument and then uses function buttons that
 * act on that choice. Instruments sit in the row at y = 0 and functions in the row at y = 100, as
 * SetUp configures them. A click on an instrument changes the current number, the captions and the
 * sounds, so most checks compare the screen before and after such a click. Sounds are checked by
 * file name through their handles in activitySound_, and captions by state and by place among the
 * children.
 */
#include "activities/creative/song_boards/muzyka_angielski.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "activities/creative/song_boards/register.h"
#include "framework/modules/loading_wrapper.h"
#include "tests/activities/creative/six_track_songs/music_fixture.h"

namespace {

constexpr POINT kInstrument(int i) { return POINT{60 * i, 0}; }
// Function 0 switches the captions and function 1 plays a sound for the current instrument.
constexpr POINT kFunction(int j) { return POINT{60 * j, 100}; }

class AngielskiTest : public MusicScene {
  protected:
    void SetUp() override {
        MusicScene::SetUp();
        PutPicture("gfx\\muzykaangielski\\back.bmp", 640, 480);
        // Four pictures for three instruments: caption states 0 to 2 belong to the instruments,
        // and state 3 is the one shown while nothing is chosen.
        for (int i = 0; i < 4; ++i) {
            PutPicture("gfx\\muzykaangielski\\napisy\\napis_00" + std::to_string(i) + ".bmp");
            PutPicture("gfx\\muzykaangielski\\napisya\\napisa_00" + std::to_string(i) + ".bmp");
        }
        // Instrument and function buttons share these file names here.
        for (int i = 0; i < 3; ++i) {
            PutButton("gfx\\muzykaangielski\\buttons\\0" + std::to_string(i) + "_");
            PutButton("gfx\\muzykaangielski\\instr\\0" + std::to_string(i) + "_");
        }
        // There is no "Music" key here, which is why the first test expects Music() to be empty.
        Config(
            "[MuzykaAngielski]\n"
            "Buttons = {{0, 0}, {60, 0}, {120, 0}}\n"
            "FuncButtons = {{0, 100}, {60, 100}}\n");
    }
    RefPtr<MuzykaAngielskiScreen> Open() {
        RefPtr<Screen> s = BuildMuzykaAngielskiScreen(config_);
        Show(s);
        return RefPtr<MuzykaAngielskiScreen>(static_cast<MuzykaAngielskiScreen*>(s.get()));
    }
    // Looks the button up by name, so the result does not depend on the order of the children,
    // which changes when the captions come to the front.
    RefPtr<InstrumentButton> Instrument(int i) {
        return Child<InstrumentButton>(("SorvaneButton_0" + std::to_string(i)).c_str());
    }
    // Counts only the function buttons among the children, from 0. Returns null when j is past the
    // last one, which the first test uses to show that there are just two.
    RefPtr<FunctionButton> Function(Screen& screen, int j) {
        int n = 0;
        for (const RefPtr<Sprite>& child : screen.Children())
            if (auto* f = dynamic_cast<FunctionButton*>(child.get()))
                if (n++ == j) return RefPtr<FunctionButton>(f);
        return nullptr;
    }
    static size_t IndexOf(Screen& screen, Sprite* sprite) {
        const auto& c = screen.Children();
        return static_cast<size_t>(std::find(c.begin(), c.end(), RefPtr<Sprite>(sprite)) -
                                   c.begin());
    }
    // Gives an empty name both for a null sound and for a handle without a playback, so a failed
    // check prints a mismatch instead of dereferencing null.
    std::string NameOf(const RefPtr<Sound>& sound) {
        const ActivitySound::Playback* p = sound ? activitySound_.Find(sound->Handle()) : nullptr;
        return p ? p->name : "";
    }
};

TEST_F(AngielskiTest, BoardStartsWithNothingChosenAndTheCaptionsHidden) {
    RefPtr<MuzykaAngielskiScreen> screen = Open();
    EXPECT_EQ(GetModuleFolder(), "MuzykaAngielski");
    // Instruments are numbered 0 to 2, so 3, one past the last, means that none is chosen.
    EXPECT_EQ(screen->CurrentInstrument(), 3);
    for (const RefPtr<StateSprite>& caption : {screen->FirstCaption(), screen->SecondCaption()}) {
        EXPECT_EQ(caption->StateCount(), 4);
        EXPECT_EQ(caption->GetState(), 3);
        EXPECT_EQ(caption->GetPos().x, 133);
        // The two captions take indices 0 and 1, in either order.
        EXPECT_LT(IndexOf(*screen, caption.get()), 2u) << "under the background";
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Instrument(i)) << i;
    EXPECT_TRUE(Function(*screen, 1));
    EXPECT_FALSE(Function(*screen, 2));
    EXPECT_FALSE(screen->Music());
}

TEST_F(AngielskiTest, FunctionSoundBeforeAnyChoiceNamesTheInstrumentCount) {
    RefPtr<MuzykaAngielskiScreen> screen = Open();
    // The number in the file name is the current instrument, still 3 here, hence sound_03.wav.
    Click(Inside(kFunction(1)));
    EXPECT_EQ(NameOf(screen->FunctionSound()), "wav\\MuzykaAngielski\\sound_03.wav");
}

TEST_F(AngielskiTest, ChoosingAnInstrumentPlaysItAndKeepsOnlyItsButtonPressed) {
    RefPtr<MuzykaAngielskiScreen> screen = Open();
    Click(Inside(kInstrument(1)));
    // Handles are kept as numbers so that these playbacks can still be checked after later clicks
    // replace the sounds.
    const int first = screen->InstrumentSound()->Handle();
    EXPECT_EQ(NameOf(screen->InstrumentSound()), "wav\\MuzykaAngielski\\instr\\wav_01.wav");
    EXPECT_EQ(IndexOf(*screen, screen->SecondCaption().get()), screen->Children().size() - 1)
        << "the first choice brings the captions to the front";
    // The same button that gave sound_03 with no choice now gives sound_01, because instrument 1
    // is current.
    Click(Inside(kFunction(1)));
    const int function = screen->FunctionSound()->Handle();
    EXPECT_EQ(NameOf(screen->FunctionSound()), "wav\\MuzykaAngielski\\sound_01.wav");

    Click(Inside(kInstrument(2)));
    EXPECT_FALSE(activitySound_.IsPlaying(first));
    EXPECT_FALSE(activitySound_.IsPlaying(function)) << "a new instrument stops the function sound";
    EXPECT_EQ(screen->CurrentInstrument(), 2);
    EXPECT_FALSE(Instrument(1)->IsSelected());
    EXPECT_EQ(Instrument(1)->GetState(), 0);
    EXPECT_TRUE(Instrument(2)->IsSelected());
    // The pointer leaves the button first, so that state 2 cannot come from hovering or from the
    // click itself.
    MoveMouse(POINT{500, 300});
    EXPECT_EQ(Instrument(2)->GetState(), 2) << "the chosen instrument stays pressed";
}

TEST_F(AngielskiTest, CaptionSwitchShowsAndHidesTheFirstCaption) {
    RefPtr<MuzykaAngielskiScreen> screen = Open();
    RefPtr<FunctionButton> toggle = Function(*screen, 0);
    Click(Inside(kFunction(0)));
    EXPECT_TRUE(screen->CaptionsOn());
    EXPECT_TRUE(toggle->IsToggled());
    // With the captions on, choosing instrument 2 sets both captions to state 2.
    Click(Inside(kInstrument(2)));
    EXPECT_EQ(screen->FirstCaption()->GetState(), 2);
    EXPECT_EQ(screen->SecondCaption()->GetState(), 2);
    // Moves onto the switch and off again, since leaving a button is what could return it to state
    // 0.
    MoveMouse(Inside(kFunction(0)));
    MoveMouse(POINT{500, 300});
    EXPECT_EQ(toggle->GetState(), 2) << "the switch stays pressed while the captions are on";

    Click(Inside(kFunction(0)));
    EXPECT_FALSE(screen->CaptionsOn());
    EXPECT_FALSE(toggle->IsToggled());
    // Switching off returns only the first caption to the empty state 3; the second keeps showing
    // instrument 2.
    EXPECT_EQ(screen->FirstCaption()->GetState(), 3);
    EXPECT_EQ(screen->SecondCaption()->GetState(), 2);
    MoveMouse(POINT{500, 300});
    EXPECT_EQ(toggle->GetState(), 0);
    EXPECT_FALSE(Function(*screen, 1)->IsToggled()) << "only the caption switch toggles";
}

TEST_F(AngielskiTest, FunctionButtonSpeaksItsNameAfterResting) {
    Open();
    const std::string name = "wav\\MuzykaAngielski\\buttons\\01.wav";
    MoveMouse(Inside(kFunction(1)));
    // The resting time is counted in updates: 99 of them stay silent and the 100th plays the name.
    for (int i = 0; i < 99; ++i) CurrentScreen().Update();
    EXPECT_EQ(activitySound_.Count(name), 0);
    CurrentScreen().Update();
    EXPECT_EQ(activitySound_.Count(name), 1);
}

TEST_F(AngielskiTest, GreetingPlaysOnTheFirstStartOfTheRunOnly) {
    const char* greeting = "wav\\MuzykaAngielski\\powita.wav";
    // The second screen is built from the same config_, so it must find that the greeting has
    // already been played.
    Open();
    Open();
    EXPECT_EQ(activitySound_.Count(greeting), 1);
}

TEST_F(AngielskiTest, ModuleIsRegisteredBehindThePleaseWaitScreen) {
    RegisterSongBoardsModules(config_);
    RefPtr<Module> module = Build("{65, \"MuzykaAngielski\"}");
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    // The wrapper is what the factory returns; the board's own module, which creates the screen,
    // is inside it.
    auto* inner = dynamic_cast<MuzykaAngielskiModule*>(wrapper->Wrapped().get());
    ASSERT_NE(inner, nullptr);
    RefPtr<Screen> screen = inner->CreateScreen();
    EXPECT_NE(dynamic_cast<MuzykaAngielskiScreen*>(screen.get()), nullptr);
}

}  // namespace
