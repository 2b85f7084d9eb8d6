/*
 * Converts rows of pixels between bitmap and surface formats. A lookup walks one shared table of
 * converters and returns the first that accepts the two formats, or null; the caller then feeds it
 * single rows, or whole images through CopyRows. Mask converters are generated per pair of layouts
 * and need no header, while palette converters match only by bitmap header and read their colours
 * from it. Matching a palette source rewrites its colour table, so the same header must be passed
 * on to the conversion.
 */
#include "engine/pictures/pixel_converter.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/pixels/pack565.h"

namespace {

// Equal masks are not enough: 565 and its 32-bit variant differ only in the bit count.
bool SameLayout(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha, int bits,
                const PixelLayout& layout) {
    return red == layout.red && green == layout.green && blue == layout.blue &&
           alpha == layout.alpha && bits == layout.bits;
}

// Position of the highest set bit, counted from 1: 0xF800 gives 16, 0x07E0 gives 11, and an empty
// mask gives 0.
constexpr int TopBit(uint32_t mask) { return 32 - std::countl_zero(mask); }

// Moves v so that the top bit of one channel lands on the top bit of another.
template <int kShift>
constexpr uint32_t Move(uint32_t v) {
    if constexpr (kShift >= 0) {
        return v << kShift;
    } else {
        return v >> -kShift;
    }
}

template <int kBytes>
inline uint32_t LoadPixel(const uint8_t* p) {
    if constexpr (kBytes == 3) {
        // Put together bytewise, since a four-byte load would run past the last pixel of a row.
        // Blue lies first, so the value reads 0xRRGGBB.
        return p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16);
    } else if constexpr (kBytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
}

template <int kBytes>
inline void StorePixel(uint8_t* p, uint32_t v) {
    if constexpr (kBytes == 3) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    } else if constexpr (kBytes == 2) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, 2);
    } else {
        std::memcpy(p, &v, 4);
    }
}

// Each destination channel takes the run of source bits as wide as itself
// that ends at the top bit of the matching source channel; bits below the
// source's bit 0 are zero. A destination alpha comes from the source alpha,
// or from the source red when the source has none.
template <const PixelLayout& kSource, const PixelLayout& kDestination>
class MaskConverter final : public PixelConverter {
  public:
    void ConvertRow(void* destination, const void* source, int count) const override {
        const uint8_t* s = static_cast<const uint8_t*>(source);
        uint8_t* d = static_cast<uint8_t*>(destination);
        for (int i = 0; i < count; ++i) {
            StorePixel<kDestBytes>(d, Map(LoadPixel<kSourceBytes>(s)));
            s += kSourceBytes;
            d += kDestBytes;
        }
    }

    bool MatchesBitmapHeader(const DibHeader& destination, DibHeader& source) const override {
        return PixelFormatMatches(source, kSource) && PixelFormatMatches(destination, kDestination);
    }

    bool MatchesPixelFormat(const DDPIXELFORMAT& destination,
                            const DDPIXELFORMAT& source) const override {
        return PixelFormatMatches(source, kSource) && PixelFormatMatches(destination, kDestination);
    }

    bool MatchesMasks(const DDPIXELFORMAT& destination, uint32_t alpha, uint32_t red,
                      uint32_t green, uint32_t blue, int bits) const override {
        return SameLayout(red, green, blue, alpha, bits, kSource) &&
               PixelFormatMatches(destination, kDestination);
    }

  private:
    static constexpr int kSourceBytes = kSource.bits / 8;
    static constexpr int kDestBytes = kDestination.bits / 8;
    // Without a source alpha the red mask stands in, so the 888 pixel 0x804020 becomes 0x80804020
    // in 8888.
    static constexpr uint32_t kAlphaSource = kSource.alpha != 0 ? kSource.alpha : kSource.red;

    // Shifts the whole pixel once per channel and keeps the destination's bits. From 888 to 565,
    // 0xFF8040 is shifted right by 8, 5 and 3, giving 0xF800, 0x0400 and 0x0008, together 0xFC08.
    // When a channel widens, its low bits come from the neighbour below: the 565 value 0x07E0
    // becomes 0x07FC00 in 888, with green's top three bits at the bottom of red.
    static uint32_t Map(uint32_t v) {
        uint32_t out =
            (Move<TopBit(kDestination.red) - TopBit(kSource.red)>(v) & kDestination.red) |
            (Move<TopBit(kDestination.green) - TopBit(kSource.green)>(v) & kDestination.green) |
            (Move<TopBit(kDestination.blue) - TopBit(kSource.blue)>(v) & kDestination.blue);
        // Skipped at compile time for a destination without alpha: coming from 8888, the shift
        // would be by 32, the full width of the value.
        if constexpr (kDestination.alpha != 0) {
            out |= Move<TopBit(kDestination.alpha) - TopBit(kAlphaSource)>(v) & kDestination.alpha;
        }
        return out;
    }
};

