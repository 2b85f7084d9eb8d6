/*
 * Pins down how the module lists turn a screen's code and value into a move between children.
 * Advance normally passes both to the current child, and the list's own policy reads the child's
 * answer: stay, start another child, or end with a non-zero answer to its caller. The policy tests
 * run tables of single Advance calls, each row on a fresh list of probes. The list tests then play
 * longer runs through Start, CreateScreen and Advance, including nested lists, empty entries and
 * lists without children.
 */
#include "framework/modules/navigable_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/framework/modules/module_probes.h"

namespace {

using module_test::NextScreen;
using module_test::ProbeModule;

enum class Kind { kLinear, kSet, kMenu, kPaged, kMovie };

// With forward set, the list asks its current child for the answer; without it, the code itself
// counts as the child's answer.
RefPtr<ModuleList> MakeList(Kind kind, bool forward = true) {
    switch (kind) {
        case Kind::kLinear:
            return MakeRef<LinearSequence>(forward);
        case Kind::kSet:
            return MakeRef<ModuleSet>(forward);
        case Kind::kMenu:
            return MakeRef<MenuSequence>(forward);
        case Kind::kPaged:
            return MakeRef<PagedSequence>(forward);
        case Kind::kMovie:
            return MakeRef<MovieSequence>(forward);
    }
    return nullptr;
}

// One Advance on a list of children that all give the same answer.
struct PolicyCase {
    int children;
    int current;
    int code;
    int value;
    // Fixed for all children whatever code they receive, so a row can pair code 1 with answer 9
    // and show which of the two the list acts on.
    int childAnswer;
    int answer;
    // Equal to current when nothing moved, but also when a move was cut off at either end;
    // startedChild tells the two apart, as the cut-off move starts the child again.
    int nowCurrent;
    int startedChild;  // -1: no child started
    // Compared only when startedChild names a child.
    int startValue;
    // The value the current child was advanced with; -1000: not consulted.
    int consultedValue;
};

// Must differ from every value a row expects a child to be asked with, or that row would check for
// no call at all.
constexpr int kNotAsked = -1000;

// Each row gets its own list and probes, so the recorded starts and advances belong to that row's
// single Advance.
void RunPolicy(Kind kind, const std::vector<PolicyCase>& cases) {
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << " code " << c.code
                                        << " value " << c.value << " child " << c.childAnswer);
        RefPtr<ModuleList> list = MakeList(kind);
        std::vector<RefPtr<ProbeModule>> children;
        for (int i = 0; i < c.children; ++i) {
            children.push_back(MakeRef<ProbeModule>("c" + std::to_string(i), c.childAnswer));
            list->AddChild(children.back());
        }
        // Select places the list without starting a child. Start would leave an entry in starts
        // and break the rows that expect none.
        list->Select(c.current);
        EXPECT_EQ(list->Advance(c.code, c.value), c.answer);
        EXPECT_EQ(list->Current(), c.nowCurrent);
        for (int i = 0; i < c.children; ++i) {
            const auto& started = children[static_cast<size_t>(i)]->starts;
            if (i == c.startedChild) {
                EXPECT_EQ(started, std::vector<int>{c.startValue}) << "child " << i;
            } else {
                EXPECT_TRUE(started.empty()) << "child " << i;
            }
        }
        const auto& asked = children[static_cast<size_t>(c.current)]->advances;
        if (c.consultedValue == kNotAsked) {
            EXPECT_TRUE(asked.empty());
        } else {
            // A failure here leaves RunPolicy and skips the remaining rows, which also keeps
            // asked[0] from being read on an empty vector.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].first, c.code);
            EXPECT_EQ(asked[0].second, c.consultedValue);
        }
    }
}

