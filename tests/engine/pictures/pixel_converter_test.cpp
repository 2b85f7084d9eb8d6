/*
 * Checks the pixel converters, the lookups that choose one and the row copying that uses them,
 * against a reference rule and fixed values. One list of table positions and layouts drives both a
 * pixel test and a test of the three lookups for the mask converters. The palette tests run the
 * header lookup first, because it rewrites the source's colour table in place and the converter
 * then reads the rewritten table. Fake converters in a table of their own show the search order,
 * and the last tests follow the choice of converter and row direction into the copying of whole
 * rows. Converter numbers in the lists count from 1, while the table is indexed from 0.
 */
#include "engine/pictures/pixel_converter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/pictures/picture_surface.h"
#include "tests/engine/pictures/picture_fixtures.h"

namespace {

// Ties a position in the converter table to the layouts expected there, so reordering the table
// breaks the tests even if each converter still works.
struct MaskEntry {
    int number;  // position in the table, from 1
    const PixelLayout* source;
    const PixelLayout* destination;
    const char* name;
};

// GoogleTest finds this overload by its name and argument type; without it a failing case would be
// shown as the raw bytes of the struct, mostly pointers.
void PrintTo(const MaskEntry& c, std::ostream* os) { *os << c.name; }

// Entries 1 to 42 are the ordered pairs of seven layouts, 7 * 6, grouped by source. The last three
// turn X888 into 16-bit pixels held in 32-bit words, which the palette converters need for colour
// tables.
const MaskEntry kMaskEntries[] = {
    {1, &kLayout4444, &kLayout555, "4444_555"},
    {2, &kLayout4444, &kLayout565, "4444_565"},
    {3, &kLayout4444, &kLayout1555, "4444_1555"},
    {4, &kLayout4444, &kLayout888, "4444_888"},
    {5, &kLayout4444, &kLayoutX888, "4444_X888"},
    {6, &kLayout4444, &kLayout8888, "4444_8888"},
    {7, &kLayout555, &kLayout4444, "555_4444"},
    {8, &kLayout555, &kLayout565, "555_565"},
    {9, &kLayout555, &kLayout1555, "555_1555"},
    {10, &kLayout555, &kLayout888, "555_888"},
    {11, &kLayout555, &kLayoutX888, "555_X888"},
    {12, &kLayout555, &kLayout8888, "555_8888"},
    {13, &kLayout565, &kLayout4444, "565_4444"},
    {14, &kLayout565, &kLayout555, "565_555"},
    {15, &kLayout565, &kLayout1555, "565_1555"},
    {16, &kLayout565, &kLayout888, "565_888"},
    {17, &kLayout565, &kLayoutX888, "565_X888"},
    {18, &kLayout565, &kLayout8888, "565_8888"},
    {19, &kLayout1555, &kLayout4444, "1555_4444"},
    {20, &kLayout1555, &kLayout555, "1555_555"},
    {21, &kLayout1555, &kLayout565, "1555_565"},
    {22, &kLayout1555, &kLayout888, "1555_888"},
    {23, &kLayout1555, &kLayoutX888, "1555_X888"},
    {24, &kLayout1555, &kLayout8888, "1555_8888"},
    {25, &kLayout888, &kLayout4444, "888_4444"},
    {26, &kLayout888, &kLayout555, "888_555"},
    {27, &kLayout888, &kLayout565, "888_565"},
    {28, &kLayout888, &kLayout1555, "888_1555"},
    {29, &kLayout888, &kLayoutX888, "888_X888"},
    {30, &kLayout888, &kLayout8888, "888_8888"},
    {31, &kLayoutX888, &kLayout4444, "X888_4444"},
    {32, &kLayoutX888, &kLayout555, "X888_555"},
    {33, &kLayoutX888, &kLayout565, "X888_565"},
    {34, &kLayoutX888, &kLayout1555, "X888_1555"},
    {35, &kLayoutX888, &kLayout888, "X888_888"},
    {36, &kLayoutX888, &kLayout8888, "X888_8888"},
    {37, &kLayout8888, &kLayout4444, "8888_4444"},
    {38, &kLayout8888, &kLayout555, "8888_555"},
    {39, &kLayout8888, &kLayout565, "8888_565"},
    {40, &kLayout8888, &kLayout1555, "8888_1555"},
    {41, &kLayout8888, &kLayout888, "8888_888"},
    {42, &kLayout8888, &kLayoutX888, "8888_X888"},
    {43, &kLayoutX888, &kLayout555In32, "X888_555in32"},
    {44, &kLayoutX888, &kLayout565In32, "X888_565in32"},
    {45, &kLayoutX888, &kLayout1555In32, "X888_1555in32"},
};

// The seven layouts of the pairs plus the three 16-in-32 ones, which occur in the table as
// destinations only.
const PixelLayout* const kAllLayouts[] = {
    &kLayout4444, &kLayout555,  &kLayout1555,    &kLayout565,     &kLayout888,
    &kLayoutX888, &kLayout8888, &kLayout555In32, &kLayout565In32, &kLayout1555In32};

// Describes a layout by explicit masks, stored in the order red, green, blue, alpha at the start
// of the colour table. Callers that want an implied layout overwrite biCompression afterwards, and
// the masks stay behind in the table.
DibHeader BitfieldsHeader(const PixelLayout& layout) {
    DibHeader header;
    header.info.biWidth = 4;
    header.info.biHeight = 1;
    header.info.biBitCount = static_cast<WORD>(layout.bits);
    header.info.biCompression = BI_BITFIELDS;
    header.colours[0] = layout.red;
    header.colours[1] = layout.green;
    header.colours[2] = layout.blue;
    header.colours[3] = layout.alpha;
    return header;
}

// The used count is passed apart from the colours so that a test can give 0 with a full table. The
// copy is not bounded, so callers must pass no more colours than the header's table holds.
DibHeader PaletteHeader(uint32_t clr_used, const std::vector<uint32_t>& colours) {
    DibHeader header;
    header.info.biWidth = 4;
    header.info.biHeight = 4;
    header.info.biBitCount = 8;
    header.info.biClrUsed = clr_used;
    for (size_t i = 0; i < colours.size(); ++i) header.colours[i] = colours[i];
    return header;
}

// Reads a little-endian pixel of 1 to 4 bytes and leaves the missing upper bytes zero, so 24-bit
// pixels can be read at any address without touching the next one.
uint32_t Load(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bytes));
    return v;
}

