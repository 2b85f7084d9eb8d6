#pragma once
// The board game on a software display with a virtual clock, recorded
// sounds and a die whose faces the test chooses.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "activities/games/board_game/chinol_screen.h"
#include "platform/crt/crt_rand.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace chinol_test {

inline int g_rand = 0;
inline int ScriptedRand() { return g_rand; }

// Straight paths of 10 fields from (0, 100p + 50) to (100, 100p + 50):
// field j of player p is drawn at (10j - 17, 100p + 35); pawn k's home is
// (495 + 30k, 100p + 61).
inline ChinolLayout Board() {
    ChinolLayout layout;
    layout.segments = 1;
    for (int p = 0; p < kChinolPlayers; ++p) {
        ChinolPlayerLayout& player = layout.players[static_cast<size_t>(p)];
        player.line = {POINT{0, 100 * p + 50}, POINT{100, 100 * p + 50}};
        player.fields = {10};
        for (int k = 0; k < kChinolPawns; ++k)
            player.bases[static_cast<size_t>(k)] = POINT{500 + 30 * k, 100 * p + 50};
        player.panel = POINT{600, 100 * p};
        player.typeSwitch = POINT{560, 100 * p};
    }
    return layout;
}

inline POINT FieldOf(int p, int j) { return POINT{10 * j - 17, 100 * p + 35}; }
inline POINT HomeOf(int p, int k) { return POINT{495 + 30 * k, 100 * p + 61}; }

class ChinolGame : public WidgetScene {
  protected:
    void SetUp() override {
        WidgetScene::SetUp();
        SetCrtRandHook(&ScriptedRand);
        SetFace(1);
    }
    void TearDown() override {
        SetCrtRandHook(nullptr);
        for (auto& own : pawns_) own.clear();
        screen_ = nullptr;
        WidgetScene::TearDown();
    }

    // The faces the die shows while it rolls.
    static void SetFace(int v) { g_rand = ((2 * v - 1) * CRT_RAND_MAX) / 12; }

    // Builds the board, sets the player types and presses Start.
    void Begin(std::array<int, 4> types, const ChinolLayout& layout = Board()) {
        for (auto& own : pawns_) own.clear();
        screen_ = MakeRef<ChinolScreen>(layout);
        host_.screen_ = screen_;
        for (int p = 0; p < kChinolPlayers; ++p)
            if (types[static_cast<size_t>(p)] != kChinolHuman)
                screen_->Info(p)->SetType(types[static_cast<size_t>(p)]);
        screen_->Broadcast(ChinolScreen::kStartGameBroadcast, nullptr);
        for (const RefPtr<Sprite>& child : screen_->Children()) {
            if (!child->HasName("Pionek")) continue;
            auto* pawn = dynamic_cast<Pionek*>(child.get());
            pawns_[static_cast<size_t>(pawn->Info()->Index())].push_back(RefPtr<Pionek>(pawn));
        }
        sound_.FinishAll();
        sound_.played_.clear();
        sound_.stopped_.clear();
    }

    Pionek& Pawn(int p, int k) { return *pawns_[static_cast<size_t>(p)][static_cast<size_t>(k)]; }
    const ChinolPlayer* PathOf(int p) { return screen_->Info(p)->Player().get(); }
    void Put(int p, int k, int step) { Pawn(p, k).PutAt(ChinolPath(PathOf(p), 0, step)); }
    int StepOf(int p, int k) { return Pawn(p, k).Place().Step(); }
    Dice& Die() { return *dynamic_cast<Dice*>(screen_->FindByName("Dice").get()); }
    bool OnBoard(Sprite* sprite) {
        const auto& c = screen_->Children();
        return std::any_of(c.begin(), c.end(),
                           [&](const RefPtr<Sprite>& s) { return s.get() == sprite; });
    }
    bool AnyPawnMoving() {
        for (auto& own : pawns_)
            for (auto& pawn : own)
                if (pawn->IsMoving()) return true;
        return false;
    }

    void Frame(int ms = 20) {
        clock_.AdvanceMs(static_cast<ULONGLONG>(ms));
        screen_->Update();
    }
    bool Settled() {
        return screen_->NeedsRoll() && screen_->NeedsMove() && !Die().IsRolling() &&
               !AnyPawnMoving();
    }
    // Frames until the turn is over (the next roll is awaited and nothing moves).
    void Settle() {
        for (int i = 0; i < 2000; ++i) {
            Frame();
            if (Settled()) return;
        }
        ADD_FAILURE() << "the turn does not end";
    }
    // The current human player rolls v, and the turn runs to its end.
    void Turn(int v) {
        sound_.FinishAll();  // the sounds of the last turn have ended
        SetFace(v);
        Die().OnLButtonDown(cursor_);
        Settle();
    }
    int Played(const std::string& name) {
        return static_cast<int>(std::count(sound_.played_.begin(), sound_.played_.end(), name));
    }

    RefPtr<ChinolScreen> screen_;
    std::array<std::vector<RefPtr<Pionek>>, kChinolPlayers> pawns_;
};

}  // namespace chinol_test
