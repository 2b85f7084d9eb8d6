/*
 * Moves the selection among the state sprites of a screen. A click and a call by index both end in
 * SelectMember, which corrects each child's state and calls the radio members' handlers. No
 * selection is stored here: the children's states are the record.
 */
#include "framework/widgets/radio_group.h"

#include "framework/scene/screen.h"

void RadioMember::OnLButtonDown(Cursor& /*cursor*/) { RadioGroup::OnMemberClick(this); }

void RadioGroup::SelectMember(Screen& group, Sprite* member) {
    // A copy: a member's handler may change the group.
    const std::vector<RefPtr<Sprite>> children = group.Children();
    for (const RefPtr<Sprite>& child : children) {
        auto* state = dynamic_cast<StateSprite*>(child.get());
        if (!state) continue;
        const bool selected = child.get() == member;
        // Clicking the member already selected runs no handler.
        if (state->GetState() == (selected ? 1 : 0)) continue;
        state->SetStateIfEnabled(selected ? 1 : 0);
        if (auto* radio = dynamic_cast<RadioMember*>(state)) {
            if (selected)
                radio->OnSelected();
            else
                radio->OnDeselected();
        }
    }
}

void RadioGroup::Select(Screen& group, int index) {
    const std::vector<RefPtr<Sprite>>& children = group.Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return;
    // Holds the member while handlers run that may drop it from the group.
    RefPtr<Sprite> member = children[static_cast<std::size_t>(index)];
    SelectMember(group, member.get());
}

void RadioGroup::OnMemberClick(Sprite* member) {
    RefPtr<Sprite> parent = ParentInCurrentScreen(member);
    if (auto* group = dynamic_cast<Screen*>(parent.get())) SelectMember(*group, member);
}