class MaskConverterTest : public testing::TestWithParam<MaskEntry> {};

TEST_P(MaskConverterTest, ConvertsAsTheRuleSays) {
    const MaskEntry& e = GetParam();
    // The table counts from 0, so entry 27 is found at index 26.
    const PixelConverter* converter = ThePixelConverterTable().At(e.number - 1);
    const int in_bytes = e.source->bits / 8;
    const int out_bytes = e.destination->bits / 8;

    // Every single bit, all bits, nothing, and random values; bytes beyond a
    // 16-bit value's width stay out of the way.
    std::vector<uint32_t> values = {0, 0xFFFFFFFF};
    for (int bit = 0; bit < e.source->bits; ++bit) values.push_back(1u << bit);
    // Seeding with the entry's number gives each converter its own values and the same ones on
    // every run, so a failure can be repeated.
    std::mt19937 random(static_cast<unsigned>(e.number));
    for (int i = 0; i < 300; ++i) values.push_back(random());
    const int count = static_cast<int>(values.size());

    // Pixels are packed without gaps: memcpy keeps the low bytes of each value, so 0xFFFFFFFF
    // becomes 0xFFFF for a 16-bit source.
    std::vector<uint8_t> in(static_cast<size_t>(count) * in_bytes);
    for (int i = 0; i < count; ++i)
        std::memcpy(&in[static_cast<size_t>(i) * in_bytes], &values[i], in_bytes);
    // One spare pixel at the end shows that nothing is written past the row.
    std::vector<uint8_t> out(static_cast<size_t>(count + 1) * out_bytes, 0xAB);
    // A mask converter must get by with an empty header, since its layouts are fixed; only the
    // palette converters are handed a filled one.
    converter->Convert(out.data(), in.data(), count, DibHeader{});

    for (int i = 0; i < count; ++i) {
        // The value is read back from the packed row rather than taken from the list, so the
        // reference sees only the bits that the converter could see.
        const uint32_t value = Load(&in[static_cast<size_t>(i) * in_bytes], in_bytes);
        ASSERT_EQ(Load(&out[static_cast<size_t>(i) * out_bytes], out_bytes),
                  ReferenceConvert(value, *e.source, *e.destination))
            << "pixel " << std::hex << value;
    }
    for (int k = 0; k < out_bytes; ++k) {
        EXPECT_EQ(out[static_cast<size_t>(count) * out_bytes + k], 0xAB);
    }
}

