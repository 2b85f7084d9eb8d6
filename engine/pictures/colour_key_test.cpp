/*
 * Makes a small text picture and, where hardware colour keys are switched on, runs the self test
 * on its surface before handing it back.
 */
#include "engine/pictures/colour_key_test.h"

#include "engine/pictures/app_fonts.h"

RefPtr<TextPicture> ColourKeyTestPicture(ScreenSurfaces& screen) {
    HFONT font = CreateFontHandle(19, "Arial", 0, 0, EASTEUROPE_CHARSET);
    RefPtr<TextPicture> picture = MakeRef<TextPicture>(font, " ", RGB(255, 255, 255), 0, SIZE{0, 0});
    picture->SetText("Jo", SIZE{-1, -1});
    if (screen.hardwareColourKey_ && picture->GetSurface()) ColourKeySelfTest(screen, *picture->GetSurface());
    return picture;
}