// Only answer 0 keeps the set running. Any other answer, 3 and -1 included, becomes 1, and the set
// neither moves nor starts a child.
TEST(ModulePolicyTest, ModuleSetIsDoneWhenItsChildIsNotGoingOn) {
    RunPolicy(Kind::kSet, {
                              {3, 1, 0, 7, 0, 0, 1, -1, 0, 7},
                              {3, 1, 1, 7, 1, 1, 1, -1, 0, 7},
                              {3, 1, 2, 7, 2, 1, 1, -1, 0, 7},
                              {3, 1, 3, 7, 3, 1, 1, -1, 0, 7},
                              {3, 1, 1, 7, -1, 1, 1, -1, 0, 7},
                          });
}

// Answer 1 starts the next child with the value received: from child 0 with value 7, child 1 is
// started with 7 and the sequence answers 0. On the last child the same answer ends the sequence
// with 1. Answers other than 0, 1 and 2 end it with 2, so the caller can tell them from a normal
// end.
TEST(ModulePolicyTest, LinearSequenceMovesOnAndEndsAfterItsLastChild) {
    RunPolicy(Kind::kLinear, {
                                 {3, 0, 0, 7, 0, 0, 0, -1, 0, 7},
                                 {3, 0, 1, 7, 1, 0, 1, 1, 7, 7},
                                 {3, 1, 1, 7, 1, 0, 2, 2, 7, 7},
                                 {3, 2, 1, 7, 1, 1, 2, -1, 0, 7},
                                 // 2 ends the sequence without the remaining children.
                                 {3, 0, 2, 7, 2, 1, 0, -1, 0, 7},
                                 {3, 0, 3, 7, 3, 2, 0, -1, 0, 7},
                                 {3, 0, 9, 7, 9, 2, 0, -1, 0, 7},
                                 {3, 0, -1, 7, -1, 2, 0, -1, 0, 7},
                             });
}

// Child 0 is the menu and child 1 the set. Answer 1 swaps between them in both directions, so
// unlike the linear sequence this one does not end after its last child.
TEST(ModulePolicyTest, MenuSequenceWrapsFromItsSetToTheMenu) {
    RunPolicy(Kind::kMenu, {
                               {2, 0, 0, 4, 0, 0, 0, -1, 0, 4},
                               // A menu choice starts the set with the entry's index.
                               {2, 0, 1, 4, 1, 0, 1, 1, 4, 4},
                               // The set done: the menu again, started with the activity's value.
                               {2, 1, 1, 13, 1, 0, 0, 0, 13, 13},
                               {2, 0, 2, 0, 2, 1, 0, -1, 0, 0},
                               {2, 1, 3, 0, 3, 2, 1, -1, 0, 0},
                               {2, 1, 5, 0, 5, 2, 1, -1, 0, 0},
                           });
}

// The start value shows who caused the move. Codes 4 and 5 start the new page with its own index,
// so 5 on page 2 starts page 1 with 1. A move from the page's answer passes the value on: answer 4
// goes forward and 1 or 9 goes back, each starting the page with 7.
TEST(ModulePolicyTest, PagedSequenceLooksAtTheCodeBeforeThePage) {
    RunPolicy(Kind::kPaged, {
                                // Codes the sequence handles itself.
                                {3, 1, 2, 7, 0, 1, 1, -1, 0, kNotAsked},
                                {3, 0, 4, 7, 0, 0, 1, 1, 1, kNotAsked},
                                {3, 2, 4, 7, 0, 0, 2, 2, 2, kNotAsked},
                                {3, 2, 5, 7, 0, 0, 1, 1, 1, kNotAsked},
                                // 5 on the first page and every other code ask the page.
                                {3, 0, 5, 7, 0, 0, 0, -1, 0, 7},
                                {3, 1, 1, 7, 0, 0, 1, -1, 0, 7},
                                {3, 1, 1, 7, 2, 1, 1, -1, 0, 7},
                                {3, 1, 1, 7, 3, 2, 1, -1, 0, 7},
                                {3, 1, 1, 7, 4, 0, 2, 2, 7, 7},
                                {3, 1, 1, 7, 1, 0, 0, 0, 7, 7},
                                {3, 2, 1, 7, 9, 0, 1, 1, 7, 7},
                                // The selection stays within the pages.
                                {3, 2, 1, 7, 4, 0, 2, 2, 7, 7},
                                {3, 0, 1, 7, 1, 0, 0, 0, 7, 7},
                            });
}

