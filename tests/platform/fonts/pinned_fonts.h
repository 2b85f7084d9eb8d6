/*
 * Gives the font tests a fixed font folder, a drawing buffer they can inspect pixel by pixel, and
 * font handles that free themselves. The environment sets the folder list before the first test
 * and empties it after the last. A test draws through the target of a Canvas, then passes that
 * canvas to InkBox to find where one exact colour landed.
 */
#pragma once
// Every font test sees only the fonts-liberation package, never the
// machine's other fonts.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/dib/pixel_format.h"
#include "platform/fonts/fonts.h"
#include "platform/fonts/text.h"

inline const char* kLiberationFolder = "/usr/share/fonts/truetype/liberation";

class PinnedFonts : public ::testing::Environment {
public:
    void SetUp() override { UseFontFolders({kLiberationFolder}); }
    void TearDown() override { UseFontFolders({}); }
};

// A 32-bit buffer filled with one colour.
struct Canvas {
    int width, height;
    std::vector<std::uint32_t> pixels;
    // The cast to size_t comes before the multiplication, so the product is computed at that width
    // and not in int.
    Canvas(int w, int h, std::uint32_t fill = 0x000030) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    // The target points into the vector's storage, so the canvas must outlive it and pixels must
    // not be resized meanwhile. Rows have no padding: 240 pixels give a pitch of 960 bytes.
    PixelTarget Target() { return MakeTarget8888(reinterpret_cast<std::uint8_t*>(pixels.data()), width, height, width * 4); }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    std::set<std::uint32_t> Values() const { return {pixels.begin(), pixels.end()}; }
};

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right/bottom exclusive; empty when right == 0
    bool operator==(const Box&) const = default;
};

inline Box InkBox(const Canvas& c, std::uint32_t ink) {
    // Starts inside out, so the first ink pixel sets all four edges; with no ink, right stays 0.
    Box b{c.width, c.height, 0, 0};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.At(x, y) == ink) {
                b.left = std::min(b.left, x), b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
            }
    if (b.right == 0) return Box{};
    return b;
}

struct FontHolder {
    HFONT font;
    explicit FontHolder(LONG height, const char* face = "Arial", LONG weight = 0, BYTE charset = 238,
                        bool italic = false, bool underline = false, bool strike = false) {
        LOGFONTA lf;
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfCharSet = charset;
        lf.lfItalic = italic;
        lf.lfUnderline = underline;
        lf.lfStrikeOut = strike;
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
        font = CreateFontIndirectA(&lf);
    }
    ~FontHolder() { DeleteObject(font); }
    // The destructor deletes the handle, so a copy would delete the same font twice.
    FontHolder(const FontHolder&) = delete;
    FontHolder& operator=(const FontHolder&) = delete;
};
