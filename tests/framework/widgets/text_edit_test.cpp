/*
 * Drives text fields the way the running program would: characters enter through the screen's
 * OnChar, keys through OnKeyDown and clicks through the cursor, so the focused field is the one
 * that reacts. Results are read back from the field's document (paragraphs, wrapped lines, caret)
 * or from the requests queued when the sprite draws itself. A field must be added to the screen
 * and focused before Type or Key can reach it. The caret's visibility depends on the fixture's
 * virtual clock, so the drawing tests set the time before they look for it.
 */
#include "framework/widgets/text_edit.h"

#include "engine/display/pixel_packing.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/filled_rect_picture.h"
#include "platform/user/user.h"
#include "tests/framework/widgets/widget_fixture.h"

namespace {

class TextEditTest : public WidgetScene {
protected:
    // The box comes from the background picture, which also sets the wrapping width. The 20 is the
    // line and caret height that the drawing tests count on.
    RefPtr<TextEdit> MakeEdit(POINT pos, SIZE box, bool singleLine = false) {
        return MakeRef<TextEdit>(pos, MakeRef<BlankPicture>(box, false), 0, 20, 0, RGB(0, 0, 128), kAlignLeft, singleLine);
    }
    // Enter, Backspace, Tab and Escape go this way too, as "\r", "\b", "\t" and "\x1B"; Key is for
    // the virtual keys. The cast keeps bytes above 0x7F from turning into negative codes.
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) CurrentScreen().OnChar(static_cast<unsigned char>(*c));
    }
    void Key(WPARAM key) { CurrentScreen().OnKeyDown(static_cast<int>(key)); }
    // Starts a frame of its own and draws just this sprite, so each call shows the field as it
    // looks at the clock's present time.
    std::vector<RECT> Fills(Sprite& sprite, DWORD colour) {
        engine_->BeginFrame();
        sprite.Draw();
        std::vector<RECT> fills;
        // The text arrives as a blit with a source surface; a caret is a plain fill, recognised by
        // its colour.
        for (const BlitRequest& r : Queued())
            if (!r.HasSource() && r.key_ == colour) fills.push_back(r.dest_);
        return fills;
    }
    static std::string Text(TextEdit& edit, int paragraph = 0) { return edit.Document().ParagraphAt(paragraph).text_.Str(); }
};

TEST_F(TextEditTest, TypingWrapsInTheBackgroundsWidth) {
    auto edit = MakeEdit(POINT{20, 30}, SIZE{120, 100});
    CurrentScreen().AddChild(edit);
    Click(POINT{25, 35});
    ASSERT_EQ(CurrentScreen().Focused().get(), edit.get());
    Type("Ala ma kota, a kot ma Ale.");
    Paragraph& p = edit->Document().ParagraphAt(0);
    EXPECT_EQ(p.text_, "Ala ma kota, a kot ma Ale.");
    // With a single line the loop below would prove nothing about wrapping.
    ASSERT_GE(p.LineCount(), 2);
    for (int l = 0; l < p.LineCount(); ++l) {
        const TextLine& line = p.Line(l);
        const bool trailingSpace = p.text_[line.first_ + line.Count() - 1] == ' ';
        // positions_[n] is the x after n characters. A trailing space may hang over the edge: for
        // a line "Ala ma " of 7 characters, positions_[6] must fit in the 120 pixels, not
        // positions_[7].
        EXPECT_LE(line.positions_[static_cast<std::size_t>(line.Count() - (trailingSpace ? 1 : 0))], 120);
        if (l + 1 < p.LineCount()) {
            EXPECT_TRUE(trailingSpace);  // broken after a word
        }
    }
    EXPECT_EQ(edit->Document().CaretOffset(), p.text_.Length());

    // Enter starts a paragraph, Backspace joins it again.
    Type("\rX");
    EXPECT_EQ(edit->Document().ParagraphCount(), 2);
    EXPECT_EQ(Text(*edit, 1), "X");
    // The first Backspace removes the X, the second meets the start of the paragraph and joins it
    // to the one before.
    Type("\b\b");
    EXPECT_EQ(edit->Document().ParagraphCount(), 1);

    // Up to the first line, Home, Delete, then Tab types four spaces.
    for (int i = 0; i < 5; ++i) Key(VK_UP);
    Key(VK_HOME);
    Key(VK_DELETE);
    Type("\t");
    // Delete took the "A" of "Ala", and the Tab put its four spaces in front of "la".
    EXPECT_EQ(Text(*edit).substr(0, 6), "    la");
}

