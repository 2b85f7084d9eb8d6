/*
 * Hands out brushes behind the common object handle and answers record queries through each
 * object's own Describe. Stock brushes are static, so they share one instance across callers.
 */
#include "platform/dib/gdi_object.h"

#include <cstring>

HGDIOBJ GetStockObject(int index) {
    static BrushObject white(RGB(255, 255, 255));
    static BrushObject black(RGB(0, 0, 0));
    switch (index) {
        case WHITE_BRUSH: return &white;
        case BLACK_BRUSH: return &black;
        default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object) {
    if (!object) return FALSE;
    // These two have static storage and must not reach delete; the call still reports success.
    if (object == GetStockObject(WHITE_BRUSH) || object == GetStockObject(BLACK_BRUSH)) return TRUE;
    delete object;
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    if (!object || size < 0) return 0;
    return object->Describe(size, out);
}

int BrushObject::Describe(int size, void* out) const {
    constexpr int kSize = sizeof(LOGBRUSH);
    if (!out) return kSize;
    if (size < kSize) return 0;
    LOGBRUSH b;
    b.lbColor = color_;
    std::memcpy(out, &b, kSize);
    return kSize;
}

HBRUSH CreateSolidBrush(COLORREF color) { return new BrushObject(color); }
