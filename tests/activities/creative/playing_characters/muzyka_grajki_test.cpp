/*
 * Drives the MuzykaGrajki screen by calling its mouse handlers and updates, then reads back
 * states, positions and recorded sounds. The fixture puts pictures and configuration in place
 * before a screen is opened from them. In mode 0 a click on a character plays its tune. In mode 1
 * the game button picks a character and loops its tune, and the next click on a character answers.
 * Guess() is -1 while no tune waits for an answer. Tests decide when a sound ends by editing the
 * sound system's record of what is playing.
 */
#include "activities/creative/playing_characters/muzyka_grajki.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "activities/creative/playing_characters/register.h"
#include "framework/modules/loading_wrapper.h"
#include "platform/crt/crt_rand.h"
#include "tests/activities/creative/six_track_songs/music_fixture.h"

namespace {

// Fills one number into a file name under the activity's sound folder: "dzwieki\\%02d.wav" with 3
// gives wav\MuzykaGrajki\dzwieki\03.wav. The format must take exactly one int, and snprintf cuts
// the formatted part at 95 characters.
std::string Wav(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof name, format, n);
    return std::string("wav\\MuzykaGrajki\\") + name;
}

class GrajkiTest : public MusicScene {
  protected:
    // The base set-up has to run first, since the pictures and the configuration go into what it
    // prepares. Both must be there before Open() builds a screen.
    void SetUp() override {
        MusicScene::SetUp();
        PutPicture("gfx\\muzykagrajki\\back.bmp", 640, 480);
        for (int i = 0; i < 6; ++i)
            for (const char* state : {"state_00", "state_02"})
                PutPicture("gfx\\muzykagrajki\\postaci\\0" + std::to_string(i) + "\\" + state);
        PutPicture("gfx\\muzykagrajki\\przyciski\\gram00.bmp");
        PutPicture("gfx\\muzykagrajki\\przyciski\\gram01.bmp");
        PutButton("gfx\\muzykagrajki\\przyciski\\button1");
        PutButton("gfx\\muzykagrajki\\przyciski\\button2");
        Config("[MuzykaGrajki]\nMusic = \"\"\n");
    }
    // Shows the screen before returning it, so that Click() and CurrentScreen() reach the same
    // object. The static_cast is unchecked and relies on the builder returning a
    // MuzykaGrajkiScreen.
    RefPtr<MuzykaGrajkiScreen> Open() {
        RefPtr<Screen> s = BuildMuzykaGrajkiScreen(config_);
        Show(s);
        return RefPtr<MuzykaGrajkiScreen>(static_cast<MuzykaGrajkiScreen*>(s.get()));
    }
    // Gives the sprite's place among the children, or the number of children when it isn't there.
    // A missing sprite therefore matches neither the first nor the last place the tests ask for.
    static size_t IndexOf(Screen& screen, Sprite* sprite) {
        const auto& c = screen.Children();
        return static_cast<size_t>(std::find(c.begin(), c.end(), RefPtr<Sprite>(sprite)) -
                                   c.begin());
    }
    // A null sound counts as not playing, so a test can ask about a sound that was never created.
    bool Playing(const RefPtr<Sound>& sound) { return sound && activitySound_.IsPlaying(sound->Handle()); }
    // Reads the file name from the help button's entry for state 2. Without such an entry the
    // result is empty and matches no expected name. The name shows which mode's help is set:
    // help00 for free play, help01 for the game.
    std::string HelpPressedSound(MuzykaGrajkiScreen& screen) {
        RefPtr<Sound> s = screen.HelpButton()->FindStateEntry(2);
        return s ? s->FileName().Str() : "";
    }
    // The character the game button chose.
    GrajkiCharacter& Guessed(MuzykaGrajkiScreen& screen) {
        // Valid only while a guess is open: -1 cast to size_t would index far outside the list.
        // Tests check Guess() or take the reference before the answering click, which resets it.
        return *screen.Characters()[static_cast<size_t>(screen.Guess())];
    }
};

