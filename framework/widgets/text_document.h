#pragma once
// The text editor's document: paragraphs, each with its own style, laid out
// into lines from measured character positions, and a caret that walks the
// lines. The editor sprite and its renderer sit on top of it.

#include <vector>

#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"
#include "platform/gdi/gdi_text.h"

// Alignment of a paragraph's lines.
constexpr int kAlignLeft = 0;
constexpr int kAlignCentre = 1;
constexpr int kAlignRight = 2;
constexpr int kAlignJustify = 3;

// Style flags.
constexpr int kTextBold = 1;
constexpr int kTextItalic = 2;

class TextStyle : public RefCounted {
public:
    TextStyle(int font, int size, int styleFlags, COLORREF colour, int alignment, int lineGap)
        : font_(font), size_(size), styleFlags_(styleFlags), colour_(colour), alignment_(alignment),
          lineGap_(lineGap) {}

    int LineHeight() const { return size_ + lineGap_; }
    // A new font of the style; the caller deletes it.
    HFONT CreateFont() const;

    int font_;  // 0 the base font, anything else the second font
    int size_;  // pixels
    int styleFlags_;
    COLORREF colour_;
    int alignment_;
    int lineGap_;
};

// One laid-out line: n characters from first_ and n + 1 x coordinates, the
// left edge of each character and the right edge of the last, after
// alignment. A caret column indexes positions_.
struct TextLine {
    int first_ = 0;
    std::vector<int> positions_;

    int Count() const { return static_cast<int>(positions_.size()) - 1; }
};

class TextMeasurer;

class Paragraph : public RefCounted {
public:
    Paragraph(int width, RefPtr<TextStyle> style) : width_(width), style_(std::move(style)) {}

    // Measures the whole text once and cuts it into lines.
    void Layout(TextMeasurer& measurer);

    int LineCount() const { return static_cast<int>(lines_.size()); }
    int Height() const { return LineCount() * style_->LineHeight(); }
    // Characters of the lines before `line`, plus the column.
    int OffsetOf(int line, int column) const;
    // An offset equal to a line's length lands at column 0 of the next
    // line; past the last line it is the end of the last line.
    void LineColumnOf(int offset, int* line, int* column) const;
    // The line's length, one less when its last character is a space.
    int EndCaret(int line) const;
    int LastColumn(int line) const { return lines_[static_cast<std::size_t>(line)].Count(); }
    // The column whose boundary lies nearest x (pixels from the left edge).
    int NearestColumn(int line, int x) const;
    const TextLine& Line(int line) const { return lines_[static_cast<std::size_t>(line)]; }

    std::vector<TextLine> lines_;
    int width_;
    String text_;
    RefPtr<TextStyle> style_;
};

// Widths of texts on the screen's device context.
class TextMeasurer : public RefCounted {
public:
    // n + 1 entries for n characters: 0, then the extent of the first 1, 2,
    // ... n characters in the style's font.
    virtual std::vector<int> Measure(const String& text, const TextStyle& style);
};

// How many characters of the text from a line's start go on the line, from
// their measured positions (positions[0] is the line's start).
int BreakLine(const char* text, int count, const int* positions, int width);

class TextDocument : public RefCounted {
public:
    // The first paragraph is laid out at once; the caret is at its start.
    TextDocument(bool singleLine, RefPtr<TextMeasurer> measurer, RefPtr<Paragraph> first);

    // Inserts at the caret and steps past it; false when refused (Enter in
    // a single-line document, or a character that does not fit its line).
    bool InsertChar(char ch);
    // Character by character, stopping at the first refused one.
    void InsertString(const char* text);
    // At the end of a paragraph it takes the next one in.
    void DeleteAtCaret();
    // Backspace: steps left and deletes what it stepped over.
    void DeleteBeforeCaret();

    void CaretLeft();
    void CaretRight();
    void CaretUp();
    void CaretDown();
    void CaretHome();
    void CaretEnd();
    // The step after an inserted character: also past a trailing space.
    void InsertionStep();

    // One empty paragraph, the caret at its start.
    void Clear();
    void LayoutAll();
    void SetWidth(int width);
    // Keeps the caret at the same offset of its paragraph.
    void LayoutParagraph(int index);

    int ParagraphCount() const { return static_cast<int>(paragraphs_.size()); }
    Paragraph& ParagraphAt(int index) { return *paragraphs_[static_cast<std::size_t>(index)]; }
    Paragraph& CaretParagraph() { return ParagraphAt(caretParagraph_); }
    // The caret's offset in its paragraph.
    int CaretOffset();
    void SetCaret(int paragraph, int line, int column);
    // The caret's point relative to the document's top-left corner.
    POINT CaretPoint();

    RefPtr<TextMeasurer> measurer_;
    std::vector<RefPtr<Paragraph>> paragraphs_;
    int caretParagraph_ = 0;
    int caretLine_ = 0;
    int caretColumn_ = 0;
    bool singleLine_;

private:
    void StayOnFirstLine();
    void StepRight(bool pastTrailingSpace);
};

// The HTML font size (1..7) nearest a pixel size.
int FontSizeToHtmlSize(int pixelSize);