// Compares pointers, not results: if an earlier entry also accepted the pair, the lookup would
// return that one and the test would fail. Each lookup takes the destination first.
TEST_P(MaskConverterTest, IsTheFirstMatchOfEveryLookup) {
    const MaskEntry& e = GetParam();
    const PixelConverter* expected = ThePixelConverterTable().At(e.number - 1);
    const PixelLayout& s = *e.source;
    EXPECT_EQ(FindConverterByFormats(FormatOf(*e.destination), FormatOf(s)), expected);
    EXPECT_EQ(
        FindConverterByMasks(FormatOf(*e.destination), s.alpha, s.red, s.green, s.blue, s.bits),
        expected);
    // The source needs a variable of its own because the header lookup takes it by non-const
    // reference and may change it.
    DibHeader source = BitfieldsHeader(s);
    EXPECT_EQ(FindConverterByBitmapHeader(BitfieldsHeader(*e.destination), source), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MaskConverterTest, testing::ValuesIn(kMaskEntries),
                         [](const testing::TestParamInfo<MaskEntry>& info) {
                             // GoogleTest makes this the suffix of the test's name, so the names
                             // must be unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(PixelConverterTable, HoldsFortyEightConvertersAndNoneBetweenEqualFormats) {
    // 48 is the 45 mask converters listed above plus three palette converters, at indexes 45 to
    // 47.
    ASSERT_EQ(ThePixelConverterTable().Size(), 48);
    for (const PixelLayout* layout : kAllLayouts) {
        EXPECT_EQ(FindConverterByFormats(FormatOf(*layout), FormatOf(*layout)), nullptr);
        DibHeader source = BitfieldsHeader(*layout);
        EXPECT_EQ(FindConverterByBitmapHeader(BitfieldsHeader(*layout), source), nullptr);
    }
    // The palette converters answer only the header lookup.
    DDPIXELFORMAT palette;
    palette.dwFlags = DDPF_PALETTEINDEXED8;
    palette.dwRGBBitCount = 8;
    EXPECT_EQ(FindConverterByFormats(FormatOf(kLayout565), palette), nullptr);
    EXPECT_EQ(FindConverterByMasks(FormatOf(kLayout565), 0, 0, 0, 0, 8), nullptr);
}

// The edges of the rule: a wider channel takes its low bits from the channel
// below, and zeros below bit 0, so 565 white is not 888 white.
TEST(PixelConverterTable, WideningAndNarrowingAtTheEdges) {
    // In 565 white to 888, blue has five bits and nothing below them, so it ends as 0xF8, while
    // red and green fill their low bits from the channel below. For 0x563412, narrowing keeps
    // 0x0A, 0x0D and 0x02, which pack to 0x51A2.
    struct Case {
        int number;
        uint32_t in;
        uint32_t out;
    } cases[] = {
        {16, 0xFFFF, 0xFFFFF8},    // 565 white -> 888
        {12, 0x7FFF, 0xFFFFFFF8},  // 555 white -> 8888, alpha from red
        {27, 0xFFFFFF, 0xFFFF},    // 888 white -> 565
        {27, 0x563412,
         ((0x563412 >> 8) & 0xF800) | ((0x563412 >> 5) & 0x07E0) | ((0x563412 >> 3) & 0x1F)},
        {8, 0x7FFF, 0xFFFF},  // 555 -> 565: green's low bit is blue's top bit
        {8, 0x03E0, 0x07C0},
        {44, 0xFFFFFFFF, 0xFFFF},  // X888 -> 565 in a 32-bit word: upper half clear
    };
    for (const Case& c : cases) {
        // Four bytes are copied in and out whatever the pixel size. Because the output starts at
        // zero, comparing the whole word also shows that a 16- or 24-bit converter left the bytes
        // after its pixel alone.
        uint8_t in[4];
        uint8_t out[4] = {};
        std::memcpy(in, &c.in, 4);
        ThePixelConverterTable().At(c.number - 1)->ConvertRow(out, in, 1);
        uint32_t v = 0;
        std::memcpy(&v, out, 4);
        EXPECT_EQ(v, c.out) << "converter " << c.number << " of " << std::hex << c.in;
    }
}

// Converter 27 works in groups of pixels where the processor allows; every
// row length must come out the same and write nothing past the row.
TEST(PixelConverterTable, TwentyFourToSixteenBitsAtEveryRowLength) {
    std::mt19937 random(27);
    // The row holds exactly 100 pixels, so the longest run has no spare input behind it.
    std::vector<uint8_t> in(3 * 100);
    for (uint8_t& b : in) b = static_cast<uint8_t>(random());
    // Starting at 0 covers the empty row, which must leave the guard value in place; the steps of
    // one give every remainder a group size can leave.
    for (int count = 0; count <= 100; ++count) {
        std::vector<uint16_t> out(static_cast<size_t>(count) + 1, 0xABCD);
        ThePixelConverterTable().At(26)->ConvertRow(out.data(), in.data(), count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(out[i], ReferenceConvert(Load(&in[3 * static_cast<size_t>(i)], 3), kLayout888,
                                               kLayout565))
                << "pixel " << i << " of " << count;
        }
        EXPECT_EQ(out[count], 0xABCD) << count;
    }
}

// Without masks, the header implies 555 at 16 bits, 888 at 24 and X888 at 32. With BI_BITFIELDS
// both the masks and the bit count must agree, and an RLE header matches nothing here, even when
// its masks would fit.
TEST(PixelFormatMatches, DibHeaders) {
    struct Case {
        DWORD compression;
        int bits;
        PixelLayout masks;  // BI_BITFIELDS only
        const PixelLayout* layout;
        bool matches;
    } cases[] = {
        {BI_RGB, 16, {}, &kLayout555, true},
        {BI_RGB, 16, {}, &kLayout565, false},
        {BI_RGB, 24, {}, &kLayout888, true},
        {BI_RGB, 32, {}, &kLayoutX888, true},
        {BI_RGB, 32, {}, &kLayout8888, false},
        {BI_RGB, 8, {}, &kLayout555, false},
        {BI_BITFIELDS, 16, kLayout565, &kLayout565, true},
        {BI_BITFIELDS, 32, kLayout8888, &kLayout8888, true},
        {BI_BITFIELDS, 32, kLayout565, &kLayout565In32, true},
        {BI_BITFIELDS, 16, kLayout565, &kLayout565In32, false},  // bit counts differ
        {BI_RLE8, 8, {}, &kLayout555, false},
        {BI_RLE4, 16, kLayout555, &kLayout555, false},
    };
    for (const Case& c : cases) {
        // The compression and bit count are set after the masks, which allows combinations a
        // layout alone cannot give, such as 565 masks at 32 bits.
        DibHeader header = BitfieldsHeader(c.masks);
        header.info.biCompression = c.compression;
        header.info.biBitCount = static_cast<WORD>(c.bits);
        EXPECT_EQ(PixelFormatMatches(header, *c.layout), c.matches)
            << "compression " << c.compression << " bits " << c.bits;
    }
}

// The lookup itself converts the used palette entries, once, to destination pixels in 32-bit
// words; the row converter then only has to fetch by index. With 565, entry 2 goes from 0x123456
// to 0x11AA, which is also the first pixel written, since the first index is 2.
TEST(PaletteConverters, SixteenBitsConvertTheTableThroughTheThirtyTwoBitConverters) {
    const std::vector<uint32_t> colours = {0xFFFFFF, 0x000000, 0x123456, 0xFF0000, 0x00FF00};
    struct Case {
        const PixelLayout* destination;
        int through;  // the converter that turned the table
    } cases[] = {{&kLayout555, 43}, {&kLayout565, 44}, {&kLayout1555, 45}};
    for (const Case& c : cases) {
        // A fresh header is built for each destination because the lookup overwrites its colours;
        // a second lookup on the same one would convert values already converted.
        DibHeader source = PaletteHeader(static_cast<uint32_t>(colours.size()), colours);
        source.colours[2] |= 0xAB000000;  // a reserved byte that must not matter
        source.colours[7] = 0x00C0FFEE;   // beyond biClrUsed: left alone
        const DibHeader destination = SurfaceDibHeader(FormatOf(*c.destination), 4, 4);
        const PixelConverter* converter = FindConverterByBitmapHeader(destination, source);
        ASSERT_EQ(converter, ThePixelConverterTable().At(45));

        // The expected table comes from the unchanged colours, without the reserved byte set
        // above, so equal results prove that byte was ignored.
        std::vector<uint32_t> through(colours.size());
        ThePixelConverterTable()
            .At(c.through - 1)
            ->ConvertRow(through.data(), colours.data(), static_cast<int>(colours.size()));
        for (size_t i = 0; i < colours.size(); ++i) {
            EXPECT_EQ(source.colours[i], through[i]) << i;
            EXPECT_EQ(source.colours[i], ReferenceConvert(colours[i], kLayoutX888, *c.destination))
                << i;
        }
        EXPECT_EQ(source.colours[7], 0x00C0FFEEu);

        const uint8_t indexes[] = {2, 0, 4, 1};
        uint16_t out[4] = {};
        // The header passed here must be the one the lookup changed, as the converter takes its
        // pixels from that table.
        converter->Convert(out, indexes, 4, source);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out[i], ReferenceConvert(colours[indexes[i]], kLayoutX888, *c.destination));
        }
    }
}

