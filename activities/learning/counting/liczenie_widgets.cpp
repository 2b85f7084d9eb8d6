/*
 * Carries a counting exercise from the press of its button to the verdict. An exercise button
 * resets the buttons beside it by a broadcast, replaces the open FRAME_SCREEN with a new frame,
 * and prepares the check button of its mode. On a press the check button looks up the fields or
 * the frame in the current screen and answers right or wrong. These parts are tied by name only,
 * so a name must be the same where it is set and where it is looked up.
 */
#include "activities/learning/counting/liczenie_widgets.h"

#include <cstdio>

#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {

constexpr int kElementCount = 7;

String Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return String(text);
}

RefPtr<Screen> AppScreen() {
    return MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
}

Screen* AsScreen(const RefPtr<Sprite>& sprite) { return dynamic_cast<Screen*>(sprite.get()); }

// Null when there is no current screen, no such element, or one of another type. The plain pointer
// does not keep the element alive; the screen tree has to hold it while the caller uses it.
template <class T>
T* FindInCurrentScreen(const char* name) {
    RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return nullptr;
    RefPtr<Sprite> found = screen->FindByName(name);
    return dynamic_cast<T*>(found.get());
}

}  // namespace

void ExerciseButton::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    if (code == kResetExercises) {
        SetStateIfEnabled(0);
        chosen_ = false;
    }
    Button::Broadcast(code, payload);
}

// State 2 marks the open exercise, so leaving the button must bring back 2, not 0.
void ExerciseButton::OnMouseLeave(Cursor& /*cursor*/) { SetStateIfEnabled(chosen_ ? 2 : 0); }

void ExerciseButton::OnLButtonDown(Cursor& /*cursor*/) {
    // A second press on the open exercise is ignored, which keeps the answers already typed or
    // dragged.
    if (chosen_) return;
    RefPtr<Sprite> container = ParentInCurrentScreen(this);
    // Comes before this button is marked, because the broadcast to the container would clear its
    // own mark too.
    if (container) container->Broadcast(kResetExercises, nullptr);
    SetStateIfEnabled(2);
    chosen_ = true;
    if (Screen* screen = AsScreen(container)) OpenExercise(*screen);
}

void TypingExerciseButton::OpenExercise(Screen& container) {
    // The old frame goes first; otherwise two frames and their fields would answer to the same
    // names. The flags are cleared as well, or fields solved in the last exercise would count in
    // this one.
    RemoveElementByName("FRAME_SCREEN");
    if (auto* check = FindInCurrentScreen<WpiszCheckButton>("WpiszCheckButton"))
        check->ClearFlags();
    container.AddChild(BuildTypingFrame(number_, exercise_));
}

void FillingExerciseButton::OpenExercise(Screen& container) {
    RemoveElementByName("FRAME_SCREEN");
    RefPtr<Screen> frame = BuildFillingFrame(number_, exercise_);
    container.AddChild(frame);
    // Until this is set the check expects -1, which no count of elements can equal.
    if (auto* check = FindInCurrentScreen<UzupCheckButton>("UzupCheckButton"))
        check->SetExpected(exercise_.count);
}

LiczenieModeButton::LiczenieModeButton(POINT pos, Screen* modeScreen) : Button(pos) {
    WeakRefTo(modeScreen, modeScreen_);
}

RefPtr<Screen> LiczenieModeButton::ModeScreen() {
    return RefPtr<Screen>(static_cast<Screen*>(modeScreen_.Lock()));
}

// Closes the open exercise, raises this button's mode screen within its parent and resets the
// exercise buttons there. Without the reset, the exercise opened last would still be marked as
// chosen and would ignore a new press.
void LiczenieModeButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RemoveElementByName("FRAME_SCREEN");
    RefPtr<Screen> mode = ModeScreen();
    if (!mode) return;
    if (RefPtr<Screen> root = SceneCurrentScreen()) {
        if (Screen* holder = AsScreen(root->FindParent(mode.get())))
            holder->BringToFront(mode.get());
    }
    mode->Broadcast(kResetExercises, nullptr);
    ForgetDrawnFrames();
}

LiczenieEditField::LiczenieEditField(POINT pos, int expected)
    : TextEdit(pos, MakeRef<BlankPicture>(SIZE{30, 30}, false), 0, 30, kTextBold, 0, kAlignLeft,
               true),
      expected_(expected) {
    SetCaretColour(0);
}

String LiczenieEditField::Text() { return Document().ParagraphAt(0).text_; }

