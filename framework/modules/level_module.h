#pragma once
// An activity with numbered levels. Every start and every level change arms
// a waiting screen; its result is swallowed and the level's screen follows.
// With "\TROVIK\PLEASEWAIT" non-zero the level's screen comes at once.

#include "framework/modules/level_word.h"
#include "framework/modules/navigable_module.h"

class LevelModule : public NavigableModule {
  public:
    LevelModule(Registry& config, int firstLevel, int lastLevel);

    RefPtr<Screen> CreateScreen() override;
    int Advance(int code, int value) override;

    int Count() override { return lastLevel_ - firstLevel_ + 1; }
    void Select(int index) override { currentLevel_ = firstLevel_ + index; }
    int Current() override { return currentLevel_ - firstLevel_; }

    int FirstLevel() const { return firstLevel_; }
    int LastLevel() const { return lastLevel_; }
    // The level number itself, not counted from the first level.
    int CurrentLevel() const { return currentLevel_; }
    bool WaitPending() const { return waitPending_; }

  protected:
    // The activity's screen of the current level.
    RefPtr<Screen> CreateItemScreen() override = 0;
    int AdvanceItem(int code, int value) override { return ConsumeWait(code, value); }
    bool ForwardsToItem() override { return true; }
    void StartItem(int value) override { ArmWait(value); }

    void ArmWait(int value);
    // 0 while the waiting screen's result is pending, else the code.
    int ConsumeWait(int code, int value);

    // Starts of the activity kinds: the level of the word's bits 0-15 (item 0
    // for a negative value), or always the first level.
    void StartAtWordLevel(int word) { NavigableModule::Start(word < 0 ? -1 : LevelIndexOf(word)); }
    void StartFirstLevel();
    // Notes whether the start word came from a level menu.
    void NoteLevelMenu(int word) { levelMenu_ = IsChosenLevel(word); }

    Registry& Config() const { return config_; }

  public:
    // The last start word came from a level menu.
    bool LevelMenuFlag() const { return levelMenu_; }

  private:
    Registry& config_;
    bool levelMenu_ = false;
    int firstLevel_;
    int lastLevel_;
    int currentLevel_;
    bool waitPending_ = false;
};
