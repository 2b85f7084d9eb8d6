/*
 * Checks how a document breaks text into lines and moves a caret through it. Character widths are
 * fixed here, so each expected position can be worked out by hand. A document holds paragraphs, a
 * paragraph holds its text and the lines laid out over it, and the caret is a paragraph, line and
 * column. An edit changes the text, the lines are laid out again and the caret is placed anew, so
 * tests compare both the lines and the caret after each step.
 */
#include "framework/widgets/text_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 10 pixels wide, "i" 4 and "m" 16.
class FixedMeasurer : public TextMeasurer {
public:
    // Returns running positions, one more than there are characters, beginning with 0: "im" gives
    // 0, 4, 20. The width of a range is then the difference of two entries. The style is ignored.
    std::vector<int> Measure(const String& text, const TextStyle&) override {
        std::vector<int> p{0};
        for (char c : text.View()) p.push_back(p.back() + (c == 'i' ? 4 : c == 'm' ? 16 : 10));
        ++calls_;
        return p;
    }
    int calls_ = 0;
};

// The arrow reaches the document itself and the dot reaches the helpers, so d->CaretLeft() edits
// while d.Caret() inspects.
struct Doc {
    RefPtr<FixedMeasurer> measurer = MakeRef<FixedMeasurer>();
    RefPtr<TextDocument> doc;

    Doc(int width, bool singleLine = false, int alignment = kAlignLeft, const char* text = "") {
        auto style = MakeRef<TextStyle>(0, 20, 0, RGB(0, 0, 0), alignment, 4);
        auto paragraph = MakeRef<Paragraph>(width, style);
        // The text is set before the document is built, because nothing after this point asks for
        // a layout.
        paragraph->text_ = String(text);
        doc = MakeRef<TextDocument>(singleLine, measurer, paragraph);
    }
    TextDocument* operator->() { return doc.get(); }

    // Every paragraph's lines, "|" between lines, "/" between paragraphs.
    std::string Lines() {
        std::string out;
        for (int i = 0; i < doc->ParagraphCount(); ++i) {
            Paragraph& p = doc->ParagraphAt(i);
            if (i) out += "/";
            for (int l = 0; l < p.LineCount(); ++l) {
                if (l) out += "|";
                out += p.text_.Str().substr(static_cast<std::size_t>(p.Line(l).first_),
                                            static_cast<std::size_t>(p.Line(l).Count()));
            }
        }
        return out;
    }
    std::vector<int> Caret() { return {doc->caretParagraph_, doc->caretLine_, doc->caretColumn_}; }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) doc->InsertChar(*c);
    }
};

TEST(TextDocumentTest, LinesBreakAfterBlanksOrInsideTooLongWords) {
    struct Case {
        const char* text;
        int width;
        const char* lines;
    };
    // With "ab cd" at 35, 'c' would end at 40, so the line breaks after the space. In "ab  cd" at
    // 30 the second blank ends at 40 and still stays, since blanks may hang over the edge. "mm" at
    // 12 fits no character at all; each line takes one anyway, or the layout would never advance.
    const Case cases[] = {
        {"ab cd", 35, "ab |cd"},              // the break comes after the space
        {"ab cd", 50, "ab cd"},               // all of it fits exactly
        {"abcdefg", 35, "abc|def|g"},         // a word longer than the width is cut
        {"ab  cd", 30, "ab  |cd"},             // a blank may stand beyond the width
        {"ab\tcd", 30, "ab\t|cd"},            // a tab is a blank too
        {"one two three", 75, "one two |three"},
        {"", 30, ""},
        {"mm", 12, "m|m"},                    // wider than the line: one character each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Doc d(c.width, false, kAlignLeft, c.text);
        EXPECT_EQ(d.Lines(), c.lines);
    }
}

TEST(TextDocumentTest, AlignmentShiftsTheLineWithoutItsTrailingSpace) {
    struct Case {
        int alignment;
        const char* text;
        std::vector<int> first;  // position 0 of each line
    };
    // In "abcdefgh wxyz" the first line counts as 80 without its space and the second as 40, which
    // gives 20 and 60 when aligned right.
    const Case cases[] = {
        {kAlignLeft, "ab ", {0}},
        {kAlignRight, "ab ", {80}},   // b ends at the right edge: 80 + 20 = 100
        {kAlignCentre, "abc", {35}},  // (100 - 30) / 2
        {kAlignCentre, "", {50}},
        {kAlignRight, "abcdefgh wxyz", {20, 60}},
        {kAlignJustify, "abcdefgh wxyz", {0, 0}},  // laid out as left-aligned lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Doc d(100, false, c.alignment, c.text);
        Paragraph& p = d->ParagraphAt(0);
        ASSERT_EQ(p.LineCount(), static_cast<int>(c.first.size()));
        for (int l = 0; l < p.LineCount(); ++l) EXPECT_EQ(p.Line(l).positions_.front(), c.first[static_cast<std::size_t>(l)]);
    }
    Doc right(100, false, kAlignRight, "ab ");
    // Three characters have four positions. The trailing space runs from 100 to 110, outside the
    // paragraph's width.
    EXPECT_EQ(right->ParagraphAt(0).Line(0).positions_, (std::vector<int>{80, 90, 100, 110}));
}