bool IsPalette8(const DibHeader& header) {
    return header.info.biBitCount == 8 && header.info.biCompression == BI_RGB;
}

// The fourth byte of a DIB colour table entry is reserved; stored in a 32-bit pixel it would land
// in the alpha byte.
void ClearReservedBytes(DibHeader& header) {
    for (uint32_t& entry : header.colours) entry &= 0xFFFFFF;
}

// For an 8-bit source and a 16-bit destination: the colour table (biClrUsed
// entries, or 256), read as one row of 32-bit BI_RGB pixels, is converted by
// the mask converter to the destination's layout in a 32-bit word, back into
// the source's table. False when no such converter exists.
bool BuildPaletteLookup(const DibHeader& destination, DibHeader& source) {
    if (!IsPalette8(source) || destination.info.biBitCount != 16) return false;
    // Zero in biClrUsed means a full table; a value that is too large, or negative after the cast,
    // is treated alike.
    int count = static_cast<int>(source.info.biClrUsed);
    if (count <= 0 || count > kDibColourTableSize) count = kDibColourTableSize;

    DibHeader table;
    table.info.biSize = 40;
    table.info.biWidth = count;
    table.info.biHeight = 1;
    table.info.biPlanes = 1;
    table.info.biBitCount = 32;
    table.info.biCompression = BI_RGB;
    uint32_t entries[kDibColourTableSize];
    for (int i = 0; i < count; ++i) entries[i] = source.colours[i] & 0xFFFFFF;

    // Keeps the destination's masks at 32 bits per pixel, so a 565 destination finds the converter
    // to kLayout565In32. A 4444 destination finds none, as the table has no 32-bit variant of it.
    DibHeader wide = destination;
    wide.info.biBitCount = 32;
    // This lookup runs inside another one on the same table. It goes no deeper, since IsPalette8
    // turns a 32-bit source away.
    const PixelConverter* converter = FindConverterByBitmapHeader(wide, table);
    if (converter == nullptr) return false;
    // From here the source's table holds raw pixel values, not colours: red 0x00FF0000 is now
    // 0xF800 for 565. A second match on this header would convert them again as if they were
    // colours.
    converter->Convert(source.colours, entries, count, table);
    return true;
}

// Palette to any 16-bit layout that has a 32-bit variant among the mask
// converters: the colour table is converted once into raw pixel values.
class PaletteTo16Converter final : public PixelConverter {
  public:
    void Convert(void* destination, const void* source, int count,
                 const DibHeader& source_header) const override {
        const uint8_t* s = static_cast<const uint8_t*>(source);
        uint8_t* d = static_cast<uint8_t*>(destination);
        for (int i = 0; i < count; ++i) {
            StorePixel<2>(d + 2 * i, source_header.colours[s[i]]);
        }
    }

    // Without the header there is no colour table, so this does nothing; palette images must go
    // through Convert.
    void ConvertRow(void*, const void*, int) const override {}

    bool MatchesBitmapHeader(const DibHeader& destination, DibHeader& source) const override {
        return BuildPaletteLookup(destination, source);
    }
};

// The table entries need no conversion here, as their low three bytes already are a kLayout888
// pixel. Unlike in the 16-bit case, matching the same header again changes nothing further.
class PaletteTo24Converter final : public PixelConverter {
  public:
    void Convert(void* destination, const void* source, int count,
                 const DibHeader& source_header) const override {
        const uint8_t* s = static_cast<const uint8_t*>(source);
        uint8_t* d = static_cast<uint8_t*>(destination);
        for (int i = 0; i < count; ++i) StorePixel<3>(d + 3 * i, source_header.colours[s[i]]);
    }

    void ConvertRow(void*, const void*, int) const override {}

    bool MatchesBitmapHeader(const DibHeader& destination, DibHeader& source) const override {
        if (!IsPalette8(source) || !PixelFormatMatches(destination, kLayout888)) return false;
        ClearReservedBytes(source);
        return true;
    }
};

class PaletteTo32Converter final : public PixelConverter {
  public:
    void Convert(void* destination, const void* source, int count,
                 const DibHeader& source_header) const override {
        const uint8_t* s = static_cast<const uint8_t*>(source);
        uint8_t* d = static_cast<uint8_t*>(destination);
        for (int i = 0; i < count; ++i) StorePixel<4>(d + 4 * i, source_header.colours[s[i]]);
    }

    void ConvertRow(void*, const void*, int) const override {}

    bool MatchesBitmapHeader(const DibHeader& destination, DibHeader& source) const override {
        if (!IsPalette8(source) || destination.info.biBitCount != 32) return false;
        ClearReservedBytes(source);
        return true;
    }
};

