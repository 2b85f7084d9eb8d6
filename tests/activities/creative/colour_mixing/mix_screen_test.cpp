/*
 * Drives the colour mixing screen with mouse input and checks the sounds, sprites and cursor shape
 * that follow. SetUp writes the pictures and the [MIX] section first, because Open builds the
 * screen from them and shows it. After that Drag and the handlers of CurrentScreen feed it input,
 * while Field, Mode and Named look sprites up among its children. The film is shown from the
 * start, so tests that drop colours call Update once to end it, and tests that need a running film
 * swap its picture through RunningFilm before the first Update.
 */
#include "activities/creative/colour_mixing/mix_screen.h"

#include <gtest/gtest.h>

#include "activities/creative/colour_mixing/register.h"
#include "framework/modules/loading_wrapper.h"
#include "tests/activities/creative/six_track_songs/music_fixture.h"

namespace {

// These three repeat the positions in the config text of SetUp, so both have to change together:
// kColour(2) is {100, 0}, the third entry of ButtonsPositions.
constexpr POINT kColour(int i) { return POINT{50 * i, 0}; }
constexpr POINT kField(int i) { return POINT{300 + 50 * i, 0}; }
constexpr POINT kMode(int m) { return POINT{50 * m, 300}; }
constexpr int kNoColour = -1;

class MixTest : public MusicScene {
  protected:
    void SetUp() override {
        MusicScene::SetUp();
        PutPicture("gfx\\mix\\back.bmp", 640, 480);
        PutPicture("gfx\\mix\\back2.bmp", 100, 100);
        for (int i = 0; i < 4; ++i) {
            PutPicture("gfx\\mix\\paleta_0" + std::to_string(i) + "_00.bmp");
            // The second picture of each field has a size of its own, so that a height of 30 tells
            // the drop test which picture a done field shows.
            PutPicture("gfx\\mix\\paleta_0" + std::to_string(i) + "_01.bmp", 40, 30);
            PutButton("gfx\\mix\\kolor0" + std::to_string(i) + "_");
        }
        PutButton("gfx\\mix\\nr_");
        // The mixSprite values are the colours the fields accept, counted from 1. Field i accepts
        // colour i + 1, the one colour button i carries, which makes Drag(i, i) a right drop.
        Config(
            "[MIX]\n"
            "Back2Pos = {100, 150}\n"
            "FillPositions = {{300, 0}, {350, 0}, {400, 0}, {450, 0}}\n"
            "mixSprite00 = 1\nmixSprite01 = 2\nmixSprite02 = 3\nmixSprite03 = 4\n"
            "ChangeModeButtonsPositions = {{0, 300}, {50, 300}}\n"
            "ButtonsPositions = {{0, 0}, {50, 0}, {100, 0}, {150, 0}}\n"
            "ColoursCount = 4\n"
            "Music = \"wav\\\\mixing.wav\"\n");
        // Three shapes of the program, then the four colours.
        auto shapes = MakeRef<FrameList>(MakeRef<BoxPicture>(4, 4, 1));
        // One shape from the constructor and six from here make seven: 0 to 2 belong to the
        // program and 3 to 6 are the colours.
        for (int i = 1; i < 7; ++i) shapes->Add(MakeRef<BoxPicture>(4, 4, 1 + i));
        cursor_.picture_ = shapes;
    }
    RefPtr<MixScreen> Open() {
        RefPtr<Screen> s = BuildMixScreen(config_);
        Show(s);
        // The cast is unchecked and relies on BuildMixScreen making a MixScreen.
        return RefPtr<MixScreen>(static_cast<MixScreen*>(s.get()));
    }
    // The film runs until the test moves its timeline to the end.
    RefPtr<TimelinePicture> RunningFilm(MixScreen& screen) {
        auto film = MakeRef<TimelinePicture>(10);
        screen.Film()->SetPicture(film);
        return film;
    }
    // Press on a colour button (or nowhere), carry it onto a field, let go.
    void Drag(int colour, int field) {
        MoveMouse(colour == kNoColour ? POINT{600, 200} : Inside(kColour(colour)));
        CurrentScreen().OnLButtonDown(cursor_);
        // The pointer must reach the field before the release, since the drop is judged where the
        // button is let go.
        MoveMouse(Inside(kField(field)));
        CurrentScreen().OnLButtonUp(cursor_);
    }
    // i counts the MixSprite children alone and is no index into Children(). With i or fewer
    // fields the result is null, so a non-null Field(*screen, 3) proves that there are at least
    // four.
    RefPtr<MixSprite> Field(Screen& screen, int i) {
        int n = 0;
        for (const RefPtr<Sprite>& child : screen.Children())
            if (auto* f = dynamic_cast<MixSprite*>(child.get()))
                if (n++ == i) return RefPtr<MixSprite>(f);
        return nullptr;
    }
    RefPtr<MixModeButton> Mode(Screen& screen, int m) {
        for (const RefPtr<Sprite>& child : screen.Children())
            if (auto* b = dynamic_cast<MixModeButton*>(child.get()))
                if (b->Mode() == m) return RefPtr<MixModeButton>(b);
        return nullptr;
    }
    // Counts the matches instead of stopping at the first, so an expected 1 also rules out a
    // duplicate.
    int Named(Screen& screen, const char* name) {
        int n = 0;
        for (const RefPtr<Sprite>& child : screen.Children()) n += child->HasName(name);
        return n;
    }
};

TEST_F(MixTest, ScreenOpensWithTheFilmInPlaceOfTheHelpButton) {
    RefPtr<MixScreen> screen = Open();
    EXPECT_EQ(GetModuleFolder(), "MIX");
    EXPECT_TRUE(screen->FilmShown());
    ASSERT_TRUE(screen->Film());
    EXPECT_EQ(screen->Children().back(), RefPtr<Sprite>(screen->Film().get()));
    EXPECT_EQ(screen->Film()->GetPos().x, 100);
    EXPECT_EQ(screen->Film()->GetPos().y, 150);
    EXPECT_EQ(Named(*screen, "HelpSprite"), 0);
    EXPECT_TRUE(screen->FindByName("MenuButton"));
    EXPECT_TRUE(Field(*screen, 3));
    EXPECT_EQ(Field(*screen, 2)->AcceptedColour(), 3);
    ASSERT_TRUE(screen->Music());
    const ActivitySound::Playback* music = activitySound_.Find(screen->Music()->Handle());
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name, "wav\\mixing.wav");
    EXPECT_EQ(music->volume, 100);
    EXPECT_TRUE(music->looped);

