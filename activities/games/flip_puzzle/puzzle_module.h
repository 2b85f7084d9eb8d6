#pragma once
// The flip puzzle's level modules and screens: the first edition
// (PuzzleModule, "\TROVIK\PUZZLE" or "\TROVIK\PUZZLE_HI") and the second
// (BPuzzleModule, a section of its own with three difficulties).

#include "engine/config/registry.h"
#include "framework/menus/score_table.h"
#include "framework/modules/level_module.h"
#include "framework/widgets/score_button.h"

class PuzzleModule : public LevelModule {
  public:
    using LevelModule::LevelModule;

    // Hi (bit 16) and NewVersion (bit 17), then the level of the word.
    void Start(int value) override;
    bool Hi() const { return hi_; }
    bool NewVersion() const { return newVersion_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    bool hi_ = false;
    bool newVersion_ = false;
};

class BPuzzleModule : public LevelModule {
  public:
    BPuzzleModule(Registry& config, int firstLevel, int lastLevel, String sectionName);

    // The level of the word and its difficulty (bits 18 and up).
    void Start(int value) override;
    int Difficulty() const { return difficulty_; }
    const String& SectionName() const { return sectionName_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    String sectionName_;
    int difficulty_ = 0;
};

// The Score button's request of the second edition: the puzzle's own score
// screen (module name, table, colour, variant, row -1, times).
class PuzzleScoreScreenRequest : public ScoreScreenRequest {
  public:
    PuzzleScoreScreenRequest(String moduleName, RefPtr<ScoreTable> table, COLORREF colour,
                             int variant);
    RefPtr<Screen> Build() override;
};

struct PuzzleLevel {
    int level = 1;
    int firstLevel = 1;
    int lastLevel = 1;
    bool hi = false;
    bool newVersion = false;
};

RefPtr<Screen> BuildPuzzleScreen(Registry& config, const PuzzleLevel& level);
// The difficulty picks the keys and pictures of "%02d".
RefPtr<Screen> BuildBPuzzleScreen(Registry& config, const PuzzleLevel& level,
                                  const String& sectionName, int difficulty);
