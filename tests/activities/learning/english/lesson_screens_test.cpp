/*
 * Tests the enter, lesson, body and dinosaur pages one at a time, each built directly and driven
 * through its sprites' mouse handlers and updates. A FunnyScreen is passed to the pages as their
 * owner, and they take the translation switch from it, so a test can change the translation
 * without a bar. Captions follow one rule throughout the lesson and body pages: state 0 is visible
 * and state 1 is hidden. The fixtures build on one another, the base giving the owner and each
 * derived one the frames and positions of its page.
 */
#include "activities/learning/english/lesson_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kernel/state_folder.h"
#include "tests/activities/learning/english/english_fixture.h"

namespace {

// Holds the owner screen shared by the page tests. It is made directly and not through the module;
// the pages under test are separate objects and are not children of it.
class LessonPagesTest : public EnglishScene {
  protected:
    void SetUp() override {
        EnglishScene::SetUp();
        funny_ = MakeRef<FunnyScreen>(config_);
        PutFrames("gfx\\common\\men", 3);
    }
    // The owner is released before the base fixture is taken down, the reverse of the order in
    // which they were set up.
    void TearDown() override {
        funny_ = nullptr;
        EnglishScene::TearDown();
    }
    // Type 5 is a switch, so a second call in one test would turn the translation off again and
    // fail the assertion.
    void TranslationOn() {
        funny_->OnBarClick(5);
        ASSERT_TRUE(funny_->Translation());
    }
    // Collects the children that are a T or derived from T, in child order from bottom to top.
    // Tests index into the result, so they depend on the order in which a page adds its children.
    template <class T>
    static std::vector<RefPtr<T>> ChildrenOf(Screen& screen) {
        std::vector<RefPtr<T>> out;
        for (const auto& c : screen.Children())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(RefPtr<T>(t));
        return out;
    }

    RefPtr<FunnyScreen> funny_;
};

// The two window pictures are present in both rounds, so it is the NEW key and not a missing
// picture that decides whether the characters appear.
TEST_F(LessonPagesTest, TheEnterPageHasWindowCharactersOnlyWhenNew) {
    PutPicture("enter\\window_00_0");
    PutPicture("enter\\window_01_0");
    PutFrames("enter\\enter", 3);
    for (const auto& [text, windows] : {std::pair<const char*, size_t>{"", 0}, {"NEW = 1\n", 2}}) {
        config_.Clear();
        Config(text);
        auto page = MakeRef<EnterScreen>(config_, funny_.get());
        const auto characters = ChildrenOf<TestCharacterSprite>(*page);
        ASSERT_EQ(characters.size(), windows);
        if (windows) {
            EXPECT_EQ(characters[0]->GetPos().x, 173);
            EXPECT_EQ(characters[1]->GetPos().x, 356);
            EXPECT_EQ(characters[0]->GetState(), 0);
        }
        RefPtr<Sprite> menu = page->FindByName("MenuButton");
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->GetPos().x, 278);
        // The menu button has to be added last so that nothing on the page lies above it.
        EXPECT_EQ(page->Children().back(), menu);
        EXPECT_EQ(static_cast<ExitButton*>(menu.get())->Code(), 1);
        EXPECT_EQ(static_cast<ExitButton*>(menu.get())->FindStateEntry(1)->FileName().Str(),
                  "wav\\funny\\pasek\\menu.wav");
        RefPtr<Sprite> start = page->FindByName("EnterButton");
        ASSERT_TRUE(start);
        // The start button stands for type 1 here, the lesson, as no key hides it.
        EXPECT_EQ(static_cast<FunnyStartButton*>(start.get())->Listener()->Type(), 1);
        EXPECT_EQ(static_cast<Button*>(start.get())->FindStateEntry(1)->FileName().Str(),
                  "wav\\funny\\enter\\enter.wav");
    }
}

// The character switches to its film on a click and has to find its own way back: each Update
// looks at the film and returns to frame 0 once it has finished.
TEST_F(LessonPagesTest, ACharacterFilmPlaysOnClickAndEndsBackOnTheStill) {
    auto character = MakeRef<TestCharacterSprite>(POINT{0, 0});
    auto film = MakeRef<FilmStandIn>();
    // The constructor's picture is frame 0, the still, and the film added next becomes frame 1,
    // which is why a playing character is in state 1.
    auto frames = MakeRef<FrameList>(MakeRef<BoxPicture>(40, 20, 0x100));
    frames->Add(film);
    character->SetFrameList(frames);
    character->OnLButtonDown(cursor_);
    EXPECT_EQ(character->GetState(), 1);
    EXPECT_TRUE(character->IsPlaying());
    character->Update();
    // An Update in the middle of the film must not end it; only the finished flag set below does.
    EXPECT_EQ(character->GetState(), 1);
    film->finished_ = true;
    character->Update();
    EXPECT_EQ(character->GetState(), 0);
    EXPECT_FALSE(character->IsPlaying());
}

