#pragma once
// Draws nothing. Opaque it is an invisible hit area; transparent and of size
// 0 x 0 it is an empty pointer picture.

#include "engine/pictures/picture.h"

class BlankPicture : public Picture {
public:
    BlankPicture(SIZE size, bool transparent) : size_(size), transparent_(transparent) {}

    void Draw(POINT) override {}
    COLORREF GetPixel(POINT) override { return 0; }
    bool IsTransparentAt(POINT) override { return transparent_; }
    void GetSize(int* width, int* height) override {
        *width = size_.cx;
        *height = size_.cy;
    }

private:
    SIZE size_;
    bool transparent_;
};
