#pragma once
// The elements of the counting screen: the mode and exercise buttons, the
// typed number fields with their check, and the elements dragged into the
// areas of a picture with theirs.

#include "activities/learning/common/mask_drop_sprite.h"
#include "activities/learning/counting/liczenie_layout.h"
#include "framework/scene/screen.h"
#include "framework/widgets/check_button.h"
#include "framework/widgets/text_edit.h"

// Broadcast to a mode screen: its exercise buttons go back to normal.
constexpr int kResetExercises = 0;

// One exercise's button; pressed it opens the exercise in its container.
class ExerciseButton : public Button {
  public:
    ExerciseButton(POINT pos, int number, const LiczenieExercise& exercise)
        : Button(pos), number_(number), exercise_(exercise) {}

    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    int Number() const { return number_; }
    bool Chosen() const { return chosen_; }

  protected:
    virtual void OpenExercise(Screen& container) = 0;

    int number_;
    LiczenieExercise exercise_;
    bool chosen_ = false;
};

class TypingExerciseButton : public ExerciseButton {
  public:
    using ExerciseButton::ExerciseButton;

  protected:
    void OpenExercise(Screen& container) override;
};

class FillingExerciseButton : public ExerciseButton {
  public:
    using ExerciseButton::ExerciseButton;

  protected:
    void OpenExercise(Screen& container) override;
};

// Brings its mode screen to the front; it stands on both mode screens, so
// it holds its own weakly.
class LiczenieModeButton : public Button {
  public:
    LiczenieModeButton(POINT pos, Screen* modeScreen);

    void OnLButtonDown(Cursor& cursor) override;
    RefPtr<Screen> ModeScreen();

  private:
    WeakRef modeScreen_;
};

// "EDIT1" and "EDIT2": a one-line field for a typed number.
class LiczenieEditField : public TextEdit {
  public:
    LiczenieEditField(POINT pos, int expected);

    // The text is one whole integer whose decimal value is the expected one.
    bool IsRight();
    String Text();
    int Expected() const { return expected_; }

  private:
    int expected_;
};

// "WpiszCheckButton".
class WpiszCheckButton : public CheckButton {
  public:
    explicit WpiszCheckButton(POINT pos) : CheckButton(pos) {}

    void OnLButtonDown(Cursor& cursor) override;
    void ClearFlags() { right_[0] = right_[1] = false; }
    bool FieldRight(int i) const { return right_[i]; }

  private:
    bool right_[2] = {false, false};
};

// "UzupCheckButton".
class UzupCheckButton : public CheckButton {
  public:
    explicit UzupCheckButton(POINT pos) : CheckButton(pos) {}

    void OnLButtonDown(Cursor& cursor) override;
    void SetExpected(int count) { expected_ = count; }
    int Expected() const { return expected_; }

  private:
    int expected_ = -1;
};

// "UzupElem".
class UzupElem : public MaskDropSprite {
  public:
    UzupElem(POINT pos, RefPtr<MaskArea> mask);
};

// The open exercises, named "FRAME_SCREEN".
RefPtr<Screen> BuildTypingFrame(int number, const LiczenieExercise& exercise);
RefPtr<Screen> BuildFillingFrame(int number, const LiczenieExercise& exercise);
