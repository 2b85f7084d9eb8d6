#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/pictures/image_loader.h"
#include "tests/engine/pictures/picture_fixtures.h"

namespace {

constexpr int kWidth = 37;  // not a whole number of blocks
constexpr int kHeight = 29;

std::vector<uint8_t> Samples(int components) {
    const RgbImage image = PatternImage(kWidth, kHeight);
    std::vector<uint8_t> samples;
    for (uint32_t c : image.pixels) {
        if (components == 1) {
            samples.push_back(static_cast<uint8_t>(c >> 8));
        } else {
            samples.push_back(static_cast<uint8_t>(c >> 16));
            samples.push_back(static_cast<uint8_t>(c >> 8));
            samples.push_back(static_cast<uint8_t>(c));
        }
    }
    return samples;
}

struct JpegCase {
    const char* name;
    int components;
    bool progressive;
    double kept;  // share of the file kept; 1 for whole files
};

void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.name; }

class JpegGolden : public testing::TestWithParam<JpegCase> {
  protected:
    PictureFiles files_;
    SoftwareDisplay display_;
};

// The expected pixels are the library's own decoding of the same bytes, put
// into 5-6-5 by each channel's top bits; a cut file is decoded with its tail
// filled in the same way.
TEST_P(JpegGolden, LoadsAsTheLibraryDecodes) {
    const JpegCase& c = GetParam();
    Bytes file = WriteJpeg(kWidth, kHeight, c.components, c.progressive, Samples(c.components));
    file.resize(static_cast<size_t>(static_cast<double>(file.size()) * c.kept));
    files_.Put("pic.jpg", file);
    const SurfacePixels expected = To565(DecodeJpegReference(file));

    Surface surface;
    ASSERT_TRUE(LoadPictureSurface(surface, display_.Get(), "pic.jpg", 0, false));
    EXPECT_EQ(ReadSurface(surface), expected);

    ASSERT_EQ(surface.Fill(0, nullptr), DD_OK);
    files_.Memory().max_read = 7;
    ASSERT_EQ(LoadPictureInto(surface, "pic"), DD_OK);
    EXPECT_EQ(ReadSurface(surface), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegGolden,
    testing::Values(JpegCase{"Colour", 3, false, 1.0}, JpegCase{"Greyscale", 1, false, 1.0},
                    JpegCase{"Progressive", 3, true, 1.0},
                    JpegCase{"ProgressiveGrey", 1, true, 1.0}, JpegCase{"Truncated", 3, false, 0.6},
                    JpegCase{"TruncatedProgressive", 3, true, 0.5}),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

// Noise reaches every colour, the clamped ends included, in pictures wide
// enough for whole groups of pixels and a remainder, with colour at half and
// at full resolution: each pixel is the library's own decoding cut to 5-6-5.
TEST(JpegGoldenColours, NoiseComesOutAsTheLibraryDecodesIt) {
    PictureFiles files;
    SoftwareDisplay display;
    std::mt19937 random(11);
    for (int width : {131, 64, 7})
        for (bool full : {false, true}) {
            SCOPED_TRACE(testing::Message() << width << (full ? " full colour" : " half colour"));
            const int height = 13;
            std::vector<uint8_t> samples(static_cast<size_t>(width) * height * 3);
            for (uint8_t& v : samples)
                v = static_cast<uint8_t>(random() % 4 == 0 ? (random() % 2) * 255 : random());
            const Bytes file = WriteJpeg(width, height, 3, false, samples, full);
            files.Put("noise.jpg", file);
            Surface surface;
            ASSERT_TRUE(LoadPictureSurface(surface, display.Get(), "noise.jpg", 0, false));
            EXPECT_EQ(ReadSurface(surface), To565(DecodeJpegReference(file)));
        }
}

TEST(JpegGoldenColours, DecodedColoursStayInTheirChannels) {
    // Solid areas come back close to what was written, so a swap of red and
    // blue shows even where the reference decoding would share the mistake.
    PictureFiles files;
    SoftwareDisplay display;
    const RgbImage image =
        MakeImage(16, 16, [](int x, int) { return x < 8 ? 0xFF0000u : 0x0000FFu; });
    std::vector<uint8_t> samples;
    for (uint32_t c : image.pixels) {
        samples.insert(samples.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                       static_cast<uint8_t>(c)});
    }
    files.Put("rb.jpeg", WriteJpeg(16, 16, 3, false, samples));
    Surface surface;
    ASSERT_TRUE(LoadPictureSurface(surface, display.Get(), "rb.jpeg", 0, false));
    const SurfacePixels pixels = ReadSurface(surface);
    EXPECT_GE(pixels.pixels[16 * 8 + 1] >> 11, 28u);  // red on the left
    EXPECT_LE(pixels.pixels[16 * 8 + 1] & 0x1F, 3u);
    EXPECT_GE(pixels.pixels[16 * 8 + 14] & 0x1F, 28u);  // blue on the right
    EXPECT_LE(pixels.pixels[16 * 8 + 14] >> 11, 3u);
}

class JpegFailures : public testing::Test {
  protected:
    void ExpectRefused(const Bytes& file, const char* what) {
        files_.Put("bad.jpg", file);
        Surface surface;
        EXPECT_FALSE(LoadPictureSurface(surface, display_.Get(), "bad.jpg", 0, false)) << what;
        EXPECT_FALSE(surface) << what;
        Surface existing = display_.MakeSurface(8, 8);
        EXPECT_EQ(LoadPictureInto(existing, "bad.jpg"), E_FAIL) << what;
    }

    PictureFiles files_;
    SoftwareDisplay display_;
};

TEST_F(JpegFailures, EmptyDamagedAndOversizedFiles) {
    ExpectRefused({}, "empty");
    ExpectRefused({'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}, "not a JPEG");
    const Bytes file = WriteJpeg(kWidth, kHeight, 3, false, Samples(3));
    ExpectRefused(Bytes(file.begin(), file.begin() + 2), "only the start marker");

    // The frame header's height and width, made larger than pictures may be.
    Bytes wide = file;
    for (size_t i = 0; i + 8 < wide.size(); ++i) {
        if (wide[i] == 0xFF && wide[i + 1] == 0xC0) {
            wide[i + 7] = 0x40;  // width 0x40xx: over 16384
            break;
        }
    }
    ExpectRefused(wide, "too wide");
}

TEST_F(JpegFailures, IntoASmallerSurfaceStopsEarly) {
    const Bytes file = WriteJpeg(kWidth, kHeight, 3, true, Samples(3));
    files_.Put("pic.jpg", file);
    const SurfacePixels full = To565(DecodeJpegReference(file));
    Surface surface = display_.MakeSurface(9, 5);
    ASSERT_EQ(LoadPictureInto(surface, "pic.jpg"), DD_OK);
    const SurfacePixels pixels = ReadSurface(surface);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 9; ++x) {
            EXPECT_EQ(pixels.pixels[static_cast<size_t>(y) * 9 + x],
                      full.pixels[static_cast<size_t>(y) * kWidth + x]);
        }
    }
}

}  // namespace