// A used count of 0 stands for all 256 entries of an 8-bit palette, so the last entry must be
// converted as well as the first.
TEST(PaletteConverters, WithoutColoursUsedTheWholeTableIsConverted) {
    std::vector<uint32_t> colours(256);
    for (int i = 0; i < 256; ++i) colours[i] = static_cast<uint32_t>(i * 0x010203);
    DibHeader source = PaletteHeader(0, colours);
    ASSERT_NE(FindConverterByBitmapHeader(SurfaceDibHeader(FormatOf(kLayout565), 4, 4), source),
              nullptr);
    for (int i = 0; i < 256; ++i) {
        // The mask matters for entry 255 alone: 255 * 0x010203 is 0x010100FD, which reaches into
        // the reserved byte.
        EXPECT_EQ(source.colours[i],
                  ReferenceConvert(colours[i] & 0xFFFFFF, kLayoutX888, kLayout565));
    }
}

// For these destinations the colours already have the right order, so the lookup only zeroes the
// top byte: 0xFF123456 becomes 0x00123456.
TEST(PaletteConverters, TwentyFourAndThirtyTwoBitsClearTheReservedBytes) {
    const std::vector<uint32_t> colours = {0xFF123456, 0x00ABCDEF};
    const uint8_t indexes[] = {1, 0, 1};

    DibHeader source = PaletteHeader(2, colours);
    const PixelConverter* to24 =
        FindConverterByBitmapHeader(SurfaceDibHeader(FormatOf(kLayout888), 3, 1), source);
    ASSERT_EQ(to24, ThePixelConverterTable().At(46));
    EXPECT_EQ(source.colours[0], 0x123456u);
    uint8_t out24[9] = {};
    to24->Convert(out24, indexes, 3, source);
    // Bytes lie blue, green, red, so index 1, colour 0xABCDEF, comes out as EF CD AB.
    const uint8_t expected24[9] = {0xEF, 0xCD, 0xAB, 0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB};
    EXPECT_EQ(std::memcmp(out24, expected24, 9), 0);

    // The first lookup has already cleared the reserved bytes, so the header is rebuilt to test
    // the 32-bit path from the original colours.
    source = PaletteHeader(2, colours);
    const PixelConverter* to32 =
        FindConverterByBitmapHeader(SurfaceDibHeader(FormatOf(kLayoutX888), 3, 1), source);
    ASSERT_EQ(to32, ThePixelConverterTable().At(47));
    uint32_t out32[3] = {};
    to32->Convert(out32, indexes, 3, source);
    EXPECT_EQ(out32[0], 0xABCDEFu);
    EXPECT_EQ(out32[1], 0x123456u);
}

