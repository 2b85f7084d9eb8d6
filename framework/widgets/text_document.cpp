/*
 * Lays text out into lines and moves a caret through them. Paragraph::Layout measures the text,
 * lets BreakLine cut it and AlignLine shift each line; edits change text_ and lay the paragraph
 * out again. The caret's line and column fit only the current lines, so edits carry it across a
 * layout as a character offset. One offset can mean the end of a line or the start of the next,
 * which the stepping methods have to tell apart. A single-line document refuses a character that
 * would need a second line.
 */
#include "framework/widgets/text_document.h"

#include <algorithm>

#include "engine/pictures/app_fonts.h"

namespace {

bool IsBlank(char ch) { return ch == 0 || ch == '\t' || ch == ' '; }

// Shifts a line's positions for the paragraph's alignment. The line's right
// end leaves out a trailing space or tab.
void AlignLine(TextLine& line, const char* chars, int width, int alignment) {
    std::vector<int>& p = line.positions_;
    const int n = line.Count();
    int right = p.back();
    if (n > 0 && (chars[n - 1] == ' ' || chars[n - 1] == '\t')) right = p[static_cast<std::size_t>(n - 1)];
    const int extent = right - p.front();
    int first = 0;
    switch (alignment) {
        case kAlignCentre: first = (width - extent) / 2; break;
        case kAlignRight: first = width - extent; break;
        // Justified lines are laid out as left-aligned ones: left unshifted,
        // a wrapped line would start where the text before it ended.
        default: first = 0; break;
    }
    // A wrapped line arrives with positions counted from the paragraph's start: centred in width
    // 100, a line from 50 to 110 has extent 60 and first 20, so it shifts by -30 and runs from 20
    // to 80.
    const int shift = first - p.front();
    for (int& x : p) x += shift;
}

}  // namespace

HFONT TextStyle::CreateFont() const {
    return CreateAppFont(font_, size_, (styleFlags_ & kTextBold) ? 700 : 0, styleFlags_ & kTextItalic);
}

std::vector<int> TextMeasurer::Measure(const String& text, const TextStyle& style) {
    const int n = text.Length();
    std::vector<int> positions(static_cast<std::size_t>(n) + 1, 0);
    if (n == 0) return positions;
    HDC dc = GetDC(nullptr);
    HFONT font = style.CreateFont();
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    // Slot 0 stays 0 and the n extents follow it. Without a place for the fit count GDI ignores
    // the maximum width and measures all characters.
    GetTextExtentExPointA(dc, text.c_str(), n, 0, nullptr, positions.data() + 1, &size);
    // The font must leave the device context before it is deleted.
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return positions;
}

// Walks until the text ends or a character passes the width. With characters of 10 pixels and
// width 35, "ab cd" stops at 40, and the blank at index 2 gives 3: "ab " stays and "cd" wraps. For
// a count of 1 or more the result is at least 1, which keeps the loop in Layout moving.
int BreakLine(const char* text, int count, const int* positions, int width) {
    int lastBlank = -1;
    int i = 0;
    for (;;) {
        if (i == count) return count;
        if (IsBlank(text[i])) lastBlank = i;
        ++i;
        if (positions[i] - positions[0] > width) break;
    }
    // A blank that crosses the edge hangs over it instead of starting the next line.
    if (IsBlank(text[i - 1])) return i;
    if (lastBlank >= 0) return lastBlank + 1;
    // A character wider than the whole line still takes a line of its own.
    return std::max(i - 1, 1);
}

void Paragraph::Layout(TextMeasurer& measurer) {
    lines_.clear();
    const std::vector<int> measured = measurer.Measure(text_, *style_);
    const int n = text_.Length();
    const char* chars = text_.c_str();
    if (n == 0) {
        // An empty paragraph still gets a line with one position, so the caret has a column 0 and
        // the paragraph a height.
        TextLine line;
        line.positions_.push_back(0);
        AlignLine(line, chars, width_, style_->alignment_);
        lines_.push_back(std::move(line));
        return;
    }
    int offset = 0;
    while (offset < n) {
        const int c = BreakLine(chars + offset, n - offset, measured.data() + offset, width_);
        TextLine line;
        line.first_ = offset;
        // Takes c + 1 positions: the right edge of the last character is also where the next line
        // starts.
        line.positions_.assign(measured.begin() + offset, measured.begin() + offset + c + 1);
        AlignLine(line, chars + offset, width_, style_->alignment_);
        lines_.push_back(std::move(line));
        offset += c;
    }
}

