#pragma once
// The elements of the sets screen: the elements dragged into the areas, the
// exercise buttons that bring their page to the front, and the check.

#include "activities/learning/common/mask_drop_sprite.h"
#include "framework/scene/screen.h"
#include "framework/widgets/check_button.h"

class Registry;

// Broadcast to a page: its elements go home.
constexpr int kElementsHome = 0;
// Broadcast to the button screen: the exercise buttons go back to normal.
constexpr int kResetExerciseButtons = 1;

// "ZbioryElem".
class ZbioryElem : public MaskDropSprite {
  public:
    ZbioryElem(POINT pos, RefPtr<MaskArea> mask, int number);

    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;
    int Number() const { return number_; }

  private:
    int number_;
};

class ZbioryExerciseButton : public Button {
  public:
    ZbioryExerciseButton(POINT pos, RefPtr<Screen> page) : Button(pos), page_(std::move(page)) {}

    void OnMouseLeave(Cursor& cursor) override;
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;
    void OnLButtonDown(Cursor& cursor) override;

    // State 2 and the chosen flag, as after a press.
    void Choose();
    bool Chosen() const { return chosen_; }
    const RefPtr<Screen>& Page() const { return page_; }

  private:
    RefPtr<Screen> page_;
    bool chosen_ = false;
};

// Judges the topmost page by its exercise's answer key.
class ZbioryChecker : public CheckButton {
  public:
    ZbioryChecker(POINT pos, Registry& config) : CheckButton(pos), config_(config) {}

    void OnLButtonDown(Cursor& cursor) override;

  private:
    Registry& config_;
};
