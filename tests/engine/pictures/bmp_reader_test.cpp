/*
 * Builds BMP files in memory, serves them from a fake file system and checks the 5-6-5 pixels that
 * the picture loader leaves in a DirectDraw surface. A golden case pairs the raw values that
 * WriteBmp encodes with the pixels expected back, both asked for by picture position with y
 * counted from the top. Damage cases alter the bytes of one good 8-bit file and expect the load to
 * fail. The other tests cover surface sizes, lost and empty surfaces, and the header reader run
 * directly on a stream. PictureFiles must be alive during a load, because it installs the file
 * system the loader opens names through.
 */
#include "engine/pictures/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/pictures/image_loader.h"
#include "platform/ddraw/software_device.h"
#include "tests/engine/pictures/picture_fixtures.h"

namespace {

// At 1, 4, 8, 16 and 24 bits, 13 pixels fill 2, 7, 13, 26 and 39 bytes, which the format rounds up
// to 4, 8, 16, 28 and 40.
constexpr int kWidth = 13;  // odd, so that every depth pads its rows
constexpr int kHeight = 6;

// Entries are 0xRRGGBB. The steps 53, 31 and 97 are odd, so no channel value repeats within 256
// entries and a wrong index gives another colour. Entry 1 is red 70, green 224, blue 97, which is
// 0x46E061.
std::vector<uint32_t> Palette(int count) {
    std::vector<uint32_t> palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back((static_cast<uint32_t>(i * 53 + 17) & 0xFF) << 16 |
                          (static_cast<uint32_t>(255 - i * 31) & 0xFF) << 8 |
                          (static_cast<uint32_t>(i * 97) & 0xFF));
    }
    return palette;
}

// The remainder keeps the index inside a palette of that many colours. The sum peaks at 12 * 3 + 5
// * 5 = 61 in a 13 by 6 picture, so it wraps with 16 colours but not with 256.
uint32_t Index(int x, int y, int colours) { return static_cast<uint32_t>(x * 3 + y * 5) % colours; }

// Two runs and a literal group in every row, for the RLE cases.
uint32_t RunIndex(int x, int y, int colours) {
    if (x < 4) return static_cast<uint32_t>(y) % colours;
    // Row 0 with 16 colours reads 0 0 0 0, then 4 5 6 7 8, then 15 15 15 15. The middle group has
    // five values so that its data needs a padding byte at both depths: 5 bytes at 8 bits, 3 bytes
    // at 4 bits.
    if (x < 9) return static_cast<uint32_t>(x + y) % colours;
    return static_cast<uint32_t>(colours - 1);
}

// Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. The top bit belongs to no colour
// and is set in even columns, so a reader that lets it reach a channel fails the comparison.
uint32_t Raw555(int x, int y) {
    return static_cast<uint32_t>((x * 7 + y) & 31) << 10 |
           static_cast<uint32_t>((x + y * 9) & 31) << 5 | static_cast<uint32_t>((x * y + 3) & 31) |
           (x % 2 == 0 ? 0x8000u : 0);
}

struct BmpCase {
    const char* name;
    BmpSpec fixture;
    // The value stored in the file for the picture's (x, y): a palette index, or the whole pixel
    // in the file's own layout. WriteBmp deals with the row order, so a case looks the same for
    // bottom-up and top-down files.
    std::function<uint32_t(int, int)> raw;
    // Expected 5-6-5 pixels of the picture's (x, y).
    std::function<uint32_t(int, int)> expected;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const BmpCase& c, std::ostream* os) { *os << c.name; }

// Keeps the top 5, 6 and 5 bits of the channels without rounding: 0x46E061 has red 8, green 56 and
// blue 12 left, which gives 0x470C.
uint32_t Expect565(uint32_t rgb) { return ReferenceConvert(rgb, kLayout888, kLayout565); }

