/*
 * Lays out and draws single-byte text on a pixel buffer, taking the font, colours and background
 * mode from a TextTarget. DrawTextExA turns the string into Chars, cuts them into Lines, which are
 * index ranges over those Chars, and then either measures them or hands each range to DrawRun;
 * ExtTextOutA skips the layout and draws one run. Drawing is limited by a Clip that starts as the
 * target's bounds, so a target without pixels gets an empty clip and the calls still return their
 * results. A font has to be selected first, because measuring and drawing both give up without
 * one.
 */
#include "platform/fonts/text.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/dib/pixel_format.h"

namespace {

struct Char {
    unsigned char c;
    bool underline;
};

// A half-open range [begin, end) of indices into the Char vector, not into the source string,
// where '&' may have been dropped. The width is the sum of the advances in pixels.
struct Line {
    std::size_t begin;
    std::size_t end;
    int width;
};

// Right and bottom are exclusive. Intersecting two boxes that don't touch leaves left past right
// or top past bottom, which Empty() also treats as empty.
struct Clip {
    int left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};

// A null text counts as length 0 whatever count says, so Chars never reads through it.
std::size_t Length(const char* text, int count) {
    if (!text) return 0;
    return count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
}

// The result can be shorter than n: with prefix on, "a&&b&c" gives a, &, b and an underlined c.
// Later steps index this vector, so they don't need to know about '&'.
std::vector<Char> Chars(const char* text, std::size_t n, bool prefix) {
    std::vector<Char> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (prefix && c == '&') {
            if (i + 1 >= n) break;  // a lone '&' at the end shows nothing
            const auto next = static_cast<unsigned char>(text[++i]);
            out.push_back({next, next != '&'});
            continue;
        }
        out.push_back({c, false});
    }
    return out;
}

int Advance(HFONT font, unsigned char c) { return font->GlyphOf(c).advance; }

int Width(HFONT font, const std::vector<Char>& chars, std::size_t b, std::size_t e) {
    int w = 0;
    for (std::size_t i = b; i < e; ++i) w += Advance(font, chars[i].c);
    return w;
}

// One paragraph [b, e) cut into lines no wider than maxWidth where spaces allow.
void Wrap(HFONT font, const std::vector<Char>& chars, std::size_t b, std::size_t e, int maxWidth,
          std::vector<Line>& lines) {
    std::size_t start = b;
    // The body runs at least once, so an empty paragraph still yields one empty line and keeps its
    // height. With advances of 10 and maxWidth 35, "ab cd" reaches 40 at 'c', goes back to the
    // space at index 2, stores [0, 2) with width 20 and restarts at index 3.
    do {
        int width = 0;
        std::size_t breakAt = 0;  // first space after a word on this line; 0 = none
        bool sawWord = false;
        std::size_t i = start;
        bool broke = false;
        while (i < e) {
            const unsigned char c = chars[i].c;
            if (c == ' ') {
                // Only the first space of a gap is remembered, so the cut line's width leaves out
                // the whole gap. Spaces before the first word are no break point, as cutting there
                // would give a line without a word.
                if (sawWord && (i == start || chars[i - 1].c != ' ')) breakAt = i;
                width += Advance(font, c);
                ++i;
                continue;
            }
            const int w = width + Advance(font, c);
            // Without a break point the word stays whole and runs past maxWidth. Only a non-space
            // character can trigger the cut, so trailing spaces never open a new line.
            if (w > maxWidth && breakAt > start) {
                lines.push_back({start, breakAt, Width(font, chars, start, breakAt)});
                start = breakAt;
                while (start < e && chars[start].c == ' ') ++start;
                broke = true;
                break;
            }
            sawWord = true;
            width = w;
            ++i;
        }
        if (!broke) {
            lines.push_back({start, e, width});
            return;
        }
    } while (start < e);
}

std::vector<Line> Lines(HFONT font, const std::vector<Char>& chars, UINT format, int maxWidth) {
    std::vector<Line> lines;
    // CR and LF are not split off here; they stay in the run and are measured and drawn through
    // their own glyphs.
    if (format & DT_SINGLELINE) {
        lines.push_back({0, chars.size(), Width(font, chars, 0, chars.size())});
        return lines;
    }
    std::size_t b = 0;
    for (;;) {
        std::size_t e = b;
        while (e < chars.size() && chars[e].c != '\r' && chars[e].c != '\n') ++e;
        if (format & DT_WORDBREAK) {
            Wrap(font, chars, b, e, maxWidth, lines);
        } else {
            lines.push_back({b, e, Width(font, chars, b, e)});
        }
        if (e >= chars.size()) break;
        b = e + 1;
        // CR LF is one break; without this step the LF would add an empty line.
        if (chars[e].c == '\r' && b < chars.size() && chars[b].c == '\n') ++b;
        // "a\n" therefore gives one line, while "a\n\nb" gives three, the middle one empty.
        if (b >= chars.size()) break;  // a final line break opens no empty line
    }
    return lines;
}