// The vector routine returns how many pixels it has done, and the loop finishes the rest one at a
// time. This specialisation has to stand ahead of MakeConverters, whose Add call would otherwise
// instantiate the general version first.
template <>
void MaskConverter<kLayout888, kLayout565>::ConvertRow(void* destination, const void* source,
                                                       int count) const {
    const uint8_t* s = static_cast<const uint8_t*>(source);
    uint8_t* d = static_cast<uint8_t*>(destination);
    const int done = Pack24To565Vector(reinterpret_cast<uint16_t*>(d), s, count, false);
    for (int i = done; i < count; ++i) StorePixel<2>(d + 2 * i, Map(LoadPixel<3>(s + 3 * i)));
}

template <const PixelLayout& kSource, const PixelLayout& kDestination>
void Add(std::vector<std::unique_ptr<PixelConverter>>& table) {
    table.push_back(std::make_unique<MaskConverter<kSource, kDestination>>());
}

// Seven layouts are paired in both directions, and 7 times 6 makes 42 converters. A layout is not
// paired with itself, so a lookup for two equal formats returns null and the caller has to deal
// with that case.
std::vector<std::unique_ptr<PixelConverter>> MakeConverters() {
    std::vector<std::unique_ptr<PixelConverter>> t;
    Add<kLayout4444, kLayout555>(t);
    Add<kLayout4444, kLayout565>(t);
    Add<kLayout4444, kLayout1555>(t);
    Add<kLayout4444, kLayout888>(t);
    Add<kLayout4444, kLayoutX888>(t);
    Add<kLayout4444, kLayout8888>(t);
    Add<kLayout555, kLayout4444>(t);
    Add<kLayout555, kLayout565>(t);
    Add<kLayout555, kLayout1555>(t);
    Add<kLayout555, kLayout888>(t);
    Add<kLayout555, kLayoutX888>(t);
    Add<kLayout555, kLayout8888>(t);
    Add<kLayout565, kLayout4444>(t);
    Add<kLayout565, kLayout555>(t);
    Add<kLayout565, kLayout1555>(t);
    Add<kLayout565, kLayout888>(t);
    Add<kLayout565, kLayoutX888>(t);
    Add<kLayout565, kLayout8888>(t);
    Add<kLayout1555, kLayout4444>(t);
    Add<kLayout1555, kLayout555>(t);
    Add<kLayout1555, kLayout565>(t);
    Add<kLayout1555, kLayout888>(t);
    Add<kLayout1555, kLayoutX888>(t);
    Add<kLayout1555, kLayout8888>(t);
    Add<kLayout888, kLayout4444>(t);
    Add<kLayout888, kLayout555>(t);
    Add<kLayout888, kLayout565>(t);
    Add<kLayout888, kLayout1555>(t);
    Add<kLayout888, kLayoutX888>(t);
    Add<kLayout888, kLayout8888>(t);
    Add<kLayoutX888, kLayout4444>(t);
    Add<kLayoutX888, kLayout555>(t);
    Add<kLayoutX888, kLayout565>(t);
    Add<kLayoutX888, kLayout1555>(t);
    Add<kLayoutX888, kLayout888>(t);
    Add<kLayoutX888, kLayout8888>(t);
    Add<kLayout8888, kLayout4444>(t);
    Add<kLayout8888, kLayout555>(t);
    Add<kLayout8888, kLayout565>(t);
    Add<kLayout8888, kLayout1555>(t);
    Add<kLayout8888, kLayout888>(t);
    Add<kLayout8888, kLayoutX888>(t);
    // These write a 16-bit value into a 32-bit word, the form BuildPaletteLookup asks for when it
    // converts a colour table.
    Add<kLayoutX888, kLayout555In32>(t);
    Add<kLayoutX888, kLayout565In32>(t);
    Add<kLayoutX888, kLayout1555In32>(t);
    t.push_back(std::make_unique<PaletteTo16Converter>());
    t.push_back(std::make_unique<PaletteTo24Converter>());
    t.push_back(std::make_unique<PaletteTo32Converter>());
    return t;
}

}  // namespace

bool PixelFormatMatches(const DibHeader& header, const PixelLayout& layout) {
    const int bits = header.info.biBitCount;
    if (header.info.biCompression == BI_RGB) {
        if (bits == 16) return SameLayout(0x7C00, 0x03E0, 0x001F, 0, bits, layout);
        if (bits == 24 || bits == 32) return SameLayout(0xFF0000, 0xFF00, 0xFF, 0, bits, layout);
        // An 8-bit BI_RGB header ends here, which leaves it to the palette converters with their
        // own test.
        return false;
    }
    if (header.info.biCompression == BI_BITFIELDS) {
        return SameLayout(header.RedMask(), header.GreenMask(), header.BlueMask(),
                          header.AlphaMask(), bits, layout);
    }
    return false;
}