std::vector<BmpCase> Cases() {
    std::vector<BmpCase> cases;
    // A clr_used of 0 tells a reader that the table is as long as the depth allows, so colours
    // must then be 2, 16 or 256. Otherwise clr_used has to equal colours, because WriteBmp stores
    // the whole palette whatever the header says.
    auto palette_case = [&](const char* name, int bits, int colours, uint32_t clr_used,
                            uint32_t compression, bool top_down, bool runs) {
        BmpSpec fixture{kWidth, kHeight, bits, compression, clr_used, top_down};
        const std::vector<uint32_t> palette = Palette(colours);
        fixture.palette = palette;
        auto index = [colours, runs](int x, int y) {
            return runs ? RunIndex(x, y, colours) : Index(x, y, colours);
        };
        // The functions outlive this call, so the palette and the index function are captured by
        // copy; a reference would dangle once the case is used.
        cases.push_back({name, fixture, index, [palette, index](int x, int y) {
                             return Expect565(palette[index(x, y)]);
                         }});
    };
    palette_case("Bits1", 1, 2, 0, BI_RGB, false, false);
    palette_case("Bits4", 4, 16, 0, BI_RGB, false, false);
    palette_case("Bits4TopDown", 4, 16, 0, BI_RGB, true, false);
    palette_case("Bits8AllColours", 8, 256, 0, BI_RGB, false, false);
    palette_case("Bits8ColoursUsed", 8, 20, 20, BI_RGB, false, false);
    palette_case("Bits8TopDown", 8, 20, 20, BI_RGB, true, false);
    palette_case("Rle8", 8, 256, 0, BI_RLE8, false, true);
    palette_case("Rle4", 4, 16, 0, BI_RLE4, false, true);

    const RgbImage image = PatternImage(kWidth, kHeight);
    auto rgb = [image](int x, int y) { return image.At(x, y); };
    auto rgb565 = [image](int x, int y) { return Expect565(image.At(x, y)); };
    cases.push_back({"Bits24BottomUp", {kWidth, kHeight, 24}, rgb, rgb565});
    cases.push_back({"Bits24TopDown", {kWidth, kHeight, 24, BI_RGB, 0, true}, rgb, rgb565});
    // The top byte of a 32-bit BI_RGB pixel is not alpha and must not matter.
    cases.push_back(
        {"Bits32",
         {kWidth, kHeight, 32},
         [image](int x, int y) { return image.At(x, y) | (x % 3 == 0 ? 0x5A000000u : 0); },
         rgb565});
    // A 108-byte header carries the four masks inside itself. The alpha mask covers the top byte,
    // and the case below sets a bit there that the 5-6-5 result must not show.
    BmpSpec v4{kWidth, kHeight, 32,  BI_BITFIELDS,
               0,      true,    108, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    cases.push_back({"Bits32AlphaFieldsV4", v4,
                     [image](int x, int y) { return image.At(x, y) | 0x80000000u; }, rgb565});

    cases.push_back({"Bits16", {kWidth, kHeight, 16}, Raw555, [](int x, int y) {
                         return ReferenceConvert(Raw555(x, y), kLayout555, kLayout565);
                     }});
    // These masks are the layout of the surface itself, so the stored values are expected back
    // unchanged and the same function serves as input and answer.
    BmpSpec fields565{kWidth, kHeight, 16, BI_BITFIELDS, 0, false, 40, {0xF800, 0x07E0, 0x001F, 0}};
    auto raw565 = [](int x, int y) { return static_cast<uint32_t>(x * 5011 + y * 977) & 0xFFFF; };
    cases.push_back({"Bits16Fields565", fields565, raw565, raw565});
    return cases;
}

class BmpGolden : public testing::TestWithParam<BmpCase> {
  protected:
    PictureFiles files_;
    SoftwareDisplay display_;
};

TEST_P(BmpGolden, LoadsAsFiveSixFive) {
    const BmpCase& c = GetParam();
    files_.Put("pic.bmp", WriteBmp(c.fixture, c.raw));
    SurfacePixels expected{kWidth, kHeight, {}};
    // Rows go from the top down with no gaps between them, the same order in which ReadSurface
    // returns pixels.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) expected.pixels.push_back(c.expected(x, y));
    }

    Surface surface;
    ASSERT_TRUE(LoadPictureSurface(surface, display_.Get(), "pic.bmp", 0, false));
    EXPECT_EQ(ReadSurface(surface), expected);

    // Reading into the surface again, through a stream that gives 5 bytes at a time.
    ASSERT_EQ(surface.Fill(0, nullptr), DD_OK);
    files_.Memory().max_read = 5;
    // The name has no extension here, so this load also goes through the search that ends at
    // pic.bmp. The surface was cleared first, so pixels left by the earlier load cannot pass for
    // new ones.
    ASSERT_EQ(LoadPictureInto(surface, "pic"), DD_OK);
    EXPECT_EQ(ReadSurface(surface), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, BmpGolden, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<BmpCase>& info) {
                             // GoogleTest needs these names to be unique within the suite and made
                             // of letters, digits and underscores, so a new case must be named
                             // that way.
                             return std::string(info.param.name);
                         });

// A valid 8-bit file with changes at fixed offsets of the file.
struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
};

void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

