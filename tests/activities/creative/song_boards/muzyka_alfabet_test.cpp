/*
 * Opens the alphabet song board with made-up pictures and a small config section, then drives it
 * with clicks and mouse moves. SetUp has to run first, because Open builds the screen from the
 * config and files it leaves behind. The tests read results from three places: the explanation's
 * state, the order of the screen's children, and the playbacks recorded in activitySound_. The
 * last test goes through module registration instead of Open.
 */
#include "activities/creative/song_boards/muzyka_alfabet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "activities/creative/song_boards/register.h"
#include "framework/modules/loading_wrapper.h"
#include "tests/activities/creative/six_track_songs/music_fixture.h"

namespace {

// Must agree with "Buttons" in SetUp: button i starts at x = 60 * i, so kButton(3) is (180, 0).
constexpr POINT kButton(int i) { return POINT{60 * i, 0}; }

class AlfabetTest : public MusicScene {
  protected:
    void SetUp() override {
        MusicScene::SetUp();
        PutPicture("gfx\\muzykaalfabet\\back.bmp", 640, 480);
        // Thirteen pictures give the explanation states 0 to 12. The padding keeps two digits in
        // the name, as in button_09 and button_10.
        for (int i = 0; i < 13; ++i)
            PutPicture("gfx\\muzykaalfabet\\wyjasnienia\\button_" + std::string(i < 10 ? "0" : "") +
                       std::to_string(i) + ".bmp");
        // All six hover pictures exist on disk, so a button without one lacks it because of the
        // "Another" list and not because of a missing file.
        for (int i = 0; i < 6; ++i) {
            PutButton("gfx\\muzykaalfabet\\przyciski\\button_0" + std::to_string(i) + "_");
            PutPicture("gfx\\muzykaalfabet\\przyciski\\another_0" + std::to_string(i) + "_00.bmp");
        }
        // "Another" is shorter than "Buttons" on purpose: entry 0 is (0, 0), entry 1 a real point,
        // entry 2 not a point, and buttons 3 to 5 have no entry. The doubled backslash in the
        // music path is read back as a single one.
        Config(
            "[MuzykaAlfabet]\n"
            "Buttons = {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {240, 0}, {300, 0}}\n"
            "Another = {{0, 0}, {400, 300}, \"none\"}\n"
            "Music = \"wav\\\\songs.wav\"\n");
    }
    // The cast is unchecked and relies on the builder returning this screen type. The screen is
    // shown before it is returned, so a test can click at once.
    RefPtr<MuzykaAlfabetScreen> Open() {
        RefPtr<Screen> s = BuildMuzykaAlfabetScreen(config_);
        Show(s);
        return RefPtr<MuzykaAlfabetScreen>(static_cast<MuzykaAlfabetScreen*>(s.get()));
    }
    // Keeps the order of the children, which lets the hover test use the index as the button
    // number.
    std::vector<MuzykaAlfabetButton*> Buttons(Screen& screen) {
        std::vector<MuzykaAlfabetButton*> out;
        for (const RefPtr<Sprite>& child : screen.Children())
            if (auto* b = dynamic_cast<MuzykaAlfabetButton*>(child.get())) out.push_back(b);
        return out;
    }
    // Gives the size of the child list when the sprite is not a child. Index 0 is the bottom of
    // the drawing order and the last index the top.
    static size_t IndexOf(Screen& screen, Sprite* sprite) {
        const auto& c = screen.Children();
        return static_cast<size_t>(std::find(c.begin(), c.end(), RefPtr<Sprite>(sprite)) -
                                   c.begin());
    }
};

TEST_F(AlfabetTest, BoardShowsItsButtonsTheExplanationAndItsMusic) {
    RefPtr<MuzykaAlfabetScreen> screen = Open();
    EXPECT_EQ(GetModuleFolder(), "MuzykaAlfabet");
    ASSERT_TRUE(screen->Explanation());
    EXPECT_EQ(screen->Explanation()->StateCount(), 13);
    // State 12 is the one shown before any click; buttons 0 to 5 select states 0 to 5.
    EXPECT_EQ(screen->Explanation()->GetState(), 12);
    EXPECT_EQ(Buttons(*screen).size(), 6u);
    EXPECT_TRUE(screen->FindByName("BackButton"));
    EXPECT_TRUE(screen->FindByName("HelpButton"));
    ASSERT_TRUE(screen->Music());
    const ActivitySound::Playback* music = activitySound_.Find(screen->Music()->Handle());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name, "wav\\songs.wav");
    EXPECT_EQ(music->volume, 93);
    EXPECT_TRUE(music->looped);
}