TEST(TextDocumentTest, OffsetsColumnsAndTheNearestColumn) {
    Doc d(35, false, kAlignLeft, "ab cd");
    Paragraph& p = d->ParagraphAt(0);
    // The second line begins at offset 3, after "ab ", so its column 1 is offset 4.
    EXPECT_EQ(p.OffsetOf(1, 1), 4);
    int line = -1, column = -1;
    p.LineColumnOf(3, &line, &column);  // a line's length lands on the next line
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 0);
    p.LineColumnOf(9, &line, &column);  // past the end: the end of the last line
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 2);
    // The first line has three characters but ends in a blank, so the caret stops at 2. The second
    // has no trailing blank and allows its full length.
    EXPECT_EQ(p.EndCaret(0), 2);
    EXPECT_EQ(p.EndCaret(1), 2);

    struct Case {
        int x, column;
    };
    // The columns of "ab " lie at 0, 10, 20 and 30. Points left of the line or beyond it are held
    // to the first or last column.
    for (const Case& c : {Case{-3, 0}, Case{4, 0}, Case{5, 0}, Case{6, 1}, Case{14, 1}, Case{28, 3}, Case{34, 3}, Case{35, 3}, Case{500, 3}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(p.NearestColumn(0, c.x), c.column);  // a tie goes to the left column
    }
}

TEST(TextDocumentTest, ArrowsStopBeforeATrailingSpaceButEndReachesIt) {
    Doc d(35, false, kAlignLeft, "ab cd");
    d->CaretRight();
    d->CaretRight();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 2}));
    d->CaretRight();  // past the trailing space the caret goes to the next line
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 1, 0}));
    // Column 3 of the first line and column 0 of the second are the same offset, 3. Stepping left
    // therefore has to land on column 2, or the caret would not move in the text.
    d->CaretLeft();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 2}));
    d->CaretEnd();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 3}));
    d->CaretHome();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 0}));
    d->CaretLeft();  // at the very start nothing
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 0}));

    // Up on the first line and Down on the last line do nothing.
    d->CaretUp();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 0}));
    d->CaretDown();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 1, 0}));
    d->CaretEnd();
    d->CaretDown();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 1, 2}));
    d->CaretUp();  // x 20 on the line above is column 2
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 2}));
    // Starting at column 2 of the first line, the four steps give columns 0, 1 and 2 of the second
    // line and then no movement.
    d->CaretRight();
    d->CaretRight();
    d->CaretRight();
    d->CaretRight();  // the end of the document: nothing
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 1, 2}));
}

TEST(TextDocumentTest, EnterSplitsAParagraphAndTheCaretStartsTheNewOne) {
    Doc d(200);
    d.Type("abcde");
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 5}));
    d->CaretHome();
    d->CaretRight();
    d->CaretRight();
    EXPECT_TRUE(d->InsertChar(13));
    EXPECT_EQ(d.Lines(), "ab/cde");
    EXPECT_EQ(d.Caret(), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(d->ParagraphAt(1).width_, 200);
    // The new paragraph shares the very same style object, so a change to that style shows in
    // both.
    EXPECT_EQ(d->ParagraphAt(1).style_.get(), d->ParagraphAt(0).style_.get());

    // Typing past the width wraps and the caret follows the text.
    Doc w(35);
    w.Type("ab cd");
    // "ab c" would need 40 of the 35 pixels, so typing 'c' moves it to a new line and takes the
    // caret with it.
    EXPECT_EQ(w.Lines(), "ab |cd");
    EXPECT_EQ(w.Caret(), (std::vector<int>{0, 1, 2}));
}

