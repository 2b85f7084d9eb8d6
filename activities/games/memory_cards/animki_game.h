#pragma once
// The pairs game's rules: a visitor of the board screen that, each frame,
// counts the cards, collects the open ones and then decides what they do.

#include <map>
#include <vector>

#include "activities/games/memory_cards/animki_card.h"
#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/menus/score_table.h"
#include "framework/scene/screen.h"

// Red 160, green 255, blue 160.
constexpr COLORREF kAnimkiScoreColour = RGB(160, 255, 160);
// Milliseconds two different open cards stay open after the last change.
constexpr int kAnimkiCloseDelayMs = 800;
// Milliseconds from the finish to the score screen.
constexpr int kAnimkiScoreDelayMs = 3000;

class AnimkiGame : public ChildVisitor {
  public:
    AnimkiGame(Registry& config, int level, RefPtr<ScoreTable> table, int scoreValue);

    void Start() override;
    void BeginPass() override;
    void Visit(Sprite& child) override;
    void EndPass() override { Evaluate(); }
    void Evaluate();

    bool Finished() const { return finished_; }
    int NewRow() const { return newRow_; }
    const RefPtr<ScoreTable>& Table() const { return table_; }

  private:
    void Finish();
    void MatchPairs();

    Registry& config_;
    int level_;
    RefPtr<ScoreTable> table_;
    int newRow_ = -1;
    DWORD finishTime_ = 0;
    RefPtr<Sound> endSound_;
    RefPtr<Sound> scoreSound_;
    int scoreValue_;
    bool finished_ = false;
    std::vector<RefPtr<AnimkiCard>> open_;
    // Cards not found yet, per pair id.
    std::map<int, int> hidden_;
    int cards_ = 0;
    int found_ = 0;
};

class TollwenAnimkiGame : public ChildVisitor {
  public:
    // moduleName: the score screen's module ("animki\01"); badge 1 normal, 2 hard.
    TollwenAnimkiGame(int level, RefPtr<ScoreTable> table, int badge, String moduleName);

    void Start() override;
    void BeginPass() override;
    void Visit(Sprite& child) override;
    void EndPass() override { Evaluate(); }
    void Evaluate();

    bool Finished() const { return finished_; }
    int NewRow() const { return newRow_; }
    int Level() const { return level_; }

  private:
    void Finish();
    void MatchPairs();

    int level_;
    RefPtr<ScoreTable> table_;
    int newRow_ = -1;
    DWORD finishTime_ = 0;
    RefPtr<Sound> endSound_;
    RefPtr<Sound> scoreSound_;
    int badge_;
    String moduleName_;
    bool finished_ = false;
    std::vector<RefPtr<TollwenAnimkiCard>> open_;
    // Cards not found yet, per face.
    std::map<const Picture*, int> hidden_;
    int cards_ = 0;
    int found_ = 0;
};

// The time the current screen's "ClockSprite" shows, in ms, after hiding
// it; -1 without a clock.
int StopAnimkiClock();