// The last two cases use 565, a destination that works for a plain 8-bit source, so the refusal
// must come from the source's compression or bit count.
TEST(PaletteConverters, OnlyUncompressedEightBitSourcesAndKnownDestinations) {
    const std::vector<uint32_t> colours = {0x102030};
    DibHeader source = PaletteHeader(1, colours);
    // A 16-bit layout without a 32-bit twin among the mask converters.
    EXPECT_EQ(FindConverterByBitmapHeader(SurfaceDibHeader(FormatOf(kLayout4444), 4, 4), source),
              nullptr);
    source.info.biCompression = BI_RLE8;
    EXPECT_EQ(FindConverterByBitmapHeader(SurfaceDibHeader(FormatOf(kLayout565), 4, 4), source),
              nullptr);
    // Rebuilding drops the RLE compression, leaving the bit count as the one thing wrong.
    source = PaletteHeader(1, colours);
    source.info.biBitCount = 4;
    EXPECT_EQ(FindConverterByBitmapHeader(SurfaceDibHeader(FormatOf(kLayout565), 4, 4), source),
              nullptr);
}

// Converters that say yes or no as told, to see the order of the lookups.
class FakeConverter : public PixelConverter {
  public:
    explicit FakeConverter(bool matches) : matches_(matches) {}
    // Writes nothing, because the test only compares which converter was returned.
    void ConvertRow(void*, const void*, int) const override {}
    bool MatchesBitmapHeader(const DibHeader&, DibHeader&) const override { return matches_; }
    bool MatchesPixelFormat(const DDPIXELFORMAT&, const DDPIXELFORMAT&) const override {
        return matches_;
    }
    bool MatchesMasks(const DDPIXELFORMAT&, uint32_t, uint32_t, uint32_t, uint32_t,
                      int) const override {
        return matches_;
    }

