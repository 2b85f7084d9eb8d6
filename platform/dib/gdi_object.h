#pragma once
// GDI objects (fonts, brushes, bitmaps) behind one handle type, deleted with
// DeleteObject and described with GetObjectA.

#include "platform/crt/win_types.h"

class GdiObject {
public:
    virtual ~GdiObject() = default;
    GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    // Writes the object's record (BITMAP, LOGFONTA, LOGBRUSH) into out when it
    // has room; returns the bytes written, or the record's size when out is null.
    virtual int Describe(int size, void* out) const = 0;
};

using HGDIOBJ = GdiObject*;
// No palettes are ever made: every device here has a direct-colour format.
using HPALETTE = GdiObject*;

BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, void* out);

constexpr UINT BS_SOLID = 0;

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::uintptr_t lbHatch = 0;
};

class BrushObject : public GdiObject {
public:
    explicit BrushObject(COLORREF color) : color_(color) {}
    COLORREF Color() const { return color_; }
    int Describe(int size, void* out) const override;

private:
    COLORREF color_;
};

using HBRUSH = BrushObject*;
HBRUSH CreateSolidBrush(COLORREF color);

constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
// Objects that always exist; DeleteObject leaves them alone. Null for any
// other index.
HGDIOBJ GetStockObject(int index);
