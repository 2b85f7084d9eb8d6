/*
 * Fills, copies, colour-keys and stretches rectangles of 1 to 4 byte pixels in plain memory. The
 * public functions turn down empty rectangles, then choose a row or rectangle loop by pixel size,
 * key and processor. AVX2 versions run only after HasAvx2 has confirmed the instructions; SSE2 or
 * scalar loops do the rest. Wide loops use unaligned loads and stores and leave the end of a row
 * to narrower steps, so nothing past the last pixel of a row is touched. Pitches step between rows
 * in bytes and may exceed the row's own length.
 */
#include "platform/ddraw/blitters.h"

#include <immintrin.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// The processor is asked once and the answer kept, since the blitters ask on each call. Functions
// marked with the avx2 target may be entered only when this is true; elsewhere they would stop the
// program with an illegal instruction.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Reads one pixel as a number with its first byte lowest, so 3 bytes 11 22 33 (hex) give 0x332211.
// Memcpy keeps reads at odd addresses valid, and the 3-byte case never reads a fourth byte, which
// could lie past the buffer. Sizes other than 1, 2 and 3 are taken as 4.
std::uint32_t Load(const std::uint8_t* p, int bytes) {
    switch (bytes) {
        case 1:
            return p[0];
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 3:
            return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}

// The counterpart of Load: the low bytes of v are written in the same order and higher bits are
// dropped. The 3-byte case writes exactly three bytes, so the next pixel stays intact.
void Store(std::uint8_t* p, int bytes, std::uint32_t v) {
    switch (bytes) {
        case 1:
            p[0] = static_cast<std::uint8_t>(v);
            break;
        case 2: {
            auto w = static_cast<std::uint16_t>(v);
            std::memcpy(p, &w, 2);
            break;
        }
        case 3:
            p[0] = static_cast<std::uint8_t>(v);
            p[1] = static_cast<std::uint8_t>(v >> 8);
            p[2] = static_cast<std::uint8_t>(v >> 16);
            break;
        default:
            std::memcpy(p, &v, 4);
            break;
    }
}

// One row filled with a 32-bit pattern (two 16-bit pixels or one 32-bit one).
__attribute__((target("avx2"))) void FillRowAvx2(std::uint8_t* p, std::size_t bytes,
                                                 std::uint32_t pattern) {
    const __m256i v = _mm256_set1_epi32(static_cast<int>(pattern));
    std::size_t i = 0;
    for (; i + 128 <= bytes; i += 128) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 32), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 64), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 96), v);
    }
    for (; i + 32 <= bytes; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
    for (; i + 4 <= bytes; i += 4) std::memcpy(p + i, &pattern, 4);
    // The tail is shorter than the pattern, in practice one 16-bit pixel when the row has an odd
    // pixel count. Since i is a multiple of 4 here, the first bytes of the pattern are the right
    // ones to continue with.
    if (i < bytes) std::memcpy(p + i, &pattern, bytes - i);
}

void FillRowSse2(std::uint8_t* p, std::size_t bytes, std::uint32_t pattern) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(pattern));
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    for (; i + 4 <= bytes; i += 4) std::memcpy(p + i, &pattern, 4);
    if (i < bytes) std::memcpy(p + i, &pattern, bytes - i);
}

// Whole rectangles per call: small sprites are many short rows.
__attribute__((target("avx2"))) void KeyedRect16Avx2(std::uint8_t* dest, int destPitch,
                                                     const std::uint8_t* src, int srcPitch,
                                                     int width, int height, std::uint16_t key) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    // Only used for the test below: testc reports 1 when each bit of the mask is set, that is when
    // all 16 pixels equal the key.
    const __m256i ones = _mm256_set1_epi32(-1);
    for (int y = 0; y < height; ++y, dest += destPitch, src += srcPitch) {
        auto* d = reinterpret_cast<std::uint16_t*>(dest);
        auto* s = reinterpret_cast<const std::uint16_t*>(src);
        int x = 0;
        for (; x + 16 <= width; x += 16) {
            const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i m = _mm256_cmpeq_epi16(sv, k);
            // Fully transparent blocks skip both the read and the write of the destination, which
            // pays off around the outline of a sprite.
            if (_mm256_testc_si256(m, ones)) continue;  // all keyed
            const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            // The blend takes the destination where the mask is set and the source elsewhere.
            // Keyed pixels are thus written back with their old value, so the destination must not
            // be changed by another thread meanwhile.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_blendv_epi8(sv, dv, m));
        }
        // At most 15 pixels are left, so one half-width step is enough before the scalar loop. A
        // row of 29 pixels goes as 16, then 8, then 5 single ones.
        if (x + 8 <= width) {
            const __m128i k8 = _mm256_castsi256_si128(k);
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i m = _mm_cmpeq_epi16(sv, k8);
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_blendv_epi8(sv, dv, m));
            x += 8;
        }
        for (; x < width; ++x) {
            if (s[x] != key) d[x] = s[x];
        }
    }
}