// Puts three sets of frames for each name. For "peter" they are "peter_" and "PeterP_" with two
// frames each for the captions, and "peter" with three for the character.
class LessonTest : public LessonPagesTest {
  protected:
    void SetUp() override {
        LessonPagesTest::SetUp();
        for (const char* who : {"peter", "laura", "john", "susan", "szczur", "dynia"}) {
            const std::string w(who);
            std::string cap = w;
            cap[0] = static_cast<char>(std::toupper(cap[0]));
            PutFrames("lesson\\" + w + "_", 2);
            PutFrames("lesson\\" + cap + "P_", 2);
            PutFrames("lesson\\" + w, 3);
        }
    }
};

// Four characters are always built and each of the two keys adds one, independently of the other:
// 4, 5, 5 and 6.
TEST_F(LessonTest, TheRatAndThePumpkinAreBuiltWhenAsked) {
    struct Case {
        const char* config;
        size_t characters;
    };
    for (const Case& c : {Case{"", 4}, Case{"Szczur = 1\n", 5}, Case{"Dynia = 1\n", 5},
                          Case{"Szczur = 1\nDynia = 1\n", 6}}) {
        SCOPED_TRACE(c.config);
        config_.Clear();
        Config(c.config);
        auto page = MakeRef<LessonScreen>(config_, funny_.get());
        EXPECT_EQ(ChildrenOf<LessonCharacterSprite>(*page).size(), c.characters);
        // The four always there lie above every caption.
        EXPECT_TRUE(dynamic_cast<LessonCharacterSprite*>(page->Children().back().get()));
        // Characters are state sprites too, so this list holds them along with the captions. The
        // cast picks out the captions, which must all start hidden in state 1.
        for (const auto& caption : ChildrenOf<StateSprite>(*page))
            if (!dynamic_cast<LessonCharacterSprite*>(caption.get())) {
                EXPECT_EQ(caption->GetState(), 1);
            }
    }
}

// The English caption reacts to the pointer alone; the Polish one also needs the translation to be
// on. Leaving hides both in either case.
TEST_F(LessonTest, CaptionsFollowThePointerAndThePolishOneTheTranslation) {
    Config("PeterPos = {100, 100}\nPeterTekstPos = {10, 10}\nPeterTekstPPos = {10, 40}\n");
    auto page = MakeRef<LessonScreen>(config_, funny_.get());
    // Peter is the first character built, and his captions are the first two state sprites,
    // English before Polish. The asserts on their positions guard this order, so a changed order
    // fails there and not in the checks further on.
    RefPtr<LessonCharacterSprite> peter = ChildrenOf<LessonCharacterSprite>(*page)[0];
    ASSERT_EQ(peter->GetPos().x, 100);
    RefPtr<StateSprite> english = ChildrenOf<StateSprite>(*page)[0];
    RefPtr<StateSprite> polish = ChildrenOf<StateSprite>(*page)[1];
    ASSERT_EQ(english->GetPos().y, 10);
    ASSERT_EQ(polish->GetPos().y, 40);
    // The round without translation has to come first, because the owner keeps the switch on once
    // it has been set.
    for (bool translation : {false, true}) {
        SCOPED_TRACE(translation);
        if (translation) TranslationOn();
        peter->OnMouseEnter(cursor_);
        EXPECT_EQ(peter->GetState(), 1);
        EXPECT_EQ(english->GetState(), 0);
        EXPECT_EQ(polish->GetState(), translation ? 0 : 1);
        peter->OnMouseLeave(cursor_);
        EXPECT_EQ(peter->GetState(), 0);
        EXPECT_EQ(english->GetState(), 1);
        EXPECT_EQ(polish->GetState(), 1);
    }
}

