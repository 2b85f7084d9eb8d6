#include <gtest/gtest.h>
#include <png.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/pictures/image_loader.h"
#include "tests/engine/pictures/picture_fixtures.h"

namespace {

constexpr int kWidth = 11;
constexpr int kHeight = 7;

uint32_t Grey(uint32_t g) { return g << 16 | g << 8 | g; }

// One PNG layout: how a pixel's samples are stored and what colour it shows.
struct PngCase {
    const char* name;
    PngSpec fixture;
    std::function<Bytes(int y)> row;
    std::function<uint32_t(int x, int y)> colour;  // 0xRRGGBB
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

uint8_t Sample(int x, int y, int channel) {
    return static_cast<uint8_t>(x * 23 + y * 41 + channel * 67 + 5);
}

std::vector<uint32_t> Palette(int count) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(static_cast<uint32_t>(i * 0x0B1D2F + 0x102030) & 0xFFFFFF);
    }
    return palette;
}

int PaletteIndex(int x, int y, int count) { return (x + 2 * y) % count; }

// Rows of `channels` samples per pixel. A 16-bit sample holds the 8-bit one in
// its high byte and the complement below, so only the high byte may count.
Bytes SampleRow(int y, int channels, int depth) {
    Bytes row;
    for (int x = 0; x < kWidth; ++x) {
        for (int c = 0; c < channels; ++c) {
            row.push_back(Sample(x, y, c));
            if (depth == 16) row.push_back(static_cast<uint8_t>(~Sample(x, y, c)));
        }
    }
    return row;
}

Bytes PackedRow(int depth, const std::function<int(int x)>& value) {
    Bytes row((static_cast<size_t>(kWidth) * depth + 7) / 8, 0);
    for (int x = 0; x < kWidth; ++x) {
        const int bit = x * depth;
        row[static_cast<size_t>(bit / 8)] |=
            static_cast<uint8_t>(value(x) << (8 - depth - bit % 8));
    }
    return row;
}

std::vector<PngCase> Cases() {
    std::vector<PngCase> cases;
    for (int depth : {8, 16}) {
        cases.push_back({depth == 16 ? "Rgb16" : "Rgb8",
                         {kWidth, kHeight, PNG_COLOR_TYPE_RGB, depth},
                         [depth](int y) { return SampleRow(y, 3, depth); },
                         [](int x, int y) {
                             return uint32_t{Sample(x, y, 0)} << 16 |
                                    uint32_t{Sample(x, y, 1)} << 8 | Sample(x, y, 2);
                         }});
        cases.push_back({depth == 16 ? "Rgba16" : "Rgba8",
                         {kWidth, kHeight, PNG_COLOR_TYPE_RGB_ALPHA, depth},
                         [depth](int y) { return SampleRow(y, 4, depth); },
                         [](int x, int y) {
                             return uint32_t{Sample(x, y, 0)} << 16 |
                                    uint32_t{Sample(x, y, 1)} << 8 | Sample(x, y, 2);
                         }});
        cases.push_back({depth == 16 ? "Grey16" : "Grey8",
                         {kWidth, kHeight, PNG_COLOR_TYPE_GRAY, depth},
                         [depth](int y) { return SampleRow(y, 1, depth); },
                         [](int x, int y) { return Grey(Sample(x, y, 0)); }});
        cases.push_back({depth == 16 ? "GreyAlpha16" : "GreyAlpha8",
                         {kWidth, kHeight, PNG_COLOR_TYPE_GRAY_ALPHA, depth},
                         [depth](int y) { return SampleRow(y, 2, depth); },
                         [](int x, int y) { return Grey(Sample(x, y, 0)); }});
    }
    PngSpec grey_trns{kWidth, kHeight, PNG_COLOR_TYPE_GRAY, 8};
    grey_trns.trns_grey = Sample(3, 2, 0);
    cases.push_back({"GreyTransparent", grey_trns, [](int y) { return SampleRow(y, 1, 8); },
                     [](int x, int y) { return Grey(Sample(x, y, 0)); }});
    cases.push_back({"Grey2",
                     {kWidth, kHeight, PNG_COLOR_TYPE_GRAY, 2},
                     [](int y) { return PackedRow(2, [y](int x) { return (x + y) % 4; }); },
                     [](int x, int y) { return Grey(static_cast<uint32_t>((x + y) % 4) * 0x55); }});

    for (int depth : {8, 4}) {
        const int count = depth == 8 ? 200 : 16;
        PngSpec fixture{kWidth, kHeight, PNG_COLOR_TYPE_PALETTE, depth};
        fixture.palette = Palette(count);
        const std::vector<uint32_t> palette = fixture.palette;
        auto row = [count, depth](int y) {
            return PackedRow(depth, [y, count](int x) { return PaletteIndex(x, y, count); });
        };
        auto colour = [palette, count](int x, int y) { return palette[PaletteIndex(x, y, count)]; };
        cases.push_back({depth == 8 ? "Palette8" : "Palette4", fixture, row, colour});
        if (depth == 8) {
            // Transparency for some entries: the expansion adds alpha, which goes.
            PngSpec transparent = fixture;
            transparent.trns = {0, 128, 255, 7};
            cases.push_back({"PaletteTransparent", transparent, row, colour});
        }
    }
    return cases;
}