// Answer 1 steps on and starts the next child with its index, or ends with 1 on the last step.
// Answer 4 also steps on but passes the value, and on the last step it restarts that child instead
// of ending. Answers 5 and 9 go back one step.
TEST(ModulePolicyTest, MovieSequenceStepsOnFinishedFilms) {
    RunPolicy(Kind::kMovie, {
                                // Value 13 steps on before anything else, also with code 2.
                                {3, 0, 1, 13, 0, 0, 1, 1, 1, kNotAsked},
                                {3, 1, 2, 13, 0, 0, 2, 2, 2, kNotAsked},
                                // On the last step the value becomes 0 and the child answers.
                                {3, 2, 1, 13, 1, 1, 2, -1, 0, 0},
                                {3, 2, 2, 13, 0, 1, 2, -1, 0, kNotAsked},
                                {3, 1, 2, 0, 0, 1, 1, -1, 0, kNotAsked},
                                {3, 1, 1, 7, 0, 0, 1, -1, 0, 7},
                                {3, 0, 1, 7, 1, 0, 1, 1, 1, 7},
                                {3, 2, 1, 7, 1, 1, 2, -1, 0, 7},
                                {3, 1, 1, 7, 2, 1, 1, -1, 0, 7},
                                {3, 1, 1, 7, 3, 2, 1, -1, 0, 7},
                                {3, 0, 1, 7, 4, 0, 1, 1, 7, 7},
                                {3, 1, 1, 7, 5, 0, 0, 0, 7, 7},
                                // Kept within the steps.
                                {3, 2, 1, 7, 4, 0, 2, 2, 7, 7},
                                {3, 0, 1, 7, 9, 0, 0, 0, 7, 7},
                            });
}

TEST(ModuleListTest, StartSelectsTheChildAndStartsItWithZero) {
    for (int value : {-1, 0, 2}) {
        auto set = MakeRef<ModuleSet>(true);
        std::vector<RefPtr<ProbeModule>> children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(MakeRef<ProbeModule>("c" + std::to_string(i)));
            set->AddChild(children.back());
        }
        set->Start(value);
        // The value picks the child and is not handed down: 2 selects child 2, which is still
        // started with 0. A negative value falls back to child 0.
        const int chosen = value < 0 ? 0 : value;
        EXPECT_EQ(set->Current(), chosen);
        EXPECT_EQ(children[static_cast<size_t>(chosen)]->starts, std::vector<int>{0});
        EXPECT_EQ(NextScreen(*set), "c" + std::to_string(chosen));
    }
}

