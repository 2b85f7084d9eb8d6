/*
 * Drives a one-line text field through the current screen, the way a running program would:
 * characters and key presses go to the screen, which hands them to whatever child holds the focus,
 * so a field has to be added and focused before input can reach it. Results are read back from the
 * field, or from the draw requests queued by one draw. Time comes from the fixture's clock, which
 * a test sets by hand to place the caret in a visible or hidden phase. The blink rule and the
 * stopwatch text are checked on their own at the end.
 */
#include "framework/widgets/edit_field.h"

#include <variant>

#include "engine/display/pixel_packing.h"
#include "engine/pictures/text_picture.h"
#include "framework/scene/blank_picture.h"
#include "framework/widgets/clock_sprite.h"
#include "platform/user/user.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

// Replaces the two leaving hooks by counters, so a test can tell that a hook ran exactly once and
// not merely that a flag is set.
class CountingField : public EditField {
public:
    using EditField::EditField;
    void OnEnter() override { ++enters_; }
    void OnEscape() override { ++escapes_; }
    int enters_ = 0;
    int escapes_ = 0;
};

class EditFieldTest : public WidgetScene {
protected:
    // A null text goes to the constructor as it is but becomes "" for SetText. The light green
    // given here is the colour CaretFills searches for, so the two must change together.
    RefPtr<CountingField> MakeField(POINT pos, int boxWidth, const char* text = nullptr) {
        auto field = MakeRef<CountingField>(pos, CreateAppFont(0, 20, 0, 0), RGB(0, 0, 0), text, 0u,
                                            RGB(160, 255, 160));
        field->SetPicture(MakeRef<BlankPicture>(SIZE{boxWidth, 25}, false));
        field->SetText(text ? text : "");
        return field;
    }
    // Typed characters (int) and pressed keys (WPARAM), in order.
    using Input = std::variant<char, WPARAM>;
    // The alternative held by each input decides between OnChar and OnKeyDown. The cast to
    // unsigned char matters for letters above 127: '\xB9' has to arrive as 185, not as a negative
    // number where char is signed.
    void Send(const std::vector<Input>& inputs) {
        for (const Input& in : inputs) {
            if (const char* c = std::get_if<char>(&in))
                CurrentScreen().OnChar(static_cast<unsigned char>(*c));
            else
                CurrentScreen().OnKeyDown(static_cast<int>(std::get<WPARAM>(in)));
        }
    }
    // The caret fills queued by one draw of the field.
    std::vector<RECT> CaretFills(EditField& field) {
        // Starting a frame first keeps the requests of earlier draws out of the result. A caret is
        // told from the letters by having no source picture and by its colour key.
        engine_->BeginFrame();
        field.Draw();
        std::vector<RECT> fills;
        for (const BlitRequest& r : Queued())
            if (!r.HasSource() && r.key_ == PixelColourFromRgb(160, 255, 160)) fills.push_back(r.dest_);
        return fills;
    }
};