bool LiczenieEditField::IsRight() {
    const String text = Text();
    return text.IsWholeInt() && text.ToInt() == expected_;
}

// A field once found right stays so in right_ over later presses, so the two can be solved one at
// a time. With 3 and 5 expected, typing 3 and 4 sets right_[0], adds the picture "wpisz\A03" and
// answers wrong; a later 5 in EDIT2 completes the exercise.
void WpiszCheckButton::OnLButtonDown(Cursor& /*cursor*/) {
    static const char* const kFields[2] = {"EDIT1", "EDIT2"};
    LiczenieEditField* fields[2] = {};
    for (int i = 0; i < 2; ++i) {
        fields[i] = FindInCurrentScreen<LiczenieEditField>(kFields[i]);
        if (right_[i] || !fields[i] || !fields[i]->IsRight()) continue;
        right_[i] = true;
        // The number picture is placed relative to the field: for EDIT1 at (205, 88) it goes to
        // (187, 78).
        const POINT at = fields[i]->GetPos();
        RefPtr<PictureSprite> number = MakePictureSprite(
            POINT{at.x - 18, at.y - 10}, Numbered("wpisz\\A%02d", fields[i]->Expected()).c_str());
        if (Screen* container = AsScreen(ParentInCurrentScreen(fields[i])))
            container->AddChild(number);
    }
    if (right_[0] && right_[1]) {
        AnswerRight();
        return;
    }
    AnswerWrong();
    for (LiczenieEditField* field : fields)
        if (field) field->ClearLinked();
}

// Counts the elements whose centre lies in a nonzero mask area. The count must match exactly: with
// 4 expected, 5 inside is as wrong as 3.
void UzupCheckButton::OnLButtonDown(Cursor& /*cursor*/) {
    int inside = 0;
    if (Screen* frame = FindInCurrentScreen<Screen>("FRAME_SCREEN")) {
        for (const RefPtr<Sprite>& child : frame->Children()) {
            auto* element = dynamic_cast<UzupElem*>(child.get());
            if (!element || !element->HasName("UzupElem") || !element->Mask()) continue;
            if (element->Mask()->AreaAt(ElementCentre(*element)) != 0) ++inside;
        }
    }
    if (inside == expected_)
        AnswerRight();
    else
        AnswerWrong();
}

UzupElem::UzupElem(POINT pos, RefPtr<MaskArea> mask) : MaskDropSprite(pos, std::move(mask)) {
    SetName("UzupElem");
}

RefPtr<Screen> BuildTypingFrame(int number, const LiczenieExercise& exercise) {
    RefPtr<Screen> frame = AppScreen();
    frame->SetName("FRAME_SCREEN");
    frame->AddChild(
        MakePictureSprite(POINT{102, 74}, Numbered("wpisz\\frame%02d", number).c_str()));
    auto first = MakeRef<LiczenieEditField>(POINT{205, 88}, exercise.expected[0]);
    first->SetName("EDIT1");
    frame->AddChild(first);
    auto second = MakeRef<LiczenieEditField>(POINT{454, 88}, exercise.expected[1]);
    second->SetName("EDIT2");
    frame->AddChild(second);
    return frame;
}

// Lays out seven elements whatever the exercise's count, so the child has to decide how many to
// drag. They share one picture and one mask. With firstElement (120, 300) and step 55, the element
// at k = 2 starts at (230, 300) and the last at (450, 300).
RefPtr<Screen> BuildFillingFrame(int number, const LiczenieExercise& exercise) {
    RefPtr<Screen> frame = AppScreen();
    frame->SetName("FRAME_SCREEN");
    constexpr POINT kPicture{101, 76};
    frame->AddChild(MakePictureSprite(kPicture, Numbered("uzup\\frame%02d", number).c_str()));
    // The mask takes the same position as the picture, so its areas line up with what is drawn.
    auto mask = MakeRef<MaskArea>(
        LoadBitmapPicture(Numbered("uzup\\mask%02d", number).c_str(), true, 0, false), kPicture);
    RefPtr<BitmapPicture> picture =
        LoadKeyedPicture(Numbered("uzup\\%02d", number).c_str(), 2, POINT{0, 0});
    for (int k = 0; k < kElementCount; ++k) {
        auto element = MakeRef<UzupElem>(
            POINT{exercise.firstElement.x + k * exercise.step, exercise.firstElement.y}, mask);
        element->SetPicture(picture);
        frame->AddChild(element);
    }
    return frame;
}
