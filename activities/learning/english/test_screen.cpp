/*
 * Runs the word test as a loop between two sprites. A click on TestQuestionSprite draws an open
 * question at random, shows its drawing and passes its number to TestAnswerField::Ask; the field
 * takes the keyboard at its next Update. Enter leads to Answer, which compares the text and
 * reports back through Record and ShowAgain. TestScreen creates all the sprites first and joins
 * them with SetParts last, because the ghost and the field need each other.
 */
#include "activities/learning/english/test_screen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "activities/learning/english/english_layout.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "platform/crt/crt_rand.h"

namespace {

// The pattern must hold exactly one int conversion; a result longer than 159 characters is cut to
// fit the buffer.
String Numbered(const char* pattern, int n) {
    char name[160];
    std::snprintf(name, sizeof name, pattern, n);
    return String(name);
}

HFONT FieldFont() { return CreateAppFont(0, 26, 700, 0); }

void ClearScreenFocus() {
    if (RefPtr<Screen> screen = SceneCurrentScreen()) screen->FocusObject(nullptr);
}

}  // namespace

TestAnswerField::TestAnswerField(POINT pos, Registry& config, int maxLength)
    : EditField(pos, FieldFont(), 0, "", 0, 0), config_(config), maxLength_(maxLength) {
    SetPicture(MakeRef<BlankPicture>(SIZE{200, 31}, false));
    // Set here so that WordSound() has a sound before the first right answer; Answer then replaces
    // it with the word's own.
    wordSound_ = MakeFunnySound("wav\\funny\\test\\wyrazy\\w01.wav");
    wrongSound_ = MakeFunnySound("wav\\funny\\test\\wrong.wav");
}

void TestAnswerField::SetParts(RefPtr<TestCharacterSprite> laura, RefPtr<TestCharacterSprite> peter,
                               RefPtr<StateSprite> arrow, TestQuestionSprite* ghost) {
    laura_ = std::move(laura);
    peter_ = std::move(peter);
    arrow_ = std::move(arrow);
    ghost_ = WeakRef::FromObject(ghost);
}

void TestAnswerField::Update() {
    EditField::Update();
    if (!wantsFocus_) return;
    // One focus request per Ask: the flag is cleared first, so later updates do not pull the focus
    // back.
    wantsFocus_ = false;
    if (RefPtr<Screen> screen = SceneCurrentScreen()) screen->FocusObject(this);
}

bool TestAnswerField::SetFocus(bool gain) {
    // The field keeps the keyboard until the answer is given.
    if (!gain && !entered_) return false;
    return EditField::SetFocus(gain);
}

void TestAnswerField::Stop() {
    EditField::Stop();
    // Without the ghost, Answer still compares and plays its sounds but skips recording and
    // showing.
    ghost_ = WeakRef();
}

// Only marks the wish for focus; Update carries it out. The question number is kept because Answer
// needs it to find the expected word and the slot to record.
void TestAnswerField::Ask(int question) {
    questionIndex_ = question;
    wantsFocus_ = true;
    SetShowPicture(true);
}

void TestAnswerField::OnChar(int code) {
    if (displayOnly_) return;
    NoteKey();
    String text = text_->Text();
    switch (code) {
        case 8:
            // Removes the character left of the cursor: "cat" with the cursor at 3 becomes "ca"
            // with the cursor at 2. At position 0 nothing is erased.
            if (!text.IsEmpty() && cursor_ > 0) {
                text.Erase(cursor_ - 1, 1);
                --cursor_;
            }
            break;
        // Tab is swallowed, so it never enters the answer.
        case 9:
            return;
        case 13:
            // Returns at once, since Answer empties the field itself and the old copy in `text`
            // must not be written back.
            Answer();
            return;
        case 27:
            escaped_ = true;
            OnEscape();
            ClearScreenFocus();
            return;
        default:
            // A full field ignores further characters, but Backspace, Enter and Escape still work.
            if (text.Length() >= maxLength_) return;
            text.InsertChar(cursor_, static_cast<char>(code));
            ++cursor_;
            break;
    }
    SetText(text.c_str());
    ScrollToFit();
}

void TestAnswerField::Answer() {
    // Must be set before the focus is cleared at the end, because SetFocus refuses to let go while
    // it is false.
    entered_ = true;
    OnEnter();
    if (arrow_) arrow_->SetState(0);
    RefPtr<TestQuestionSprite> ghost = ghost_.LockRef<TestQuestionSprite>();
    const String expected = ExpectedAnswer(config_, questionIndex_);
    // An exact comparison: capitals and spaces count. It has to come before the field is emptied
    // below.
    const bool right = text_->Text().Str() == expected.Str();
    if (right) {
        if (laura_) laura_->Play();
        wordSound_ =
            MakeFunnySound(Numbered("wav\\funny\\test\\wyrazy\\w%02d.wav", questionIndex_).c_str());
        // Started before Record, so that after the last right answer the ghost's Update finds this
        // word playing and holds the praise back.
        wordSound_->Play();
    } else {
        if (peter_) peter_->Play();
        wrongSound_->Play();
    }
    if (ghost) {
        ghost->Record(questionIndex_, right);
        ghost->ShowAgain();
    }
    // Emptied without clearing the entered flag, so that the focus goes.
    cursor_ = 0;
    first_ = 0;
    SetText("");
    ClearScreenFocus();
}

