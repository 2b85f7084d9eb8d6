/*
 * Drives a module that switches between a menu screen and an inner module, and checks how codes
 * passed to Advance() turn into answers and the next screen. While the menu is up the choice
 * module reads the code itself; once the inner module is active, the code goes to that module and
 * its answer decides.
 */
#include "framework/modules/choice_module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::Named;
using module_test::NextScreen;
using module_test::ProbeModule;

class TestChoice : public ChoiceModule {
  public:
    using ChoiceModule::ChoiceModule;

  protected:
    RefPtr<Screen> CreateMenuScreen() override { return Named("menu"); }
};

TEST(ChoiceModuleTest, TheMenuStartsTheInnerModule) {
    struct Case {
        int code;
        int answer;
        bool innerActive;
    };
    // Only code 1 opens the inner module. Code 0 stays on the menu with answer 0, 2 answers 1, and
    // 3 and -1 answer 2.
    const Case cases[] = {
        {0, 0, false}, {1, 0, true}, {2, 1, false}, {3, 2, false}, {-1, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto inner = MakeRef<ProbeModule>("inner");
        auto choice = MakeRef<TestChoice>(inner);
        choice->Start(0);
        EXPECT_EQ(NextScreen(*choice), "menu");
        EXPECT_EQ(choice->Advance(c.code, 0x20004), c.answer);
        EXPECT_EQ(choice->InnerActive(), c.innerActive);
        EXPECT_EQ(NextScreen(*choice), c.innerActive ? "inner" : "menu");
        EXPECT_EQ(inner->starts, c.innerActive ? std::vector<int>{0x20004} : std::vector<int>{});
        // The code that opens the inner module is used up by the menu and not passed on.
        EXPECT_TRUE(inner->advances.empty());
    }
}

TEST(ChoiceModuleTest, TheInnerModulesAnswerReturnsToTheMenuOrLeaves) {
    struct Case {
        int innerAnswer;
        int answer;
        bool innerActive;
    };
    // Inner answer 1 comes back to the menu with answer 0; 2 leaves with 1, and 3 or 7 with 2. On
    // leaving, the inner module stays the active one.
    const Case cases[] = {{0, 0, true}, {1, 0, false}, {2, 1, true}, {3, 2, true}, {7, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerAnswer);
        auto inner = MakeRef<ProbeModule>("inner", c.innerAnswer);
        auto choice = MakeRef<TestChoice>(inner);
        choice->Start(-1);
        choice->Advance(1, 3);
        EXPECT_EQ(choice->Advance(2, 0), c.answer);
        EXPECT_EQ(choice->InnerActive(), c.innerActive);
        ASSERT_EQ(inner->advances.size(), 1u);
        EXPECT_EQ(inner->advances[0], std::make_pair(2, 0));
    }
}

TEST(ChoiceModuleTest, StartShowsTheMenuAgain) {
    auto inner = MakeRef<ProbeModule>("inner");
    auto choice = MakeRef<TestChoice>(inner);
    choice->Advance(1, 0);
    EXPECT_EQ(NextScreen(*choice), "inner");
    choice->Start(5);
    EXPECT_EQ(NextScreen(*choice), "menu");
    // The value is not passed on.
    EXPECT_EQ(inner->starts, std::vector<int>{0});
}

TEST(ChoiceModuleTest, WithoutAnInnerModuleEveryCodeIsDone) {
    auto choice = MakeRef<TestChoice>(nullptr);
    choice->Start(0);
    for (int code : {0, 1, 2, 3}) {
        // Code 1 has nothing to open here, so it answers 1 like the others.
        EXPECT_EQ(choice->Advance(code, 0), 1);
        EXPECT_EQ(NextScreen(*choice), "menu");
    }
}

}  // namespace
