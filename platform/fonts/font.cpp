/*
 * Turns a LOGFONTA into a sized FreeType face with GDI-style metrics, and renders its characters
 * one by one as they are first asked for. CreateFontIndirectA picks a file, opens it, fixes the
 * pixel size and computes the metrics; GlyphOf then relies on that size, on the synthetic bold and
 * slant flags and on the code page stored there. EnumFontFamiliesExA builds a short-lived font per
 * family through the same path to report its metrics.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/crt/codepage.h"
#include "platform/fonts/code_pages.h"
#include "platform/fonts/font_face.h"
#include "platform/fonts/fonts.h"

namespace {

constexpr LONG kDefaultCellHeight = 16;
constexpr LONG kMaxHeight = 2048;

std::string FaceNameOf(const LOGFONTA& lf) {
    // A name may fill all 32 bytes without a terminator, so the scan is bounded.
    const std::size_t n = strnlen(lf.lfFaceName, LF_FACESIZE);
    return Cp1250ToUtf8(std::string_view(lf.lfFaceName, n));
}

// Nearest weight, then the asked slant.
const FontFile* BestFile(const std::vector<FontFile>& files, int weight, bool italic) {
    const FontFile* best = nullptr;
    int bestScore = 0;
    for (const FontFile& f : files) {
        // A wrong slant costs 1000, more than the widest weight gap of 900, so slant decides
        // first. Asked for 700 italic, a 400 italic scores 300 and beats a 700 upright at 1000.
        // Equal scores keep the earlier file.
        const int score = std::abs(f.weight - weight) + (f.italic != italic ? 1000 : 0);
        if (!best || score < bestScore) best = &f, bestScore = score;
    }
    return best;
}

LONG Round(double v) { return static_cast<LONG>(std::lround(v)); }

}  // namespace

bool FontFamilyInstalled(const std::string& family) { return !InstalledFamilyFiles(family).empty(); }

// Defined here because fonts.h only declares FontFace, and unique_ptr needs the complete type to
// delete it.
FontObject::~FontObject() = default;

const std::string& FontObject::FamilyName() const { return face_->File().family; }

// A null buffer asks for the size needed; a buffer that is too small gets 0 and nothing is
// written.
int FontObject::Describe(int size, void* out) const {
    constexpr int kSize = sizeof(LOGFONTA);
    if (!out) return kSize;
    if (size < kSize) return 0;
    std::memcpy(out, &logFont_, kSize);
    return kSize;
}

unsigned FontObject::CodePointOf(unsigned char c) const { return codePage_[c]; }

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (!lf) return nullptr;
    const int weight = lf->lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf->lfWeight, 1000);
    const bool italic = lf->lfItalic != 0;
    std::string name = FaceNameOf(*lf);
    // The order is the asked family, then Arial, then fontconfig's general choice; null is
    // returned only after all three give nothing or the chosen file does not open.
    std::vector<FontFile> files = InstalledFamilyFiles(name.empty() ? "Arial" : name);
    if (files.empty()) files = InstalledFamilyFiles("Arial");
    FontFile fallback;
    if (files.empty() && FallbackFontFile(fallback)) files.push_back(fallback);
    const FontFile* file = BestFile(files, weight, italic);
    if (!file) return nullptr;
    FontFace* opened = OpenFontFace(*file);
    if (!opened) return nullptr;

    HFONT font = new FontObject;
    font->logFont_ = *lf;
    font->face_.reset(opened);
    // Bold is imitated only when 600 or more is asked and the file is lighter: 700 from a 400 file
    // is emboldened, 500 is not.
    font->face_->emboldened = weight >= 600 && file->weight < 600;
    font->face_->slanted = italic && !file->italic;
    font->codePage_ = CodePageForCharset(lf->lfCharSet);

    FT_Face face = opened->Face();
    const double upem = face->units_per_EM ? face->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double winAscent = os2 ? os2->usWinAscent : face->ascender;
    double winDescent = os2 ? os2->usWinDescent : -face->descender;
    // The sum is a divisor below, so a face without usable heights gets proportions of its em
    // instead.
    if (winAscent + winDescent <= 0) winAscent = upem * 0.9, winDescent = upem * 0.2;

    // Clamping comes first, so the negation below cannot overflow.
    LONG height = std::clamp<LONG>(lf->lfHeight, -kMaxHeight, kMaxHeight);
    if (height == 0) height = kDefaultCellHeight;
    TEXTMETRICA& tm = font->metrics_;
    LONG ppem;
    if (height > 0) {
        // The cell height is shared out by the font's proportions. With 2048 units per em, ascent
        // 1854 and descent 434, height 16 gives ppem 14, ascent 13 and descent 3; taking descent
        // as the remainder keeps the sum exactly 16.
        ppem = Round(height * upem / (winAscent + winDescent));
        tm.tmAscent = Round(height * winAscent / (winAscent + winDescent));
        tm.tmDescent = height - tm.tmAscent;
    } else {
        // Here the em itself is fixed and the cell follows: with the same font, -16 gives ascent
        // 14 and descent 3, a cell of 17.
        ppem = -height;
        tm.tmAscent = Round(winAscent * ppem / upem);
        tm.tmDescent = Round(winDescent * ppem / upem);
    }
    ppem = std::max<LONG>(ppem, 1);
    const double avgUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
    LONG xppem = ppem;
    // A wanted average width sets the horizontal size alone: 10 pixels with an average of 1024
    // units in an em of 2048 gives 20.
    if (lf->lfWidth > 0) xppem = std::clamp<LONG>(Round(lf->lfWidth * upem / avgUnits), 1, kMaxHeight * 4);
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xppem), static_cast<FT_UInt>(ppem));

    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - ppem);
    if (hhea) {
        // The part of the line gap already covered by the taller Windows cell is taken off; a
        // negative rest counts as 0.
        const double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = std::max<LONG>(0, Round(gap * ppem / upem));
    }
    tm.tmAveCharWidth = std::max<LONG>(1, Round(avgUnits * xppem / upem));
    tm.tmMaxCharWidth = std::max<LONG>(1, Round((face->bbox.xMax - face->bbox.xMin) * xppem / upem));
    tm.tmWeight = weight;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = lf->lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf->lfStrikeOut ? 1 : 0;
    tm.tmCharSet = lf->lfCharSet;
    // TMPF_VECTOR | TMPF_TRUETYPE, and the "variable pitch" bit.
    tm.tmPitchAndFamily = static_cast<BYTE>(0x06 | (FT_IS_FIXED_WIDTH(face) ? 0 : 0x01));

    font->underlineThickness_ = std::max<LONG>(1, Round(face->underline_thickness * ppem / upem));
    // FreeType gives the centre of the underline, upwards positive, so the sign is turned and half
    // the thickness removed to get the top edge.
    font->underlineOffset_ = std::max<LONG>(1, Round(-face->underline_position * ppem / upem) -
                                                   font->underlineThickness_ / 2);
    // Pulls the bar up into the descent so that it stays inside the cell, though never closer than
    // one pixel below the baseline.
    if (font->underlineOffset_ + font->underlineThickness_ > tm.tmDescent)
        font->underlineOffset_ = std::max<LONG>(1, tm.tmDescent - font->underlineThickness_);
    if (os2 && os2->yStrikeoutSize > 0) {
        font->strikeOutThickness_ = std::max<LONG>(1, Round(os2->yStrikeoutSize * ppem / upem));
        // Font units count upwards but the offset counts downwards, hence the minus: 530 units at
        // ppem 16 of 2048 gives -4.
        font->strikeOutOffset_ = -Round(os2->yStrikeoutPosition * ppem / upem);
    } else {
        font->strikeOutThickness_ = font->underlineThickness_;
        font->strikeOutOffset_ = -tm.tmAscent / 3;
    }
    return font;
}

const FontObject::Glyph& FontObject::GlyphOf(unsigned char c) const {
    // The slot is filled before anything can fail, so a character that cannot be loaded is
    // remembered as an empty glyph and not tried again.
    std::unique_ptr<Glyph>& slot = glyphs_[c];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    Glyph& g = *slot;
    const unsigned cp = codePage_[c];
    // Control characters and holes of the code page take no room.
    if (cp < 0x20 || cp == 0) return g;
    FT_Face face = face_->Face();
    // A character the font lacks gives index 0, which draws the font's own missing-glyph shape.
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    const bool synthetic = face_->emboldened || face_->slanted;
    FT_Int32 flags = FT_LOAD_TARGET_MONO;
    // Embedded bitmaps cannot be sheared or thickened, so the outline is demanded.
    if (synthetic) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, flags) != 0) return g;
    FT_GlyphSlot s = face->glyph;
    FT_Pos extra = 0;
    if (synthetic && s->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (face_->slanted) {
            // Moves each point right by a fifth of its height: 10 pixels up shifts by 2, and the
            // baseline stays put.
            FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // about 11 degrees
            FT_Outline_Transform(&s->outline, &shear);
        }
        if (face_->emboldened) {
            // Widens by 1/24 of the em, in 1/64 pixels, rounded to whole pixels and at least one:
            // ppem 16 gives 64 (one pixel), ppem 48 gives 128 (two). Only the width grows, so the
            // metrics' heights still hold.
            extra = std::max<FT_Pos>(64, FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24);
            extra = (extra + 32) & ~63;
            FT_Outline_EmboldenXY(&s->outline, extra, 0);
        }
    }
    g.advance = static_cast<int>((s->advance.x + extra + 32) >> 6);
    // The advance is already set, so a failed rendering still takes its room in the text.
    if (FT_Render_Glyph(s, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& b = s->bitmap;
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    // Rows are packed to whole bytes, 9 pixels taking 2, whatever padding FreeType's rows have.
    g.pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<std::size_t>(g.pitch) * g.rows, 0);
    for (int y = 0; y < g.rows; ++y) {
        // A negative pitch means the bottom row is stored first, so the rows are read from the end
        // to come out top down.
        const unsigned char* src = b.pitch >= 0 ? b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch
                                                : b.buffer + static_cast<std::ptrdiff_t>(g.rows - 1 - y) * -b.pitch;
        std::memcpy(&g.bits[static_cast<std::size_t>(y) * g.pitch], src, static_cast<std::size_t>(g.pitch));
    }
    return g;
}

int EnumFontFamiliesExA(HDC /*dc*/, LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM param,
                        DWORD /*flags*/) {
    if (!logFont || !proc) return 0;
    std::vector<std::string> names;
    const std::string asked = FaceNameOf(*logFont);
    if (!asked.empty()) {
        if (FontFamilyInstalled(asked)) names.push_back(asked);
    } else {
        names = InstalledFamilies();
    }
    int answer = 1;
    for (const std::string& name : names) {
        LOGFONTA lf;
        lf.lfHeight = 16;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = logFont->lfCharSet == DEFAULT_CHARSET ? EASTEUROPE_CHARSET : logFont->lfCharSet;
        const std::string bytes = Utf8ToCp1250(name, '?');
        // The zero-filled array keeps its last byte, so a cut name still ends in a terminator.
        std::strncpy(lf.lfFaceName, bytes.c_str(), LF_FACESIZE - 1);
        HFONT font = CreateFontIndirectA(&lf);
        TEXTMETRICA tm = font ? font->Metrics() : TEXTMETRICA{};
        // The metrics were copied, so the font can go before the callback runs.
        DeleteObject(font);
        answer = proc(&lf, &tm, TRUETYPE_FONTTYPE, param);
        if (answer == 0) break;
    }
    return answer;
}