// SSE2 has no blend instruction, so the choice is built from masks: (m and d) keeps the
// destination under keyed pixels, (not m and s) takes the source elsewhere, and the two are
// joined.
void KeyedRow16Sse2(std::uint16_t* d, const std::uint16_t* s, int n, std::uint16_t key) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i m = _mm_cmpeq_epi16(sv, k);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_or_si128(_mm_and_si128(m, dv), _mm_andnot_si128(m, sv)));
    }
    for (; x < n; ++x) {
        if (s[x] != key) d[x] = s[x];
    }
}

__attribute__((target("avx2"))) void KeyedRow32Avx2(std::uint32_t* d, const std::uint32_t* s, int n,
                                                    std::uint32_t key) {
    // The comparison covers 32 bits, so the byte of a pixel that holds no colour must match the
    // key as well for the pixel to be left out.
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i m = _mm256_cmpeq_epi32(sv, k);
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), _mm256_blendv_epi8(sv, dv, m));
    }
    for (; x < n; ++x) {
        if (s[x] != key) d[x] = s[x];
    }
}

}  // namespace

// The value is a raw pixel in the surface's own format; bits above the pixel size are ignored. A
// size other than 1, 2 or 4 is filled as 3 bytes per pixel.
void FillPixels(const PixelRect& dest, int bytesPerPixel, std::uint32_t value) {
    if (dest.width <= 0 || dest.height <= 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(dest.width) * bytesPerPixel;
    std::uint8_t* row = dest.pixels;
    if (bytesPerPixel == 1) {
        for (int y = 0; y < dest.height; ++y, row += dest.pitch) {
            std::memset(row, static_cast<int>(value & 0xFF), rowBytes);
        }
        return;
    }
    if (bytesPerPixel == 2 || bytesPerPixel == 4) {
        // A 16-bit value is doubled so that the 32-bit row fillers can serve both sizes: 0xF800
        // becomes 0xF800F800.
        const std::uint32_t pattern =
            bytesPerPixel == 2 ? ((value & 0xFFFF) | (value << 16)) : value;
        const bool avx2 = HasAvx2();
        for (int y = 0; y < dest.height; ++y, row += dest.pitch) {
            if (avx2) {
                FillRowAvx2(row, rowBytes, pattern);
            } else {
                FillRowSse2(row, rowBytes, pattern);
            }
        }
        return;
    }
    for (int y = 0; y < dest.height; ++y, row += dest.pitch) {
        for (int x = 0; x < dest.width; ++x) Store(row + 3 * x, 3, value);
    }
}

namespace {

// Short rows cost more in calls than in bytes; copy them in line.
__attribute__((target("avx2"))) void CopyRectAvx2(std::uint8_t* dest, int destPitch,
                                                  const std::uint8_t* src, int srcPitch,
                                                  std::size_t rowBytes, int height) {
    for (int y = 0; y < height; ++y, dest += destPitch, src += srcPitch) {
        std::size_t i = 0;
        for (; i + 32 <= rowBytes; i += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
        }
        if (i < rowBytes) std::memcpy(dest + i, src + i, rowBytes - i);
    }
}

}  // namespace

void CopyPixels(const PixelRect& dest, const ConstPixelRect& src, int bytesPerPixel) {
    if (dest.width <= 0 || dest.height <= 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(dest.width) * bytesPerPixel;
    // Gives the first byte and the end of the bytes a rectangle covers. The last row counts only
    // its pixels, not its whole pitch, so two rectangles that merely share the padding at their
    // edge still count as apart.
    const auto span = [&](const std::uint8_t* p, int pitch) {
        return std::pair{p, p + static_cast<std::ptrdiff_t>(dest.height - 1) * pitch + rowBytes};
    };
    const auto [d0, d1] = span(dest.pixels, dest.pitch);
    const auto [s0, s1] = span(src.pixels, src.pitch);
    // The test looks at whole address ranges. Two rectangles side by side in one surface have
    // interleaved rows and count as overlapping although they share no pixel; they take the slower
    // memmove path with the same result.
    const bool apart = d1 <= s0 || s1 <= d0;
    // Above 1024 bytes a row is long enough for the library's memcpy to make up for its call.
    if (apart && rowBytes <= 1024 && HasAvx2()) {
        CopyRectAvx2(dest.pixels, dest.pitch, src.pixels, src.pitch, rowBytes, dest.height);
        return;
    }
    if (apart) {
        for (int y = 0; y < dest.height; ++y) {
            std::memcpy(dest.pixels + static_cast<std::ptrdiff_t>(y) * dest.pitch,
                        src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch, rowBytes);
        }
        return;
    }
    if (dest.pixels > src.pixels) {  // walk upwards so an overlapping source is read first
        for (int y = dest.height - 1; y >= 0; --y) {
            std::memmove(dest.pixels + static_cast<std::ptrdiff_t>(y) * dest.pitch,
                         src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch, rowBytes);
        }
    } else {
        // The destination starts at or before the source, so going down reads each source row
        // before a later step overwrites it. Memmove is still needed for an overlap inside one
        // row, as when a picture scrolls sideways.
        for (int y = 0; y < dest.height; ++y) {
            std::memmove(dest.pixels + static_cast<std::ptrdiff_t>(y) * dest.pitch,
                         src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch, rowBytes);
        }
    }
}

void CopyPixelsKeyed(const PixelRect& dest, const ConstPixelRect& src, int bytesPerPixel,
                     KeyRange key) {
    if (dest.width <= 0 || dest.height <= 0) return;
    // A range of one value allows a plain equality test, which the wide loops need. Wider ranges,
    // and sizes without a wide loop, go through Load and Store pixel by pixel. When low is above
    // high no value is in the range and each pixel is copied.
    const bool single = key.low == key.high;
    const bool avx2 = HasAvx2();
    if (single && bytesPerPixel == 2 && avx2) {
        KeyedRect16Avx2(dest.pixels, dest.pitch, src.pixels, src.pitch, dest.width, dest.height,
                        static_cast<std::uint16_t>(key.low));
        return;
    }
    for (int y = 0; y < dest.height; ++y) {
        std::uint8_t* d = dest.pixels + static_cast<std::ptrdiff_t>(y) * dest.pitch;
        const std::uint8_t* s = src.pixels + static_cast<std::ptrdiff_t>(y) * src.pitch;
        if (single && bytesPerPixel == 2) {
            // Surface rows are 2-byte aligned, so the rows may be seen as words.
            KeyedRow16Sse2(reinterpret_cast<std::uint16_t*>(d),
                           reinterpret_cast<const std::uint16_t*>(s), dest.width,
                           static_cast<std::uint16_t>(key.low));
            continue;
        }
        if (single && bytesPerPixel == 4 && avx2) {
            KeyedRow32Avx2(reinterpret_cast<std::uint32_t*>(d),
                           reinterpret_cast<const std::uint32_t*>(s), dest.width, key.low);
            continue;
        }
        for (int x = 0; x < dest.width; ++x) {
            const std::uint32_t v = Load(s + x * bytesPerPixel, bytesPerPixel);
            if (v < key.low || v > key.high) Store(d + x * bytesPerPixel, bytesPerPixel, v);
        }
    }
}

void StretchPixels(const PixelRect& dest, const ConstPixelRect& src, int bytesPerPixel,
                   bool mirrorLeftRight, bool mirrorUpDown, const KeyRange* key) {
    if (dest.width <= 0 || dest.height <= 0 || src.width <= 0 || src.height <= 0) return;
    // The source offset of each column is worked out once, in bytes, and reused for each row.
    // Stretching 2 pixels of 2 bytes to 4 gives offsets 0, 0, 2, 2, and mirrored 2, 2, 0, 0. As dx
    // stays below dest.width, the offset stays inside the source row; 64-bit products keep large
    // sizes from overflowing.
    std::vector<int> column(static_cast<std::size_t>(dest.width));
    for (int x = 0; x < dest.width; ++x) {
        const long long dx = mirrorLeftRight ? dest.width - 1 - x : x;
        column[static_cast<std::size_t>(x)] =
            static_cast<int>(dx * src.width / dest.width) * bytesPerPixel;
    }
    for (int y = 0; y < dest.height; ++y) {
        const long long dy = mirrorUpDown ? dest.height - 1 - y : y;
        // Rows are picked as the columns are, rounding down: shrinking 6 rows to 3 shows source
        // rows 0, 2 and 4.
        const long long sy = dy * src.height / dest.height;
        const std::uint8_t* s = src.pixels + sy * src.pitch;
        std::uint8_t* d = dest.pixels + static_cast<std::ptrdiff_t>(y) * dest.pitch;
        // Unkeyed 16-bit pixels need no look at their value, so they skip the size switch in Load
        // and Store.
        if (bytesPerPixel == 2 && !key) {
            auto* dw = reinterpret_cast<std::uint16_t*>(d);
            for (int x = 0; x < dest.width; ++x) {
                std::memcpy(dw + x, s + column[static_cast<std::size_t>(x)], 2);
            }
            continue;
        }
        for (int x = 0; x < dest.width; ++x) {
            const std::uint32_t v = Load(s + column[static_cast<std::size_t>(x)], bytesPerPixel);
            // A null key means that nothing is left out. The range includes both of its ends.
            if (key && v >= key->low && v <= key->high) continue;
            Store(d + x * bytesPerPixel, bytesPerPixel, v);
        }
    }
}
