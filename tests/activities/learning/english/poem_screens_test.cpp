#include "activities/learning/english/poem_screens.h"

#include <gtest/gtest.h>

#include "framework/widgets/picture_sprite.h"
#include "tests/activities/learning/english/english_fixture.h"

namespace {

class PoemPagesTest : public EnglishScene {
  protected:
    void SetUp() override {
        EnglishScene::SetUp();
        funny_ = MakeRef<FunnyScreen>(config_);
    }
    void TearDown() override {
        funny_ = nullptr;
        EnglishScene::TearDown();
    }
    // Reverses the owner's switch on each call; it does not set a given value.
    void ToggleTranslation() { funny_->OnBarClick(5); }
    // Counts the timers the host holds at this moment, so 0 means that the reading has ended and 1
    // that it is under way.
    size_t Timers() const { return host_.timers_.size(); }
    // Makes one timer call by hand, so the tests decide what has changed between two ticks.
    void Tick(PoemScreen& poem) { poem.OnTimer(10, 0); }

    RefPtr<FunnyScreen> funny_;
};

class PoemTest : public PoemPagesTest {
  protected:
    void SetUp() override {
        PoemPagesTest::SetUp();
        PutFrames("poem\\op_", 2);
        PutFrames("poem\\wierss_01_", 3);
        for (int i = 2; i <= 9; ++i) PutFrames("poem\\wierss_0" + std::to_string(i) + "_", 2);
    }
    // Writes one position per line, 30 apart: two lines give "PoemLines = {{0,0},{0,30}}". The
    // comma goes before every entry except the first. The poem also becomes the host's screen.
    RefPtr<PoemScreen> Build(int lines) {
        std::string points = "PoemLines = {";
        for (int i = 0; i < lines; ++i)
            points += (i ? "," : "") + std::string("{0,") + std::to_string(30 * i) + "}";
        Config(points + "}\n");
        auto poem = MakeRef<PoemScreen>(config_, funny_.get());
        host_.screen_ = poem;
        return poem;
    }
    static RefPtr<PoemLineSprite> FirstLine(PoemScreen& poem) {
        for (const auto& c : poem.Children())
            if (auto* line = dynamic_cast<PoemLineSprite*>(c.get()))
                return RefPtr<PoemLineSprite>(line);
        return nullptr;
    }
    // The line shown (state 0), or -1; line 0 is always shown.
    static int ShownLine(PoemScreen& poem) {
        int shown = -1;
        for (int i = 1; i < poem.LineCount(); ++i)
            if (poem.Line(i)->GetState() == 0) shown = shown == -1 ? i : -2;
        return shown;
    }
};

TEST_F(PoemTest, TheReadingShowsOneLineAtATimeWhileItsSoundPlays) {
    RefPtr<PoemScreen> poem = Build(4);
    ASSERT_EQ(poem->LineCount(), 4);
    EXPECT_EQ(ShownLine(*poem), -1);
    RefPtr<PoemLineSprite> first = FirstLine(*poem);
    ASSERT_TRUE(first);
    first->OnMouseEnter(cursor_);
    EXPECT_EQ(Played("wav\\funny\\poem\\a00.wav"), 1);
    first->OnLButtonDown(cursor_);
    EXPECT_EQ(Timers(), 1u);
    EXPECT_EQ(host_.timers_[0].intervalMs, 10);
    EXPECT_EQ(poem->CurrentLine(), 1);
    EXPECT_EQ(ShownLine(*poem), 1);
    EXPECT_EQ(Played("wav\\funny\\poem\\a01.wav"), 1);
    Tick(*poem);
    EXPECT_EQ(ShownLine(*poem), 1);
    for (int next : {2, 3}) {
        activitySound_.FinishAll();
        Tick(*poem);
        EXPECT_EQ(ShownLine(*poem), next);
        EXPECT_EQ(Played("wav\\funny\\poem\\a0" + std::to_string(next) + ".wav"), 1);
    }
    activitySound_.FinishAll();
    Tick(*poem);
    EXPECT_EQ(ShownLine(*poem), -1);
    EXPECT_EQ(Timers(), 0u);
}

TEST_F(PoemTest, APoemOfOneLineEndsItsReadingAtTheFirstTick) {
    RefPtr<PoemScreen> poem = Build(1);
    FirstLine(*poem)->OnLButtonDown(cursor_);
    EXPECT_EQ(Timers(), 1u);
    Tick(*poem);
    EXPECT_EQ(Timers(), 0u);
}

TEST_F(PoemTest, ClickingLineZeroAgainRestartsWithOneTimer) {
    RefPtr<PoemScreen> poem = Build(3);
    FirstLine(*poem)->OnLButtonDown(cursor_);
    activitySound_.FinishAll();
    Tick(*poem);
    EXPECT_EQ(poem->CurrentLine(), 2);
    FirstLine(*poem)->OnLButtonDown(cursor_);
    EXPECT_EQ(poem->CurrentLine(), 1);
    EXPECT_EQ(Timers(), 1u);
}

TEST_F(PoemTest, LeavingThePoemStopsTheReading) {
    RefPtr<PoemScreen> poem = Build(9);
    FirstLine(*poem)->OnLButtonDown(cursor_);
    // 3 is the poem's own type, so the reading goes on; any change to type 1 means the poem has
    // been left.
    poem->OnActiveTypeChanged(3);
    EXPECT_EQ(Timers(), 1u);
    poem->OnActiveTypeChanged(1);
    EXPECT_EQ(Timers(), 0u);
    // Leaving has to undo all parts of the reading: the timer, the visible line and the sound of
    // that line.
    EXPECT_EQ(ShownLine(*poem), -1);
    EXPECT_FALSE(poem->LineSound(1)->IsPlaying());
}

TEST_F(PoemTest, MoreThanNineLinesAreCut) {
    // Twelve positions are configured, and those after the ninth are ignored.
    RefPtr<PoemScreen> poem = Build(12);
    EXPECT_EQ(poem->LineCount(), 9);
}

TEST_F(PoemTest, TheCaptionFollowsTheTranslation) {
    RefPtr<PoemScreen> poem = Build(2);
    EXPECT_EQ(poem->Caption()->GetState(), 1);
    EXPECT_EQ(poem->Caption()->GetPos().x, 286);
    poem->SetTranslation(true);
    EXPECT_EQ(poem->Caption()->GetState(), 0);
    poem->SetTranslation(false);
    EXPECT_EQ(poem->Caption()->GetState(), 1);
    // The first poem was told of the translation directly. The one built after this switch must
    // read it from the owner while being built and show its caption at once.
    ToggleTranslation();
    RefPtr<PoemScreen> translated = MakeRef<PoemScreen>(config_, funny_.get());
    EXPECT_EQ(translated->Caption()->GetState(), 0);
}

// Three colours need seven big pictures: states 0 to 2 for a clicked colour, 3 for none and 4 to 6
// for a hovered one.
class ColourTest : public PoemPagesTest {
  protected:
    void SetUp() override {
        PoemPagesTest::SetUp();
        PutFrames("color\\o_", 7);
        for (const char* c : {"red", "green", "blue"}) {
            PutFrames(std::string("color\\") + c, 3);
            PutFrames(std::string("color\\") + c + "2_", 2);
        }
        for (int i = 0; i < 3; ++i) {
            PutFrames("color\\state_1_0" + std::to_string(i) + "_", 3);
            PutFrames("color\\state_2_0" + std::to_string(i) + "_", 2);
        }
        // The page reads its values from the current section, and this test class mostly builds
        // pages without a call to Config.
        config_.SetCurrentSection("\\TROVIK\\FUNNY\\");
    }
};

TEST_F(ColourTest, HoverAndClickMoveTheBigPicture) {
    auto page = MakeRef<ColorScreen>(config_, funny_.get());
    ASSERT_EQ(page->Buttons().size(), 3u);
    EXPECT_EQ(page->BigPicture()->GetState(), 3);
    EXPECT_EQ(page->Children().back(), RefPtr<Sprite>(page->BigPicture()));
    struct Case {
        int n;
        POINT at;
        POINT caption;
    };
    const Case cases[] = {
        {0, {446, 16}, {451, 78}}, {1, {446, 156}, {452, 207}}, {2, {446, 290}, {453, 341}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        RefPtr<SoundPictureSprite> button = page->Buttons()[static_cast<size_t>(c.n)];
        EXPECT_EQ(button->GetPos().x, c.at.x);
        EXPECT_EQ(button->GetPos().y, c.at.y);
        EXPECT_EQ(page->Captions()[static_cast<size_t>(c.n)]->GetPos().y, c.caption.y);
        button->OnMouseEnter(cursor_);
        // With three colours the hover states begin after the neutral 3, so hovering colour 1
        // gives 5 and clicking it gives 1.
        EXPECT_EQ(page->BigPicture()->GetState(), c.n + 4);
        EXPECT_EQ(Played("wav\\funny\\color\\color_0" + std::to_string(c.n) + ".wav"), 1);
        button->OnLButtonDown(cursor_);
        EXPECT_EQ(page->BigPicture()->GetState(), c.n);
        EXPECT_EQ(button->GetState(), 2);
        EXPECT_EQ(Played("wav\\funny\\color\\color2_0" + std::to_string(c.n) + ".wav"), 1);
        button->OnMouseLeave(cursor_);
        // Leaving keeps the picture of the clicked colour; it does not fall back to the neutral
        // one.
        EXPECT_EQ(page->BigPicture()->GetState(), c.n);
    }
}

// The second click finds the sound still playing and has to stop it once before playing it again.
TEST_F(ColourTest, ClickingTheSameColourTwiceRestartsItsSound) {
    auto page = MakeRef<ColorScreen>(config_, funny_.get());
    RefPtr<SoundPictureSprite> red = page->Buttons()[0];
    red->OnLButtonDown(cursor_);
    const size_t stopped = activitySound_.stopped_.size();
    red->OnLButtonDown(cursor_);
    EXPECT_EQ(Played("wav\\funny\\color\\color2_00.wav"), 2);
    EXPECT_EQ(activitySound_.stopped_.size(), stopped + 1);
}

TEST_F(ColourTest, CaptionsFollowTheTranslation) {
    auto page = MakeRef<ColorScreen>(config_, funny_.get());
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 1);
    page->SetTranslation(true);
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 0);
    page->SetTranslation(false);
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 1);
}

