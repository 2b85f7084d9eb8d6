#pragma once
// The program's two fonts (0: the base font, 1: the second font), each a
// face and a size percentage, and the character set of every font the
// program makes.

#include "engine/config/strings.h"
#include "platform/gdi/gdi_text.h"

class Registry;

// Style bits: 2 italic, 4 underline, 8 strike-out.
constexpr int kFontItalic = 2;
constexpr int kFontUnderline = 4;
constexpr int kFontStrikeOut = 8;

HFONT CreateFontHandle(int height, const char* face, int weight, int style, int charset);
// Height = size x the font's percentage / 100; font is 0 or 1 (any other
// number is taken as 1).
HFONT CreateAppFont(int font, int size, int weight, int style);
HFONT CreateFontWithFace(int size, const char* face, int weight, int style);

bool FontIsInstalled(HDC dc, const char* face);
// The first face of the list (ended by null or an empty text) that is
// installed, else null.
const char* FirstInstalledFont(const char* const* faces, HDC dc);

// The character set from a configured value: itself up to 255, 238 for 852
// (the code page's number), else 1; then the installed faces for both fonts.
void InitAppFonts(int value);
void SetBaseFont(const char* face, int percentage);
void SetSecondFont(const char* face, int percentage);
// The start-up order: "\TROVIK\Charset", then "\TROVIK\BaseFont" with
// "\TROVIK\BaseFontScale", then "\TROVIK\SecondFont" with
// "\TROVIK\SecondFontScale", so a configured face wins.
void SetUpAppFonts(Registry& registry);

const String& AppFontFace(int font);
int AppFontPercentage(int font);
int AppFontCharset();
// Back to "Arial" and "Times New Roman" at 100 and character set 255.
void ResetAppFonts();