TEST_F(EditFieldTest, KeysEditTheTextAtTheCursor) {
    struct Case {
        const char* name;
        const char* initial;
        std::vector<Input> inputs;
        const char* text;
        int cursor;
    };
    // Initial text leaves the cursor at 0, which is why the backspace on "abc" removes nothing. In
    // "delete at the cursor" the right arrow moves to 1, Delete takes out 'b' there, and the
    // cursor stays at 1.
    const Case cases[] = {
        {"typing", nullptr, {'a', 'b', 'c'}, "abc", 3},
        {"tab inserts four blanks", nullptr, {'a', 'b', 'c', '\t'}, "abc    ", 7},
        {"backspace at the start", "abc", {'\b'}, "abc", 0},
        {"backspace before the cursor", nullptr, {'a', 'b', 'c', VK_LEFT, '\b'}, "ac", 1},
        {"inserting in the middle", nullptr, {'a', 'c', VK_LEFT, 'b'}, "abc", 2},
        {"left stops at the start", "ab", {VK_LEFT, VK_LEFT}, "ab", 0},
        {"right stops at the end", "ab", {VK_RIGHT, VK_RIGHT, VK_RIGHT}, "ab", 2},
        {"delete at the cursor", "abc", {VK_RIGHT, VK_DELETE}, "ac", 1},
        {"delete at the end", "ab", {VK_RIGHT, VK_RIGHT, VK_DELETE}, "ab", 2},
        {"other keys do nothing", "ab", {VK_HOME, VK_UP}, "ab", 0},
        {"Windows-1250 letters", nullptr, {'\xB9', '\xEA'}, "\xB9\xEA", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The field of the previous case would otherwise still lie at the same place in the
        // screen.
        CurrentScreen().RemoveAllChildren();
        auto field = MakeField(POINT{10, 10}, 300, c.initial);
        CurrentScreen().AddChild(field);
        ASSERT_TRUE(CurrentScreen().FocusObject(field.get()));
        Send(c.inputs);
        EXPECT_EQ(field->GetText(), c.text);
        EXPECT_EQ(field->CursorIndex(), c.cursor);
    }
}

TEST_F(EditFieldTest, EnterAndEscapeGiveTheFocusUp) {
    auto field = MakeField(POINT{10, 10}, 300);
    CurrentScreen().AddChild(field);
    Click(POINT{15, 15});
    ASSERT_EQ(CurrentScreen().Focused().get(), field.get());
    EXPECT_TRUE(field->IsFocused());
    Send({'o', 'k', '\r'});
    EXPECT_EQ(field->GetText(), "ok");  // Enter is not typed
    EXPECT_TRUE(field->WasEntered());
    EXPECT_EQ(field->enters_, 1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(CurrentScreen().Focused(), nullptr);

    // Taking the focus again clears the flags; Escape leaves the same way.
    Click(POINT{15, 15});
    EXPECT_FALSE(field->WasEntered());
    Send({'\x1B'});
    EXPECT_TRUE(field->WasEscaped());
    EXPECT_EQ(field->escapes_, 1);
    EXPECT_EQ(CurrentScreen().Focused(), nullptr);

    // A click on an empty part of the screen takes the focus away.
    Click(POINT{15, 15});
    ASSERT_TRUE(field->IsFocused());
    // The box covers x 10 to 310 and y 10 to 35, so this point misses it.
    Click(POINT{400, 400});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(CurrentScreen().Focused(), nullptr);
    Send({'x'});  // nobody has the keyboard
    EXPECT_EQ(field->GetText(), "ok");

    field->ClearText();
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(field->CursorIndex(), 0);
    EXPECT_FALSE(field->WasEscaped());
}

TEST_F(EditFieldTest, TheTextScrollsSoThatTheCaretStaysInTheBox) {
    auto field = MakeField(POINT{0, 0}, 60);
    CurrentScreen().AddChild(field);
    CurrentScreen().FocusObject(field.get());
    const char* text = "wszystkie dzieci";
    for (const char* c = text; *c; ++c) Send({*c});
    ASSERT_GT(field->FirstShown(), 0);
    // Together the two checks pin the first shown index to the smallest one that works: from it
    // the text up to the cursor plus the 2 pixel caret fits into 60, and one character earlier it
    // does not.
    EXPECT_LE(MeasureTextSpan(field->Text(), field->FirstShown(), field->CursorIndex()).cx + 2, 60);
    EXPECT_GT(MeasureTextSpan(field->Text(), field->FirstShown() - 1, field->CursorIndex()).cx + 2, 60);

    // Moving the cursor before the first shown character scrolls back to it.
    const int first = field->FirstShown();
    // The loop includes first itself, so it ends one character before it. With the cursor at 16
    // and first at 10, seven presses would leave the cursor at 9.
    for (int i = field->CursorIndex(); i >= first; --i) Send({VK_LEFT});
    EXPECT_EQ(field->FirstShown(), first - 1);
    EXPECT_EQ(field->FirstShown(), field->CursorIndex());
}

TEST_F(EditFieldTest, TheCaretShowsWhileFocusedAndBlinks) {
    auto field = MakeField(POINT{10, 20}, 300, "ab");
    CurrentScreen().AddChild(field);
    EXPECT_TRUE(CaretFills(*field).empty());  // not focused

    CurrentScreen().FocusObject(field.get());
    // 400000 / 400 is 1000, an even half-period in which the caret would be hidden. Only the key
    // press that follows makes it visible, and that press must come after the clock is set.
    clock_.SetMs(400 * 1000);  // even half-period
    Send({VK_RIGHT});
    std::vector<RECT> fills = CaretFills(*field);
    ASSERT_EQ(fills.size(), 1u);
    const SIZE a = MeasureTextSpan(field->Text(), 0, 1);
    // As high as the text "I" in the field's font.
    TextPicture letter(CreateAppFont(0, 20, 0, 0), "I", 0, 0u, SIZE{0, 0});
    int w = 0, h = 0;
    letter.GetSize(&w, &h);
    EXPECT_TRUE(RectsEqual(fills[0], RECT{10 + a.cx, 20, 10 + a.cx + 2, 20 + h}));

    // 400200 / 400 is still 1000 and the key is 200 ms old, so neither reason to show the caret
    // holds. The next step reaches 400400, half-period 1001.
    clock_.AdvanceMs(200);  // past the 150 ms, still in the even half-period
    EXPECT_TRUE(CaretFills(*field).empty());
    clock_.AdvanceMs(200);  // odd half-period
    EXPECT_EQ(CaretFills(*field).size(), 1u);

    // The text itself is drawn from the first shown character at the position.
    engine_->BeginFrame();
    field->Draw();
    ASSERT_FALSE(Queued().empty());
    EXPECT_TRUE(Queued()[0].HasSource());
    EXPECT_EQ(Queued()[0].dest_.left, 10);
    EXPECT_EQ(Queued()[0].dest_.top, 20);
}

TEST(CaretBlinkTest, VisibleAfterAKeyThenEveryOddHalfPeriod) {
    struct Case {
        DWORD now, key;
        bool visible;
    };
    // The caret shows when the key is less than 150 ms old or when now / 400 is odd. In the last
    // case 10 - 0xFFFFFFF0 is 26 in unsigned 32-bit arithmetic, so the key still counts as recent;
    // a signed or wider subtraction would break this.
    const Case cases[] = {
        {800, 700, true},    // 100 ms after the key
        {850, 700, false},   // 150 ms after, 850 / 400 = 2
        {1200, 700, true},   // 3
        {1599, 700, true},
        {1600, 700, false},
        {10, 0xFFFFFFF0u, true},  // the clock wrapped since the key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(CaretBlinkVisible(c.now, c.key), c.visible);
    }
}

using ClockSpriteTest = WidgetScene;

TEST_F(ClockSpriteTest, ShowsTheElapsedTime) {
    auto precise = MakeRef<ClockSprite>(POINT{0, 0}, true);
    auto coarse = MakeRef<ClockSprite>(POINT{0, 0}, false);
    EXPECT_TRUE(precise->HasName("ClockSprite"));
    precise->Start();
    coarse->Start();
    EXPECT_EQ(precise->Text().Text(), "00:00:00");
    EXPECT_EQ(coarse->Text().Text(), "00:00");
    // 61234 ms is 1 minute, 1 second and 234 ms, and the precise form cuts the rest to 23
    // hundredths. The text changes in Update, so moving the clock alone is not enough.
    clock_.AdvanceMs(61234);
    precise->Update();
    coarse->Update();
    EXPECT_EQ(precise->Text().Text(), "01:01:23");
    EXPECT_EQ(coarse->Text().Text(), "01:01");

    // Inactive, the text stands still.
    coarse->SetActive(false);
    clock_.AdvanceMs(5000);
    coarse->Update();
    EXPECT_EQ(coarse->Text().Text(), "01:01");
    EXPECT_EQ(FormatClockText(3600000 + 59999, true), "00:59:99");  // minutes wrap at 60
}

}  // namespace