// The number of colours sets the layout of the states. With two there are five: 0 and 1 clicked, 2
// neutral, 3 and 4 hovered.
TEST_F(ColourTest, ConfiguredColoursComeFromTheirPositions) {
    Config("SpritesPositions = {{{10,20},{30,40}},{{50,60},{70,80}}}\n");
    // Built without an owner, so there is no translation switch to ask.
    auto page = MakeRef<ColorStatesScreen>(config_, nullptr);
    ASSERT_EQ(page->Buttons().size(), 2u);
    EXPECT_EQ(page->BigPicture()->StateCount(), 5);
    EXPECT_EQ(page->BigPicture()->GetState(), 2);
    EXPECT_EQ(page->Buttons()[1]->GetPos().x, 50);
    EXPECT_EQ(page->Captions()[1]->GetPos().y, 80);
    // Shown alone, the captions' states are left as built.
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 0);
    for (int i = 0; i < 2; ++i) {
        page->Buttons()[static_cast<size_t>(i)]->OnMouseEnter(cursor_);
        EXPECT_EQ(page->BigPicture()->GetState(), 3 + i);
        page->Buttons()[static_cast<size_t>(i)]->OnLButtonDown(cursor_);
        EXPECT_EQ(page->BigPicture()->GetState(), i);
    }
}