// dwFlags is not consulted, so an alpha mask field left filled in would keep a 565 format from
// matching.
bool PixelFormatMatches(const DDPIXELFORMAT& format, const PixelLayout& layout) {
    return SameLayout(format.dwRBitMask, format.dwGBitMask, format.dwBBitMask,
                      format.dwRGBAlphaBitMask, static_cast<int>(format.dwRGBBitCount), layout);
}

// Mask converters inherit this and supply only ConvertRow; palette converters override it, as they
// need the header.
void PixelConverter::Convert(void* destination, const void* source, int count,
                             const DibHeader&) const {
    ConvertRow(destination, source, count);
}

// Palette converters keep this default, as they do for MatchesMasks. Neither lookup carries a
// colour table, so both return only converters whose ConvertRow works without a header.
bool PixelConverter::MatchesPixelFormat(const DDPIXELFORMAT&, const DDPIXELFORMAT&) const {
    return false;
}

bool PixelConverter::MatchesMasks(const DDPIXELFORMAT&, uint32_t, uint32_t, uint32_t, uint32_t,
                                  int) const {
    return false;
}

PixelConverterTable::PixelConverterTable(std::vector<std::unique_ptr<PixelConverter>> converters)
    : converters_(std::move(converters)) {}

const PixelConverter* PixelConverterTable::FindByFormats(const DDPIXELFORMAT& destination,
                                                         const DDPIXELFORMAT& source) const {
    for (const auto& c : converters_) {
        if (c->MatchesPixelFormat(destination, source)) return c.get();
    }
    return nullptr;
}

const PixelConverter* PixelConverterTable::FindByBitmapHeader(const DibHeader& destination,
                                                              DibHeader& source) const {
    for (const auto& c : converters_) {
        if (c->MatchesBitmapHeader(destination, source)) return c.get();
    }
    return nullptr;
}

const PixelConverter* PixelConverterTable::FindByMasks(const DDPIXELFORMAT& destination,
                                                       uint32_t alpha, uint32_t red, uint32_t green,
                                                       uint32_t blue, int bits) const {
    for (const auto& c : converters_) {
        if (c->MatchesMasks(destination, alpha, red, green, blue, bits)) return c.get();
    }
    return nullptr;
}

const PixelConverterTable& ThePixelConverterTable() {
    // A local static is built once, on the first call, even with several threads. The table owns
    // the converters, so the pointers handed out stay valid until the program exits.
    static const PixelConverterTable table(MakeConverters());
    return table;
}

const PixelConverter* FindConverterByFormats(const DDPIXELFORMAT& destination,
                                             const DDPIXELFORMAT& source) {
    return ThePixelConverterTable().FindByFormats(destination, source);
}

const PixelConverter* FindConverterByBitmapHeader(const DibHeader& destination, DibHeader& source) {
    return ThePixelConverterTable().FindByBitmapHeader(destination, source);
}

const PixelConverter* FindConverterByMasks(const DDPIXELFORMAT& destination, uint32_t alpha,
                                           uint32_t red, uint32_t green, uint32_t blue, int bits) {
    return ThePixelConverterTable().FindByMasks(destination, alpha, red, green, blue, bits);
}

RowConverterChoice SelectRowConverter(const DibHeader& destination, DibHeader& source) {
    RowConverterChoice choice;
    // A negative height means top-down: a surface header with -480 and a bitmap with 480 run
    // opposite ways and set the flag.
    choice.flip = (destination.info.biHeight < 0) != (source.info.biHeight < 0);
    choice.converter = FindConverterByBitmapHeader(destination, source);
    return choice;
}

void CopyRows(int rows, void* destination, int destination_pitch, const void* source,
              int source_stride, int pixels, const DibHeader& source_header,
              const RowConverterChoice& choice) {
    if (rows <= 0 || pixels <= 0 || choice.converter == nullptr) return;
    uint8_t* d = static_cast<uint8_t*>(destination);
    const uint8_t* s = static_cast<const uint8_t*>(source);
    std::ptrdiff_t step = source_stride;
    if (choice.flip) {
        // Widened before the multiplication so that large images do not overflow int. Three rows
        // with a stride of 8 are read at offsets 16, 8 and 0. As rows sets the starting point, a
        // smaller count takes the rows nearest the source pointer, not the last ones stored.
        s += static_cast<std::ptrdiff_t>(rows - 1) * source_stride;
        step = -step;
    }
    for (int y = 0; y < rows; ++y) {
        choice.converter->Convert(d, s, pixels, source_header);
        d += destination_pitch;
        s += step;
    }
}
