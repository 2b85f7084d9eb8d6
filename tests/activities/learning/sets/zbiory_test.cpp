/*
 * Checks the sets activity, in which elements are dragged from a bar into coloured areas of a mask
 * and the resulting groups are compared with a key. The fixture builds two exercises from a config
 * text and shows the screen, so a test starts with the first page in front. A drop is judged by
 * the mask colour under it, and the check button then leaves state 2 and keeps the elements, or
 * state 1 and sends them home. The matching of groups is also tested directly, without a screen.
 */
#include <algorithm>

#include "activities/learning/sets/register.h"
#include "activities/learning/sets/zbiory_key.h"
#include "activities/learning/sets/zbiory_module.h"
#include "activities/learning/sets/zbiory_widgets.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

constexpr POINT kCheck{597, 412};
constexpr POINT kGreen{130, 130};
constexpr POINT kNearGreen{190, 130};
constexpr POINT kBlue{260, 130};
constexpr POINT kBlack{190, 190};
// Elements are 10 x 10 and start at x = 300 + 20 * k, y = 400, so this is the middle of element k,
// counted from 0. A drop at a point therefore leaves the element's corner 5 less than that point.
POINT Bar(int k) { return POINT{305 + 20 * k, 405}; }

class ZbioryTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        PutButton("gfx\\zbiory\\0_");
        PutButton("gfx\\zbiory\\1_");
        PutButton("gfx\\zbiory\\sprawdz");
        for (const std::string level : {"gfx\\zbiory\\00\\", "gfx\\zbiory\\01\\"}) {
            PutPicture(level + "back", 20, 20);
            PutPicture(level + "el1", 10, 10);
            PutPicture(level + "el2", 10, 10);
            // Green, a green within 7 of it, blue, and black below.
            PutPicture(level + "mask", 200, 100, [](int x, int y) -> uint32_t {
                // The mask lies at {100, 100}, so a screen point loses 100 on both axes: kGreen is
                // mask pixel (30, 30), kNearGreen (90, 30) with green 248 instead of 255, kBlue
                // (160, 30), and kBlack (90, 90), which is below row 80.
                if (y >= 80) return 0;
                return x < 60 ? 0x00FF00u : x < 120 ? 0x00F800u : 0x0000FFu;
            });
        }
        // A Bar entry is a home position and a picture number; the element's own number is its
        // place in the list, from 1. Zbiory lists alternatives, and each alternative lists sets as
        // a colour followed by element numbers. Page 00 accepts either 1 and 2 in green with 3 in
        // blue, or all three in blue.
        Config(
            "[\\TROVIK\\ZBIORY]\nSwitchPos = {{10, 10}, {10, 60}}\n"
            "[\\TROVIK\\ZBIORY\\00]\nMaskPos = {100, 100}\nNoBitmaps = 2\nPattern = \"el%d\"\n"
            "Bar = {{{300, 400}, 1}, {{320, 400}, 1}, {{340, 400}, 2}, {{360, 400}, 5}}\n"
            "Zbiory = {{{{0, 255, 0}, 1, 2}, {{0, 0, 255}, 3}}, {{{0, 0, 255}, 1, 2, 3}}}\n"
            "[\\TROVIK\\ZBIORY\\01]\nMaskPos = {100, 100}\nNoBitmaps = 1\nPattern = \"el%d\"\n"
            "Bar = {{{300, 400}, 1}}\nZbiory = {{}}\n");
        module_ = MakeRef<ZbioryModule>(config_);
        Show(module_->CreateScreen());
    }
    void TearDown() override {
        module_ = nullptr;
        ActivityScene::TearDown();
    }
    Screen& Pages() { return static_cast<Screen&>(*Find("SCREEN_BACK")); }
    Screen& TopPage() { return static_cast<Screen&>(*Pages().Children().back()); }
    std::vector<ZbioryElem*> Elements(Screen& page) {
        std::vector<ZbioryElem*> elements;
        for (const RefPtr<Sprite>& child : page.Children())
            if (auto* e = dynamic_cast<ZbioryElem*>(child.get())) elements.push_back(e);
        return elements;
    }
    // Put in exercise order, so that buttons[0] belongs to page 00. Like CheckState, it searches
    // the last child of the current screen, which holds the buttons in front of the pages.
    std::vector<ZbioryExerciseButton*> Buttons() {
        std::vector<ZbioryExerciseButton*> buttons;
        for (const RefPtr<Sprite>& child :
             static_cast<Screen&>(*CurrentScreen().Children().back()).Children())
            if (auto* b = dynamic_cast<ZbioryExerciseButton*>(child.get())) buttons.push_back(b);
        std::reverse(buttons.begin(), buttons.end());  // made from the last exercise to the first
        return buttons;
    }
    int CheckState() {
        for (const RefPtr<Sprite>& child :
             static_cast<Screen&>(*CurrentScreen().Children().back()).Children())
            if (auto* c = dynamic_cast<ZbioryChecker*>(child.get())) return c->GetState();
        return -1;
    }

    RefPtr<ZbioryModule> module_;
};

