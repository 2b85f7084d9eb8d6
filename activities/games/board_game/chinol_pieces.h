#pragma once
// The pawns and the die of the board game. Both keep their timers against
// NowMs and change state only in their frame updates.

#include <vector>

#include "activities/games/board_game/chinol_path.h"
#include "engine/sound/sound.h"
#include "framework/widgets/state_sprite.h"

class ChinolPlayerInfo;

// Frames: 0 normal, 1 selected.
class Pionek : public StateSprite {
  public:
    // Stands at home, before the start point of its player's path.
    Pionek(POINT home, RefPtr<ChinolPlayerInfo> info, RefPtr<FrameList> frames);

    // A move of n fields (backwards when negative), 160 ms a field.
    void StartMove(int n, bool withSound);
    // The move of a move field the pawn landed on, with its sound; false
    // (and no move) when this chain of moves already left from this place,
    // for from there the chain would only go round again.
    bool FollowMoveField(int n);
    // Back to the home position, before the path.
    void SendHome();

    void Update() override;
    // A human player chooses this pawn during the own turn.
    void OnLButtonDown(Cursor& cursor) override;

    bool IsMoving() const { return moving_; }
    int MoveSteps() const { return steps_; }
    const ChinolPath& Place() const { return place_; }
    const ChinolPath& GoalPlace() const { return goal_; }
    POINT Home() const { return home_; }
    ChinolPlayerInfo* Info() const { return info_.get(); }
    const RefPtr<Sound>& MoveSound() const { return moveSound_; }
    // Puts the pawn on a place of its path (positions in tests and set-ups).
    void PutAt(const ChinolPath& place);

    static constexpr int kMsPerField = 160;

  private:
    // False when the running move reached the goal: the pawn stops there
    // and walks back by the excess instead.
    bool StopAtGoal(int k);
    void BeginMove(int n, bool withSound);

    POINT home_;
    RefPtr<ChinolPlayerInfo> info_;
    ChinolPath place_;
    ChinolPath goal_;
    RefPtr<Sound> moveSound_;
    DWORD moveStart_ = 0;
    DWORD moveEnd_ = 0;
    int steps_ = 0;
    bool moving_ = false;
    // The places the move fields of the running chain moved the pawn from.
    std::vector<ChinolPath> chain_;
};

// Six faces, state 0..5 showing 1..6.
class Dice : public StateSprite {
  public:
    Dice(POINT pos, RefPtr<FrameList> faces);

    // Only while the board waits for a roll and the die rests: 600 to 800 ms
    // of random faces.
    void Roll();
    bool IsRolling() const { return rolling_; }
    // The face shown, 1..6.
    int Value() const { return face_ + 1; }

    void Update() override;
    void OnLButtonDown(Cursor& /*cursor*/) override { Roll(); }

    const RefPtr<Sound>& RollSound() const { return rollSound_; }

  private:
    RefPtr<Sound> rollSound_;
    DWORD rollEnd_ = 0;
    bool rolling_ = false;
    // Kept apart from the shown frame so that a die without pictures still plays.
    int face_ = 0;
};
