#pragma once
// A radio group is a plain screen whose children are state sprites: the
// selected member shows state 1, the others state 0.

#include "framework/widgets/state_sprite.h"

class Screen;

// A member told when it becomes selected or stops being so; a click selects
// it in the group holding it in the current screen.
class RadioMember : public StateSprite {
public:
    RadioMember(POINT pos, bool hitFrame0) : StateSprite(pos, hitFrame0) {}

    virtual void OnSelected() {}
    virtual void OnDeselected() {}
    void OnLButtonDown(Cursor& cursor) override;
};

class RadioGroup {
public:
    // Every child whose state is not yet right gets state 1 (the member) or
    // 0, then its OnSelected or OnDeselected.
    static void SelectMember(Screen& group, Sprite* member);
    // The child at the index; nothing outside the children.
    static void Select(Screen& group, int index);
    // Selects the member in its container in the current screen.
    static void OnMemberClick(Sprite* member);
};