TEST_F(ZbioryTest, PagesLieFromTheLastToTheFirstUnderTheButtons) {
    ASSERT_EQ(CurrentScreen().Children().size(), 2u);
    ASSERT_EQ(Pages().Children().size(), 2u);
    EXPECT_STREQ(Pages().Children()[0]->GetName(), "\\TROVIK\\ZBIORY\\01");
    EXPECT_STREQ(TopPage().GetName(), "\\TROVIK\\ZBIORY\\00");
    std::vector<ZbioryElem*> elements = Elements(TopPage());
    ASSERT_EQ(elements.size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(elements[static_cast<std::size_t>(k)]->Number(), k + 1);
    EXPECT_NE(elements[2]->GetPicture(), nullptr);
    EXPECT_EQ(elements[3]->GetPicture(), nullptr);  // picture 5 of 2
    // Both elements name picture 1 and share one picture object.
    EXPECT_EQ(elements[0]->GetPicture(), elements[1]->GetPicture());
    EXPECT_NE(TopPage().FindByName("HelpButton"), nullptr);

    std::vector<ZbioryExerciseButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(buttons[0]->Chosen());
    EXPECT_EQ(buttons[0]->GetState(), 2);
    EXPECT_FALSE(buttons[1]->Chosen());
    EXPECT_EQ(buttons[1]->GetPos().y, 60);
    ASSERT_FALSE(activitySound_.streams_.empty());
    EXPECT_EQ(activitySound_.streams_.back().substr(activitySound_.streams_.back().size() - 3),
              "@95");
}

TEST_F(ZbioryTest, TheKeyIsMatchedByCloseColoursAndExactCounts) {
    struct Case {
        const char* name;
        const char* key;
        std::vector<ZbioryGroup> groups;
        bool right;
    };
    const std::vector<ZbioryGroup> twoSets = {{RGB(0, 255, 0), {1, 2}}, {RGB(0, 0, 255), {3}}};
    // One alternative that fits is enough. In it, each named colour needs a group within 7 on
    // every channel holding exactly the named numbers, in any order: {7, 248, 3} differs from {0,
    // 255, 0} by 7, 7 and 3 and passes, while a red of 8 fails. Groups whose colour is not named
    // do not count against the answer, but a named colour without a group does, even if its list
    // of numbers is empty.
    const Case cases[] = {
        {"both sets", "{{{{0, 255, 0}, 2, 1}, {{0, 0, 255}, 3}}}", twoSets, true},
        {"colours within 7", "{{{{7, 248, 3}, 1, 2}}}", twoSets, true},
        {"a channel off by 8", "{{{{8, 255, 0}, 1, 2}}}", twoSets, false},
        {"an area holds one more", "{{{{0, 255, 0}, 1}}}", twoSets, false},
        {"a number of another area", "{{{{0, 255, 0}, 1, 3}}}", twoSets, false},
        {"unnamed areas are ignored", "{{{{0, 0, 255}, 3}}}", twoSets, true},
        {"the second alternative", "{{{{255, 0, 0}, 1}}, {{{0, 0, 255}, 3}}}", twoSets, true},
        {"an alternative without sets", "{{}}", {}, true},
        {"no alternative", "{}", twoSets, false},
        {"an area nobody filled", "{{{{0, 0, 255}}}}", {}, false},
    };
    for (const Case& c : cases) {
        Config(std::string("K = ") + c.key + "\n");
        EXPECT_EQ(AnswerMatches(config_.GetList("\\TROVIK\\K"), c.groups), c.right) << c.name;
    }

    std::vector<ZbioryGroup> groups;
    AddToGroups(groups, RGB(0, 255, 0), 1);
    AddToGroups(groups, RGB(0, 0, 255), 2);
    // Green 251 is 4 away from 255, so element 3 joins the first group and no third group is made.
    AddToGroups(groups, RGB(0, 251, 0), 3);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].numbers, (std::vector<int>{1, 3}));
    EXPECT_EQ(ZbioryPictureName("el%d", 12), "el12");
    // Only %d is replaced. The other percent signs come out as plain text, so the pattern cannot
    // be handed to a printf call.
    EXPECT_EQ(ZbioryPictureName("%s%d%n", 3), "%s3%n");
    EXPECT_EQ(ZbioryPictureName("plain", 3), "plain");
}