TEST_F(LessonTest, ClickingACharacterTwiceRestartsItsSound) {
    auto page = MakeRef<LessonScreen>(config_, funny_.get());
    RefPtr<LessonCharacterSprite> peter = ChildrenOf<LessonCharacterSprite>(*page)[0];
    EXPECT_TRUE(WasLoaded("wav\\funny\\lesson\\peter00.wav"));
    peter->OnLButtonDown(cursor_);
    EXPECT_EQ(peter->GetState(), 2);
    // Taken after the first click, so the difference counts only what the second click stops.
    const size_t stopped = activitySound_.stopped_.size();
    peter->OnLButtonDown(cursor_);
    EXPECT_EQ(Played("wav\\funny\\lesson\\peter00.wav"), 2);
    // The running sound is stopped once and then played anew, which keeps two copies from sounding
    // together.
    EXPECT_EQ(activitySound_.stopped_.size(), stopped + 1);
}

// Sets up a body page with two parts, each with a text, a Polish caption and a picture. The three
// position lists belong together by index.
class BodyTest : public LessonPagesTest {
  protected:
    void SetUp() override {
        LessonPagesTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            PutFrames("body\\tekst_0" + std::to_string(i) + "_", 3);
            PutFrames("body\\polski_0" + std::to_string(i) + "_", 2);
            PutFrames("body\\obrazek_0" + std::to_string(i) + "_", 2);
        }
        Config(
            "PTekstSprites = {{10,10},{100,10}}\nPBodySprites = {{10,50},{100,50}}\n"
            "PObrazkiSprites = {{10,100},{100,100}}\n");
    }
    // The page writes to a path in Windows form; StateFilePath gives the place where the test can
    // find that file.
    static std::string DumpPath() { return StateFilePath("c:\\temp\\body.txt"); }
};

// The picture appears at once on hovering, while the sound waits for the hundredth Update. The 99
// updates leave it silent, the next one plays it, and 150 more must not play it again.
TEST_F(BodyTest, ATextSpeaksAfterAHundredTicksAndShowsItsPicture) {
    auto page = MakeRef<BodyScreen>(config_, funny_.get());
    ASSERT_EQ(page->Texts().size(), 2u);
    ASSERT_EQ(page->Captions().size(), 2u);
    ASSERT_EQ(page->Pictures().size(), 2u);
    for (const auto& p : page->Pictures()) EXPECT_EQ(p->GetState(), 1);
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 1);
    RefPtr<BodyPartSprite> text = page->Texts()[1];
    text->OnMouseEnter(cursor_);
    EXPECT_EQ(page->Pictures()[1]->GetState(), 0);
    EXPECT_EQ(page->Pictures()[0]->GetState(), 1);
    for (int i = 0; i < 99; ++i) text->Update();
    EXPECT_EQ(Played("wav\\funny\\body\\tekst_01.wav"), 0);
    text->Update();
    for (int i = 0; i < 150; ++i) text->Update();
    EXPECT_EQ(Played("wav\\funny\\body\\tekst_01.wav"), 1);
    text->OnMouseLeave(cursor_);
    // Leaving hides the picture again; only the picture with the text's own index was ever shown.
    EXPECT_EQ(page->Pictures()[1]->GetState(), 1);
}

// Checks both ways in which the captions learn of the translation: SetTranslation on the page, and
// the owner's switch, read when the active type changes.
TEST_F(BodyTest, PolishCaptionsFollowTheTranslation) {
    auto page = MakeRef<BodyScreen>(config_, funny_.get());
    struct Step {
        bool on;
        int state;
    };
    for (const Step& s : {Step{true, 0}, Step{false, 1}}) {
        page->SetTranslation(s.on);
        for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), s.state);
    }
    // The page itself was last told off, so the captions shown after type 8 can only come from the
    // owner's switch. Type 1 is another page and hides them even with the translation on.
    TranslationOn();
    page->OnActiveTypeChanged(1);
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 1);
    page->OnActiveTypeChanged(8);
    for (const auto& c : page->Captions()) EXPECT_EQ(c->GetState(), 0);
}