Clip Intersect(const Clip& a, const Clip& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Clip TargetClip(const TextTarget& dc) {
    if (!dc.pixels.pixels) return {0, 0, 0, 0};
    return {0, 0, dc.pixels.width, dc.pixels.height};
}

// Takes exclusive right and bottom edges and trims them to the clip before touching pixels. The
// early return also keeps PackColor and FillRawSpan from running on a target without pixels.
void FillBox(const TextTarget& dc, const Clip& clip, int l, int t, int r, int b, COLORREF color) {
    const Clip box = Intersect(clip, {l, t, r, b});
    if (box.Empty()) return;
    const DWORD raw = PackColor(dc.pixels, color);
    for (int y = box.top; y < box.bottom; ++y) FillRawSpan(dc.pixels, box.left, y, box.right - box.left, raw);
}

// Draws characters with the pen starting at x and the line's top at y;
// returns the pen's end.
int DrawRun(const TextTarget& dc, const Clip& clip, const Char* chars, std::size_t n, int x, int y,
            const int* dx) {
    HFONT font = dc.font;
    const TEXTMETRICA& tm = font->Metrics();
    // Glyph tops are measured upwards from the baseline: with y 10, an ascent of 12 and g.top 9,
    // the baseline is 22 and the first glyph row lands on 13.
    const int baseline = y + tm.tmAscent;
    const DWORD raw = PackColor(dc.pixels, dc.textColor);
    int pen = x;
    for (std::size_t k = 0; k < n; ++k) {
        const FontObject::Glyph& g = font->GlyphOf(chars[k].c);
        // A caller's dx moves the pen and sets the underline's length, but the glyph's own shape
        // and offsets stay the same.
        const int advance = dx ? dx[k] : g.advance;
        const int gx0 = pen + g.left;
        const int gy0 = baseline - g.top;
        // Skips a glyph wholly outside the clip; one that is partly inside is tested again by row
        // and by pixel below.
        if (gx0 < clip.right && gx0 + g.width > clip.left && gy0 < clip.bottom && gy0 + g.rows > clip.top) {
            for (int row = 0; row < g.rows; ++row) {
                const int py = gy0 + row;
                if (py < clip.top || py >= clip.bottom) continue;
                const std::uint8_t* bits = &g.bits[static_cast<std::size_t>(row) * g.pitch];
                for (int col = 0; col < g.width; ++col) {
                    // One bit per pixel, leftmost in the top bit: column 10 is tested in byte 1
                    // with mask 0x20.
                    if (!(bits[col >> 3] & (0x80 >> (col & 7)))) continue;
                    const int px = gx0 + col;
                    if (px >= clip.left && px < clip.right) WriteRawPixel(dc.pixels, px, py, raw);
                }
            }
        }
        // The '&' underline covers this character's advance only, whereas the font's own underline
        // and strike-out below cover the whole run from x to the final pen.
        if (chars[k].underline) {
            const int top = baseline + font->UnderlineOffset();
            FillBox(dc, clip, pen, top, pen + advance, top + font->UnderlineThickness(), dc.textColor);
        }
        pen += advance;
    }
    if (font->LogFont().lfUnderline) {
        const int top = baseline + font->UnderlineOffset();
        FillBox(dc, clip, x, top, pen, top + font->UnderlineThickness(), dc.textColor);
    }
    if (font->LogFont().lfStrikeOut) {
        const int top = baseline + font->StrikeOutOffset();
        FillBox(dc, clip, x, top, pen, top + font->StrikeOutThickness(), dc.textColor);
    }
    return pen;
}

}  // namespace

COLORREF SetTextColor(TextTarget& dc, COLORREF color) { return std::exchange(dc.textColor, color); }
COLORREF SetBkColor(TextTarget& dc, COLORREF color) { return std::exchange(dc.bkColor, color); }
int SetBkMode(TextTarget& dc, int mode) {
    // An unknown mode leaves the state untouched, and 0 can't be mistaken for either valid mode.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(dc.bkMode, mode);
}
// Only the pointer is swapped; neither font is freed here.
HFONT SelectFont(TextTarget& dc, HFONT font) { return std::exchange(dc.font, font); }

