#pragma once
// The ludo-like board game: up to four players, four pawns each, one die.
// The screen holds the game state and runs the turns once per frame.

#include <array>
#include <vector>

#include "activities/games/board_game/chinol_layout.h"
#include "activities/games/board_game/chinol_pieces.h"
#include "activities/games/board_game/chinol_player_info.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"

class Registry;

class ChinolScreen : public Screen {
  public:
    // The board, the buttons and the type switches; the pawns and the die
    // come when the game starts.
    explicit ChinolScreen(const ChinolLayout& layout);
    ~ChinolScreen() override;

    // The ordinary update, then the turn logic.
    void Update() override;
    // Children first; code 100 then starts the game.
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;

    // Hands the turn on to the next player who still plays.
    void NextTurn();
    // Captures, back fields and move fields after every completed move.
    void OnPawnLanded(Pionek* pawn);
    void PlayerFinished(ChinolPlayerInfo* info);

    bool NeedsRoll() const { return needRoll_; }
    bool NeedsMove() const { return needMove_; }
    int CurrentPlayer() const { return current_; }
    int LastRoll() const { return lastRoll_; }
    int ActivePlayers() const { return activePlayers_; }
    int FinishedPlayers() const { return finishedPlayers_; }
    ChinolPlayerInfo* Info(int p) const { return infos_[static_cast<size_t>(p)].get(); }
    const RefPtr<Sound>& FinishSound() const { return finishSound_; }

    static constexpr int kStartGameBroadcast = 100;
    // Pawns and fields closer than this (in pixels) share a place.
    static constexpr int kSamePlaceDistance = 8;

  private:
    void StartGame();

    ChinolLayout layout_;
    int current_ = -1;
    std::array<RefPtr<ChinolPlayerInfo>, kChinolPlayers> infos_;
    bool needRoll_ = true;
    bool needMove_ = true;
    int lastRoll_ = -1;
    int activePlayers_ = 0;
    int finishedPlayers_ = 0;
    RefPtr<Sound> finishSound_;
    std::vector<POINT> backFields_;
    std::vector<ChinolMoveField> moveFields_;
    bool started_ = false;
};

// The board game screen of the current screen, or null.
RefPtr<ChinolScreen> FindChinolScreen();

// The screen builder of the module: the section "\TROVIK\CHINOL", the module
// folder "chinol", the screen and its help overlay.
RefPtr<Screen> CreateChinolScreen(Registry& config);