    // A film that does not open is over at once.
    screen->Update();
    EXPECT_FALSE(screen->FilmShown());
    EXPECT_EQ(Named(*screen, "Movie"), 0);
    ASSERT_EQ(Named(*screen, "HelpSprite"), 1);
    EXPECT_EQ(screen->FindByName("HelpSprite")->GetRect().left, 240);
}

TEST_F(MixTest, DroppedColourIsJudgedByTheField) {
    struct Case {
        const char* what;
        int colour;
        int field;
        const char* sound;
    };
    // The cases share one screen and their order matters: the last one drops on field 1, which the
    // first has already done.
    const Case cases[] = {
        {"right colour", 1, 1, "wav\\mix\\ok.wav"},
        {"wrong colour", 0, 2, "wav\\mix\\nie.wav"},
        {"no colour carried", kNoColour, 0, "wav\\mix\\nie.wav"},
        {"field already done", 1, 1, "wav\\mix\\disc.wav"},
    };
    RefPtr<MixScreen> screen = Open();
    screen->Update();
    for (const Case& c : cases) {
        activitySound_.FinishAll();
        // nie.wav is expected in two cases, so the log is emptied to make each count cover a
        // single drop.
        activitySound_.played_.clear();
        Drag(c.colour, c.field);
        EXPECT_EQ(activitySound_.Count(c.sound), 1) << c.what;
        EXPECT_EQ(cursor_.GetShape(), 0)
            << c.what << ": the colour is carried only while the button is held";
    }
    EXPECT_TRUE(Field(*screen, 1)->IsDone());
    EXPECT_FALSE(Field(*screen, 2)->IsDone());
    int w = 0, h = 0;
    Field(*screen, 1)->GetSize(&w, &h);
    EXPECT_EQ(h, 30) << "the mixed picture";
    // Only the first drop was accepted; repeating it on the done field does not count again.
    EXPECT_EQ(screen->Accepted(), 1);
}

TEST_F(MixTest, ColourButtonTurnsThePointerIntoItsColour) {
    Open();
    MoveMouse(Inside(kColour(2)));
    CurrentScreen().OnLButtonDown(cursor_);
    // The colours take the end of the list: colour 1 is at 7 - 4 = 3, so colour 3 is at 3 + 2 = 5.
    EXPECT_EQ(cursor_.GetShape(), 5) << "colour 3 of 4 on a cursor of 7 shapes";
    CurrentScreen().OnLButtonUp(cursor_);
    EXPECT_EQ(cursor_.GetShape(), 0);
}

