/*
 * Passes a screen's code to the current child and turns the child's answer into a step of the
 * list. Starting always selects an index first and then starts whatever child sits there. Each
 * Advance gets its answer through ForwardToItem and reads it by its own class's rules, so the same
 * answer can mean different steps in different lists.
 */
#include "framework/modules/navigable_module.h"

#include <algorithm>

void NavigableModule::Start(int value) {
    Select(value < 0 ? 0 : value);
    StartItem(0);
}

int NavigableModule::ForwardToItem(int code, int value) {
    // With forwarding off the child is not asked, and the screen's code itself is what the Advance
    // methods read as the answer.
    return ForwardsToItem() ? AdvanceItem(code, value) : code;
}

void NavigableModule::SelectAndStart(int index, int value) {
    Select(index);
    StartItem(value);
}

Module* ModuleList::CurrentChild() const {
    // Select stores an index unchecked, so the range is tested here: Start(7) on three children
    // leaves 7 selected with no child to run.
    if (current_ < 0 || current_ >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(current_)].get();
}

RefPtr<Screen> ModuleList::CreateItemScreen() {
    Module* child = CurrentChild();
    return child ? child->CreateScreen() : RefPtr<Screen>();
}

int ModuleList::AdvanceItem(int code, int value) {
    Module* child = CurrentChild();
    return child ? child->Advance(code, value) : code;
}

void ModuleList::StartItem(int value) {
    if (Module* child = CurrentChild()) child->Start(value);
}

// The inner max keeps the upper bound at 0 for an empty list, because std::clamp needs its bounds
// in order. With three children 5 becomes 2 and -1 becomes 0.
int ModuleList::Clamped(int index) { return std::clamp(index, 0, std::max(Count() - 1, 0)); }

int LinearSequence::Advance(int code, int value) {
    const int r = ForwardToItem(code, value);
    if (r == 0) return kModuleGoOn;
    if (r == 1) {
        if (IsLast()) return kModuleDone;
        SelectAndStart(Current() + 1, value);
        return kModuleGoOn;
    }
    if (r == 2) return kModuleDone;
    return kModuleParentDone;
}

int ModuleSet::Advance(int code, int value) {
    return ForwardToItem(code, value) == 0 ? kModuleGoOn : kModuleDone;
}

int MenuSequence::Advance(int code, int value) {
    const int r = ForwardToItem(code, value);
    if (r == 0) return kModuleGoOn;
    if (r == 1) {
        const int next = Current() + 1;
        SelectAndStart(next >= Count() ? 0 : next, value);
        return kModuleGoOn;
    }
    if (r == 2) return kModuleDone;
    return kModuleParentDone;
}

int PagedSequence::Advance(int code, int value) {
    // The code is looked at before the page's own answer.
    const int current = Current();
    if (code == 2) return kModuleDone;
    if (code == 4) {
        // On the last page this starts the same page again. The page gets its own index as start
        // value: from page 1 of three, code 4 starts page 2 with 2.
        const int page = IsLast() ? current : Clamped(current + 1);
        SelectAndStart(page, page);
        return kModuleGoOn;
    }
    if (code == 5 && !IsFirst()) {
        const int page = Clamped(current - 1);
        SelectAndStart(page, page);
        return kModuleGoOn;
    }
    const int r = ForwardToItem(code, value);
    switch (r) {
        case 0:
            return kModuleGoOn;
        case 2:
            return kModuleDone;
        case 3:
            return kModuleParentDone;
        case 4:
            SelectAndStart(Clamped(current + 1), value);
            return kModuleGoOn;
        default:
            SelectAndStart(Clamped(current - 1), value);
            return kModuleGoOn;
    }
}

int MovieSequence::Advance(int code, int value) {
    const int current = Current();
    // Tested before the code, so a finished step moves on even when the code is 2.
    if (value == 13) {
        if (!IsLast()) {
            const int next = Clamped(current + 1);
            SelectAndStart(next, next);
            return kModuleGoOn;
        }
        // On the last step the 13 is cleared, so the child sees 0 and the code decides.
        value = 0;
    }
    if (code == 2) return kModuleDone;
    const int r = ForwardToItem(code, value);
    switch (r) {
        case 0:
            return kModuleGoOn;
        case 1:
            if (IsLast()) return kModuleDone;
            SelectAndStart(Clamped(current + 1), Clamped(current + 1));
            return kModuleGoOn;
        case 2:
            return kModuleDone;
        case 3:
            return kModuleParentDone;
        case 4:
            SelectAndStart(Clamped(current + 1), value);
            return kModuleGoOn;
        default:
            SelectAndStart(Clamped(current - 1), value);
            return kModuleGoOn;
    }
}