// Writes the low byte first, as BMP fields are stored: 300 becomes 2C 01 00 00. The offset is not
// checked, so four bytes must exist there.
void PutDwordAt(Bytes& b, size_t offset, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[offset + k] = static_cast<uint8_t>(v >> (8 * k));
}

// Offsets count from the start of the file. The info header begins after the 14-byte file header,
// so its width field, 4 bytes in, is at 18.
constexpr size_t kBiSize = 14, kBiWidth = 18, kBiHeight = 22, kBiBitCount = 28, kBiCompression = 30,
                 kBiClrUsed = 46;

// The file being changed has 214 bytes: 54 of headers, 64 of colour table and 6 rows of 16.
// PixelsCutShort removes a byte of row padding rather than a pixel, HeaderCutShort ends 14 bytes
// before the headers do, and ColourTableCutShort keeps 30 of the 64 table bytes.
std::vector<Damage> Damages() {
    return {
        {"ColoursUsedAbove256", [](Bytes& b) { PutDwordAt(b, kBiClrUsed, 300); }},
        {"ZeroWidth", [](Bytes& b) { PutDwordAt(b, kBiWidth, 0); }},
        {"NegativeWidth", [](Bytes& b) { PutDwordAt(b, kBiWidth, static_cast<uint32_t>(-13)); }},
        {"ZeroHeight", [](Bytes& b) { PutDwordAt(b, kBiHeight, 0); }},
        {"TooWide", [](Bytes& b) { PutDwordAt(b, kBiWidth, 16385); }},
        {"TooTall", [](Bytes& b) { PutDwordAt(b, kBiHeight, static_cast<uint32_t>(-16385)); }},
        {"MostNegativeHeight", [](Bytes& b) { PutDwordAt(b, kBiHeight, 0x80000000u); }},
        // Stride times height overflows 32 bits.
        {"HugeStride",
         [](Bytes& b) {
             // At 8 bits the stride is 2^30, and times 2^30 rows it is 2^60, whose low 32 bits are
             // all zero. A size worked out in 32 bits would therefore look tiny.
             PutDwordAt(b, kBiWidth, 0x40000000);
             PutDwordAt(b, kBiHeight, 0x40000000);
         }},
        {"ShortHeader", [](Bytes& b) { PutDwordAt(b, kBiSize, 12); }},
        {"OddBitCount", [](Bytes& b) { b[kBiBitCount] = 7; }},
        {"UnknownCompression", [](Bytes& b) { PutDwordAt(b, kBiCompression, 4); }},
        {"Rle8WithWrongDepth",
         [](Bytes& b) {
             // Run-length coding of this kind is defined for 8-bit pixels, so each value is valid
             // alone and the pair is not.
             b[kBiBitCount] = 24;
             PutDwordAt(b, kBiCompression, BI_RLE8);
         }},
        {"PixelsCutShort", [](Bytes& b) { b.pop_back(); }},
        {"HeaderCutShort", [](Bytes& b) { b.resize(40); }},
        {"ColourTableCutShort", [](Bytes& b) { b.resize(54 + 30); }},
        {"Empty", [](Bytes& b) { b.clear(); }},
    };
}

class BmpDamaged : public testing::TestWithParam<Damage> {
  protected:
    PictureFiles files_;
    SoftwareDisplay display_;
};

TEST_P(BmpDamaged, FailsTheLoad) {
    BmpSpec fixture{kWidth, kHeight, 8, BI_RGB, 16};
    fixture.palette = Palette(16);
    Bytes file = WriteBmp(fixture, [](int x, int y) { return Index(x, y, 16); });
    GetParam().apply(file);
    files_.Put("pic.dib", file);

    Surface surface;
    EXPECT_FALSE(LoadPictureSurface(surface, display_.Get(), "pic.dib", 0, false));
    EXPECT_FALSE(surface);
    // A good surface of the picture's own size leaves the file as the one reason to fail.
    Surface existing = display_.MakeSurface(kWidth, kHeight);
    EXPECT_EQ(LoadPictureInto(existing, "pic.dib"), E_FAIL);
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpDamaged, testing::ValuesIn(Damages()),
                         [](const testing::TestParamInfo<Damage>& info) {
                             return std::string(info.param.name);
                         });

class BmpInto : public testing::Test {
  protected:
    void SetUp() override {
        image_ = PatternImage(kWidth, kHeight);
        files_.Put("pic.bmp", WriteBmp({kWidth, kHeight, 24},
                                       [this](int x, int y) { return image_.At(x, y); }));
    }