TEST_F(MixTest, TheThirdAcceptedFieldIsCheeredOnce) {
    RefPtr<MixScreen> screen = Open();
    screen->Update();
    for (int i = 0; i < 4; ++i) {
        Drag(i, i);
        // The log is not cleared between drops, so the 1 expected at i = 3 means the fourth
        // accepted field adds no second cheer.
        EXPECT_EQ(activitySound_.Count("wav\\mix\\brawo.wav"), i >= 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(screen->Accepted(), 4);
}

TEST_F(MixTest, WithoutColourCursorsTheDropJudgesTheRealShape) {
    // With one shape the cursor cannot show a colour. Colour 1 would sit at 1 - 4 = -3, so shape 0
    // is three further on, colour 4. Button 1 is pressed, yet field 0, set to accept 4, takes the
    // drop.
    cursor_.picture_ = MakeRef<FrameList>(MakeRef<BoxPicture>(4, 4, 1));
    Config("[MIX]\nmixSprite00 = 4\n");
    RefPtr<MixScreen> screen = Open();
    screen->Update();
    // One shape and four colours: shape 0 reads as colour 4.
    Drag(1, 0);
    EXPECT_EQ(activitySound_.Count("wav\\mix\\ok.wav"), 1);
    EXPECT_TRUE(Field(*screen, 0)->IsDone());
}

TEST_F(MixTest, ModeButtonsStartAndStopTheFilmAndTheChosenOneStaysPressed) {
    RefPtr<MixScreen> screen = Open();
    // Has to come before any Update, which would end the film that does not open.
    RefPtr<TimelinePicture> film = RunningFilm(*screen);
    RefPtr<MixModeButton> play = Mode(*screen, 1);
    RefPtr<MixModeButton> stop = Mode(*screen, 0);
    ASSERT_TRUE(play && stop);

    MoveMouse(Inside(kMode(1)));
    EXPECT_EQ(activitySound_.Count("wav\\mix\\play01.wav"), 0) << "no hover sound over a film";
    CurrentScreen().OnLButtonDown(cursor_);
    CurrentScreen().OnLButtonUp(cursor_);
    EXPECT_EQ(Named(*screen, "Movie"), 1) << "no second film";
    // The same picture object is still in place, so pressing play during a film does not replace
    // it.
    EXPECT_EQ(screen->Film()->GetPicture(), RefPtr<Picture>(film.get()));
    EXPECT_EQ(screen->CurrentModeButton(), play);

    MoveMouse(Inside(kMode(0)));
    EXPECT_EQ(play->GetState(), 2) << "the chosen mode stays pressed";
    CurrentScreen().OnLButtonDown(cursor_);
    // Checked before the button is let go: the press alone stops the film.
    EXPECT_FALSE(screen->FilmShown());
    EXPECT_EQ(Named(*screen, "Movie"), 0);
    EXPECT_EQ(Named(*screen, "HelpSprite"), 1);
    EXPECT_EQ(play->GetState(), 0);
    CurrentScreen().OnLButtonUp(cursor_);

    MoveMouse(Inside(kMode(1)));
    // The same move made no sound earlier because the film was shown then.
    EXPECT_EQ(activitySound_.Count("wav\\mix\\play01.wav"), 1);
    EXPECT_EQ(stop->GetState(), 2);
    CurrentScreen().OnLButtonDown(cursor_);
    EXPECT_TRUE(screen->FilmShown());
    EXPECT_EQ(Named(*screen, "HelpSprite"), 0);
    EXPECT_EQ(stop->GetState(), 0);
}

TEST_F(MixTest, FilmThatEndsBringsTheHelpButtonBack) {
    RefPtr<MixScreen> screen = Open();
    RefPtr<TimelinePicture> film = RunningFilm(*screen);
    screen->Update();
    EXPECT_TRUE(screen->FilmShown());
    // Ten frames have indexes 0 to 9, so this puts the film on its last one.
    film->index_ = 9;
    screen->Update();
    EXPECT_FALSE(screen->FilmShown());
    EXPECT_EQ(Named(*screen, "HelpSprite"), 1);
}

TEST_F(MixTest, ModuleIsRegisteredBehindThePleaseWaitScreen) {
    RegisterColourMixingModules(config_);
    RefPtr<Module> module = Build("{52}");
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    // The factory returns the wrapper, so the mixing module has to be taken out of it before its
    // type can be checked.
    auto* inner = dynamic_cast<MixModule*>(wrapper->Wrapped().get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Name(), "mix");
    RefPtr<Screen> screen = inner->CreateScreen();
    EXPECT_NE(dynamic_cast<MixScreen*>(screen.get()), nullptr);
}

}  // namespace