TEST_F(GrajkiTest, CharactersStandOnTheCircleAndTheGameButtonIsHidden) {
    RefPtr<MuzykaGrajkiScreen> screen = Open();
    EXPECT_EQ(GetModuleFolder(), "MuzykaGrajki");
    // 3.14 for pi and truncation toward zero put characters 3 and 5 a pixel
    // off where the true circle would.
    const POINT expected[] = {{360, 380}, {498, 300}, {498, 141},
                              {360, 61},  {222, 140}, {222, 299}};
    // The points fit a centre of (360, 220) and a radius of 160, with each offset truncated before
    // it is added. For character 3, cos(3.14) * 160 is about -159.9998, which becomes -159 and
    // gives y = 61 instead of 60.
    ASSERT_EQ(screen->Characters().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        GrajkiCharacter& c = *screen->Characters()[static_cast<size_t>(i)];
        EXPECT_EQ(c.GetPos().x, expected[i].x) << i;
        EXPECT_EQ(c.GetPos().y, expected[i].y) << i;
        EXPECT_DOUBLE_EQ(c.HomeAngle(), 60.0 * i);
        EXPECT_FALSE(c.IsMoving());
    }
    // The button's place among the children stands for its visibility: first while hidden, last
    // while the game is on.
    EXPECT_EQ(IndexOf(*screen, screen->GameButton().get()), 0u);
    EXPECT_EQ(screen->Guess(), -1);
    EXPECT_EQ(HelpPressedSound(*screen), "wav\\MuzykaGrajki\\help00.wav");
    EXPECT_TRUE(screen->FindByName("BackButton"));
}

TEST_F(GrajkiTest, FreePlayClickPlaysOneTuneAndTheCharacterStandsWhenItEnds) {
    RefPtr<MuzykaGrajkiScreen> screen = Open();
    GrajkiCharacter& two = *screen->Characters()[2];
    GrajkiCharacter& three = *screen->Characters()[3];
    // Press and release are both sent, so the checks below also show that the tune outlasts the
    // release.
    two.OnLButtonDown(cursor_);
    two.OnLButtonUp(cursor_);
    EXPECT_TRUE(Playing(two.Tune()));
    EXPECT_EQ(two.GetState(), 1);
    EXPECT_TRUE(two.IsPlaying());

    three.OnLButtonDown(cursor_);
    EXPECT_FALSE(Playing(two.Tune())) << "only one tune at a time";
    EXPECT_TRUE(Playing(three.Tune()));
    // The click on the other character stops this one's sound; the standing frame is checked after
    // an Update, in which the character can react to that.
    two.Update();
    EXPECT_EQ(two.GetState(), 0);
    EXPECT_FALSE(two.IsPlaying());

    // Pointed at while playing: no name, and the playing frame comes back on leaving.
    activitySound_.played_.clear();
    three.OnMouseEnter(cursor_);
    EXPECT_EQ(three.GetState(), 2);
    EXPECT_EQ(activitySound_.Count(Wav("dzwieki\\name%02d.wav", 3)), 0);
    three.OnMouseLeave(cursor_);
    EXPECT_EQ(three.GetState(), 1);
    activitySound_.FinishAll();
    // No Update runs after FinishAll, so the end of the tune alone must be enough for the name to
    // be spoken again.
    three.OnMouseEnter(cursor_);
    EXPECT_EQ(activitySound_.Count(Wav("dzwieki\\name%02d.wav", 3)), 1);
}

TEST_F(GrajkiTest, GameMovesTheCharactersRoundTheCircle) {
    RefPtr<MuzykaGrajkiScreen> screen = Open();
    screen->Characters()[1]->OnLButtonDown(cursor_);
    // Goes through the screen's hit test rather than SetMode, to cover the game mode button
    // itself. The offset (20, 10) is the middle of a 40 x 20 element placed at (46, 238).
    Click(POINT{46 + 20, 238 + 10});
    EXPECT_TRUE(screen->Characters()[0]->IsMoving());
    EXPECT_FALSE(Playing(screen->Characters()[1]->Tune())) << "the game stops the free tunes";
    EXPECT_EQ(IndexOf(*screen, screen->GameButton().get()), screen->Children().size() - 1);
    EXPECT_EQ(HelpPressedSound(*screen), "wav\\MuzykaGrajki\\help01.wav");

    GrajkiCharacter& c = *screen->Characters()[1];
    for (int i = 0; i < 10; ++i) CurrentScreen().Update();
    // Each update turns the character by 0.1 degrees, so ten updates take it from its home angle
    // of 60 to 61. The tolerance absorbs the rounding from adding 0.1 repeatedly.
    EXPECT_NEAR(c.Angle(), 61.0, 1e-9);
    // The position belongs to the angle before the last step: an update places the character first
    // and advances the angle afterwards. After ten updates the angle is 61.0 but the character
    // stands at 60.9.
    const POINT at = c.CirclePosition(60.9);
    EXPECT_EQ(c.GetPos().x, at.x);
    EXPECT_EQ(c.GetPos().y, at.y);

    // Free play freezes them where they are; the game goes on from there.
    Click(POINT{41 + 20, 106 + 10});
    EXPECT_FALSE(c.IsMoving());
    CurrentScreen().Update();
    // An update in free play must leave the angle alone. The next step after returning to the game
    // then gives 61.1, not 60.1 as a restart from the home angle would.
    EXPECT_NEAR(c.Angle(), 61.0, 1e-9);
    EXPECT_EQ(IndexOf(*screen, screen->GameButton().get()), 0u);
    screen->SetMode(1);
    CurrentScreen().Update();
    EXPECT_NEAR(c.Angle(), 61.1, 1e-9);
}