void TestWordButton::OnLButtonDown(Cursor& /*cursor*/) {
    // The state is the drawing's number, so drawing 7 plays wy07.wav; a right answer to question 7
    // plays w07.wav instead.
    word_ = MakeFunnySound(Numbered("wav\\funny\\test\\wyrazy\\wy%02d.wav", GetState()).c_str());
    word_->Play();
}

TestQuestionSprite::TestQuestionSprite(POINT pos, Registry& config)
    : StateSprite(pos, true), config_(config) {
    question_ = MakeFunnySound("wav\\funny\\test\\what.wav");
    praise_ = MakeFunnySound("wav\\funny\\test\\great.wav");
}

void TestQuestionSprite::SetParts(RefPtr<StateSprite> arrow, RefPtr<TestWordButton> drawings,
                                  RefPtr<TestAnswerField> answer,
                                  std::array<RefPtr<TestAnswerField>, 3> questions) {
    arrow_ = std::move(arrow);
    drawings_ = std::move(drawings);
    answer_ = std::move(answer);
    questions_ = std::move(questions);
}

int TestQuestionSprite::RightAnswers() const {
    // Slot 0 is skipped because questions are numbered from 1.
    return static_cast<int>(std::count(results_.begin() + 1, results_.end(), 1));
}

void TestQuestionSprite::Restart() {
    results_.fill(0);
    askingEnabled_ = true;
    waiting_ = false;
    finished_ = false;
}

void TestQuestionSprite::Record(int index, bool right) {
    // Keeps slot 0 and anything past the array untouched.
    if (index < 1 || index > kQuestions) return;
    results_[static_cast<std::size_t>(index)] = right ? 1 : 0;
    // The twentieth right answer stops the asking and leaves finished_ set for Update, which plays
    // the praise.
    if (RightAnswers() == kQuestions) {
        askingEnabled_ = false;
        finished_ = true;
    }
}

void TestQuestionSprite::OnLButtonDown(Cursor& /*cursor*/) {
    waiting_ = true;
    SetState(1);
    int count = RightAnswers();
    // 0 means that no question was found; it is also the state of the drawing shown when the test
    // is over.
    int question = 0;
    if (count < kQuestions) {
        // Questions are the drawings after the first, at most twenty of them.
        const int drawings = drawings_ ? drawings_->StateCount() : 0;
        // With 13 drawings `last` is 12, so questions run from 1 to 12. With no drawings it is -1,
        // the loop below does not run and `open` stays false.
        const int last = std::min(drawings - 1, kQuestions);
        bool open = false;
        for (int b = 1; b <= last; ++b) open = open || results_[static_cast<std::size_t>(b)] == 0;
        if (open) {
            // Draws again until it hits a question not yet answered rightly, so wrong ones can
            // return. The check of `open` guarantees that the loop can end and that `last` is at
            // least 1 for the remainder.
            do {
                question = CrtRand() % last + 1;
            } while (results_[static_cast<std::size_t>(question)] != 0);
            ++count;
        } else {
            // Too few drawings for twenty questions: the test ends here.
            askingEnabled_ = false;
        }
    }
    if (count > kQuestions || !askingEnabled_ || question == 0) {
        // The end of the test: the ghost stays visible and its clip still runs, but nothing is
        // asked.
        if (drawings_) drawings_->SetState(0);
        return;
    }
    if (drawings_) drawings_->SetState(question);
    if (arrow_) arrow_->SetState(1);
    if (answer_) answer_->Ask(question);
    // A nonzero setting gives each question its own recording, q04.wav for question 4; with zero
    // the sound already held is played again.
    if (config_.GetInt("\\TROVIK\\FUNNY\\Question", 0) != 0)
        question_ =
            MakeFunnySound(Numbered("wav\\funny\\test\\pytania\\q%02d.wav", question).c_str());
    question_->Play();
    // Hidden while the answer is awaited; Answer brings the ghost back through ShowAgain.
    SetShowPicture(false);
    const QuestionTexts texts = ReadQuestionTexts(config_, question);
    // Fields without a changed text keep what they show, such as the "This is " set by TestScreen.
    for (std::size_t i = 0; i < questions_.size(); ++i)
        if (texts.changed[i] && questions_[i]) questions_[i]->SetText(texts.text[i].c_str());
}