  private:
    bool matches_;
};

// Covers a match at the front, in the middle and at the end, a table where none matches, and an
// empty table; the last two must give null.
TEST(PixelConverterTable, TheFirstMatchWins) {
    struct Case {
        std::vector<bool> matches;
        int expected;  // index, or -1 for none
    } cases[] = {
        {{false, true, true}, 1}, {{true, true}, 0}, {{false, false, false, true}, 3},
        {{false, false}, -1},     {{}, -1},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<PixelConverter>> converters;
        for (bool m : c.matches) converters.push_back(std::make_unique<FakeConverter>(m));
        const PixelConverterTable table(std::move(converters));
        // Expected pointers are taken from the table, as the vector gave up its converters when it
        // was moved in.
        const PixelConverter* expected = c.expected < 0 ? nullptr : table.At(c.expected);
        DibHeader header;
        // One header can serve as both source and destination, since the fakes read and change
        // neither.
        EXPECT_EQ(table.FindByBitmapHeader(header, header), expected);
        EXPECT_EQ(table.FindByFormats(DDPIXELFORMAT{}, DDPIXELFORMAT{}), expected);
        EXPECT_EQ(table.FindByMasks(DDPIXELFORMAT{}, 0, 0, 0, 0, 0), expected);
    }
}

// A DIB with positive height stores its bottom row first and one with negative height its top row
// first, so rows need reversing only when the signs differ. All four sign pairs must still choose
// the same converter.
TEST(SelectRowConverter, FlipsWhenTheHeightsHaveOppositeSigns) {
    struct Case {
        LONG destination;
        LONG source;
        bool flip;
    } cases[] = {{-4, 4, true}, {-4, -4, false}, {4, 4, false}, {4, -4, true}};
    for (const Case& c : cases) {
        DibHeader destination = SurfaceDibHeader(FormatOf(kLayout565), 2, 4);
        // Replaces the height that the surface header was built with, so that the case alone
        // decides the sign.
        destination.info.biHeight = c.destination;
        DibHeader source = BitfieldsHeader(kLayout888);
        source.info.biCompression = BI_RGB;
        source.info.biHeight = c.source;
        const RowConverterChoice choice = SelectRowConverter(destination, source);
        EXPECT_EQ(choice.flip, c.flip);
        EXPECT_EQ(choice.converter, ThePixelConverterTable().At(26));
    }
}

