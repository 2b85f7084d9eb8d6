#pragma once
// The seven-piece tangram: the child drags the pieces onto the play area,
// turns them with the right button while dragging and lays out the level's
// figure. A hint button shows the figure's outline while it is held.

#include <array>
#include <vector>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

class TangramScreen;

struct TangramTarget {
    int x = 0;
    int y = 0;
    int state = 0;
};

class TangramPiece : public StateSprite {
  public:
    // frameCount below 1 counts as 1.
    // The piece knows its screen weakly: the screen holds its pieces.
    TangramPiece(Registry& config, int index, POINT home, int frameCount, TangramScreen* screen);

    void OnLButtonDown(Cursor& cursor) override;
    bool OnMouseMove(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    void OnRButtonDown(Cursor& cursor) override;
    bool ReleasesMouse(Cursor& /*cursor*/) override { return !dragging_; }
    // While returning, one pixel toward home on each axis per update.
    void Update() override;
    // Lets go of the screen.
    void Stop() override;

    // The state map's entry for the turn, or the turn itself.
    int LogicalState() const;
    int Turn() const { return turn_; }
    bool Dragging() const { return dragging_; }
    bool Returning() const { return returning_; }
    POINT Home() const { return home_; }

  private:
    void Drop();

    int index_;
    RefPtr<Sound> ok_;
    RefPtr<Sound> wrong_;
    WeakRef screen_;
    TangramScreen* screenObject_;
    std::vector<int> stateMap_;
    POINT home_;
    POINT last_{0, 0};
    bool returning_ = false;
    bool dragging_ = false;
    int turn_ = 0;
    int frameCount_;
};

class TangramScreen : public Screen {
  public:
    TangramScreen(Registry& config, int level);

    // Children and music stop; with "\TROVIK\TANGRAM\SetupMode" set the
    // pieces' places are written to "\tangram%02d.out".
    void Stop() override;

    // When every piece lies on its target, the pieces vanish and the cheer
    // plays. Pieces 3 and 5, and 4 and 6, may swap their targets.
    bool CheckSolved();

    // The screen's children hold the pieces.
    void SetPiece(int index, TangramPiece* piece) { pieces_[static_cast<size_t>(index)] = piece; }
    void SetTarget(int index, TangramTarget target) {
        targets_[static_cast<size_t>(index)] = target;
    }
    TangramPiece* Piece(int index) const { return pieces_[static_cast<size_t>(index)]; }
    int Level() const { return level_; }
    Sound* Prompt() const { return prompt_.get(); }

  private:
    bool Matches(int piece, int target) const;
    void WriteDump();

    Registry& config_;
    std::array<TangramPiece*, 7> pieces_{};
    std::array<TangramTarget, 7> targets_{};
    RefPtr<Sound> success_;
    RefPtr<Sound> prompt_;
    int level_;
};

// Held, it shows the hint picture on top.
class TangramButton : public Button {
  public:
    TangramButton(POINT pos, RefPtr<PictureSpriteBase> hint)
        : Button(pos), hint_(std::move(hint)) {}

    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    bool ReleasesMouse(Cursor& /*cursor*/) override { return !pressed_; }

    bool Pressed() const { return pressed_; }

  private:
    bool pressed_ = false;
    RefPtr<PictureSpriteBase> hint_;
};

struct TangramLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
};

RefPtr<Screen> BuildTangramScreen(Registry& config, const TangramLevel& level);