TEST_F(ZbioryTest, ElementsDroppedIntoTheAreasFormTheSets) {
    Drag(Bar(0), kGreen);
    // The two greens differ by 7, so elements 1 and 2 form one group although they lie on
    // different mask colours. With element 3 in blue this is the first alternative.
    Drag(Bar(1), kNearGreen);
    Drag(Bar(2), kBlue);
    std::vector<ZbioryElem*> elements = Elements(TopPage());
    EXPECT_EQ(elements[0]->GetPos().x, kGreen.x - 5);
    Click(kCheck);
    EXPECT_EQ(CheckState(), 2);
    EXPECT_EQ(elements[1]->GetPos().x, kNearGreen.x - 5);  // a right check keeps them
}

TEST_F(ZbioryTest, AWrongCheckSendsEveryElementOfThePageHome) {
    Drag(Bar(0), kGreen);
    Drag(Bar(1), kGreen);
    Drag(Bar(2), kNearGreen);  // three in the green group: neither alternative
    Drag(Bar(3), kBlack);      // outside every area: straight home
    std::vector<ZbioryElem*> elements = Elements(TopPage());
    EXPECT_EQ(elements[3]->GetPos().x, 360);
    Click(kCheck);
    EXPECT_EQ(CheckState(), 1);
    // The check moves the elements and does not rebuild them, so the pointers taken before the
    // click still hold.
    for (ZbioryElem* e : elements) {
        EXPECT_EQ(e->GetPos().x, e->Home().x);
        EXPECT_EQ(e->GetPos().y, e->Home().y);
    }
}

TEST_F(ZbioryTest, ExerciseButtonsBringTheirPageToTheFront) {
    Drag(Bar(0), kGreen);
    // The address is kept to show that switching back brings the same page, with element 1 where
    // it was dropped, and not a fresh one.
    Screen* first = &TopPage();
    std::vector<ZbioryExerciseButton*> buttons = Buttons();
    Click(POINT{20, 70});
    EXPECT_STREQ(TopPage().GetName(), "\\TROVIK\\ZBIORY\\01");
    EXPECT_TRUE(buttons[1]->Chosen());
    EXPECT_FALSE(buttons[0]->Chosen());
    EXPECT_EQ(buttons[0]->GetState(), 0);
    // The pointer leaves the button first, so that state 2 comes from being chosen and not from
    // the pointer resting on it.
    MoveMouse(POINT{600, 10});
    EXPECT_EQ(buttons[1]->GetState(), 2);
    // The chosen one again: nothing changes.
    Click(POINT{20, 70});
    EXPECT_STREQ(TopPage().GetName(), "\\TROVIK\\ZBIORY\\01");
    // Page 1's key has an alternative without sets.
    Click(kCheck);
    EXPECT_EQ(CheckState(), 2);
    Click(POINT{20, 20});
    EXPECT_EQ(&TopPage(), first);
    EXPECT_EQ(Elements(*first)[0]->GetPos().x, kGreen.x - 5);
}

TEST_F(ZbioryTest, TheModuleKindIsRegisteredForTheFactory) {
    // The shared list of makers is emptied before and after, so that the module comes from the
    // maker registered here and that maker does not stay behind for later tests.
    TheModuleMakers().Clear();
    RegisterZbioryModules(config_);
    Config("M = {49}\n");
    RefPtr<Module> built = BuildModule(config_, config_.GetList("\\TROVIK\\M"));
    auto* wrapper = dynamic_cast<LoadingWrapper*>(built.get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_NE(dynamic_cast<ZbioryModule*>(wrapper->Wrapped().get()), nullptr);
    TheModuleMakers().Clear();
}

}  // namespace
