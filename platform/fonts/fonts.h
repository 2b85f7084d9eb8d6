#pragma once
// Fonts over FreeType, faces found through fontconfig, drawn without
// smoothing. Text calls take the pixels and the text state of a device
// context explicitly (TextTarget), so that any device context can offer them.

#include <memory>
#include <string>
#include <vector>

#include "platform/dib/gdi_object.h"
#include "platform/gdi/gdi.h"

constexpr int LF_FACESIZE = 32;

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE GREEK_CHARSET = 161;
constexpr BYTE RUSSIAN_CHARSET = 204;
constexpr BYTE EASTEUROPE_CHARSET = 238;
constexpr BYTE OEM_CHARSET = 255;

struct LOGFONTA {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 96;
    LONG tmDigitizedAspectY = 96;
    BYTE tmFirstChar = 0x20;
    BYTE tmLastChar = 0xFF;
    BYTE tmDefaultChar = 0x1F;
    BYTE tmBreakChar = 0x20;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

class FontFace;

// A font made by CreateFontIndirectA: one face at one size.
class FontObject : public GdiObject {
public:
    ~FontObject() override;
    const LOGFONTA& LogFont() const { return logFont_; }
    const TEXTMETRICA& Metrics() const { return metrics_; }
    // The family the face was found under (e.g. "Liberation Sans" for "Arial").
    const std::string& FamilyName() const;
    int Describe(int size, void* out) const override;

    // A character of the font's code page, rendered without smoothing:
    // `rows` of `pitch` bytes, one bit per pixel, most significant first.
    struct Glyph {
        int advance = 0;
        int left = 0;  // from the pen position to the bitmap's first column
        int top = 0;   // from the baseline up to the bitmap's first row
        int width = 0;
        int rows = 0;
        int pitch = 0;
        std::vector<std::uint8_t> bits;
    };
    const Glyph& GlyphOf(unsigned char c) const;
    // The Unicode character a byte stands for in the font's character set.
    unsigned CodePointOf(unsigned char c) const;
    // Underline and strike-out bars: top offset from the baseline (positive
    // is below) and thickness.
    int UnderlineOffset() const { return underlineOffset_; }
    int UnderlineThickness() const { return underlineThickness_; }
    int StrikeOutOffset() const { return strikeOutOffset_; }
    int StrikeOutThickness() const { return strikeOutThickness_; }

private:
    friend FontObject* CreateFontIndirectA(const LOGFONTA* logFont);
    FontObject() = default;

    LOGFONTA logFont_;
    TEXTMETRICA metrics_;
    std::unique_ptr<FontFace> face_;
    const unsigned short* codePage_ = nullptr;
    mutable std::unique_ptr<Glyph> glyphs_[256];
    int underlineOffset_ = 0;
    int underlineThickness_ = 1;
    int strikeOutOffset_ = 0;
    int strikeOutThickness_ = 1;
};

using HFONT = FontObject*;

// Always gives a font when FreeType can open any face: a face that is not
// installed (see FontFamilyInstalled) is replaced by "Arial"'s. A positive
// height is the cell height (ascent + descent), a negative one the character
// height, 0 a default. Null only without any usable face.
HFONT CreateFontIndirectA(const LOGFONTA* logFont);

// Installed: fontconfig has the family itself, or the metric-compatible
// family declared for it ("Arial" -> "Liberation Sans", "Times New Roman" ->
// "Liberation Serif", "Courier New" -> "Liberation Mono"). Caseless.
bool FontFamilyInstalled(const std::string& family);

// Font enumeration.
constexpr DWORD RASTER_FONTTYPE = 0x1;
constexpr DWORD DEVICE_FONTTYPE = 0x2;
constexpr DWORD TRUETYPE_FONTTYPE = 0x4;
using FONTENUMPROCA = int (*)(const LOGFONTA* logFont, const TEXTMETRICA* metrics,
                              DWORD fontType, LPARAM param);
// Calls back once per installed family (only the asked one when lfFaceName
// is set; its name is given as asked). Returns the last callback's answer,
// or 1 when there was no call; a callback answering 0 stops the walk.
int EnumFontFamiliesExA(HDC dc, LOGFONTA* logFont, FONTENUMPROCA proc, LPARAM param, DWORD flags);

// The font set that lookups see: the system's fontconfig set by default, or
// only the fonts in the given folders (tests pin it this way). An empty list
// goes back to the system's set.
void UseFontFolders(const std::vector<std::string>& folders);
