/*
 * Displays running time by rewriting a text picture; Update compares whole display units, so most
 * frames leave the text alone.
 */
#include "framework/widgets/clock_sprite.h"

#include <cstdio>

#include "engine/files/clock.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"

// 83450 ms gives "01:23:45" with hundredths and "01:23" without. Minutes wrap at 60, so a full
// hour shows as 00 again.
String FormatClockText(int d, bool hundredths) {
    char text[32];
    if (hundredths)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", (d / 60000) % 60, (d / 1000) % 60, (d / 10) % 100);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", (d / 60000) % 60, (d / 1000) % 60);
    return String(text);
}

ClockSprite::ClockSprite(POINT pos, bool hundredths)
    : PictureSprite(pos), startTime_(NowMs()), hundredths_(hundredths) {
    SetName("ClockSprite");
    picture_ = MakeRef<TextPicture>(CreateAppFont(0, 22, 0, 0), "", static_cast<COLORREF>(0xAADC), 0u, SIZE{0, 0});
}

TextPicture& ClockSprite::Text() { return static_cast<TextPicture&>(*picture_); }

void ClockSprite::Start() {
    startTime_ = NowMs();
    // In either unit this differs from time 0, so the Update below writes the text at once instead
    // of leaving the old one.
    lastShown_ = -1000;
    Update();
}

void ClockSprite::Update() {
    if (!IsActive()) return;
    const int d = static_cast<int>(NowMs() - startTime_);
    const int unit = hundredths_ ? 10 : 1000;
    if (d / unit != lastShown_ / unit) Text().SetTextString(FormatClockText(d, hundredths_), SIZE{-1, -1});
    lastShown_ = d;
}