SurfacePixels Expected(const PngCase& c) { return To565(MakeImage(kWidth, kHeight, c.colour)); }

std::vector<Bytes> Rows(const PngCase& c) {
    std::vector<Bytes> rows;
    for (int y = 0; y < kHeight; ++y) rows.push_back(c.row(y));
    return rows;
}

class PngGolden : public testing::TestWithParam<PngCase> {
  protected:
    PictureFiles files_;
    SoftwareDisplay display_;
};

TEST_P(PngGolden, LoadsAsFiveSixFive) {
    const PngCase& c = GetParam();
    files_.Put("pic.png", WritePng(c.fixture, Rows(c)));
    Surface surface;
    ASSERT_TRUE(LoadPictureSurface(surface, display_.Get(), "PIC.PNG", 0, true));
    EXPECT_EQ(ReadSurface(surface), Expected(c));

    ASSERT_EQ(surface.Fill(0, nullptr), DD_OK);
    files_.Memory().max_read = 3;
    ASSERT_EQ(LoadPictureInto(surface, "pic.png"), DD_OK);
    EXPECT_EQ(ReadSurface(surface), Expected(c));
}

INSTANTIATE_TEST_SUITE_P(Files, PngGolden, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<PngCase>& info) {
                             return std::string(info.param.name);
                         });

class PngFailures : public testing::Test {
  protected:
    Bytes GoodFile(bool interlaced = false, int width = kWidth) {
        PngSpec fixture{width, kHeight, PNG_COLOR_TYPE_RGB, 8, interlaced};
        std::vector<Bytes> rows;
        for (int y = 0; y < kHeight; ++y)
            rows.push_back(Bytes(static_cast<size_t>(width) * 3, 0x40));
        return WritePng(fixture, rows);
    }

    void ExpectRefused(const Bytes& file, const char* what) {
        files_.Put("bad.png", file);
        Surface surface;
        EXPECT_FALSE(LoadPictureSurface(surface, display_.Get(), "bad.png", 0, false)) << what;
        EXPECT_FALSE(surface) << what;
        Surface existing = display_.MakeSurface(kWidth, kHeight);
        EXPECT_EQ(LoadPictureInto(existing, "bad.png"), E_FAIL) << what;
    }

    PictureFiles files_;
    SoftwareDisplay display_;
};

TEST_F(PngFailures, DamagedAndRefusedFiles) {
    ExpectRefused(GoodFile(true), "interlaced");
    ExpectRefused(GoodFile(false, 16385), "too wide");

    Bytes file = GoodFile();
    ExpectRefused(Bytes(file.begin(), file.begin() + 30), "cut in the header");
    ExpectRefused(Bytes(file.begin(), file.end() - 30), "cut in the image data");
    // Without its end chunk the image reads, but what follows it does not.
    ExpectRefused(Bytes(file.begin(), file.end() - 12), "no end chunk");
    ExpectRefused({}, "empty");

    Bytes signature = file;
    signature[1] = 'Q';
    ExpectRefused(signature, "signature");

    Bytes crc = file;
    crc[33 + 12] ^= 0xFF;  // inside the first IDAT chunk's data
    ExpectRefused(crc, "data checksum");
}

TEST_F(PngFailures, IntoASmallerSurfaceReadsWhatFits) {
    PngCase c = Cases()[0];
    files_.Put("pic.png", WritePng(c.fixture, Rows(c)));
    Surface surface = display_.MakeSurface(4, 3);
    ASSERT_EQ(LoadPictureInto(surface, "pic.png"), DD_OK);
    const SurfacePixels full = Expected(c);
    const SurfacePixels pixels = ReadSurface(surface);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(pixels.pixels[static_cast<size_t>(y) * 4 + x],
                      full.pixels[static_cast<size_t>(y) * kWidth + x]);
        }
    }
}

}  // namespace