TEST_F(AlfabetTest, ANewSongStopsThePreviousOneAndShowsItsExplanation) {
    RefPtr<MuzykaAlfabetScreen> screen = Open();
    Click(Inside(kButton(3)));
    EXPECT_EQ(screen->Explanation()->GetState(), 3);
    // The handle is saved as a number because Playing() refers to the new sound after the next
    // click.
    const int third = screen->Playing()->Handle();
    EXPECT_TRUE(activitySound_.IsPlaying(third));
    EXPECT_EQ(activitySound_.Find(third)->name, "wav\\MuzykaAlfabet\\wav_03.wav");
    Click(Inside(kButton(5)));
    EXPECT_FALSE(activitySound_.IsPlaying(third));
    EXPECT_EQ(activitySound_.Find(screen->Playing()->Handle())->name, "wav\\MuzykaAlfabet\\wav_05.wav");
    EXPECT_EQ(screen->Explanation()->GetState(), 5);
}

TEST_F(AlfabetTest, HoverPictureComesToTheTopOnlyWhileThePointerIsOnItsButton) {
    RefPtr<MuzykaAlfabetScreen> screen = Open();
    std::vector<MuzykaAlfabetButton*> buttons = Buttons(*screen);
    EXPECT_FALSE(buttons[0]->HoverPicture()) << "(0, 0) means none";
    EXPECT_FALSE(buttons[2]->HoverPicture()) << "no point means none";
    EXPECT_FALSE(buttons[4]->HoverPicture()) << "past the end of the list";
    RefPtr<AnotherPictureSprite> picture = buttons[1]->HoverPicture();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(picture->IsActive());
    EXPECT_EQ(picture->GetPos().x, 400);
    EXPECT_EQ(IndexOf(*screen, picture.get()), 0u) << "behind the background";

    MoveMouse(Inside(kButton(1)));
    EXPECT_EQ(IndexOf(*screen, picture.get()), screen->Children().size() - 1);
    MoveMouse(Inside(kButton(3)));
    EXPECT_EQ(IndexOf(*screen, picture.get()), 0u);
    // The shown picture takes no mouse: a move over it reaches what lies below.
    MoveMouse(Inside(kButton(1)));
    MoveMouse(POINT{410, 310});
    EXPECT_NE(screen->Hovered(), RefPtr<Sprite>(picture.get()));
}

TEST_F(AlfabetTest, GreetingPlaysOnceUnlessTheSectionIsMissing) {
    const char* greeting = "wav\\MuzykaAlfabet\\powita.wav";
    // Both screens share config_, which is where the first one leaves the mark that the greeting
    // was played.
    Open();
    Open();
    EXPECT_EQ(activitySound_.Count(greeting), 1);

    Registry empty;
    // The count goes on from the one greeting above, so two more plays make 3.
    for (int i = 0; i < 2; ++i) Show(BuildMuzykaAlfabetScreen(empty));
    EXPECT_EQ(activitySound_.Count(greeting), 3) << "without the section the key cannot be stored";
}

TEST_F(AlfabetTest, ModuleIsRegisteredBehindThePleaseWaitScreen) {
    // Registration has to come before Build, which looks the module up by the name in the list.
    RegisterSongBoardsModules(config_);
    RefPtr<Module> module = Build("{63, \"MuzykaAlfabet\"}");
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    auto* inner = dynamic_cast<MuzykaAlfabetModule*>(wrapper->Wrapped().get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Name(), "MuzykaAlfabet");
    RefPtr<Screen> screen = inner->CreateScreen();
    EXPECT_NE(dynamic_cast<MuzykaAlfabetScreen*>(screen.get()), nullptr);
}

}  // namespace
