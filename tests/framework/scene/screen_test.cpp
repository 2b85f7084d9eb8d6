/*
 * Exercises a screen as a container of sprites: drawing order, update walks, mouse and keyboard
 * routing, look-ups by name, lifetime and music. Test sprites append their events to one log
 * shared through the fixture, and a test compares that log with the expected order after it has
 * driven the screen. Drawing is checked separately, through the colours that reach the queue.
 * Since the log accumulates, setup events have to be taken out before the step under test. Several
 * tests change the child list from inside a callback, because the screen postpones such changes
 * until its walk is over.
 */
#include "framework/scene/screen.h"

#include <stdexcept>

#include "engine/sound/sound_system.h"
#include "framework/scene/filled_rect_picture.h"
#include "tests/framework/scene/scene_fixtures.h"

namespace {

// Builds a rectangle from a corner and a size. Right and bottom are exclusive in hit tests, so
// Box(200, 200) covers 200 to 209 in both directions.
RECT Box(int x, int y, int w = 10, int h = 10) { return RECT{x, y, x + w, y + h}; }

class ScreenTest : public SceneTest {
protected:
    // The screen and the caller both hold a reference to the new sprite, so a test may ignore the
    // result or keep it to steer the sprite later. The colour serves as the sprite's identity in
    // the drawing queue; tests that don't look at the queue leave it at 1.
    RefPtr<TestSprite> Add(Screen& s, const char* name, RECT r, DWORD colour = 1) {
        auto sprite = MakeTestSprite(&log_, name, r, colour);
        s.AddOnTop(sprite);
        return sprite;
    }
    // Hands out the log and leaves an empty one behind, so the next expectation sees just the
    // events that came after this call. Calling it without using the result discards setup events.
    std::vector<std::string> Take() { return std::exchange(log_, {}); }
    RefPtr<Screen> screen_ = MakeRef<Screen>(640, 480, POINT{0, 0});
};

TEST_F(ScreenTest, DrawsChildrenBottomUpAndNothingWhenInactive) {
    Add(*screen_, "a", Box(0, 0), 11);
    auto b = Add(*screen_, "b", Box(5, 5), 22);
    Add(*screen_, "c", Box(8, 8), 33);
    b->SetActive(false);  // an inactive child is still drawn
    screen_->Draw();
    EXPECT_EQ(Queued(), (std::vector<DWORD>{11, 22, 33}));

    // Starts a new frame so that the queue holds the second drawing alone: three colours are
    // expected below, not six.
    BeginFrame();
    screen_->BringToFront(b.get());
    // The index depends on the line above: moving b to the front turns a, b, c into a, c, b, so
    // Children()[1] is c. Sending it to the back gives c, a, b, hence 33, 11, 22.
    screen_->SendToBack(screen_->Children()[1].get());
    screen_->Draw();
    EXPECT_EQ(Queued(), (std::vector<DWORD>{33, 11, 22}));

    BeginFrame();
    screen_->SetActive(false);
    screen_->Draw();
    EXPECT_TRUE(Queued().empty());
    EXPECT_FALSE(screen_->HitTest(POINT{0, 0}));
}

// The comparison starts from 0 and must be strictly greater, so on a tie the earlier child wins:
// codes 2 and 2 with values 7 and 9 give value 7. Codes of 0 or below never win, and their values
// are not taken over either: the pair 0 and 6 leaves the value at 0.
TEST_F(ScreenTest, ExitCodeIsTheFirstStrictlyLargestPositiveCode) {
    struct Case {
        std::vector<std::pair<int, int>> children;  // code, value
        int code;
        int value;
    };
    const Case cases[] = {
        {{{2, 7}, {2, 9}}, 2, 7},
        {{{1, 4}, {3, 5}}, 3, 5},
        {{{3, 5}, {1, 4}}, 3, 5},
        {{{-1, 8}}, 0, 0},
        {{{0, -1}, {0, 6}}, 0, 0},
        {{}, 0, 0},
        {{{-5, 1}, {1, 13}, {-1, 2}}, 1, 13},
    };
    for (const Case& c : cases) {
        auto s = MakeRef<Screen>(640, 480, POINT{0, 0});
        for (auto [code, value] : c.children) {
            auto child = Add(*s, "x", Box(0, 0));
            child->exitCode_ = code;
            child->exitValue_ = value;
            child->SetPaused(true);  // paused and inactive children are asked too
            child->SetActive(false);
        }
        // A start value that no case expects proves that the screen writes the value even when it
        // has no children or no positive code.
        int value = 99;
        EXPECT_EQ(s->GetExitCode(&value), c.code);
        EXPECT_EQ(value, c.value);
    }
    int value = 0;
    // The qualified name bypasses the test sprite's own override and calls the base version. That
    // one reports code 0 with value -1, whereas a screen without a winning child reports value 0.
    EXPECT_EQ(MakeTestSprite(nullptr, "leaf", Box(0, 0))->Sprite::GetExitCode(&value), 0);
    EXPECT_EQ(value, -1);
}

TEST_F(ScreenTest, RemovalDuringTheUpdateWalkTakesEffectWhenTheWalkEnds) {
    auto a = Add(*screen_, "a", Box(0, 0), 11);
    auto b = Add(*screen_, "b", Box(0, 0), 22);
    auto c = Add(*screen_, "c", Box(0, 0), 33);
    // Runs inside the screen's walk while a is being updated, before b and c have had their turn.
    a->onUpdate_ = [&] {
        EXPECT_TRUE(screen_->RemoveChild(b.get()));
        EXPECT_TRUE(screen_->RemoveChild(b.get()));  // twice: the second is skipped
        // The removed child is still in the list, so the walk's positions stay valid and b
        // receives its update below. AtRest is false while the walk lasts.
        EXPECT_EQ(screen_->Children().size(), 3u);
        EXPECT_FALSE(screen_->AtRest());
    };
    screen_->Update();
    EXPECT_EQ(Take(), (CallLog{"a:update", "b:update", "c:update"}));
    EXPECT_TRUE(screen_->AtRest());
    screen_->Draw();
    // The postponed removal was carried out at the end of the walk, so colour 22 is missing.
    EXPECT_EQ(Queued(), (std::vector<DWORD>{11, 33}));
    EXPECT_FALSE(screen_->RemoveChild(b.get()));
    // The local variable holds the last reference. Neither the child list nor the record of the
    // two removal requests may keep one.
    EXPECT_EQ(b->RefCount(), 1);
}

TEST_F(ScreenTest, AdditionsDuringAWalkAreVisitedFromTheNextWalkOn) {
    auto a = Add(*screen_, "a", Box(0, 0), 11);
    auto top = MakeTestSprite(&log_, "top", Box(0, 0), 44);
    auto bottom = MakeTestSprite(&log_, "bottom", Box(0, 0), 55);
    // The changes are applied in the order they were asked for. Starting from a alone: top goes
    // above it, bottom goes below everything, then a moves to the end, which gives bottom, top, a.
    a->onUpdate_ = [&] {
        screen_->AddOnTop(top);
        screen_->AddAtBottom(bottom);
        screen_->BringToFront(a.get());  // ends on top, after the additions
        screen_->BringToFront(a.get());  // a second move does not add it twice
        // Makes the callback run once, so the second walk only logs and does not add the two
        // sprites again.
        a->onUpdate_ = nullptr;
    };
    screen_->Update();
    EXPECT_EQ(Take(), (CallLog{"a:update"}));
    screen_->Draw();
    EXPECT_EQ(Queued(), (std::vector<DWORD>{55, 44, 11}));
    screen_->Update();
    EXPECT_EQ(Take(), (CallLog{"bottom:update", "top:update", "a:update"}));
}

TEST_F(ScreenTest, RemoveAllChildrenDuringAWalkEmptiesTheListAfterIt) {
    auto a = Add(*screen_, "a", Box(0, 0));
    Add(*screen_, "b", Box(0, 0));
    // Clearing the whole list is postponed like a single removal: b is still updated in this walk,
    // and the list is empty once Update returns.
    a->onUpdate_ = [&] { screen_->RemoveAllChildren(); };
    screen_->Update();
    EXPECT_EQ(Take(), (CallLog{"a:update", "b:update"}));
    EXPECT_TRUE(screen_->Children().empty());
}

TEST_F(ScreenTest, AnExceptionPassesAfterTheWalkCounterWasGivenBack) {
    auto a = Add(*screen_, "a", Box(0, 0));
    auto b = Add(*screen_, "b", Box(0, 0));
    a->onUpdate_ = [&] {
        // This removal is pending when the exception leaves the walk. It must be carried out all
        // the same, which the size of 1 below confirms.
        screen_->RemoveChild(b.get());
        throw std::runtime_error("child failed");
    };
    EXPECT_THROW(screen_->Update(), std::runtime_error);
    EXPECT_TRUE(screen_->AtRest());
    ASSERT_EQ(screen_->Children().size(), 1u);
    EXPECT_EQ(screen_->Children()[0], RefPtr<Sprite>(a));
    a->onUpdate_ = nullptr;
    // Shows that the screen is usable again. Had the walk counter stayed above zero, this removal
    // would be postponed and the list below would still hold a.
    EXPECT_TRUE(screen_->RemoveChild(a.get()));
    EXPECT_TRUE(screen_->Children().empty());
}

TEST_F(ScreenTest, PausedOrInactiveScreensAreNotUpdatedButStillDrawnAndGivenInput) {
    auto inner = MakeRef<Screen>(100, 100, POINT{0, 0});
    auto leaf = Add(*inner, "leaf", Box(0, 0), 11);
    screen_->AddOnTop(inner);
    // Added last, so it lies on top of the inner screen. It shares the leaf's rectangle, which
    // matters for the mouse move further down.
    auto hidden = Add(*screen_, "hidden", Box(0, 0), 22);
    hidden->SetActive(false);

    screen_->Update();
    EXPECT_EQ(Take(), (CallLog{"leaf:update"}));  // inactive children are not updated

    screen_->SetPaused(true);
    // The paused flag is handed down through the inner screen to its leaf, and to an inactive
    // child as well. The active flag behaves differently, as checked below.
    EXPECT_TRUE(leaf->IsPaused());
    EXPECT_TRUE(hidden->IsPaused());
    screen_->Update();
    EXPECT_TRUE(Take().empty());
    screen_->Draw();
    EXPECT_EQ(Queued(), (std::vector<DWORD>{11, 22}));
    // The hidden sprite on top is inactive and therefore passed over, so the move reaches the leaf
    // through the inner screen although both are paused.
    screen_->OnMouseMove(cursor_);
    EXPECT_EQ(Take(), (CallLog{"leaf:enter"}));

    // Unpaused first, so that the empty log below can be due to the inactive flag alone.
    screen_->SetPaused(false);
    screen_->SetActive(false);
    EXPECT_TRUE(inner->IsActive());  // the active flag is not passed on
    screen_->Update();
    EXPECT_TRUE(Take().empty());
}

// Writes into the fixture's log without owning it. The log belongs to the base fixture and so
// outlives the screen, which is destroyed first and holds the ticker.
class RecordingTicker : public ScreenTicker {
public:
    explicit RecordingTicker(CallLog* log) : log_(log) {}
    void Tick() override { log_->push_back("tick"); }
    CallLog* log_;
};

class RecordingVisitor : public ChildVisitor {
public:
    explicit RecordingVisitor(CallLog* log) : log_(log) {}
    void Start() override { log_->push_back("visitor:start"); }
    void BeginPass() override { log_->push_back("begin"); }
    void EndPass() override { log_->push_back("end"); }
    // The name is joined to a string, so visited children must have one; a null name is not
    // allowed here.
    void Visit(Sprite& child) override { log_->push_back(std::string("visit:") + child.GetName()); }
    CallLog* log_;
};

TEST_F(ScreenTest, TickersComeBeforeTheChildrenAndVisitorsAfter) {
    Add(*screen_, "a", Box(0, 0));
    // Inactive on purpose: the sprite still gets start and stop and is still visited, but its own
    // update is skipped.
    Add(*screen_, "b", Box(0, 0))->SetActive(false);
    screen_->AddTicker(MakeRef<RecordingTicker>(&log_));
    screen_->AddVisitor(MakeRef<RecordingVisitor>(&log_));
    screen_->Start();
    EXPECT_EQ(Take(), (CallLog{"a:start", "b:start", "visitor:start"}));
    screen_->Update();
    // One update has a fixed order: tickers, then the active children, then a visitor pass framed
    // by its begin and end calls. A ticker can thus prepare state for the children, and a visitor
    // sees the result of their updates.
    EXPECT_EQ(Take(), (CallLog{"tick", "a:update", "begin", "visit:a", "visit:b", "end"}));
    screen_->Stop();
    EXPECT_EQ(Take(), (CallLog{"a:stop", "b:stop"}));
}

TEST_F(ScreenTest, MovingAScreenMovesEveryChildAlsoNestedOnes) {
    auto outer = MakeRef<Screen>(640, 480, POINT{100, 50});
    auto inner = MakeRef<Screen>(100, 100, POINT{10, 10});
    auto leaf = MakeTestSprite(&log_, "leaf", Box(1, 2));
    // Adding shifts the child by the parent's position: (1, 2) plus (10, 10) gives (11, 12). From
    // then on the child stores absolute coordinates.
    inner->AddChild(leaf);  // relative to the inner screen
    EXPECT_EQ(leaf->GetPos().x, 11);
    EXPECT_EQ(leaf->GetPos().y, 12);
    // The shift goes down the whole subtree: the inner screen moves from (10, 10) to (110, 60),
    // and the leaf from (11, 12) to (111, 62).
    outer->AddChild(inner);
    EXPECT_EQ(inner->GetPos().x, 110);
    EXPECT_EQ(leaf->GetPos().x, 111);
    EXPECT_EQ(leaf->GetPos().y, 62);

    outer->MoveBy(POINT{10, 5});
    EXPECT_EQ(leaf->GetPos().x, 121);
    EXPECT_EQ(leaf->GetPos().y, 67);
    // An absolute position is turned into a difference for the children. The outer screen stood at
    // (110, 55), so the subtree moves by (-110, -55) and the leaf returns to (11, 12).
    outer->SetPos(POINT{0, 0});
    EXPECT_EQ(inner->GetPos().x, 10);
    EXPECT_EQ(leaf->GetPos().x, 11);
    EXPECT_EQ(leaf->GetPos().y, 12);
    // Fractions must survive in the children. The leaf goes from 11 to 11.25, and setting the
    // parent from 0.25 to 1 adds 0.75, which makes exactly 12. Vertically 12 plus 0.5 plus 1.5
    // makes 14. Rounding in between would make the leaf drift from its parent.
    outer->MoveBy(0.25, 0.5);
    outer->SetPos(1.0, 2.0);
    EXPECT_DOUBLE_EQ(leaf->X(), 12.0);
    EXPECT_DOUBLE_EQ(leaf->Y(), 14.0);
    EXPECT_DOUBLE_EQ(outer->X(), 1.0);
    // The screen covers the application whatever its own position.
    host_.width_ = 800;
    EXPECT_TRUE(RectsEqual(outer->GetRect(), RECT{0, 0, 800, 480}));
}

// The rows tell rounding rules apart: rounding halves up would turn 2.5 into 3, and cutting off
// the fraction would turn 1.6 into 1.
TEST_F(ScreenTest, PositionsRoundToTheNearestIntegerTiesToEven) {
    const struct {
        double in;
        LONG out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {1.4, 1}, {1.6, 2}, {-1.6, -2}};
    for (const auto& c : cases) {
        auto s = MakeTestSprite(nullptr, "s", Box(0, 0));
        s->SetPos(c.in, c.in);
        EXPECT_EQ(s->GetPos().x, c.out) << c.in;
    }
}

// Four sprites cover the same area, and the search runs from the top. The point misses the one
// elsewhere, the inactive one is skipped, one reports no hit, one declines the mouse, and the
// bottom sprite is left to take it.
TEST_F(ScreenTest, TheTopmostActiveHitChildThatWantsTheMouseBecomesHovered) {
    auto bottom = Add(*screen_, "bottom", Box(0, 0, 100, 100));
    auto refuses = Add(*screen_, "refuses", Box(0, 0, 100, 100));
    auto seeThrough = Add(*screen_, "through", Box(0, 0, 100, 100));
    auto inactive = Add(*screen_, "inactive", Box(0, 0, 100, 100));
    auto elsewhere = Add(*screen_, "elsewhere", Box(200, 200));
    refuses->wantsMouse_ = false;
    seeThrough->hit_ = false;
    inactive->SetActive(false);
    auto arrow = MakeRef<FilledRectPicture>(SIZE{1, 1}, 5);
    bottom->SetCursorPicture(arrow);

    cursor_.MoveTo(POINT{50, 50});
    EXPECT_TRUE(screen_->WantsMouse(cursor_));
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(screen_->Hovered(), RefPtr<Sprite>(bottom));
    EXPECT_EQ(cursor_.picture_, RefPtr<Picture>(arrow));
    // The move that makes a child hovered reaches it as an enter alone; moves are reported from
    // the next one on.
    EXPECT_EQ(Take(), (CallLog{"bottom:enter"}));
    // Cleared to show that the hovered child's picture is set again on a plain move, not just on
    // entering.
    cursor_.picture_ = nullptr;
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(Take(), (CallLog{"bottom:move"}));
    EXPECT_EQ(cursor_.picture_, RefPtr<Picture>(arrow));

    // Right and bottom edges are outside.
    cursor_.MoveTo(POINT{209, 210});
    EXPECT_FALSE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(Take(), (CallLog{"bottom:leave"}));
    EXPECT_FALSE(screen_->Hovered());
    // The sprite starts at 200 and is 10 wide and high, so 209 is its last row and column; y 210
    // above was already outside.
    cursor_.MoveTo(POINT{209, 209});
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(Take(), (CallLog{"elsewhere:enter"}));
    cursor_.MoveTo(POINT{50, 50});
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    // The old child is told to leave before the new one is entered, so at no time do two children
    // consider themselves hovered.
    EXPECT_EQ(Take(), (CallLog{"elsewhere:leave", "bottom:enter"}));
    screen_->OnMouseLeave(cursor_);
    EXPECT_EQ(Take(), (CallLog{"bottom:leave"}));
    EXPECT_FALSE(screen_->Hovered());
    // Entering the screen runs the same search as a move, so the child under the cursor is entered
    // at once.
    screen_->OnMouseEnter(cursor_);
    EXPECT_EQ(Take(), (CallLog{"bottom:enter"}));
}

TEST_F(ScreenTest, AHoveredChildThatDeclinesTheMoveLetsTheSearchGoOnBelowIt) {
    auto lower = Add(*screen_, "lower", Box(0, 0, 100, 100));
    auto upper = Add(*screen_, "upper", Box(0, 0, 100, 100));
    cursor_.MoveTo(POINT{5, 5});
    screen_->OnMouseMove(cursor_);
    Take();
    // The upper child still wants the mouse and is still hit; it only answers no to the move. It
    // is then left and not entered again by the same search, otherwise the lower child could never
    // be reached.
    upper->movesAnswer_ = false;
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(Take(), (CallLog{"upper:move", "upper:leave", "lower:enter"}));
}

TEST_F(ScreenTest, AChildThatHoldsTheMouseKeepsGettingMovesOutsideItsPicture) {
    auto dragged = Add(*screen_, "dragged", Box(0, 0));
    Add(*screen_, "other", Box(100, 100));
    cursor_.MoveTo(POINT{5, 5});
    screen_->OnMouseMove(cursor_);
    dragged->releasesMouse_ = false;
    // The screen passes on the answer of its hovered child, so whoever asks the screen learns that
    // a child is holding the mouse.
    EXPECT_FALSE(screen_->ReleasesMouse(cursor_));
    Take();
    // This point lies inside the other sprite, yet the log shows no enter for it: while the holder
    // does not release the mouse, no new search takes place.
    cursor_.MoveTo(POINT{105, 105});
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    cursor_.MoveTo(POINT{400, 400});
    EXPECT_TRUE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(Take(), (CallLog{"dragged:move", "dragged:move"}));
    dragged->releasesMouse_ = true;
    // Once released, the normal search runs again. Nothing lies at (400, 400), so the holder is
    // left and the answer is no.
    EXPECT_FALSE(screen_->OnMouseMove(cursor_));
    EXPECT_EQ(Take(), (CallLog{"dragged:leave"}));
}

TEST_F(ScreenTest, ButtonsGoToTheHoveredChildAndKeysToTheFocusedOne) {
    auto field = Add(*screen_, "field", Box(0, 0));
    Add(*screen_, "button", Box(50, 0));
    screen_->OnLButtonDown(cursor_);
    screen_->OnChar('a');
    screen_->OnKeyDown(13);
    EXPECT_TRUE(Take().empty());  // nothing hovered, nothing focused: dropped

    cursor_.MoveTo(POINT{5, 5});
    screen_->OnMouseMove(cursor_);
    // A press also moves the focus, and the child sees the press before it gains the focus. The
    // characters further down arrive only because of that.
    screen_->OnLButtonDown(cursor_);
    EXPECT_EQ(screen_->Focused(), RefPtr<Sprite>(field));
    screen_->OnLButtonUp(cursor_);
    screen_->OnRButtonDown(cursor_);
    screen_->OnRButtonUp(cursor_);
    screen_->OnChar('a');
    screen_->OnKeyDown(13);
    EXPECT_EQ(Take(), (CallLog{"field:enter", "field:ldown", "field:gain", "field:lup", "field:rdown",
                               "field:rup", "field:char97", "field:key13"}));
    // A broadcast needs neither hover nor focus and reaches the children in drawing order.
    screen_->Broadcast(7, nullptr);
    EXPECT_EQ(Take(), (CallLog{"field:broadcast7", "button:broadcast7"}));
}

TEST_F(ScreenTest, APressMovesTheFocusOnlyWhenTheOldHolderLetsGo) {
    auto field = Add(*screen_, "field", Box(0, 0));
    auto button = Add(*screen_, "button", Box(50, 0));
    screen_->FocusObject(field.get());
    Take();

    // The field refuses to lose the focus: the press still arrives.
    field->givesUpFocus_ = false;
    cursor_.MoveTo(POINT{55, 5});
    screen_->OnMouseMove(cursor_);
    screen_->OnLButtonDown(cursor_);
    // The button never gets a gain event, because the old holder is asked first and its refusal
    // ends the change of focus.
    EXPECT_EQ(Take(), (CallLog{"button:enter", "button:ldown", "field:lose"}));
    EXPECT_EQ(screen_->Focused(), RefPtr<Sprite>(field));

    // It agrees, but the button does not take the focus: nobody has it.
    field->givesUpFocus_ = true;
    button->takesFocus_ = false;
    screen_->OnLButtonDown(cursor_);
    // The holder lets go before the candidate is asked, and the focus is not handed back when the
    // candidate declines.
    EXPECT_EQ(Take(), (CallLog{"button:ldown", "field:lose", "button:gain"}));
    EXPECT_FALSE(screen_->Focused());

    // A click on an empty part takes the focus away when the holder agrees.
    screen_->FocusObject(field.get());
    cursor_.MoveTo(POINT{300, 300});
    screen_->OnMouseMove(cursor_);
    Take();
    field->givesUpFocus_ = false;
    screen_->OnLButtonDown(cursor_);
    EXPECT_EQ(screen_->Focused(), RefPtr<Sprite>(field));
    field->givesUpFocus_ = true;
    screen_->OnLButtonDown(cursor_);
    // Two presses, two questions: the first was refused and left the focus in place, the second
    // was granted.
    EXPECT_EQ(Take(), (CallLog{"field:lose", "field:lose"}));
    EXPECT_FALSE(screen_->Focused());
}

TEST_F(ScreenTest, FocusFollowsTheChainOfFocusedChildrenDownToALeaf) {
    auto panel = MakeRef<Screen>(100, 100, POINT{0, 0});
    auto first = Add(*panel, "first", Box(0, 0));
    auto second = Add(*panel, "second", Box(0, 0));
    auto other = Add(*screen_, "other", Box(0, 0));
    screen_->AddOnTop(panel);

    EXPECT_FALSE(screen_->GetFocused());
    // The search enters nested screens. Each level remembers its own direct child: the outer
    // screen has the panel as Focused, the panel has the sprite, and GetFocused follows that chain
    // to its end.
    EXPECT_TRUE(screen_->FocusObject(second.get()));
    EXPECT_EQ(screen_->GetFocused(), RefPtr<Sprite>(second));
    EXPECT_EQ(screen_->Focused(), RefPtr<Sprite>(panel));
    EXPECT_EQ(Take(), (CallLog{"second:gain"}));
    EXPECT_TRUE(screen_->FocusObject(second.get()));  // already focused: nothing asked
    EXPECT_TRUE(Take().empty());
    screen_->OnChar('x');
    EXPECT_EQ(Take(), (CallLog{"second:char120"}));

    EXPECT_TRUE(screen_->FocusObject(other.get()));
    EXPECT_EQ(Take(), (CallLog{"second:lose", "other:gain"}));
    // An element outside the tree cannot take the focus, but the old holder has been asked by then
    // and has let go, so the call fails and leaves nobody focused.
    EXPECT_FALSE(screen_->FocusObject(MakeTestSprite(nullptr, "stranger", Box(0, 0)).get()));
    EXPECT_EQ(Take(), (CallLog{"other:lose"}));
    EXPECT_FALSE(screen_->Focused());

    // A holder that refuses to let go keeps the keyboard when the focus is
    // cleared; another element takes it all the same.
    screen_->FocusObject(first.get());
    Take();
    first->givesUpFocus_ = false;
    EXPECT_FALSE(screen_->FocusObject(nullptr));
    EXPECT_EQ(screen_->GetFocused(), RefPtr<Sprite>(first));
    screen_->OnChar('y');
    EXPECT_EQ(Take(), (CallLog{"first:lose", "first:char121"}));
    // Differs from a mouse press, where a refusal blocks the change. Here the holder is still
    // asked, but its answer does not stop the new element.
    EXPECT_TRUE(screen_->FocusObject(other.get()));
    EXPECT_EQ(screen_->GetFocused(), RefPtr<Sprite>(other));
    EXPECT_EQ(Take(), (CallLog{"first:lose", "other:gain"}));
    first->givesUpFocus_ = true;

    // Losing the focus of a screen asks its focused child.
    screen_->FocusObject(first.get());
    first->givesUpFocus_ = false;
    EXPECT_FALSE(screen_->SetFocus(false));
    first->givesUpFocus_ = true;
    EXPECT_TRUE(screen_->SetFocus(false));
    EXPECT_FALSE(screen_->Focused());
    // Gaining the focus succeeds for a screen even when none of its children is focused.
    EXPECT_TRUE(screen_->SetFocus(true));
}

// The panel lies below the direct child, and its contents are searched before the next sibling.
// The nested twin is therefore found first although another twin sits nearer to the root.
TEST_F(ScreenTest, LookUpsGoDepthFirstInDrawingOrder) {
    auto panel = MakeRef<Screen>(100, 100, POINT{0, 0});
    panel->SetName("panel");
    auto nested = Add(*panel, "twin", Box(0, 0));
    screen_->AddOnTop(panel);
    auto direct = Add(*screen_, "twin", Box(0, 0));
    // A sprite without a name must not break the comparison, nor be found when the look-up itself
    // is given null.
    auto unnamed = Add(*screen_, nullptr, Box(0, 0));

    EXPECT_EQ(screen_->FindByName("twin"), RefPtr<Sprite>(nested));
    EXPECT_EQ(screen_->FindByName("panel"), RefPtr<Sprite>(panel));
    EXPECT_FALSE(screen_->FindByName("TWIN"));  // case-sensitive
    EXPECT_FALSE(screen_->FindByName(nullptr));
    EXPECT_FALSE(screen_->FindByName(""));
    EXPECT_EQ(screen_->FindParent(nested.get()), RefPtr<Sprite>(panel));
    EXPECT_EQ(screen_->FindParent(direct.get()), RefPtr<Sprite>(screen_));
    // The root has no parent within its own tree, so asking it about itself yields nothing.
    EXPECT_FALSE(screen_->FindParent(screen_.get()));

    // Only a direct child is removed by the tree-wide look-up.
    EXPECT_FALSE(screen_->RemoveNamedChild("twin"));
    EXPECT_EQ(screen_->Children().size(), 3u);
    EXPECT_TRUE(panel->RemoveNamedChild("twin"));
    EXPECT_TRUE(screen_->RemoveNamedChild("twin"));
    EXPECT_FALSE(screen_->RemoveNamedChild("twin"));

    Add(*screen_, "pair", Box(0, 0));
    Add(*screen_, "pair", Box(0, 0));
    // Removes all direct children of that name in one call: of the four children, the panel and
    // the unnamed sprite remain, and a second call finds none.
    EXPECT_TRUE(screen_->RemoveByName("pair"));
    EXPECT_FALSE(screen_->RemoveByName("pair"));
    EXPECT_EQ(screen_->Children().size(), 2u);
}

TEST_F(ScreenTest, ReadinessAndLeavingStopAtTheFirstChildThatSaysNo) {
    auto a = Add(*screen_, "a", Box(0, 0));
    auto b = Add(*screen_, "b", Box(0, 0));
    auto c = Add(*screen_, "c", Box(0, 0));
    b->ready_ = false;
    EXPECT_FALSE(screen_->IsReady());
    // The third child is missing from the log: the first no settles the answer, and the children
    // after it are not asked.
    EXPECT_EQ(Take(), (CallLog{"a:ready", "b:ready"}));
    b->ready_ = true;
    EXPECT_TRUE(screen_->IsReady());
    c->readyToLeave_ = false;
    EXPECT_FALSE(screen_->ReadyToLeave());
    // Affects the children and leaves the screen's own flag alone.
    screen_->SetChildrenActive(false);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(c->IsActive());
    EXPECT_TRUE(screen_->IsActive());
}

TEST_F(ScreenTest, AHoveredChildStaysAliveAfterItWasRemoved) {
    WeakRef weak;
    {
        // The local reference ends with the block, so from then on the screen alone keeps the
        // sprite alive and the weak reference can show when it lets go.
        auto a = Add(*screen_, "a", Box(0, 0));
        WeakRefTo(a.get(), weak);
    }
    cursor_.MoveTo(POINT{1, 1});
    screen_->OnMouseMove(cursor_);
    screen_->RemoveChild(screen_->Children()[0].get());
    EXPECT_TRUE(screen_->Children().empty());
    // The list no longer holds the sprite, but the hovered reference does. Thanks to that, the
    // next move can still deal with the child it is leaving.
    EXPECT_NE(weak.Lock(), nullptr);
    screen_->OnMouseMove(cursor_);  // nothing under the cursor: the child is let go
    EXPECT_EQ(weak.Lock(), nullptr);
}

TEST_F(ScreenTest, TheFocusedElementIsKnownThroughTheCurrentScreen) {
    auto panel = MakeRef<Screen>(100, 100, POINT{0, 0});
    auto field = Add(*panel, "field", Box(0, 0));
    auto other = Add(*panel, "other", Box(0, 0));
    screen_->AddOnTop(panel);
    EXPECT_FALSE(IsFocusedInParent(field.get()));  // no current screen
    // The parent is searched for from the host's current screen, so without one there is no parent
    // to ask and the answer is no.
    host_.screen_ = screen_;
    EXPECT_EQ(ParentInCurrentScreen(field.get()), RefPtr<Sprite>(panel));
    EXPECT_FALSE(IsFocusedInParent(field.get()));
    // Called on the panel itself, so the outer screen has not made the panel its focused child.
    // The answer below is still yes, because the direct parent alone counts.
    panel->FocusObject(field.get());
    EXPECT_TRUE(IsFocusedInParent(field.get()));
    EXPECT_FALSE(IsFocusedInParent(other.get()));
}

// Records the calls as text and returns a different handle for streams and samples, so the log
// shows which sound was stopped. The stream handle 0x40000001 appears in decimal as 1073741825.
class MusicRecorder : public NullSoundSystem {
public:
    int PlayFileStream(const char* name, int volume, int, int, int) override {
        calls.push_back(std::string("stream ") + name + " " + std::to_string(volume));
        return 0x40000001;
    }
    int PlaySample(const char* name, int volume, int, int) override {
        calls.push_back(std::string("sample ") + name + " " + std::to_string(volume));
        return 1;
    }
    void SetLoop(int handle, int start, int end) override {
        calls.push_back("loop " + std::to_string(handle) + " " + std::to_string(start) + " " +
                        std::to_string(end));
    }
    void Stop(int handle, int) override {
        // Stopping handle 0 is left out of the log, so the expectations cover real handles only.
        if (handle != 0) calls.push_back("stop " + std::to_string(handle));
    }
    std::vector<std::string> calls;
};

TEST_F(ScreenTest, MusicStartsWithTheScreenAndStopsWhenItGoes) {
    MusicRecorder sound;
    // The recorder must stay installed until both screens are destroyed, since their destruction
    // stops the music. It is taken out again before it goes out of scope itself.
    SetTheSoundSystem(&sound);
    {
        auto s = MakeRef<Screen>(640, 480, POINT{0, 0});
        s->SetMusic("song", 80, true);
        s->Start();
        auto t = MakeRef<Screen>(640, 480, POINT{0, 0});
        t->SetMusicSound("jingle", 50, false);
        t->Start();
    }
    SetTheSoundSystem(nullptr);
    // The second screen is destroyed first, as locals go in reverse order, so handle 1 is stopped
    // before the stream. Only the looping piece gets a loop call, from 0 to -1.
    EXPECT_EQ(sound.calls, (std::vector<std::string>{"stream wav\\song 80", "loop 1073741825 0 -1",
                                                     "sample wav\\jingle 50", "stop 1", "stop 1073741825"}));
}

}  // namespace