int Paragraph::OffsetOf(int line, int column) const {
    int offset = column;
    for (int l = 0; l < line && l < LineCount(); ++l) offset += LastColumn(l);
    return offset;
}

void Paragraph::LineColumnOf(int offset, int* line, int* column) const {
    int rest = offset;
    for (int l = 0; l < LineCount(); ++l) {
        const int count = LastColumn(l);
        if (rest < count) {
            *line = l;
            *column = rest;
            return;
        }
        rest -= count;
    }
    *line = std::max(LineCount() - 1, 0);
    *column = LineCount() > 0 ? LastColumn(*line) : 0;
}

int Paragraph::EndCaret(int line) const {
    const TextLine& l = Line(line);
    const int n = l.Count();
    if (n > 0 && text_[l.first_ + n - 1] == ' ') return n - 1;
    return n;
}

int Paragraph::NearestColumn(int line, int x) const {
    const std::vector<int>& p = Line(line).positions_;
    const int last = static_cast<int>(p.size()) - 1;
    if (x < p[0]) return 0;
    if (x < width_) {
        for (int i = 1; i <= last; ++i) {
            if (x < p[static_cast<std::size_t>(i)]) {
                const int before = x - p[static_cast<std::size_t>(i - 1)];
                const int after = p[static_cast<std::size_t>(i)] - x;
                // A point exactly halfway goes to the left boundary.
                return after < before ? i : i - 1;
            }
        }
    }
    return last;
}

TextDocument::TextDocument(bool singleLine, RefPtr<TextMeasurer> measurer, RefPtr<Paragraph> first)
    : measurer_(std::move(measurer)), singleLine_(singleLine) {
    paragraphs_.push_back(std::move(first));
    paragraphs_.front()->Layout(*measurer_);
}

int TextDocument::CaretOffset() { return CaretParagraph().OffsetOf(caretLine_, caretColumn_); }

void TextDocument::SetCaret(int paragraph, int line, int column) {
    caretParagraph_ = paragraph;
    caretLine_ = line;
    caretColumn_ = column;
}

void TextDocument::LayoutParagraph(int index) {
    Paragraph& p = ParagraphAt(index);
    if (index != caretParagraph_) {
        p.Layout(*measurer_);
        return;
    }
    // Read before Layout, while line and column still match the old lines, even if text_ has
    // already changed.
    const int offset = CaretOffset();
    p.Layout(*measurer_);
    p.LineColumnOf(offset, &caretLine_, &caretColumn_);
    StayOnFirstLine();
}

void TextDocument::StayOnFirstLine() {
    if (!singleLine_) return;
    while (caretLine_ > 0) CaretLeft();
}

bool TextDocument::InsertChar(char ch) {
    Paragraph& p = CaretParagraph();
    const int offset = CaretOffset();
    if (ch == 13) {
        if (singleLine_) return false;
        // Enter moves the text after the caret into a new paragraph that shares the style.
        auto next = MakeRef<Paragraph>(p.width_, p.style_);
        next->text_ = String(p.text_.View().substr(static_cast<std::size_t>(std::min(offset, p.text_.Length()))));
        next->Layout(*measurer_);
        paragraphs_.insert(paragraphs_.begin() + caretParagraph_ + 1, next);
        // The insert leaves p valid: it refers to the paragraph object, not to the vector's slot.
        p.text_.Erase(offset, -1);
    } else {
        p.text_.InsertChar(offset, ch);
    }
    p.Layout(*measurer_);
    // This puts the caret before the new character, or at the end of the split paragraph;
    // InsertionStep then carries it past the character or into the new paragraph.
    p.LineColumnOf(offset, &caretLine_, &caretColumn_);
    if (singleLine_ && p.LineCount() > 1) {
        p.text_.Erase(offset, 1);
        p.Layout(*measurer_);
        p.LineColumnOf(offset, &caretLine_, &caretColumn_);
        StayOnFirstLine();
        return false;
    }
    InsertionStep();
    return true;
}

void TextDocument::InsertString(const char* text) {
    if (!text) return;
    for (const char* c = text; *c; ++c)
        if (!InsertChar(*c)) return;
}

void TextDocument::DeleteAtCaret() {
    Paragraph& p = CaretParagraph();
    const int lastLine = p.LineCount() - 1;
    if (caretLine_ == lastLine && caretColumn_ == p.LastColumn(lastLine)) {
        if (caretParagraph_ + 1 >= ParagraphCount()) return;
        const auto next = paragraphs_.begin() + caretParagraph_ + 1;
        // The text taken in gets this paragraph's style.
        p.text_.Append((*next)->text_.c_str());
        paragraphs_.erase(next);
    } else {
        p.text_.Erase(CaretOffset(), 1);
    }
    LayoutParagraph(caretParagraph_);
}

