/*
 * Answers for a solid block that is opaque at each point and takes its size from the constructor.
 */
#pragma once
// A rectangle filled with one raw pixel value (the text caret).

#include "engine/pictures/picture.h"

class FilledRectPicture : public Picture {
public:
    FilledRectPicture(SIZE size, DWORD colour) : size_(size), colour_(colour) {}

    void Draw(POINT at) override;
    // The stored value comes back unconverted, and the point is not checked against the size.
    COLORREF GetPixel(POINT) override { return colour_; }
    bool IsTransparentAt(POINT) override { return false; }
    void GetSize(int* width, int* height) override {
        *width = size_.cx;
        *height = size_.cy;
    }

    DWORD Colour() const { return colour_; }
    void SetColour(DWORD colour) { colour_ = colour; }

private:
    SIZE size_;
    DWORD colour_;
};
