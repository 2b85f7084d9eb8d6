// DIBs of any depth and compression drawn with StretchDIBits onto a small
// 16-bit target. Input: 8 bytes of placement (destination x, y, width,
// height as signed bytes), the 40-byte header, the colour table, the bits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 48) return 0;
    const auto place = [&](int i) { return static_cast<int>(static_cast<std::int8_t>(data[i])); };
    BITMAPINFO info{};
    const std::uint8_t* h = data + 8;
    info.bmiHeader.biWidth = static_cast<LONG>(Le32(h + 4)) % 300;
    info.bmiHeader.biHeight = static_cast<LONG>(Le32(h + 8)) % 300;
    info.bmiHeader.biBitCount = static_cast<WORD>(h[14] | (h[15] << 8));
    info.bmiHeader.biCompression = Le32(h + 16);
    info.bmiHeader.biSizeImage = Le32(h + 20);
    info.bmiHeader.biClrUsed = Le32(h + 32);
    std::size_t at = 48;
    const std::size_t colours =
        std::min<std::size_t>(info.bmiHeader.biClrUsed ? info.bmiHeader.biClrUsed : 256, 256);
    const std::size_t table = std::min(colours * 4, size - at);
    std::memcpy(info.bmiColors, data + at, table);
    at += table;
    // The bits: what is left, but never less than an uncompressed picture needs.
    const std::size_t stride = DibStride(info.bmiHeader.biWidth, info.bmiHeader.biBitCount);
    const std::size_t rows = static_cast<std::size_t>(
        info.bmiHeader.biHeight < 0 ? -info.bmiHeader.biHeight : info.bmiHeader.biHeight);
    std::vector<std::uint8_t> bits(data + at, data + size);
    const bool compressed =
        info.bmiHeader.biCompression == BI_RLE8 || info.bmiHeader.biCompression == BI_RLE4;
    if (bits.empty()) bits.resize(1);
    if (compressed) {
        info.bmiHeader.biSizeImage = static_cast<DWORD>(bits.size());
    } else if (bits.size() < stride * rows) {
        bits.resize(stride * rows);
    }

    std::vector<std::uint8_t> pixels(48 * 32 * 2);
    PixelTarget target{pixels.data(), 96, 48, 32, 16, 0xF800, 0x07E0, 0x001F};
    HDC dc = CreateSurfaceDC(target);
    StretchDIBits(dc, place(0), place(1), place(2), place(3), place(4), place(5), place(6),
                  place(7), bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    DeleteSurfaceDC(dc);
    return 0;
}