TEST_F(BodyTest, TheLayoutIsWrittenOnStopOnlyInSetup) {
    // A file left by an earlier run would make the check for its absence fail.
    std::filesystem::remove(DumpPath());
    {
        auto page = MakeRef<BodyScreen>(config_, funny_.get());
        page->Stop();
        EXPECT_FALSE(std::filesystem::exists(DumpPath()));
    }
    // Added to the positions that the fixture has already configured, which are therefore the ones
    // expected in the file.
    Config("Setup = 1\n");
    auto page = MakeRef<BodyScreen>(config_, funny_.get());
    page->Stop();
    // Binary mode gives the line ends exactly as they were written.
    std::ifstream in(DumpPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The order is captions, texts, pictures. Every position is followed by a comma, the last one
    // included.
    EXPECT_EQ(text.str(),
              "\npSprite: {10,50},{100,50},\ntekstSprite: {10,10},{100,10},\nobrazekSprite: "
              "{10,100},{100,100},");
}

// Sets up one dinosaur with three states. Each state has its own English and Polish frames, loaded
// when the dinosaur reaches it.
class DinoTest : public LessonPagesTest {
  protected:
    void SetUp() override {
        LessonPagesTest::SetUp();
        PutFrames("dino_lesson\\gady\\gad_00_", 3);
        PutPicture("dino_lesson\\ludy\\lud_00_");
        for (int s = 0; s < 3; ++s) {
            PutFrames("dino_lesson\\00\\state_0" + std::to_string(s) + "_", 2);
            PutFrames("dino_lesson\\00\\state_0" + std::to_string(s) + "_pols_", 2);
        }
        Config(
            "DinoLessonGadyPos = {{0,0}}\nDinoLessonLudyPos = {{100,0}}\nDinoLessonTekstyPos = "
            "{{200,0}}\n"
            "DinoLessonTekstyPolskiePos = {{300,0}}\n");
    }
};

TEST_F(DinoTest, ThreeClicksCycleTheDinosaurAndReloadItsState) {
    auto page = MakeRef<DinoLessonScreen>(config_, funny_.get());
    ASSERT_EQ(page->Dinosaurs().size(), 1u);
    ASSERT_EQ(page->Labels().size(), 1u);
    EXPECT_EQ(page->PolishTexts()[0]->GetState(), 1);
    EXPECT_EQ(page->Sounds()[0]->FileName().Str(), "wav\\funny\\dino_lesson\\00\\state_00.wav");
    RefPtr<DinoLessonSprite> dino = page->Dinosaurs()[0];
    // The counter starts at 0 and wraps after the third state, so three clicks give 1, 2 and 0.
    for (int expected : {1, 2, 0}) {
        SCOPED_TRACE(expected);
        dino->OnLButtonDown(cursor_);
        EXPECT_EQ(dino->Counter(), expected);
        EXPECT_EQ(dino->GetState(), expected);
        const std::string name =
            "wav\\funny\\dino_lesson\\00\\state_0" + std::to_string(expected) + ".wav";
        EXPECT_EQ(page->Sounds()[0]->FileName().Str(), name);
        // The dinosaur's click only loads the sound of the new state; playing it is left to the
        // label.
        EXPECT_EQ(Played(name), 0);
        EXPECT_TRUE(page->EnglishTexts()[0]->GetFrameList());
        // The Polish text keeps its hidden state over the new frames.
        EXPECT_EQ(page->PolishTexts()[0]->GetState(), 1);
    }
}

// The English text uses state 1 while the label is hovered and state 0 otherwise, whereas in the
// Polish text state 0 is the visible one.
TEST_F(DinoTest, LabelsShowTheTextAndSayTheSound) {
    auto page = MakeRef<DinoLessonScreen>(config_, funny_.get());
    RefPtr<DinoLessonLabel> label = page->Labels()[0];
    label->OnMouseEnter(cursor_);
    EXPECT_EQ(page->EnglishTexts()[0]->GetState(), 1);
    label->OnMouseLeave(cursor_);
    EXPECT_EQ(page->EnglishTexts()[0]->GetState(), 0);
    label->OnLButtonDown(cursor_);
    EXPECT_EQ(Played("wav\\funny\\dino_lesson\\00\\state_00.wav"), 1);
    page->SetTranslation(true);
    EXPECT_EQ(page->PolishTexts()[0]->GetState(), 0);
    page->SetTranslation(false);
    EXPECT_EQ(page->PolishTexts()[0]->GetState(), 1);
}

TEST_F(DinoTest, ShorterListsLeaveTheMissingPartsOut) {
    config_.Clear();
    // Two dinosaurs but one text, and no labels or Polish texts at all. The number of dinosaurs
    // sets the number of sounds, while each other list gives only as many parts as it has
    // positions.
    Config("DinoLessonGadyPos = {{0,0},{50,0}}\nDinoLessonTekstyPos = {{200,0}}\n");
    auto page = MakeRef<DinoLessonScreen>(config_, funny_.get());
    ASSERT_EQ(page->Dinosaurs().size(), 2u);
    // The second dinosaur has no text to reload, yet its click must still move it to the next
    // state and load that state's sound.
    page->Dinosaurs()[1]->OnLButtonDown(cursor_);
    EXPECT_EQ(page->Sounds()[1]->FileName().Str(), "wav\\funny\\dino_lesson\\01\\state_01.wav");
    EXPECT_EQ(page->EnglishTexts().size(), 1u);
}

}  // namespace