void TextDocument::DeleteBeforeCaret() {
    const int paragraph = caretParagraph_;
    const int offset = CaretOffset();
    const int column = caretColumn_;
    CaretLeft();
    // From the start of a line cut inside a word the step only crosses the
    // line break; the character before the caret lies one step further.
    if (caretParagraph_ == paragraph && offset > 0 && CaretOffset() == offset) {
        CaretLeft();
        DeleteAtCaret();
        return;
    }
    if (caretColumn_ != column) DeleteAtCaret();
}

void TextDocument::CaretLeft() {
    if (caretColumn_ > 0) {
        --caretColumn_;
    } else if (caretLine_ > 0) {
        --caretLine_;
        caretColumn_ = CaretParagraph().EndCaret(caretLine_);
    } else if (caretParagraph_ > 0) {
        --caretParagraph_;
        caretLine_ = CaretParagraph().LineCount() - 1;
        caretColumn_ = CaretParagraph().EndCaret(caretLine_);
    }
}

void TextDocument::StepRight(bool pastTrailingSpace) {
    Paragraph& p = CaretParagraph();
    // Walking right leaves a line before its trailing space, while typing has to stand after the
    // space just entered.
    const int limit = pastTrailingSpace ? p.LastColumn(caretLine_) : p.EndCaret(caretLine_);
    if (caretColumn_ < limit) {
        ++caretColumn_;
    } else if (caretLine_ + 1 < p.LineCount()) {
        ++caretLine_;
        caretColumn_ = 0;
    } else if (caretParagraph_ + 1 < ParagraphCount()) {
        SetCaret(caretParagraph_ + 1, 0, 0);
    }
    StayOnFirstLine();
}

void TextDocument::CaretRight() { StepRight(false); }

void TextDocument::InsertionStep() { StepRight(true); }

void TextDocument::CaretUp() {
    // Taken before the line changes. No earlier x is remembered, so a short line on the way can
    // pull the caret left for the moves that follow.
    const int x = CaretParagraph().Line(caretLine_).positions_[static_cast<std::size_t>(caretColumn_)];
    if (caretLine_ > 0) {
        --caretLine_;
    } else if (caretParagraph_ > 0) {
        --caretParagraph_;
        caretLine_ = CaretParagraph().LineCount() - 1;
    } else {
        return;
    }
    caretColumn_ = CaretParagraph().NearestColumn(caretLine_, x);
}

void TextDocument::CaretDown() {
    if (singleLine_) return;
    const int x = CaretParagraph().Line(caretLine_).positions_[static_cast<std::size_t>(caretColumn_)];
    if (caretLine_ + 1 < CaretParagraph().LineCount()) {
        ++caretLine_;
    } else if (caretParagraph_ + 1 < ParagraphCount()) {
        ++caretParagraph_;
        caretLine_ = 0;
    } else {
        return;
    }
    caretColumn_ = CaretParagraph().NearestColumn(caretLine_, x);
}

void TextDocument::CaretHome() { caretColumn_ = 0; }

void TextDocument::CaretEnd() { caretColumn_ = CaretParagraph().LastColumn(caretLine_); }

void TextDocument::Clear() {
    // Reset first: the caret's paragraph may be dropped next, and LayoutAll reads the caret.
    SetCaret(0, 0, 0);
    paragraphs_.resize(1);
    paragraphs_.front()->text_.Clear();
    LayoutAll();
}

void TextDocument::LayoutAll() {
    for (int i = 0; i < ParagraphCount(); ++i) LayoutParagraph(i);
}

void TextDocument::SetWidth(int width) {
    for (auto& p : paragraphs_) p->width_ = width;
    LayoutAll();
}

POINT TextDocument::CaretPoint() {
    int y = 0;
    for (int i = 0; i < caretParagraph_; ++i) y += ParagraphAt(i).Height();
    Paragraph& p = CaretParagraph();
    y += caretLine_ * p.style_->LineHeight();
    const int x = p.Line(caretLine_).positions_[static_cast<std::size_t>(caretColumn_)];
    return POINT{x, y};
}

int FontSizeToHtmlSize(int pixelSize) {
    // The bounds are inclusive: 14 gives 2, 15 gives 3, and sizes above 32 give 7.
    if (pixelSize <= 10) return 1;
    if (pixelSize <= 14) return 2;
    if (pixelSize <= 18) return 3;
    if (pixelSize <= 22) return 4;
    if (pixelSize <= 26) return 5;
    if (pixelSize <= 32) return 6;
    return 7;
}
