/*
 * Turns pointer events into card states by setting and clearing the hover and open bits. A card at
 * kCardFound or above ignores them, so a found card cannot be reopened.
 */
#include "activities/games/memory_cards/animki_card.h"

bool TollwenAnimkiCard::HitTest(POINT) { return true; }

void TollwenAnimkiCard::OnMouseEnter(Cursor&) {
    const int state = GetState();
    if (state < kCardFound) SetState(state | kCardHovered);
}

void TollwenAnimkiCard::OnMouseLeave(Cursor&) {
    const int state = GetState();
    if (state < kCardFound) SetState(state & ~kCardHovered);
}

void TollwenAnimkiCard::OnLButtonDown(Cursor&) {
    // State 1 becomes 3; a card already open keeps its state.
    if (GetState() == kCardHovered) SetState(kCardHovered | kCardOpen);
}

void TollwenAnimkiCard::Close() {
    const int state = GetState();
    if (state < kCardFound) SetState(state & ~kCardOpen);
}

void AnimkiCard::Update() {
    // The counter runs only once the colour flag is set.
    if (colourFound_ && ++frameCounter_ >= kColourUpdates) {
        SetState(kCardFound);
        colourFound_ = false;
    }
    StateSprite::Update();
}
