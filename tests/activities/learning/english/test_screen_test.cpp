/*
 * Tests the English test page, where a click on Ghost() asks a question, Answer() takes the typed
 * word, and Laura(), Peter() and Arrow() show the outcome. The usual order is the click, then
 * Update() on the field so that it takes the keyboard, then characters ended by a carriage return.
 * Questions are drawn through a replaceable random hook, so a test picks the question by setting
 * the shared g_nextRand. The fixture supplies the pictures and the answer list, and tests add or
 * clear keys before they build a page.
 */
#include "activities/learning/english/test_screen.h"

#include <gtest/gtest.h>

#include "platform/crt/crt_rand.h"
#include "tests/activities/learning/english/english_fixture.h"

namespace {

// Shared by both hooks below and outliving a single test. SetUp() puts it back to 4, and the tests
// that count start it from 0.
int g_nextRand = 0;
int FixedRand() { return g_nextRand; }
// Hands out the old value and then steps it, giving 0, 1, 2 and so on, so that repeated draws
// reach new questions.
int CountingRand() { return g_nextRand++; }

class TestPageTest : public EnglishScene {
  protected:
    void SetUp() override {
        EnglishScene::SetUp();
        // 21 drawings give the states 0 to 20, matching the answer list below: entry 0 is a filler
        // and the questions run from 1 to 20.
        PutFrames("test\\rysunki\\r", 21);
        PutPicture("test\\peter_00");
        PutPicture("test\\laura_00");
        PutPicture("test\\duch_00");
        PutFrames("test\\strzala_", 2);
        PutFrames("test\\przycisk_", 3);
        std::string answers = "TEST = {\"-\"";
        // Entry 5 alone breaks the wN pattern, so typing cat is right only if question 5 was asked
        // and its own entry was looked up.
        for (int i = 1; i <= 20; ++i)
            answers += i == 5 ? ",\"cat\"" : ",\"w" + std::to_string(i) + "\"";
        Config(answers + "}\n");
        g_nextRand = 4;  // question 5
        SetCrtRandHook(&FixedRand);
    }
    void TearDown() override {
        // The hook is set outside the fixture object, so it has to be taken off here or later
        // tests would go on drawing from it.
        SetCrtRandHook(nullptr);
        host_.screen_ = nullptr;
        EnglishScene::TearDown();
    }
    RefPtr<TestScreen> Build() {
        auto page = MakeRef<TestScreen>(config_, nullptr);
        Show(page);
        return page;
    }
    static void Type(TestAnswerField& field, const std::string& text) {
        // The cast keeps a char above 0x7F from reaching OnChar() as a negative number where char
        // is signed.
        for (char c : text) field.OnChar(static_cast<unsigned char>(c));
    }
    // Asks, takes the focus and answers.
    void AskAndAnswer(TestScreen& page, const std::string& text) {
        // The click makes the field want the keyboard and Update() fetches it. The carriage return
        // then hands the text in for judging.
        page.Ghost()->OnLButtonDown(cursor_);
        page.Answer()->Update();
        Type(*page.Answer(), text + "\r");
    }
};

TEST_F(TestPageTest, BuildsItsPartsWhereTheKeysSay) {
    RefPtr<TestScreen> page = Build();
    EXPECT_EQ(page->Arrow()->GetPos().x, 216);
    EXPECT_EQ(page->Arrow()->GetPos().y, 32);
    EXPECT_EQ(page->Answer()->GetPos().x, 320);
    EXPECT_EQ(page->Answer()->MaxLength(), 10);
    EXPECT_FALSE(page->Answer()->ShowsPicture());
    ASSERT_TRUE(page->Question(0));
    EXPECT_EQ(page->Question(0)->GetPos().x, 160);
    EXPECT_EQ(page->Question(0)->MaxLength(), 20);
    EXPECT_EQ(page->Question(0)->GetText().Str(), "This is ");
    // The second and third texts come with Edit3Pos and Edit4Pos, which this test does not add; a
    // later test sets both and finds them.
    EXPECT_FALSE(page->Question(1));
    EXPECT_FALSE(page->Question(2));
    EXPECT_EQ(page->Drawings()->StateCount(), 21);
    EXPECT_EQ(page->Drawings()->GetPos().x, 414);
    EXPECT_EQ(page->Peter()->GetPos().y, 241);
    EXPECT_EQ(page->Laura()->GetPos().x, 496);
    EXPECT_EQ(page->Ghost()->GetPos().x, 57);
    // The clear button appears when ClearPos is set, and here it is not.
    for (const auto& c : page->Children()) EXPECT_FALSE(dynamic_cast<TestClearButton*>(c.get()));
}

TEST_F(TestPageTest, AskingShowsADrawingAndHandsTheFieldTheKeyboard) {
    struct Case {
        const char* config;
        const char* sound;
    };
    // The configuration is not cleared between the rounds, so the empty case has to run first:
    // once Question = 1 is in, it stays for the rest of the test.
    for (const Case& c : {Case{"", "wav\\funny\\test\\what.wav"},
                          Case{"Question = 1\n", "wav\\funny\\test\\pytania\\q05.wav"}}) {
        SCOPED_TRACE(c.config);
        Config(c.config);
        activitySound_.played_.clear();
        RefPtr<TestScreen> page = Build();
        page->Ghost()->OnLButtonDown(cursor_);
        EXPECT_TRUE(page->Ghost()->Waiting());
        EXPECT_EQ(page->Ghost()->GetState(), 1);
        EXPECT_FALSE(page->Ghost()->ShowsPicture());
        // The fixed 4 becomes question 5, and that number turns up as the drawing's state, as the
        // field's index and as the 05 in the second case's file name.
        EXPECT_EQ(page->Drawings()->GetState(), 5);
        EXPECT_EQ(page->Arrow()->GetState(), 1);
        EXPECT_EQ(page->Answer()->QuestionIndex(), 5);
        EXPECT_TRUE(page->Answer()->ShowsPicture());
        EXPECT_TRUE(page->Answer()->WantsFocus());
        EXPECT_EQ(Played(c.sound), 1);
        // WantsFocus() is a request that lasts until this Update(), which clears it and makes the
        // field the page's focused sprite.
        page->Answer()->Update();
        EXPECT_FALSE(page->Answer()->WantsFocus());
        EXPECT_EQ(page->Focused(), RefPtr<Sprite>(page->Answer()));
        // The field keeps the keyboard until the answer is given.
        EXPECT_FALSE(page->Answer()->SetFocus(false));
        Type(*page->Answer(), "\x1b");
        EXPECT_TRUE(page->Answer()->IsFocused());
    }
}

// The near misses cover letter case, a missing last letter and a trailing space; each of them
// counts as wrong.
TEST_F(TestPageTest, AnswersAreComparedExactly) {
    struct Case {
        const char* typed;
        bool right;
    };
    for (const Case& c :
         {Case{"cat", true}, Case{"Cat", false}, Case{"ca", false}, Case{"cat ", false}}) {
        SCOPED_TRACE(c.typed);
        // The sounds are recorded by the fixture, not by the page. Without this the second wrong
        // answer would count the first one's sound too.
        activitySound_.played_.clear();
        RefPtr<TestScreen> page = Build();
        AskAndAnswer(*page, c.typed);
        EXPECT_EQ(page->Ghost()->Result(5), c.right ? 1 : 0);
        // One of the two figures reacts: Laura() goes to state 1 for a right answer, Peter() for a
        // wrong one.
        EXPECT_EQ(page->Laura()->GetState(), c.right ? 1 : 0);
        EXPECT_EQ(page->Peter()->GetState(), c.right ? 0 : 1);
        EXPECT_EQ(Played("wav\\funny\\test\\wyrazy\\w05.wav"), c.right ? 1 : 0);
        EXPECT_EQ(Played("wav\\funny\\test\\wrong.wav"), c.right ? 0 : 1);
        EXPECT_EQ(page->Arrow()->GetState(), 0);
        EXPECT_TRUE(page->Ghost()->ShowsPicture());
        EXPECT_EQ(page->Answer()->GetText().Str(), "");
        EXPECT_FALSE(page->Focused());
        EXPECT_FALSE(page->Answer()->IsFocused());
    }
}

TEST_F(TestPageTest, EscapeLeavesTheKeyboardWithTheAnswerField) {
    // The page inside the lesson's screen, with every key and click routed
    // from the top as the main window sends them.
    auto lesson = MakeRef<Screen>(640, 480, POINT{0, 0});
    auto page = MakeRef<TestScreen>(config_, nullptr);
    lesson->AddChild(page);
    Show(lesson);
    Click(POINT{page->Ghost()->GetPos().x + 5, page->Ghost()->GetPos().y + 5});
    ASSERT_EQ(page->Answer()->QuestionIndex(), 5);
    // The update starts at the outer screen and has to reach the nested field, after which the
    // outer screen itself reports that field as focused.
    lesson->Update();
    ASSERT_EQ(lesson->GetFocused(), RefPtr<Sprite>(page->Answer()));
    // Escape sits between the letters. If it dropped the focus, the t would be lost; if it were
    // entered as a character, the text would not equal cat.
    for (const char c : std::string("ca\x1b" "t")) lesson->OnChar(static_cast<unsigned char>(c));
    EXPECT_EQ(lesson->GetFocused(), RefPtr<Sprite>(page->Answer()));
    EXPECT_EQ(page->Answer()->GetText().Str(), "cat");
    lesson->OnChar('\r');
    EXPECT_EQ(page->Ghost()->Result(5), 1);
    EXPECT_EQ(Played("wav\\funny\\test\\wyrazy\\w05.wav"), 1);
    // Answered, the field lets the keyboard go.
    EXPECT_FALSE(lesson->GetFocused());
}

TEST_F(TestPageTest, TypingKeepsToTheFieldsRules) {
    RefPtr<TestScreen> page = Build();
    TestAnswerField& field = *page->Answer();
    Type(field, "\b");
    EXPECT_EQ(field.GetText().Str(), "");
    // Thirteen letters and a tab go in. The tab is dropped without using up a place, and the limit
    // of 10 cuts everything after j.
    Type(field, "abc\tdefghijklm");
    EXPECT_EQ(field.GetText().Str(), "abcdefghij");
    Type(field, "\b\b");
    EXPECT_EQ(field.GetText().Str(), "abcdefgh");
    // The question texts only show.
    Type(*page->Question(0), "x");
    EXPECT_EQ(page->Question(0)->GetText().Str(), "This is ");
}

TEST_F(TestPageTest, QuestionTextsComeFromTheKindOrTheWordLists) {
    struct Case {
        const char* config;
        const char* first;
        const char* second;
        const char* third;
    };
    // Entry 5 of a list belongs to the question asked. In both TestKind cases it differs from the
    // other five, so reading a wrong entry would give the other article. A null second means that
    // the two extra texts are not checked. The last case has their positions but no words, and all
    // three texts stay empty.
    const Case cases[] = {
        {"TestKind = {0,0,0,0,0,1}\n", "This is an", nullptr, nullptr},
        {"TestKind = {1,1,1,1,1,0}\n", "This is  a", nullptr, nullptr},
        {"", "This is ", nullptr, nullptr},
        {"Edit3Pos = {10,300}\nEdit4Pos = {10,350}\nTestWords = {{},{},{},{},{},{\"cat\",\"on the "
         "mat\"}}\n",
         "The cat is ", "on the mat", "Where is the cat ?"},
        {"Edit3Pos = {10,300}\nEdit4Pos = {10,350}\n", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        // A case must not see the keys of the one before: a leftover TestKind or TestWords would
        // change the text.
        config_.Clear();
        Config(c.config);
        RefPtr<TestScreen> page = Build();
        page->Ghost()->OnLButtonDown(cursor_);
        EXPECT_EQ(page->Question(0)->GetText().Str(), c.first);
        if (c.second) {
            ASSERT_TRUE(page->Question(1) && page->Question(2));
            EXPECT_EQ(page->Question(1)->GetText().Str(), c.second);
            EXPECT_EQ(page->Question(2)->GetText().Str(), c.third);
            EXPECT_EQ(page->Question(1)->GetPos().y, 300);
        }
    }
}

TEST_F(TestPageTest, TwentyRightAnswersEndTheTestWithPraise) {
    g_nextRand = 0;
    SetCrtRandHook(&CountingRand);
    // Replaces the fixture's list so that question 5 expects w5 and one pattern answers all
    // twenty.
    std::string answers = "TEST = {\"-\"";
    for (int i = 1; i <= 20; ++i) answers += ",\"w" + std::to_string(i) + "\"";
    Config(answers + "}\n");
    RefPtr<TestScreen> page = Build();
    for (int i = 0; i < 20; ++i) {
        page->Ghost()->OnLButtonDown(cursor_);
        page->Answer()->Update();
        const int question = page->Answer()->QuestionIndex();
        ASSERT_GE(question, 1);
        ASSERT_LE(question, 20);
        // A result of 0 shows that the question drawn has not been answered yet, so twenty rounds
        // cover all twenty questions.
        EXPECT_EQ(page->Ghost()->Result(question), 0);
        Type(*page->Answer(), "w" + std::to_string(question) + "\r");
    }
    EXPECT_EQ(page->Ghost()->RightAnswers(), 20);
    EXPECT_FALSE(page->Ghost()->AskingEnabled());
    EXPECT_TRUE(page->Ghost()->Finished());
    // The last answer's sound is still playing, so the praise has to wait. The two updates after
    // it ends check that the praise is played once and not again on the next update.
    page->Ghost()->Update();
    EXPECT_EQ(Played("wav\\funny\\test\\great.wav"), 0);
    activitySound_.FinishAll();
    page->Ghost()->Update();
    page->Ghost()->Update();
    EXPECT_EQ(Played("wav\\funny\\test\\great.wav"), 1);
    // A click now only shows the first drawing again.
    activitySound_.played_.clear();
    page->Ghost()->OnLButtonDown(cursor_);
    EXPECT_EQ(page->Drawings()->GetState(), 0);
    EXPECT_TRUE(activitySound_.played_.empty());
}

TEST_F(TestPageTest, TheClearButtonStartsAgain) {
    Config("ClearPos = {600, 10}\n");
    RefPtr<TestScreen> page = Build();
    RefPtr<TestClearButton> clear;
    for (const auto& c : page->Children())
        if (auto* b = dynamic_cast<TestClearButton*>(c.get())) clear = RefPtr<TestClearButton>(b);
    ASSERT_TRUE(clear);
    AskAndAnswer(*page, "cat");
    EXPECT_EQ(page->Ghost()->Result(5), 1);
    clear->OnLButtonDown(cursor_);
    EXPECT_EQ(clear->GetState(), 2);
    EXPECT_EQ(page->Ghost()->Result(5), 0);
    EXPECT_TRUE(page->Ghost()->AskingEnabled());
    EXPECT_FALSE(page->Ghost()->Waiting());
    // Clearing forgets the results but leaves the last drawing on view.
    EXPECT_EQ(page->Drawings()->GetState(), 5);
}

TEST_F(TestPageTest, TooFewDrawingsEndTheTestInsteadOfDrawingForEver) {
    g_nextRand = 0;
    SetCrtRandHook(&CountingRand);
    RefPtr<TestScreen> page = Build();
    // Three frames are the states 0 to 2, and 0 is no question, so just 1 and 2 can be asked. The
    // third click finds neither left and ends the asking.
    page->Drawings()->SetFrameList(ButtonFrames(3));
    for (int i = 0; i < 2; ++i) {
        page->Ghost()->OnLButtonDown(cursor_);
        page->Answer()->Update();
        const int question = page->Answer()->QuestionIndex();
        ASSERT_TRUE(question == 1 || question == 2);
        Type(*page->Answer(), "w" + std::to_string(question) + "\r");
    }
    page->Ghost()->OnLButtonDown(cursor_);
    EXPECT_FALSE(page->Ghost()->AskingEnabled());
    EXPECT_EQ(page->Drawings()->GetState(), 0);
}

TEST_F(TestPageTest, TheDrawingsSayTheirWordAndTheGhostsFilmEnds) {
    RefPtr<TestScreen> page = Build();
    // The state is padded to two digits in the file name, so 7 gives 07, and the click leaves the
    // drawing as it was.
    page->Drawings()->SetState(7);
    page->Drawings()->OnLButtonDown(cursor_);
    EXPECT_EQ(Played("wav\\funny\\test\\wyrazy\\wy07.wav"), 1);
    EXPECT_EQ(page->Drawings()->GetState(), 7);
    auto film = MakeRef<FilmStandIn>();
    // The box is frame 0 and the film frame 1. Asking puts the ghost in state 1, so the click
    // brings up the film, and Waiting() lasts until an Update() finds it finished and returns the
    // ghost to state 0.
    auto frames = MakeRef<FrameList>(MakeRef<BoxPicture>(40, 20, 0x100));
    frames->Add(film);
    page->Ghost()->SetFrameList(frames);
    page->Ghost()->OnLButtonDown(cursor_);
    page->Ghost()->Update();
    EXPECT_TRUE(page->Ghost()->Waiting());
    film->finished_ = true;
    page->Ghost()->Update();
    EXPECT_FALSE(page->Ghost()->Waiting());
    EXPECT_EQ(page->Ghost()->GetState(), 0);
}

}  // namespace