// Both big pictures have 27 frames: 0 to 25 for the letters and 26 for no letter chosen. The
// button for the whole alphabet has the number 26 as well.
class AlphabetTest : public PoemPagesTest {
  protected:
    void SetUp() override {
        PoemPagesTest::SetUp();
        PutFrames("alfabet\\obrazki\\o_", 27);
        PutFrames("alfabet\\obrazki\\op_", 27);
        for (char c = 'a'; c <= 'z'; ++c) PutFrames("alfabet\\litery\\" + std::string(1, c), 3);
        PutFrames("alfabet\\litery\\alfabet", 3);
        config_.SetCurrentSection("\\TROVIK\\FUNNY\\");
    }
};

TEST_F(AlphabetTest, LettersLineUpWithTheirGap) {
    Config("moveX = 5\n");
    auto page = MakeRef<AlphabetScreen>(config_, funny_.get(), 26);
    ASSERT_EQ(page->Letters().size(), 26u);
    for (size_t i = 0; i < 3; ++i) {
        // The step of 45 is the 5 of moveX added to the 40 that a letter takes itself, so the
        // letters stand at 0, 45 and 90.
        EXPECT_EQ(page->Letters()[i]->GetPos().x, static_cast<LONG>(45 * i));
        EXPECT_EQ(page->Letters()[i]->GetPos().y, 323);
    }
    EXPECT_EQ(page->BigPicture()->GetState(), 26);
    EXPECT_EQ(page->Caption()->GetState(), 26);
    EXPECT_EQ(page->BigPicture()->GetPos().x, 57);
    EXPECT_EQ(page->Caption()->GetPos().x, 361);
    EXPECT_EQ(page->WholeAlphabet()->Number(), 26);
}

