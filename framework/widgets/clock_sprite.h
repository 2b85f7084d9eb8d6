#pragma once
// Elapsed time since the sprite started, as "mm:ss" or "mm:ss:hh".

#include "framework/widgets/picture_sprite.h"

class TextPicture;

class ClockSprite : public PictureSprite {
public:
    // Named "ClockSprite"; font 0 at size 22, colour 0xAADC.
    ClockSprite(POINT pos, bool hundredths);

    void Start() override;
    // Changes the text only when the shown value changes.
    void Update() override;

    TextPicture& Text();
    // The time shown last (ms since the start).
    int ShownMs() const { return lastShown_; }

protected:
    DWORD startTime_;
    int lastShown_ = -1000;
    bool hundredths_;
};

// "%02d:%02d:%02d" (minutes, seconds, hundredths) or "%02d:%02d".
String FormatClockText(int elapsedMs, bool hundredths);
