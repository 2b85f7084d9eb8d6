/*
 * Declares the sprites of the test and the state they share. The ghost owns the progress, while
 * the answer field owns the typed text and the number of the question being answered. They refer
 * to each other, strongly from ghost to field and weakly back, so no ownership cycle keeps them
 * alive. SetParts has to be called on both before the first click, and TestScreen does this at the
 * end of its constructor.
 */
#pragma once
// The test page: a ghost asks about a drawing, the child types the English
// word and presses Enter; twenty right answers end the test.

#include <array>

#include "activities/learning/english/english_sprites.h"
#include "activities/learning/english/funny_screen.h"
#include "framework/widgets/edit_field.h"

class TestQuestionSprite;

class TestAnswerField : public EditField {
  public:
    TestAnswerField(POINT pos, Registry& config, int maxLength);

    // `ghost` is a plain pointer that is kept weakly; the other parts are shared.
    void SetParts(RefPtr<TestCharacterSprite> laura, RefPtr<TestCharacterSprite> peter,
                  RefPtr<StateSprite> arrow, TestQuestionSprite* ghost);
    void Update() override;
    // Refuses to give up the focus until Enter has been pressed.
    bool SetFocus(bool gain) override;
    void Stop() override;
    void OnChar(int code) override;
    // The question texts only show; they take neither mouse nor keys.
    bool WantsMouse(Cursor& cursor) override {
        return !displayOnly_ && EditField::WantsMouse(cursor);
    }
    // There is no way back: a field made display only stays so.
    void SetDisplayOnly() { displayOnly_ = true; }

    void Ask(int question);
    int QuestionIndex() const { return questionIndex_; }
    // True only between Ask and the following Update.
    bool WantsFocus() const { return wantsFocus_; }
    const RefPtr<Sound>& WordSound() const { return wordSound_; }
    int MaxLength() const { return maxLength_; }

  private:
    void Answer();

    // Kept by reference, so the Registry must outlive the field.
    Registry& config_;
    int maxLength_;
    RefPtr<TestCharacterSprite> laura_;
    RefPtr<TestCharacterSprite> peter_;
    RefPtr<StateSprite> arrow_;
    // Weak: the ghost holds this field.
    WeakRef ghost_;
    RefPtr<Sound> wordSound_;
    RefPtr<Sound> wrongSound_;
    // 0 before the first Ask; real questions start at 1.
    int questionIndex_ = 0;
    bool wantsFocus_ = false;
    bool displayOnly_ = false;
};

// The drawings: the state is the drawing shown.
class TestWordButton : public StateSprite {
  public:
    explicit TestWordButton(POINT pos) : StateSprite(pos, true) {}
    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<Sound> word_;
};

class TestQuestionSprite : public StateSprite {
  public:
    static constexpr int kQuestions = 20;

    TestQuestionSprite(POINT pos, Registry& config);

    // Any part may be null, as the ghost tests each one before use. `questions` may have empty
    // slots.
    void SetParts(RefPtr<StateSprite> arrow, RefPtr<TestWordButton> drawings,
                  RefPtr<TestAnswerField> answer, std::array<RefPtr<TestAnswerField>, 3> questions);
    void OnLButtonDown(Cursor& cursor) override;
    void Update() override;

    // Back to the start of the test.
    void Restart();
    // The answer to question `index` was right or wrong.
    void Record(int index, bool right);
    // Shown again after an answer.
    void ShowAgain() { SetShowPicture(true); }

    int RightAnswers() const;
    // `index` must lie in 0 to 20. Both a wrong answer and a question not yet asked give 0.
    int Result(int index) const { return results_[static_cast<std::size_t>(index)]; }
    bool Waiting() const { return waiting_; }
    bool AskingEnabled() const { return askingEnabled_; }
    // True only from the last right answer until the praise starts or Restart is called;
    // AskingEnabled() stays false for longer, until Restart.
    bool Finished() const { return finished_; }
    const RefPtr<Sound>& QuestionSound() const { return question_; }

  private:
    Registry& config_;
    RefPtr<StateSprite> arrow_;
    RefPtr<TestWordButton> drawings_;
    RefPtr<TestAnswerField> answer_;
    std::array<RefPtr<TestAnswerField>, 3> questions_;
    RefPtr<Sound> question_;
    RefPtr<Sound> praise_;
    // One slot per question number plus the unused slot 0, 21 in all; 1 marks a right answer.
    std::array<int, kQuestions + 1> results_{};
    // Set by a click and cleared when the ghost's clip ends, not when the answer arrives.
    bool waiting_ = false;
    // Goes false after twenty right answers, or earlier when too few drawings leave no open
    // question.
    bool askingEnabled_ = true;
    bool finished_ = false;
};

class TestClearButton : public Button {
  public:
    TestClearButton(POINT pos, RefPtr<TestQuestionSprite> ghost)
        : Button(pos), ghost_(std::move(ghost)) {}
    void OnLButtonDown(Cursor& cursor) override;

  private:
    // A strong reference, so the ghost lives at least as long as the button.
    RefPtr<TestQuestionSprite> ghost_;
};

class TestScreen : public FunnySubScreen {
  public:
    TestScreen(Registry& config, FunnyScreen* funny);
    // The test page shows no change when the translation is switched.
    void SetTranslation(bool) override {}
    void OnActiveTypeChanged(int) override {}

    const RefPtr<TestQuestionSprite>& Ghost() const { return ghost_; }
    const RefPtr<TestAnswerField>& Answer() const { return answer_; }
    const RefPtr<TestWordButton>& Drawings() const { return drawings_; }
    const RefPtr<StateSprite>& Arrow() const { return arrow_; }
    const RefPtr<TestCharacterSprite>& Peter() const { return peter_; }
    const RefPtr<TestCharacterSprite>& Laura() const { return laura_; }
    // `i` runs from 0 to 2; slots 1 and 2 are null when the configuration gives them no position.
    RefPtr<TestAnswerField> Question(int i) const {
        return questions_[static_cast<std::size_t>(i)];
    }

  private:
    RefPtr<TestQuestionSprite> ghost_;
    RefPtr<TestAnswerField> answer_;
    RefPtr<TestWordButton> drawings_;
    RefPtr<StateSprite> arrow_;
    RefPtr<TestCharacterSprite> peter_;
    RefPtr<TestCharacterSprite> laura_;
    std::array<RefPtr<TestAnswerField>, 3> questions_;
};