TEST(TextDocumentTest, BackspaceAndDeleteAcrossParagraphs) {
    struct Case {
        const char* name;
        std::vector<const char*> paragraphs;
        std::vector<int> caret;
        bool backspace;  // else Delete
        const char* lines;
        std::vector<int> after;
    };
    // Backspace at the start of a paragraph does one of three things here: "ab" before it is
    // merged, "ab " only loses its space and the paragraphs stay apart, and an empty one is merely
    // entered by the caret.
    const Case cases[] = {
        {"merges into the previous paragraph", {"ab", "cd"}, {1, 0, 0}, true, "abcd", {0, 0, 2}},
        {"deletes the previous paragraph's trailing space", {"ab ", "cd"}, {1, 0, 0}, true, "ab/cd", {0, 0, 2}},
        {"steps into an empty previous paragraph", {"", "cd"}, {1, 0, 0}, true, "/cd", {0, 0, 0}},
        {"deletes the character before the caret", {"abc"}, {0, 0, 2}, true, "ac", {0, 0, 1}},
        {"does nothing at the start", {"abc"}, {0, 0, 0}, true, "abc", {0, 0, 0}},
        {"delete takes the next paragraph in", {"ab", "cd"}, {0, 0, 2}, false, "abcd", {0, 0, 2}},
        {"delete at the end of the last paragraph", {"ab", "cd"}, {1, 0, 2}, false, "ab/cd", {1, 0, 2}},
        {"delete in the middle", {"abc"}, {0, 0, 1}, false, "ac", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d(200);
        for (std::size_t i = 0; i < c.paragraphs.size(); ++i) {
            // Enter between the texts creates the paragraphs. The width of 200 keeps each on one
            // line, so the line index in the cases is 0.
            if (i) d->InsertChar(13);
            d.Type(c.paragraphs[i]);
        }
        d->SetCaret(c.caret[0], c.caret[1], c.caret[2]);
        if (c.backspace)
            d->DeleteBeforeCaret();
        else
            d->DeleteAtCaret();
        EXPECT_EQ(d.Lines(), c.lines);
        EXPECT_EQ(d.Caret(), c.after);
    }
}

TEST(TextDocumentTest, BackspaceAtAWrappedLineInsideAWordDeletesTheCharacterBeforeTheCaret) {
    Doc d(35, false, kAlignLeft, "abcdef");
    ASSERT_EQ(d.Lines(), "abc|def");
    d->SetCaret(0, 1, 0);
    d->DeleteBeforeCaret();
    EXPECT_EQ(d->ParagraphAt(0).text_, "abdef");
    EXPECT_EQ(d->CaretOffset(), 2);
}

TEST(TextDocumentTest, ASingleLineFieldRefusesWhatDoesNotFit) {
    Doc d(40, true);
    // Four characters fill the 40 pixels exactly and 'e' would end at 50, so it and the rest are
    // refused. Enter is refused as well, since it would need a second paragraph.
    d->InsertString("abcdef");
    EXPECT_EQ(d.Lines(), "abcd");
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 4}));
    EXPECT_FALSE(d->InsertChar('x'));
    EXPECT_FALSE(d->InsertChar(13));
    EXPECT_EQ(d.Lines(), "abcd");
    d->CaretDown();
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 4}));

    // Four spaces, as many as fit: one blank may stand beyond the width.
    Doc tab(40, true);
    tab.Type("ab");
    tab->InsertString("    ");
    // "ab" and two spaces reach 40, the third space hangs over the edge to 50, and the fourth is
    // turned away.
    EXPECT_EQ(tab->ParagraphAt(0).text_, "ab   ");
    EXPECT_EQ(tab.Caret(), (std::vector<int>{0, 0, 5}));
}

TEST(TextDocumentTest, ClearLeavesOneEmptyParagraphAndWidthChangesLayOutAgain) {
    Doc d(200);
    d.Type("ab");
    d->InsertChar(13);
    d.Type("cd cd");
    d->SetWidth(35);
    EXPECT_EQ(d.Lines(), "ab/cd |cd");
    EXPECT_EQ(d.Caret(), (std::vector<int>{1, 1, 2}));  // the same offset
    d->Clear();
    EXPECT_EQ(d->ParagraphCount(), 1);
    EXPECT_EQ(d.Lines(), "");
    EXPECT_EQ(d.Caret(), (std::vector<int>{0, 0, 0}));
    // Even empty text has one line, so the caret has a place to stand after clearing.
    EXPECT_EQ(d->ParagraphAt(0).LineCount(), 1);
}

TEST(TextDocumentTest, TheCaretPointCountsEveryLineAbove) {
    Doc d(35);
    d.Type("ab cd");
    d->InsertChar(13);
    d.Type("xy");
    // Two lines of 24 pixels above (size 20 + gap 4), column 2.
    EXPECT_EQ(d->CaretPoint().x, 20);
    EXPECT_EQ(d->CaretPoint().y, 48);
}

TEST(TextDocumentTest, HtmlFontSizes) {
    struct Case {
        int pixels, html;
    };
    // The pairs sit on both sides of a step: 10 is the last pixel size for 1 and 11 the first for
    // 2, and likewise 26 and 27, 32 and 33.
    for (const Case& c : {Case{10, 1}, Case{11, 2}, Case{14, 2}, Case{18, 3}, Case{22, 4}, Case{26, 5}, Case{27, 6}, Case{32, 6}, Case{33, 7}}) {
        SCOPED_TRACE(c.pixels);
        EXPECT_EQ(FontSizeToHtmlSize(c.pixels), c.html);
    }
}

}  // namespace