TEST_F(TextEditTest, VirtualKeysMoveTheCaret) {
    struct Case {
        const char* name;
        std::vector<WPARAM> keys;
        std::vector<int> caret;  // paragraph, line, column
        const char* text;
    };
    const Case cases[] = {
        {"home", {VK_HOME}, {1, 0, 0}, "ab"},
        {"left", {VK_LEFT}, {1, 0, 1}, "ab"},
        {"up", {VK_UP}, {0, 0, 2}, "ab"},
        {"up and end", {VK_UP, VK_END}, {0, 0, 3}, "ab"},
        {"down at the end", {VK_DOWN}, {1, 0, 2}, "ab"},
        {"up, home, down", {VK_UP, VK_HOME, VK_DOWN}, {1, 0, 0}, "ab"},
        {"home, right", {VK_HOME, VK_RIGHT}, {1, 0, 1}, "ab"},
        {"home, delete", {VK_HOME, VK_DELETE}, {1, 0, 0}, "b"},
        {"an unknown key", {VK_F1, VK_INSERT}, {1, 0, 2}, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new field for each case, so no text or caret position carries over.
        CurrentScreen().RemoveAllChildren();
        auto edit = MakeEdit(POINT{0, 0}, SIZE{300, 100});
        CurrentScreen().AddChild(edit);
        CurrentScreen().FocusObject(edit.get());
        Type("xyz\rab");
        for (WPARAM k : c.keys) Key(k);
        TextDocument& d = edit->Document();
        EXPECT_EQ((std::vector<int>{d.caretParagraph_, d.caretLine_, d.caretColumn_}), c.caret);
        EXPECT_EQ(Text(*edit, 1), c.text);
    }
}

TEST_F(TextEditTest, AClickPutsTheCaretOnTheFirstLine) {
    auto edit = MakeEdit(POINT{20, 30}, SIZE{120, 100});
    CurrentScreen().AddChild(edit);
    CurrentScreen().FocusObject(edit.get());
    Type("abc def ghi jkl mno");
    ASSERT_GE(edit->Document().ParagraphAt(0).LineCount(), 2);
    // The edge between the second and third characters; one pixel to its right must still give
    // column 2.
    const int x = edit->Document().ParagraphAt(0).Line(0).positions_[2];
    MoveMouse(POINT{20 + x + 1, 30 + 30});  // on the second line
    // The press alone places the caret, no release is needed.
    CurrentScreen().OnLButtonDown(cursor_);
    EXPECT_EQ(edit->Document().caretParagraph_, 0);
    EXPECT_EQ(edit->Document().caretLine_, 0);
    EXPECT_EQ(edit->Document().caretColumn_, 2);
}

TEST_F(TextEditTest, DrawsTheRendererAndACaretAsHighAsTheFont) {
    auto edit = MakeEdit(POINT{20, 30}, SIZE{120, 100});
    CurrentScreen().AddChild(edit);
    const DWORD black = PixelColourFromRgb(0, 0, 0);
    EXPECT_TRUE(Fills(*edit, black).empty());  // not focused

    CurrentScreen().FocusObject(edit.get());
    Type("ab");
    engine_->BeginFrame();
    edit->Draw();
    ASSERT_FALSE(Queued().empty());
    // The text surface is queued first and covers the whole box, 120 x 100 from (20, 30); the
    // caret comes after it and so lies on top.
    EXPECT_TRUE(Queued()[0].HasSource());
    EXPECT_TRUE(RectsEqual(Queued()[0].dest_, RECT{20, 30, 140, 130}));
    std::vector<RECT> caret = Fills(*edit, black);
    ASSERT_EQ(caret.size(), 1u);
    const POINT at = edit->CaretScreenPoint();
    EXPECT_EQ(at.x, 20 + edit->Document().ParagraphAt(0).Line(0).positions_[2]);
    // Two pixels wide and 20 high, starting at the x behind the second character.
    EXPECT_TRUE(RectsEqual(caret[0], RECT{at.x, 30, at.x + 2, 50}));

    // After 150 ms it blinks with the 400 ms half-period.
    clock_.SetMs((clock_.Ms() / 800 + 1) * 800 + 200);  // an even half-period, long after the key
    EXPECT_TRUE(Fills(*edit, black).empty());
    clock_.AdvanceMs(400);
    EXPECT_EQ(Fills(*edit, black).size(), 1u);

    // A new caret colour; inactive fields show no caret.
    edit->SetCaretColour(RGB(255, 0, 0));
    EXPECT_EQ(edit->Caret()->Colour(), PixelColourFromRgb(255, 0, 0));
    EXPECT_EQ(Fills(*edit, PixelColourFromRgb(255, 0, 0)).size(), 1u);
    // The clock still stands in a visible half-period, so the missing fill is due to the inactive
    // state and not to the blinking.
    edit->SetActive(false);
    EXPECT_TRUE(Fills(*edit, PixelColourFromRgb(255, 0, 0)).empty());
}

// The box is 30 pixels high: the first line takes 0 to 20, the second would end at 40 and is left
// out whole instead of being cut.
TEST_F(TextEditTest, TheRendererDrawsOnlyTheLinesThatFitWhole) {
    auto edit = MakeEdit(POINT{0, 0}, SIZE{60, 30});
    CurrentScreen().AddChild(edit);
    CurrentScreen().FocusObject(edit.get());
    Type("mmm\rmmm");
    ASSERT_EQ(edit->Document().ParagraphCount(), 2);
    edit->Renderer().Render();
    ASSERT_NE(edit->Renderer().GetSurface(), nullptr);
    const SurfacePixels pixels = ReadSurface(*edit->Renderer().GetSurface());
    const Ink ink = InkOf(pixels, TextRenderer::kKey);
    // A right edge of 0 means no ink at all, and then the upper bounds below would hold for an
    // empty surface.
    ASSERT_NE(ink.right, 0);
    EXPECT_LE(ink.bottom, 20);  // the second line would need 40 pixels
    EXPECT_LE(ink.right, edit->Document().ParagraphAt(0).Line(0).positions_.back() + 2);
}

TEST_F(TextEditTest, ALostRendererSurfaceIsRestoredByTheScreensReadiness) {
    auto edit = MakeEdit(POINT{0, 0}, SIZE{100, 30});
    CurrentScreen().AddChild(edit);
    CurrentScreen().FocusObject(edit.get());
    Type("mm");
    LoseAllSurfaces();
    ASSERT_TRUE(edit->Renderer().GetSurface()->IsLost());
    // Asking the screen whether it is ready is what restores the surface of the field inside it.
    EXPECT_TRUE(CurrentScreen().IsReady());
    EXPECT_FALSE(edit->Renderer().GetSurface()->IsLost());
    // The text is rendered again before the ink is read, as a restored surface cannot be counted
    // on to hold its old pixels.
    edit->Renderer().Render();
    EXPECT_NE(InkOf(ReadSurface(*edit->Renderer().GetSurface()), TextRenderer::kKey).right, 0);
}

TEST_F(TextEditTest, EscapeGivesTheFocusUpUnlessTheFieldKeepsIt) {
    auto edit = MakeEdit(POINT{0, 0}, SIZE{100, 30});
    CurrentScreen().AddChild(edit);
    CurrentScreen().FocusObject(edit.get());
    Type("\x1B");
    EXPECT_EQ(CurrentScreen().Focused(), nullptr);

    // The second field is built over the first one's renderer and gets its background separately.
    auto over = TextEdit::TextEditOver(POINT{0, 50}, RefPtr<TextRenderer>(&edit->Renderer()));
    over->SetPicture(MakeRef<BlankPicture>(SIZE{100, 30}, false));
    EXPECT_TRUE(over->KeepsFocus());
    CurrentScreen().AddChild(over);
    CurrentScreen().FocusObject(over.get());
    // A refused loss of focus is reported as false; once the field is inactive, the same call
    // succeeds.
    EXPECT_FALSE(over->SetFocus(false));
    Click(POINT{300, 300});  // a click elsewhere does not take it
    EXPECT_EQ(CurrentScreen().Focused().get(), over.get());
    // A keep-focus field shows its caret without asking its container.
    clock_.SetMs(400 * 1001);  // an odd half-period
    EXPECT_EQ(Fills(*over, PixelColourFromRgb(0, 0, 0)).size(), 1u);
    over->SetActive(false);
    EXPECT_TRUE(over->SetFocus(false));
}

// Characters that would pass the 40 pixels are dropped rather than wrapped, and Enter adds no
// paragraph. Once full, the field ignores another "m", and Down has no line to go to.
TEST_F(TextEditTest, ASingleLineFieldTakesWhatFits) {
    auto edit = MakeEdit(POINT{0, 0}, SIZE{40, 30}, true);
    CurrentScreen().AddChild(edit);
    CurrentScreen().FocusObject(edit.get());
    Type("mmmmmmmm\r");
    Paragraph& p = edit->Document().ParagraphAt(0);
    EXPECT_EQ(p.LineCount(), 1);
    // Shows that some of the eight were really refused.
    EXPECT_LT(p.text_.Length(), 8);
    EXPECT_LE(p.Line(0).positions_.back(), 40);
    EXPECT_EQ(edit->Document().ParagraphCount(), 1);
    const std::string full = Text(*edit);
    Type("m");
    EXPECT_EQ(Text(*edit), full);
    Key(VK_DOWN);
    EXPECT_EQ(edit->Document().caretLine_, 0);
}

// Records what the chain reports to this field, which makes visible that the first field hears
// about input typed into the others.
class DigitField : public ChainedTextEdit {
public:
    using ChainedTextEdit::ChainedTextEdit;
    void OnChainChar(int code) override { chars_ += static_cast<char>(code); }
    void OnChainKey(int key) override { keys_.push_back(key); }
    std::string chars_;
    std::vector<int> keys_;
};

TEST_F(TextEditTest, ChainedFieldsPassTheCaretOnAndReportToTheFirst) {
    auto group = MakeRef<Screen>(200, 40, POINT{0, 0});
    std::vector<RefPtr<DigitField>> fields;
    for (int i = 0; i < 2; ++i) {
        fields.push_back(MakeRef<DigitField>(POINT{50 * i, 0}, MakeRef<BlankPicture>(SIZE{40, 30}, false), 0, 20, 0,
                                             RGB(0, 0, 0), kAlignLeft, true));
        group->AddChild(fields.back());
    }
    // The links go both ways and are set separately: next serves VK_RIGHT and collecting text,
    // previous serves VK_LEFT and reporting to the first.
    fields[0]->SetNextField(fields[1].get());
    fields[1]->SetPreviousField(fields[0].get());
    CurrentScreen().AddChild(group);

    Click(POINT{5, 5});
    // The fields are children of the group, not of the current screen, and GetFocused() still
    // finds the one inside.
    ASSERT_EQ(CurrentScreen().GetFocused().get(), fields[0].get());
    Type("1");
    Key(VK_RIGHT);  // at the end: the caret cannot move, the focus goes on
    EXPECT_EQ(CurrentScreen().GetFocused().get(), fields[1].get());
    Type("2");
    Key(VK_LEFT);  // moves inside the field
    EXPECT_EQ(CurrentScreen().GetFocused().get(), fields[1].get());
    // The caret now stands at column 0 and cannot move, so the focus goes back to the first field.
    Key(VK_LEFT);
    EXPECT_EQ(CurrentScreen().GetFocused().get(), fields[0].get());

    EXPECT_EQ(fields[0]->chars_, "12");
    // Keys are reported whether they moved the caret or the focus: the first VK_LEFT stayed inside
    // the second field and is listed too.
    EXPECT_EQ(fields[0]->keys_, (std::vector<int>{int(VK_RIGHT), int(VK_LEFT), int(VK_LEFT)}));
    EXPECT_TRUE(fields[1]->chars_.empty());
    EXPECT_EQ(fields[0]->CollectLinkedText(), "12");
    // Collecting runs forward from the field asked, so the second one leaves out the "1".
    EXPECT_EQ(fields[1]->CollectLinkedText(), "2");

    fields[0]->ClearLinked();
    EXPECT_EQ(fields[0]->CollectLinkedText(), "");

    // A field whose neighbour is gone keeps working alone.
    group->RemoveChild(fields[1].get());
    fields.pop_back();
    CurrentScreen().FocusObject(fields[0].get());
    Type("3");
    Key(VK_RIGHT);
    EXPECT_EQ(CurrentScreen().GetFocused().get(), fields[0].get());
    EXPECT_EQ(fields[0]->CollectLinkedText(), "3");
}

}  // namespace
