/*
 * Pins down how a level module packs a choice into one integer, counts its levels, and alternates
 * between a waiting screen and the level itself. The small modules here differ in how Start reads
 * its value: TestLevels keeps the inherited start, WordLevels also takes the flags out of the
 * word, and FirstLevelOnly ignores the value. Tests start a module, take its screen with
 * NextScreen and hand the screen's end code to Advance. A pending wait must be used up first, or
 * that code is not taken as the level's own.
 */
#include "framework/modules/level_module.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/config/config_text.h"
#include "engine/config/registry.h"
#include "framework/modules/level_word.h"
#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::Named;
using module_test::NextScreen;
using module_test::WaitingScreensScope;

// Levels show screens named after the level number.
class TestLevels : public LevelModule {
  public:
    using LevelModule::LevelModule;
    bool hi = false;
    bool chosen = false;

  protected:
    RefPtr<Screen> CreateItemScreen() override {
        return Named("level " + std::to_string(CurrentLevel()));
    }
};

// An activity that keeps bits 16 and 17 and starts at the word's level.
class WordLevels : public TestLevels {
  public:
    using TestLevels::TestLevels;
    void Start(int word) override {
        hi = IsHiLevel(word);
        chosen = IsChosenLevel(word);
        StartAtWordLevel(word);
    }
};

class FirstLevelOnly : public TestLevels {
  public:
    using TestLevels::TestLevels;
    void Start(int) override { StartFirstLevel(); }
};

class LevelModuleTest : public ::testing::Test {
  protected:
    Registry config_;
    // Gives the modules waiting screens with names such as "level-wait"; a test that wants none
    // calls SetWaitingScreenMakers({}).
    WaitingScreensScope waiting_;
};