TEST_F(GrajkiTest, RightAndWrongGuessesEndTheTune) {
    RefPtr<MuzykaGrajkiScreen> screen = Open();
    screen->SetMode(1);
    GrajkiGameButton& game = *screen->GameButton();

    screen->Characters()[0]->OnLButtonDown(cursor_);
    EXPECT_FALSE(Playing(screen->Characters()[0]->FoundSound()));
    EXPECT_FALSE(Playing(screen->Characters()[0]->WrongSound()))
        << "no tune to guess: only the press";

    // The wrong answer comes first, so the found count must stay 0 and then become 1. The second
    // round also shows that a wrong answer leaves the game playable.
    for (bool right : {false, true}) {
        game.OnLButtonDown(cursor_);
        game.OnLButtonUp(cursor_);
        ASSERT_GE(screen->Guess(), 0);
        // The handle is kept before the answer, so that the later check concerns this very
        // playback whatever the button holds by then.
        const int tune = game.Tune()->Handle();
        EXPECT_TRUE(activitySound_.Find(tune)->looped);
        EXPECT_EQ(activitySound_.Find(tune)->name, Wav("dzwieki\\%02d.wav", screen->Guess()));
        EXPECT_EQ(game.GetState(), 2) << "pressed while the tune loops";
        GrajkiCharacter& target = Guessed(*screen);
        // The next index differs from the guess for certain, and the modulo wraps 5 round to 0.
        GrajkiCharacter& other =
            *screen->Characters()[static_cast<size_t>((screen->Guess() + 1) % 6)];
        GrajkiCharacter& clicked = right ? target : other;
        clicked.OnLButtonDown(cursor_);
        EXPECT_EQ(Playing(clicked.FoundSound()), right);
        EXPECT_EQ(Playing(clicked.WrongSound()), !right);
        EXPECT_FALSE(activitySound_.IsPlaying(tune));
        EXPECT_EQ(game.GetState(), 0);
        EXPECT_EQ(screen->Guess(), -1);
        EXPECT_EQ(game.FoundCount(), right ? 1 : 0);
    }
}

TEST_F(GrajkiTest, GameNeverPicksAFoundCharacterAndCheersAfterTheSixth) {
    RefPtr<MuzykaGrajkiScreen> screen = Open();
    screen->SetMode(1);
    GrajkiGameButton& game = *screen->GameButton();
    for (int round = 0; round < 6; ++round) {
        // A fixed seed for each round makes the picks repeatable while still varying them between
        // rounds.
        CrtSrand(static_cast<unsigned>(round));
        game.OnLButtonDown(cursor_);
        ASSERT_GE(screen->Guess(), 0);
        EXPECT_FALSE(game.IsFound(screen->Guess())) << round;
        // The answer resets the guess to -1, so the index has to be saved before the click.
        const int found = screen->Guess();
        Guessed(*screen).OnLButtonDown(cursor_);
        EXPECT_TRUE(game.IsFound(found));
        EXPECT_EQ(screen->CheerPending(), round == 5);
    }
    EXPECT_TRUE(Playing(game.Iha()));
    EXPECT_EQ(IndexOf(*screen, &game), 0u) << "the game button hides after the sixth find";
    const int last = screen->LastFound();
    ASSERT_GE(last, 0);

    CurrentScreen().Update();
    screen->Update();
    EXPECT_FALSE(screen->Cheer()) << "the cheer waits for the last found sound";
    // Ends just this one sound, as if it had played out. The cheer depends on it, so the next
    // update may start the cheer.
    activitySound_.playing_.erase(screen->Characters()[static_cast<size_t>(last)]->FoundSound()->Handle());
    screen->Update();
    ASSERT_TRUE(screen->Cheer());
    const std::string cheer = screen->Cheer()->FileName().Str();
    // The prefix has 22 characters, so a length of 27 leaves five, enough for one digit and
    // ".wav". The digit stays open because the cheer is drawn at random.
    EXPECT_TRUE(cheer.rfind("wav\\MuzykaGrajki\\hura0", 0) == 0 && cheer.size() == 27) << cheer;
    EXPECT_FALSE(screen->CheerPending());

    game.OnLButtonDown(cursor_);
    EXPECT_EQ(screen->Guess(), -1) << "nothing is left to guess";
    // No SetMode(0) comes before this, so entering mode 1 must clear the found characters by
    // itself.
    screen->SetMode(1);
    EXPECT_EQ(game.FoundCount(), 0) << "entering the game again starts a new one";
}