    PictureFiles files_;
    SoftwareDisplay display_;
    RgbImage image_;
};

// The picture lands at the top left; a smaller surface takes what fits.
TEST_F(BmpInto, SurfacesOfOtherSizes) {
    struct Size {
        // The sizes are larger both ways, smaller both ways, cut in height alone, and a single
        // pixel. The file is bottom-up, so the rows that fit a low surface come last in it.
        int width;
        int height;
    } sizes[] = {{20, 9}, {5, 4}, {kWidth, 2}, {1, 1}};
    for (const Size& size : sizes) {
        Surface surface = display_.MakeSurface(size.width, size.height);
        // The marker value shows whether pixels beyond the picture's edges were left as they were.
        ASSERT_EQ(surface.Fill(0x1234, nullptr), DD_OK);
        ASSERT_EQ(LoadPictureInto(surface, "pic.bmp"), DD_OK);
        const SurfacePixels pixels = ReadSurface(surface);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                const uint32_t expected =
                    x < kWidth && y < kHeight ? Expect565(image_.At(x, y)) : 0x1234;
                ASSERT_EQ(pixels.pixels[static_cast<size_t>(y) * size.width + x], expected)
                    << size.width << "x" << size.height << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(BmpInto, ALostSurfaceIsRestoredAndFilled) {
    Surface surface = display_.MakeSurface(kWidth, kHeight);
    LoseAllSurfaces();
    ASSERT_TRUE(surface.IsLost());
    // The stamp is taken after the loss, so a different one afterwards has to come from the load
    // itself.
    const SurfaceStamp before = surface.Stamp();
    ASSERT_EQ(LoadPictureInto(surface, "pic.bmp"), DD_OK);
    EXPECT_FALSE(surface.IsLost());
    EXPECT_NE(surface.Stamp(), before);
    EXPECT_EQ(ReadSurface(surface), To565(image_));
}

TEST_F(BmpInto, AnEmptySurfaceCannotBeWritten) {
    Surface empty;
    // The file is good, so the answer has to speak of the surface and differ from the E_FAIL of a
    // failed read.
    EXPECT_EQ(LoadPictureInto(empty, "pic.bmp"), DDERR_SURFACELOST);
}

TEST(ReadBmpHeader, MasksOfBitfieldHeadersAndTheColourTable) {
    struct Case {
        const char* name;
        uint32_t header_size;
        uint32_t compression;
        int bits;
        std::vector<uint32_t> palette;
        uint32_t colours[4];  // what the first entries must hold
    } cases[] = {
        {"Fields40", 40, BI_BITFIELDS, 16, {}, {0xF800, 0x07E0, 0x001F, 0}},
        {"FieldsV4", 108, BI_BITFIELDS, 32, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
        {"FieldsV5", 124, BI_BITFIELDS, 32, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}},
        {"PaletteV4", 108, BI_RGB, 8, {0x112233, 0x445566}, {0x112233, 0x445566, 0, 0}},
    };
    for (const Case& c : cases) {
        // The four colours double as the masks. With a 40-byte header WriteBmp puts three of them
        // after the header and no fourth, and the test expects 0 in that entry; the longer headers
        // hold all four inside. An empty palette gives a clr_used of 0.
        BmpSpec fixture{2,
                        2,
                        c.bits,
                        c.compression,
                        static_cast<uint32_t>(c.palette.size()),
                        false,
                        c.header_size,
                        {c.colours[0], c.colours[1], c.colours[2], c.colours[3]}};
        fixture.palette = c.palette;
        // Each pass installs its own file system, and it has to outlast the stream opened from it
        // below.
        PictureFiles files;
        files.Put("x.bmp", WriteBmp(fixture, [](int, int) { return 0u; }));
        std::unique_ptr<Stream> stream = OpenPictureFile("x.bmp");
        ASSERT_NE(stream, nullptr);
        DibHeader header;
        ASSERT_TRUE(ReadBmpHeader(*stream, header)) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(header.colours[i], c.colours[i]) << c.name << " " << i;
        EXPECT_EQ(header.info.biSize, c.header_size);
        // What is left is exactly the pixel array.
        const size_t stride = ((2 * static_cast<size_t>(c.bits) + 7) / 8 + 3) & ~size_t{3};
        // Two rows take 8 bytes at 8 and 16 bits and 16 bytes at 32 bits. Asking for far more
        // makes the returned count show exactly where the header reader stopped.
        std::vector<uint8_t> rest(1000);
        EXPECT_EQ(stream->Read(rest.data(), 1000), 2 * stride) << c.name;
    }
}

}  // namespace
