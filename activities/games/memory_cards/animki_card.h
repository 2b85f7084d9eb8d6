#pragma once
// The cards of the pairs game. A card is a state sprite whose shown frame is
// its state: bit 1 under the pointer, bit 2 open, state 4 found.

#include "framework/widgets/state_sprite.h"

constexpr int kCardHovered = 1;
constexpr int kCardOpen = 2;
constexpr int kCardFound = 4;

// The second edition's card; the first edition's adds to it.
class TollwenAnimkiCard : public StateSprite {
  public:
    explicit TollwenAnimkiCard(POINT pos) : StateSprite(pos, false) {}

    // The whole card rectangle, whatever is drawn.
    bool HitTest(POINT p) override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    // Only a closed card under the pointer opens.
    void OnLButtonDown(Cursor& cursor) override;
    void Close();
};

class AnimkiCard : public TollwenAnimkiCard {
  public:
    AnimkiCard(POINT pos, int pairId) : TollwenAnimkiCard(pos), pairId_(pairId) {}

    // In the colour mode a found pair stays open for 200 updates.
    void Update() override;

    int PairId() const { return pairId_; }
    bool ColourFound() const { return colourFound_; }
    void SetColourFound() { colourFound_ = true; }

    static constexpr int kColourUpdates = 200;

  private:
    int pairId_;
    bool colourFound_ = false;
    int frameCounter_ = 0;
};
