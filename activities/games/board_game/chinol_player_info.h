#pragma once
// A player's panel, which also carries the player's game state, and the
// buttons of the set-up: the player type switches and the Start button.

#include "activities/games/board_game/chinol_layout.h"
#include "activities/games/board_game/chinol_path.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound.h"
#include "framework/scene/frame_list.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

class Pionek;

constexpr int kChinolHuman = 0;
constexpr int kChinolComputer = 1;
constexpr int kChinolNoPlayer = 2;

class ChinolPlayerInfo : public PictureSprite {
  public:
    // Player `index` (0..3) of the layout, walking the path given.
    ChinolPlayerInfo(POINT pos, int index, RefPtr<ChinolPlayer> player, const ChinolLayout& layout);
    ~ChinolPlayerInfo() override;

    int Index() const { return index_; }
    int Type() const { return type_; }
    // Speaks the type's name.
    void SetType(int type);
    const RefPtr<ChinolPlayer>& Player() const { return player_; }
    // Null once the pawn is gone.
    RefPtr<Pionek> SelectedPawn();
    bool Choosing() const { return choosing_; }
    int FinishedPawns() const { return finished_; }

    // The panel shows the player's picture and the selected pawn its
    // selected frame while it is the player's turn.
    void SetTurn(bool on);
    void SelectPawn(Pionek* pawn);
    // Counts a pawn home; the player's next pawn on the board is selected.
    void PawnFinished(Pionek* pawn);

    const RefPtr<TextPicture>& CountText() const { return countText_; }
    // Frame 0 empty, frame 1 the player's picture.
    const RefPtr<FrameList>& TurnFrames() const { return frames_; }
    const RefPtr<Sound>& TypeSound() const { return typeSound_; }

  private:
    int index_;
    int type_ = kChinolHuman;
    RefPtr<ChinolPlayer> player_;
    WeakRef selected_;
    RefPtr<TextPicture> countText_;
    RefPtr<FrameList> frames_;
    bool choosing_ = false;
    int finished_ = 0;
    RefPtr<Sound> typeSound_;
};

// Frames: human, computer, no player. Hidden once the game starts.
class ChinolPlayerTypeSwitch : public SwitchButton {
  public:
    ChinolPlayerTypeSwitch(POINT pos, RefPtr<FrameList> frames, RefPtr<ChinolPlayerInfo> panel);

    void OnLButtonDown(Cursor& cursor) override;
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;

    const RefPtr<ChinolPlayerInfo>& Panel() const { return panel_; }

  private:
    RefPtr<ChinolPlayerInfo> panel_;
};

// Starts the game on its screen and hides itself.
class ChinolStartButton : public Button {
  public:
    using Button::Button;
    void OnLButtonDown(Cursor& cursor) override;
};

// Shown and pressed like any button; it has no action.
class ChinolNewGameButton : public Button {
  public:
    using Button::Button;
};

// Hidden sprites are neither drawn nor pressed.
void HideSprite(PictureSpriteBase& sprite);
