#include "platform/dib/flood_fill.h"

#include <cstring>
#include <vector>

#include "platform/dib/pixel_format.h"

namespace {

// Raw value x of a row, with the pixel width known at compile time (0: any,
// through the generic calls).
template <int Bytes>
DWORD Load(const PixelTarget& t, const std::uint8_t* row, int x, int y) {
    if constexpr (Bytes == 2) {
        std::uint16_t v;
        std::memcpy(&v, row + x * 2, 2);
        return v;
    } else if constexpr (Bytes == 4) {
        std::uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v;
    } else {
        (void)row;
        return ReadRawPixel(t, x, y);
    }
}

template <int Bytes, bool Border>
void Fill(const PixelTarget& t, int x, int y, DWORD key, DWORD paint) {
    const int width = t.width;
    const int height = t.height;
    const std::ptrdiff_t pitch = t.pitch;
    std::uint8_t* const base = t.pixels;
    // Painted pixels may still look fillable (border mode, or brush equal to
    // the surface colour), so every visited pixel is marked.
    std::vector<std::uint8_t> seenRows(static_cast<std::size_t>(width) * height, 0);
    std::uint8_t* const seen = seenRows.data();
    // Spans already painted whose rows above and below are still to be looked at.
    struct Span {
        int left, right, y;
    };
    std::vector<Span> stack;
    // Grows the open run through (sx, sy) both ways, paints it and queues it.
    auto paintRun = [&](int sx, int sy) {
        const std::uint8_t* row = base + sy * pitch;
        std::uint8_t* seenRow = seen + static_cast<std::ptrdiff_t>(sy) * width;
        auto open = [&](int ox) { return !seenRow[ox] && ((Load<Bytes>(t, row, ox, sy) == key) != Border); };
        int left = sx;
        while (left > 0 && open(left - 1)) --left;
        int right = sx;
        while (right + 1 < width && open(right + 1)) ++right;
        std::memset(seenRow + left, 1, static_cast<std::size_t>(right - left + 1));
        FillRawSpan(t, left, sy, right - left + 1, paint);
        stack.push_back({left, right, sy});
        return right;
    };
    paintRun(x, y);
    while (!stack.empty()) {
        const Span s = stack.back();
        stack.pop_back();
        // Only the pixels straight above and below the span: 4-connected.
        for (int ny : {s.y - 1, s.y + 1}) {
            if (ny < 0 || ny >= height) continue;
            const std::uint8_t* nrow = base + ny * pitch;
            const std::uint8_t* nseen = seen + static_cast<std::ptrdiff_t>(ny) * width;
            // Visited stretches (most of the row the fill came from) are
            // skipped with memchr.
            int i = s.left;
            while (i <= s.right) {
                const void* unseen = std::memchr(nseen + i, 0, static_cast<std::size_t>(s.right - i + 1));
                if (!unseen) break;
                i = static_cast<int>(static_cast<const std::uint8_t*>(unseen) - nseen);
                if ((Load<Bytes>(t, nrow, i, ny) == key) == Border) {
                    ++i;
                    continue;
                }
                i = paintRun(i, ny) + 1;
            }
        }
    }
}

}  // namespace

BOOL FloodFillPixels(const PixelTarget& t, int x, int y, COLORREF color, UINT type,
                     COLORREF brush) {
    if (!InTarget(t, x, y) || (type != FLOODFILLBORDER && type != FLOODFILLSURFACE)) return FALSE;
    const DWORD key = PackColor(t, color);
    const DWORD paint = PackColor(t, brush);
    const bool border = type == FLOODFILLBORDER;
    if ((ReadRawPixel(t, x, y) == key) == border) return FALSE;
    switch (t.bitCount * 2 + (border ? 1 : 0)) {
        case 33: Fill<2, true>(t, x, y, key, paint); break;
        case 32: Fill<2, false>(t, x, y, key, paint); break;
        case 65: Fill<4, true>(t, x, y, key, paint); break;
        case 64: Fill<4, false>(t, x, y, key, paint); break;
        default:
            if (border) {
                Fill<0, true>(t, x, y, key, paint);
            } else {
                Fill<0, false>(t, x, y, key, paint);
            }
            break;
    }
    return TRUE;
}
