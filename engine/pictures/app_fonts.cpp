/*
 * Keeps the face, scale and character set of the program's two fonts in one static record and
 * makes GDI fonts from it. InitAppFonts picks installed faces, and the setters replace a face
 * together with its percentage. Configured faces must be set after InitAppFonts, which overwrites
 * both faces.
 */
#include "engine/pictures/app_fonts.h"

#include <cstdio>

#include "engine/config/registry.h"

namespace {

struct AppFont {
    String face;
    int percentage = 100;
};

struct AppFonts {
    AppFont fonts[2] = {{"Arial", 100}, {"Times New Roman", 100}};
    int charset = 255;
};

AppFonts& Fonts() {
    static AppFonts fonts;
    return fonts;
}

const AppFont& FontNumber(int font) { return Fonts().fonts[font == 0 ? 0 : 1]; }

// Called only when a matching font exists, so one call proves the face is installed; returning 0
// ends the enumeration.
int StopAtFirst(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

}  // namespace

// The caller owns the handle and frees it with DeleteObject. A face name longer than the
// structure's field is cut to fit.
HFONT CreateFontHandle(int height, const char* face, int weight, int style, int charset) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = (style & kFontItalic) ? 1 : 0;
    lf.lfUnderline = (style & kFontUnderline) ? 1 : 0;
    lf.lfStrikeOut = (style & kFontStrikeOut) ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(charset);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "");
    return CreateFontIndirectA(&lf);
}

HFONT CreateAppFont(int font, int size, int weight, int style) {
    const AppFont& f = FontNumber(font);
    // Multiplies before dividing, since percentage / 100 alone would be 0 below 100. Size 15 at 85
    // percent gives 1275 / 100, cut to 12.
    return CreateFontHandle(size * f.percentage / 100, f.face.c_str(), weight, style, Fonts().charset);
}

HFONT CreateFontWithFace(int size, const char* face, int weight, int style) {
    return CreateFontHandle(size, face, weight, style, Fonts().charset);
}

bool FontIsInstalled(HDC dc, const char* face) {
    LOGFONTA lf;
    // DEFAULT_CHARSET makes the enumeration match the face in any character set.
    lf.lfCharSet = DEFAULT_CHARSET;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face ? face : "");
    bool found = false;
    EnumFontFamiliesExA(dc, &lf, StopAtFirst, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

const char* FirstInstalledFont(const char* const* faces, HDC dc) {
    for (; faces && *faces && **faces; ++faces) {
        if (FontIsInstalled(dc, *faces)) return *faces;
    }
    return nullptr;
}

// Changes faces and character set but leaves both percentages as they are.
void InitAppFonts(int value) {
    AppFonts& fonts = Fonts();
    if (value >= 0 && value <= 255) {
        fonts.charset = value;
    } else if (value == 852) {
        fonts.charset = EASTEUROPE_CHARSET;
    } else {
        fonts.charset = DEFAULT_CHARSET;
    }
    static const char* const kBaseFaces[] = {"Arial", "Microsoft Sans Serif", "Tahoma", nullptr};
    HDC dc = GetDC(nullptr);
    const char* base = FirstInstalledFont(kBaseFaces, dc);
    fonts.fonts[0].face = base ? base : "Arial";
    // Falls back to the base face, so that one must be chosen first.
    fonts.fonts[1].face = FontIsInstalled(dc, "Times New Roman") ? String("Times New Roman") : fonts.fonts[0].face;
    ReleaseDC(nullptr, dc);
}

void SetBaseFont(const char* face, int percentage) { Fonts().fonts[0] = AppFont{String(face), percentage}; }

void SetSecondFont(const char* face, int percentage) { Fonts().fonts[1] = AppFont{String(face), percentage}; }

void SetUpAppFonts(Registry& registry) {
    const int charset = registry.GetInt("\\TROVIK\\Charset", 0);
    // A missing or zero entry skips the search for installed faces, and the current faces and
    // character set stay in force.
    if (charset != 0) InitAppFonts(charset);
    const String base = registry.GetString("\\TROVIK\\BaseFont", "");
    if (!base.IsEmpty()) SetBaseFont(base.c_str(), registry.GetInt("\\TROVIK\\BaseFontScale", 100));
    const String second = registry.GetString("\\TROVIK\\SecondFont", "");
    if (!second.IsEmpty()) SetSecondFont(second.c_str(), registry.GetInt("\\TROVIK\\SecondFontScale", 100));
}

const String& AppFontFace(int font) { return FontNumber(font).face; }
int AppFontPercentage(int font) { return FontNumber(font).percentage; }
int AppFontCharset() { return Fonts().charset; }
void ResetAppFonts() { Fonts() = AppFonts{}; }