void TestQuestionSprite::Update() {
    StateSprite::Update();
    // Waits for the spoken word to end, then plays the praise once, since finished_ is cleared
    // first.
    if (finished_ && !(answer_ && answer_->WordSound() && answer_->WordSound()->IsPlaying())) {
        finished_ = false;
        praise_->Play();
    }
    // State 1 is the clip begun by a click; when it has run out the ghost returns to its still
    // picture.
    if (frames_ && GetState() == 1 && frames_->IsFinished()) {
        waiting_ = false;
        SetState(0);
    }
}

void TestClearButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    // Clears the results only; the drawing and the question on show stay until the next click on
    // the ghost.
    if (ghost_) ghost_->Restart();
}

TestScreen::TestScreen(Registry& config, FunnyScreen* funny) : FunnySubScreen(funny) {
    AddChild(MakePictureSprite(POINT{0, 0}, "elementy\\test_back"));
    drawings_ = MakeRef<TestWordButton>(POINT{414, 0});
    // The length of this list sets the range of questions, as the ghost takes it from
    // StateCount().
    drawings_->SetFrameList(LoadNumberedFrames("gfx\\funny\\test\\rysunki\\r", 0, 21, 2));
    drawings_->SetState(0);
    AddChild(drawings_);
    peter_ = TestCharacterSprite::Load(POINT{0, 241}, "gfx\\funny\\test\\peter_00.bmp",
                                       "gfx\\funny\\test\\peter_01.av");
    laura_ = TestCharacterSprite::Load(POINT{496, 252}, "gfx\\funny\\test\\laura_00.bmp",
                                       "gfx\\funny\\test\\laura_01.av");
    AddChild(peter_);
    AddChild(laura_);
    ghost_ = MakeRef<TestQuestionSprite>(POINT{57, 4}, config);
    ghost_->SetFrameList(
        LoadStillAndClip("gfx\\funny\\test\\duch_00.bmp", "gfx\\funny\\test\\duch_01.av"));
    AddChild(ghost_);
    arrow_ =
        MakeRef<StateSprite>(config.GetPoint("\\TROVIK\\FUNNY\\StrzalaPos", POINT{216, 32}), false);
    arrow_->SetFrameList(LoadSwitchFrames("gfx\\funny\\test\\strzala_", true));
    AddChild(arrow_);
    auto field = [&](const char* posKey, POINT pos, const char* sizeKey, int size) {
        return MakeRef<TestAnswerField>(config.GetPoint(posKey, pos), config,
                                        config.GetInt(sizeKey, size));
    };
    answer_ = field("\\TROVIK\\FUNNY\\Edit1Pos", POINT{320, 209}, "\\TROVIK\\FUNNY\\Edit1Size", 10);
    // Hidden until the first Ask shows it.
    answer_->SetShowPicture(false);
    AddChild(answer_);
    questions_[0] =
        field("\\TROVIK\\FUNNY\\Edit2Pos", POINT{160, 209}, "\\TROVIK\\FUNNY\\Edit2Size", 20);
    AddChild(questions_[0]);
    const char* posKeys[] = {"\\TROVIK\\FUNNY\\Edit3Pos", "\\TROVIK\\FUNNY\\Edit4Pos"};
    const char* sizeKeys[] = {"\\TROVIK\\FUNNY\\Edit3Size", "\\TROVIK\\FUNNY\\Edit4Size"};
    for (int i = 0; i < 2; ++i) {
        const POINT at = config.GetPoint(posKeys[i], POINT{0, 0});
        // A position of 0, 0, also the default, means that the field is not wanted. Its slot stays
        // null, so users of questions_ must test it; only questions_[0] always exists.
        if (at.x == 0 && at.y == 0) continue;
        questions_[static_cast<std::size_t>(i) + 1] = field(posKeys[i], at, sizeKeys[i], 10);
        AddChild(questions_[static_cast<std::size_t>(i) + 1]);
    }
    for (const auto& q : questions_)
        if (q) q->SetDisplayOnly();
    const POINT clearAt = config.GetPoint("\\TROVIK\\FUNNY\\ClearPos", POINT{0, 0});
    // One nonzero coordinate is enough to create the button.
    if (clearAt.x != 0 || clearAt.y != 0) {
        auto clear = MakeRef<TestClearButton>(clearAt, ghost_);
        clear->SetFrameList(LoadButtonFrames("gfx\\funny\\test\\przycisk_", true));
        AddChild(clear);
    }
    // Without a second question field, the first one starts with this fixed text.
    if (!questions_[1]) questions_[0]->SetText("This is ");
    // The question fields get no parts: being display only, they drop each key in OnChar and never
    // reach Answer.
    answer_->SetParts(laura_, peter_, arrow_, ghost_.get());
    ghost_->SetParts(arrow_, drawings_, answer_, questions_);
}