TEST(LevelWordTest, BitsOfTheWord) {
    struct Case {
        int word;
        int index;
        bool hi;
        bool chosen;
        int difficulty;
    };
    // The low 16 bits are the index, bit 16 is hi, bit 17 is chosen, and the difficulty starts at
    // bit 18. So (2 << 18) | 0x20001 gives index 1, chosen, difficulty 2.
    const Case cases[] = {
        {0, 0, false, false, 0},
        {5, 5, false, false, 0},
        {0xFFFF, 0xFFFF, false, false, 0},
        {0x10000, 0, true, false, 0},
        {0x20003, 3, false, true, 0},
        {0x30002, 2, true, true, 0},
        {(2 << 18) | 0x20001, 1, false, true, 2},
        {(1 << 18) | 0x10000, 0, true, false, 1},
        // The please-wait screen's -1 is no level word.
        {-1, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(LevelIndexOf(c.word), c.index);
        EXPECT_EQ(IsHiLevel(c.word), c.hi);
        EXPECT_EQ(IsChosenLevel(c.word), c.chosen);
        EXPECT_EQ(LevelDifficultyOf(c.word), c.difficulty);
        // -1 decodes to zeros and false flags, which pack to 0, so the way back is checked only
        // for words from 0 up.
        if (c.word >= 0) {
            EXPECT_EQ(MakeLevelWord(c.index, c.hi, c.chosen, c.difficulty), c.word);
        }
    }
}

TEST_F(LevelModuleTest, LevelsAreCountedFromTheFirst) {
    // Both ends belong to the range, so 3 to 7 makes 5 levels. Current counts from 0 and
    // CurrentLevel adds the first level: index 2 is level 5.
    auto levels = MakeRef<TestLevels>(config_, 3, 7);
    EXPECT_EQ(levels->Count(), 5);
    EXPECT_EQ(levels->Current(), 0);
    EXPECT_EQ(levels->CurrentLevel(), 3);
    levels->Select(2);
    EXPECT_EQ(levels->CurrentLevel(), 5);
    EXPECT_EQ(levels->Current(), 2);
}

TEST_F(LevelModuleTest, TheWaitingScreenComesFirstAndItsResultIsSwallowed) {
    auto levels = MakeRef<TestLevels>(config_, 3, 7);
    levels->Start(0);
    EXPECT_TRUE(levels->WaitPending());
    EXPECT_EQ(NextScreen(*levels), "level-wait");
    // This code 1 ends the waiting screen and the answer is 0. From a level screen the same code
    // would end the module with answer 1.
    EXPECT_EQ(levels->Advance(1, -1), 0);
    EXPECT_EQ(NextScreen(*levels), "level 3");
    // The level's own code is acted on now.
    EXPECT_EQ(levels->Advance(4, 0), 0);
    EXPECT_EQ(NextScreen(*levels), "level-wait");
    EXPECT_EQ(levels->Advance(1, -1), 0);
    EXPECT_EQ(NextScreen(*levels), "level 4");
    EXPECT_EQ(levels->Advance(2, 0), 1);
}

TEST_F(LevelModuleTest, WithPleaseWaitOffTheLevelComesAtOnce) {
    // The value 1 turns the waiting screen off. NextScreen then clears the pending wait itself, so
    // the very first Advance already belongs to the level.
    ParseConfigString(config_, "[\\TROVIK]\nPLEASEWAIT = 1\n");
    auto levels = MakeRef<TestLevels>(config_, 3, 7);
    levels->Start(0);
    EXPECT_EQ(NextScreen(*levels), "level 3");
    EXPECT_FALSE(levels->WaitPending());
    EXPECT_EQ(levels->Advance(2, 0), 1);
}

TEST_F(LevelModuleTest, WithoutAWaitingScreenTheRetrySwallowsTheWait) {
    SetWaitingScreenMakers({});
    auto levels = MakeRef<TestLevels>(config_, 1, 2);
    levels->Start(0);
    // The wait stays pending when no screen could be made, so the code 1 that follows is swallowed
    // and the level comes next.
    EXPECT_EQ(NextScreen(*levels), "none");
    // The screen switch asks again with code 1.
    EXPECT_EQ(levels->Advance(1, 0), 0);
    EXPECT_EQ(NextScreen(*levels), "level 1");
}

TEST_F(LevelModuleTest, AnswersOfTheLevelScreen) {
    struct Case {
        int code;
        int answer;
        int level;  // afterwards
        bool waits;
    };
    // Start(2) on levels 3 to 7 stands at level 5. Code 4 goes on to 6, while 5, -1 and 9 all go
    // back to 4. In these rows a new wait is pending exactly when the level changed.
    const Case cases[] = {
        {0, 0, 5, false}, {1, 1, 5, false}, {2, 1, 5, false}, {3, 2, 5, false},
        {4, 0, 6, true},  {5, 0, 4, true},  {-1, 0, 4, true}, {9, 0, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto levels = MakeRef<TestLevels>(config_, 3, 7);
        levels->Start(2);
        levels->Advance(1, -1);
        ASSERT_EQ(NextScreen(*levels), "level 5");
        EXPECT_EQ(levels->Advance(c.code, 0), c.answer);
        EXPECT_EQ(levels->CurrentLevel(), c.level);
        EXPECT_EQ(levels->WaitPending(), c.waits);
    }
}

TEST_F(LevelModuleTest, NextAndPrevAreNotCheckedAgainstTheRange) {
    auto levels = MakeRef<TestLevels>(config_, 1, 2);
    levels->Start(1);
    levels->Advance(1, -1);
    // With levels 1 to 2, code 4 at the last one leads to level 3, and code 5 at the first one
    // leads to level 0.
    levels->Advance(4, 0);
    EXPECT_EQ(levels->CurrentLevel(), 3);
    levels->Start(0);
    levels->Advance(1, -1);
    levels->Advance(5, 0);
    EXPECT_EQ(levels->CurrentLevel(), 0);
}

TEST_F(LevelModuleTest, StartsOfTheActivityKinds) {
    // The third level in its "Hi" variant, chosen in a level menu.
    auto words = MakeRef<WordLevels>(config_, 1, 10);
    // 0x30002 has bits 16 and 17 set and index 2, so with first level 1 it means level 3.
    words->Start(0x30002);
    EXPECT_EQ(words->CurrentLevel(), 3);
    EXPECT_TRUE(words->hi);
    EXPECT_TRUE(words->chosen);
    // The please-wait screen's -1 starts the first level without flags.
    words->Start(-1);
    EXPECT_EQ(words->CurrentLevel(), 1);
    EXPECT_FALSE(words->hi);
    EXPECT_FALSE(words->chosen);

    // The plain start takes the whole value as the index.
    auto plain = MakeRef<TestLevels>(config_, 1, 10);
    plain->Start(4);
    EXPECT_EQ(plain->CurrentLevel(), 5);
    plain->Start(-1);
    EXPECT_EQ(plain->CurrentLevel(), 1);

    auto first = MakeRef<FirstLevelOnly>(config_, 2, 10);
    // Index 5 would be level 7 and the word below names index 4. Both are dropped and the module
    // starts at its first level, 2.
    first->Select(5);
    first->Start(0x20004);
    EXPECT_EQ(first->CurrentLevel(), 2);
    EXPECT_TRUE(first->WaitPending());
}

}  // namespace