// The big picture follows each click, but the caption follows only while the translation is on.
// The page still remembers the last letter, so that the caption can catch up later.
TEST_F(AlphabetTest, ALetterClickShowsItsPictureAndItsCaptionWithTheTranslation) {
    auto page = MakeRef<AlphabetScreen>(config_, funny_.get(), 26);
    page->Letters()[3]->OnLButtonDown(cursor_);
    EXPECT_EQ(Played("wav\\funny\\alfabet\\dzwiek2_03.wav"), 1);
    EXPECT_EQ(page->BigPicture()->GetState(), 3);
    EXPECT_EQ(page->CurrentLetter(), 3);
    // Letter 3 was clicked without the translation, so the caption keeps the empty frame 26.
    EXPECT_EQ(page->Caption()->GetState(), 26);
    ToggleTranslation();
    page->Letters()[4]->OnLButtonDown(cursor_);
    EXPECT_EQ(page->Caption()->GetState(), 4);
    // Off hides the caption and keeps its frame; on shows the last letter's.
    page->SetTranslation(false);
    EXPECT_FALSE(page->Caption()->ShowsPicture());
    EXPECT_EQ(page->Caption()->GetState(), 4);
    // Clicked while the caption is hidden. When the translation returns, the caption must show 7
    // and not the 4 it had when it was switched off.
    page->Letters()[7]->OnLButtonDown(cursor_);
    page->SetTranslation(true);
    EXPECT_TRUE(page->Caption()->ShowsPicture());
    EXPECT_EQ(page->Caption()->GetState(), 7);
}

TEST_F(AlphabetTest, AClickRemovesTheFilmAndLeavingStopsTheSound) {
    auto page = MakeRef<AlphabetScreen>(config_, funny_.get(), 26);
    auto film = MakeRef<PictureSprite>(POINT{0, 0});
    // The page finds the film by this name, so any child called "Movie" is removed at the first
    // click on a letter.
    film->SetName("Movie");
    page->AddChild(film);
    page->Letters()[0]->OnLButtonDown(cursor_);
    EXPECT_FALSE(page->FindByName("Movie"));
    const size_t stopped = activitySound_.stopped_.size();
    // 2 is the alphabet's own type, so its sound goes on; the later change to 4 leaves the page
    // and stops it.
    page->OnActiveTypeChanged(2);
    EXPECT_EQ(activitySound_.stopped_.size(), stopped);
    page->OnActiveTypeChanged(4);
    EXPECT_EQ(activitySound_.stopped_.size(), stopped + 1);
}

// Hover and click have different sounds, told apart by the 2 in the file name. Both use number 26,
// and the big picture stays on its neutral frame.
TEST_F(AlphabetTest, TheWholeAlphabetSpeaksOnHoverAndClick) {
    auto page = MakeRef<AlphabetScreen>(config_, funny_.get(), 26);
    page->WholeAlphabet()->OnMouseEnter(cursor_);
    EXPECT_EQ(Played("wav\\funny\\alfabet\\dzwiek_26.wav"), 1);
    page->WholeAlphabet()->OnLButtonDown(cursor_);
    EXPECT_EQ(Played("wav\\funny\\alfabet\\dzwiek2_26.wav"), 1);
    EXPECT_EQ(page->BigPicture()->GetState(), 26);
}

}  // namespace