// The tunes to guess and the cheer come from the program's generator, which
// the application seeds from the clock: games after the same seed match,
// after other seeds they differ, whatever the C library's generator holds.
TEST_F(GrajkiTest, TheGameFollowsTheProgramsSeededGenerator) {
    auto play = [this](unsigned seed) {
        // The C library's generator starts from the same seed in every run, so a difference
        // between two results can't come from it. Both generators are seeded before the screen is
        // built, which covers numbers drawn while building too.
        std::srand(7);
        CrtSrand(seed);
        RefPtr<MuzykaGrajkiScreen> screen = Open();
        screen->SetMode(1);
        GrajkiGameButton& game = *screen->GameButton();
        std::string order;
        for (int round = 0; round < 6; ++round) {
            game.OnLButtonDown(cursor_);
            if (screen->Guess() < 0) break;
            order += static_cast<char>('0' + screen->Guess());
            Guessed(*screen).OnLButtonDown(cursor_);
        }
        // Ends the last found sound, which would otherwise hold the cheer back. The update after
        // it picks the cheer, whose name joins the six guesses in the result.
        activitySound_.playing_.clear();
        screen->Update();
        if (screen->Cheer()) order += screen->Cheer()->FileName().Str();
        return order;
    };
    const std::string first = play(1);
    // Six digits and a 27-character cheer name make 33. A shorter result means that a round had no
    // guess or no cheer came, and comparing such results would prove little.
    ASSERT_EQ(first.size(), 6u + 27u) << first;
    EXPECT_EQ(play(1), first);
    EXPECT_NE(play(2), first);
    EXPECT_NE(play(1000), first);
}

TEST_F(GrajkiTest, LeavingTheGameStopsTheGuessedTune) {
    RefPtr<MuzykaGrajkiScreen> screen = Open();
    screen->SetMode(1);
    GrajkiGameButton& game = *screen->GameButton();
    game.OnLButtonDown(cursor_);
    // Taken while the tune loops, because the check after the mode change needs the handle of the
    // playback that was running.
    const int tune = game.Tune()->Handle();
    screen->SetMode(0);
    EXPECT_FALSE(activitySound_.IsPlaying(tune));
    EXPECT_EQ(game.GetState(), 0);
    EXPECT_EQ(screen->Guess(), -1);
    EXPECT_EQ(HelpPressedSound(*screen), "wav\\MuzykaGrajki\\help00.wav");
}

TEST_F(GrajkiTest, GreetingPlaysOnTheFirstVisitOfTheRunOnly) {
    const char* greeting = "wav\\MuzykaGrajki\\powita.wav";
    Open();
    // A second screen on the same configuration must stay silent; the sound record spans both
    // visits, so the count would otherwise be 2.
    Open();
    EXPECT_EQ(activitySound_.Count(greeting), 1);
}

TEST_F(GrajkiTest, ModuleIsRegisteredBehindThePleaseWaitScreen) {
    // Registration fills the module table that Build() looks in, so it must come first. The
    // fixture clears the table again in TearDown.
    RegisterPlayingCharactersModules(config_);
    RefPtr<Module> module = Build("{62, \"MuzykaGrajki\"}");
    auto* wrapper = dynamic_cast<PleaseWaitModule*>(module.get());
    ASSERT_NE(wrapper, nullptr);
    auto* inner = dynamic_cast<MuzykaGrajkiModule*>(wrapper->Wrapped().get());
    ASSERT_NE(inner, nullptr);
    RefPtr<Screen> screen = inner->CreateScreen();
    EXPECT_NE(dynamic_cast<MuzykaGrajkiScreen*>(screen.get()), nullptr);
}

}  // namespace
