#pragma once
// Device-independent bitmaps in one movable global block: the info record,
// its colour table and the bottom-up rows, each padded to 4 bytes.

#include "platform/dib/bitmap.h"
#include "platform/dib/global_memory.h"

// Bits become 1, 4, 8 or 24 (4 for more than 24). Null when the block
// cannot be had or a side is not positive.
HGLOBAL CreateDib(int bitsPerPixel, int width, int height);
// info: a 40-byte info record, or the short 12-byte one.
int DibColourCount(const void* info);
int DibColourTableSize(const void* info);
// The pixel rows after the info record and the colour table.
void* DibBits(void* info);
const void* DibBits(const void* info);

// A bitmap in the screen's format; null on failure. Palettes are not used.
HBITMAP DibToBitmap(HGLOBAL dib, HPALETTE palette);
// Null for a null bitmap or any failure.
HGLOBAL BitmapToDib(HBITMAP bitmap, HPALETTE palette);
void DestroyDib(HGLOBAL dib);