int DrawTextExA(TextTarget& dc, const char* text, int count, RECT* rect, UINT format,
                DRAWTEXTPARAMS* params) {
    if (!dc.font || !rect) return 0;
    const std::size_t n = Length(text, count);
    const std::vector<Char> chars = Chars(text, n, !(format & DT_NOPREFIX));
    // Counts source bytes, including each '&' that isn't shown.
    if (params) params->uiLengthDrawn = static_cast<UINT>(n);
    if (chars.empty()) {
        // Also reached by text that is just one '&', which leaves no characters to show.
        if (format & DT_CALCRECT) rect->right = rect->left, rect->bottom = rect->top;
        return 0;
    }
    const TEXTMETRICA& tm = dc.font->Metrics();
    // The external leading is added to each line, the last one included, so it is part of the
    // returned height.
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const int boxWidth = rect->right - rect->left;
    const std::vector<Line> lines = Lines(dc.font, chars, format, boxWidth);
    const int height = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        // In a box 100 wide, lines of 60 and 130 give 130, but a single line of 60 shrinks the box
        // to 60.
        rect->right = rect->left + (lines.size() > 1 ? std::max(boxWidth, widest) : widest);
        rect->bottom = rect->top + height;
        return height;
    }

    int y = rect->top;
    int answer = height;
    // DT_BOTTOM wins when both flags are set. For DT_VCENTER with top 10, bottom 50 and a line
    // height of 16, y becomes 22 and the answer 28. A line taller than the box starts above its
    // top.
    if (format & DT_SINGLELINE) {
        if (format & DT_BOTTOM) {
            y = rect->bottom - lineHeight;
            answer = y - rect->top + lineHeight;
        } else if (format & DT_VCENTER) {
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
            answer = y - rect->top + lineHeight;
        }
    }
    // DT_NOCLIP lifts only the rectangle's limit; the target's bounds still apply.
    Clip clip = TargetClip(dc);
    if (!(format & DT_NOCLIP)) clip = Intersect(clip, {rect->left, rect->top, rect->right, rect->bottom});
    if (clip.Empty()) return answer;
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER) {
            x = rect->left + (boxWidth - l.width) / 2;
        } else if (format & DT_RIGHT) {
            x = rect->right - l.width;
        }
        // The background goes down before the glyphs, which it would otherwise cover.
        if (dc.bkMode == OPAQUE) FillBox(dc, clip, x, y, x + l.width, y + lineHeight, dc.bkColor);
        DrawRun(dc, clip, chars.data() + l.begin, l.end - l.begin, x, y, nullptr);
        y += lineHeight;
    }
    return answer;
}

int DrawTextA(TextTarget& dc, const char* text, int count, RECT* rect, UINT format) {
    return DrawTextExA(dc, text, count, rect, format, nullptr);
}

// Bytes are measured as they stand, so '&' has its normal width here, unlike in DrawTextExA.
BOOL GetTextExtentExPointA(TextTarget& dc, const char* text, int count, int maxExtent, int* fit,
                           int* dx, SIZE* size) {
    if (!dc.font || count < 0 || (count > 0 && !text)) return FALSE;
    int width = 0;
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        width += Advance(dc.font, static_cast<unsigned char>(text[i]));
        if (dx) dx[i] = width;
        // The loop goes on after the limit is passed because dx and size cover the whole text.
        // Advances of 5, 7 and 6 with maxExtent 12 give dx 5, 12, 18 and a fit of 2.
        if (width <= maxExtent) fitting = i + 1;
    }
    if (fit) *fit = fitting;
    if (size) *size = SIZE{width, dc.font->Metrics().tmHeight};
    return TRUE;
}

BOOL GetTextExtentPoint32A(TextTarget& dc, const char* text, int count, SIZE* size) {
    // The extent of 0 has no effect, since no fit is asked for.
    return GetTextExtentExPointA(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsA(TextTarget& dc, TEXTMETRICA* metrics) {
    if (!dc.font || !metrics) return FALSE;
    *metrics = dc.font->Metrics();
    return TRUE;
}

BOOL ExtTextOutA(TextTarget& dc, int x, int y, UINT options, const RECT* rect, const char* text,
                 UINT count, const int* dx) {
    if (!dc.font || (count > 0 && !text)) return FALSE;
    Clip clip = TargetClip(dc);
    // ETO_OPAQUE fills the rectangle whatever the background mode; the OPAQUE mode below
    // separately fills the box behind the text.
    if (rect && (options & ETO_OPAQUE)) FillBox(dc, clip, rect->left, rect->top, rect->right, rect->bottom, dc.bkColor);
    if (rect && (options & ETO_CLIPPED)) clip = Intersect(clip, {rect->left, rect->top, rect->right, rect->bottom});
    std::vector<Char> chars(count);
    int width = 0;
    for (UINT i = 0; i < count; ++i) {
        chars[i] = {static_cast<unsigned char>(text[i]), false};
        // The total is needed before drawing, so that the background can be painted under all the
        // glyphs first.
        width += dx ? dx[i] : Advance(dc.font, chars[i].c);
    }
    if (clip.Empty()) return TRUE;
    if (dc.bkMode == OPAQUE) FillBox(dc, clip, x, y, x + width, y + dc.font->Metrics().tmHeight, dc.bkColor);
    DrawRun(dc, clip, chars.data(), chars.size(), x, y, dx);
    return TRUE;
}

BOOL TextOutA(TextTarget& dc, int x, int y, const char* text, int count) {
    // Must come before the cast, which would turn a negative count into a huge unsigned one.
    if (count < 0) return FALSE;
    return ExtTextOutA(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}