TEST(CopyRows, WalksTheSourceForwardOrFromItsLastRow) {
    // Three rows of two 24-bit pixels, each row padded to 8 bytes; pixel values
    // are row * 8 + column so that every row is told apart.
    std::vector<uint8_t> source(24, 0xEE);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 2; ++x) {
            // Shifting left by 3 cancels the narrowing of blue from eight bits to five: row 2,
            // column 1 is 17, stored as 136 and read back as 17. The largest value still fits the
            // blue byte, so red and green stay zero.
            const uint32_t v = static_cast<uint32_t>(row * 8 + x) << 3;  // lands in 565 blue
            std::memcpy(&source[static_cast<size_t>(row) * 8 + x * 3], &v, 3);
        }
    }
    DibHeader header = BitfieldsHeader(kLayout888);
    header.info.biCompression = BI_RGB;
    for (bool flip : {false, true}) {
        RowConverterChoice choice{ThePixelConverterTable().At(26), flip};
        // Destination rows of 3 pixels: the third stays untouched.
        std::vector<uint16_t> destination(9, 0xFFFF);
        // Both pitches are in bytes: 6 for three 16-bit pixels, and 8 for two 24-bit pixels with
        // two bytes of padding. Only 2 pixels per row are converted, so neither the padding nor
        // the third destination pixel is involved.
        CopyRows(3, destination.data(), 6, source.data(), 8, 2, header, choice);
        for (int row = 0; row < 3; ++row) {
            // With flip set, destination row 0 comes from source row 2 and so holds 16 and 17; the
            // middle row is the same either way.
            const int from = flip ? 2 - row : row;
            EXPECT_EQ(destination[static_cast<size_t>(row) * 3], from * 8) << flip;
            EXPECT_EQ(destination[static_cast<size_t>(row) * 3 + 1], from * 8 + 1) << flip;
            EXPECT_EQ(destination[static_cast<size_t>(row) * 3 + 2], 0xFFFF) << flip;
        }
    }
}

}  // namespace