TEST(ModuleListTest, ASequenceRunsThroughItsChildren) {
    auto seq = MakeRef<LinearSequence>(true);
    std::vector<RefPtr<ProbeModule>> children;
    for (const char* name : {"a", "b", "c"}) {
        children.push_back(MakeRef<ProbeModule>(name));
        seq->AddChild(children.back());
    }
    seq->Start(0);
    std::vector<std::string> shown;
    int answer = 0;
    // The limit of 10 ends the loop even if the sequence never answers non-zero.
    for (int frame = 0; frame < 10 && answer == 0; ++frame) {
        shown.push_back(NextScreen(*seq));
        answer = seq->Advance(1, -1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(answer, 1);
    // A child reached by Advance gets the value passed there, -1, and not the 0 that Start gives.
    EXPECT_EQ(children[1]->starts, std::vector<int>{-1});
}

TEST(ModuleListTest, WithoutForwardingTheCodeIsTheChildsAnswer) {
    auto seq = MakeRef<LinearSequence>(false);
    auto a = MakeRef<ProbeModule>("a", 0);
    seq->AddChild(a);
    seq->AddChild(MakeRef<ProbeModule>("b", 0));
    // Both probes would answer 0 and hold the sequence on "a"; getting 1 shows the code was used
    // instead.
    EXPECT_EQ(seq->ForwardToItem(1, 0), 1);
    EXPECT_EQ(seq->Advance(1, 0), 0);
    EXPECT_EQ(seq->Current(), 1);
    EXPECT_TRUE(a->advances.empty());
}

TEST(ModuleListTest, EmptyEntriesGiveNoScreenAndAnswerTheCode) {
    // An entry that built no module keeps its index; so does a choice past the end.
    auto set = MakeRef<ModuleSet>(true);
    auto last = MakeRef<ProbeModule>("last");
    set->AddChild(MakeRef<ProbeModule>("first"));
    set->AddChild(nullptr);
    set->AddChild(last);
    for (int choice : {1, 5}) {
        set->Start(choice);
        EXPECT_EQ(set->CurrentChild(), nullptr);
        EXPECT_EQ(NextScreen(*set), "none");
        // The screen switch's retry (code 1) leaves the set.
        EXPECT_EQ(set->Advance(1, 0), 1);
    }
    // "last" is still found at index 2, so the null entry before it takes up index 1.
    set->Start(2);
    EXPECT_EQ(NextScreen(*set), "last");

    // A sequence steps over an empty entry on the retry.
    auto seq = MakeRef<LinearSequence>(true);
    seq->AddChild(nullptr);
    seq->AddChild(MakeRef<ProbeModule>("b"));
    seq->Start(0);
    EXPECT_EQ(NextScreen(*seq), "none");
    // With no child to ask, code 1 stands as the answer and moves the sequence on to "b".
    EXPECT_EQ(seq->Advance(1, 0), 0);
    EXPECT_EQ(NextScreen(*seq), "b");

    // Lists without children never select outside.
    for (Kind kind : {Kind::kLinear, Kind::kSet, Kind::kMenu, Kind::kPaged, Kind::kMovie}) {
        RefPtr<ModuleList> empty = MakeList(kind);
        empty->Start(0);
        EXPECT_EQ(NextScreen(*empty), "none");
        // These codes and the value 13 are ones that move filled lists in the policy tests, so an
        // index leaving an empty list would show here.
        for (int code : {1, 4, 5}) {
            empty->Advance(code, 13);
            EXPECT_EQ(empty->CurrentChild(), nullptr);
        }
    }
}

TEST(ModuleListTest, AMenuChoiceRunsTheEntryAndComesBackToTheMenu) {
    auto menu = MakeRef<ProbeModule>("menu");
    auto set = MakeRef<ModuleSet>(true);
    auto second = MakeRef<ProbeModule>("second");
    set->AddChild(MakeRef<ProbeModule>("first"));
    set->AddChild(second);
    auto seq = MakeRef<MenuSequence>(true);
    seq->AddChild(menu);
    seq->AddChild(set);

    seq->Start(0);
    EXPECT_EQ(NextScreen(*seq), "menu");
    // The menu echoes 1, so the sequence starts the set with value 1; the set takes that as its
    // index and starts "second" with 0.
    EXPECT_EQ(seq->Advance(1, 1), 0);
    EXPECT_EQ(NextScreen(*seq), "second");
    EXPECT_EQ(second->starts, std::vector<int>{0});
    // The activity ends with its own code and value.
    EXPECT_EQ(seq->Advance(2, 13), 0);
    EXPECT_EQ(NextScreen(*seq), "menu");
    EXPECT_EQ(menu->starts, (std::vector<int>{0, 13}));
    // The menu's exit entry ends the sequence.
    EXPECT_EQ(seq->Advance(2, 0), 1);
}

}  // namespace
