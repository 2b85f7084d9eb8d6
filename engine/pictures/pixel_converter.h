#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/pictures/dib_header.h"

// Masks and bit count of a pixel layout. The 16-bit layouts also exist as
// 32-bit variants that keep one 16-bit value in the low half of each word.
struct PixelLayout {
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
    int bits;
};

inline constexpr PixelLayout kLayout4444{0x0F00, 0x00F0, 0x000F, 0xF000, 16};
inline constexpr PixelLayout kLayout555{0x7C00, 0x03E0, 0x001F, 0, 16};
inline constexpr PixelLayout kLayout1555{0x7C00, 0x03E0, 0x001F, 0x8000, 16};
inline constexpr PixelLayout kLayout565{0xF800, 0x07E0, 0x001F, 0, 16};
inline constexpr PixelLayout kLayout888{0xFF0000, 0xFF00, 0xFF, 0, 24};
inline constexpr PixelLayout kLayoutX888{0xFF0000, 0xFF00, 0xFF, 0, 32};
inline constexpr PixelLayout kLayout8888{0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32};
inline constexpr PixelLayout kLayout555In32{0x7C00, 0x03E0, 0x001F, 0, 32};
inline constexpr PixelLayout kLayout565In32{0xF800, 0x07E0, 0x001F, 0, 32};
inline constexpr PixelLayout kLayout1555In32{0x7C00, 0x03E0, 0x001F, 0x8000, 32};

// Whether a DIB header describes pixels of the layout: BI_RGB means 555 at 16
// bits and 888 without alpha at 24 or 32 bits; BI_BITFIELDS compares the four
// masks after the header; other compressions never match.
bool PixelFormatMatches(const DibHeader& header, const PixelLayout& layout);
bool PixelFormatMatches(const DDPIXELFORMAT& format, const PixelLayout& layout);

// Converts rows of pixels from one format into another.
class PixelConverter {
  public:
    virtual ~PixelConverter() = default;

    // Converts one row. Mask converters ignore the header; palette converters
    // read its colour table.
    virtual void Convert(void* destination, const void* source, int count,
                         const DibHeader& source_header) const;
    virtual void ConvertRow(void* destination, const void* source, int count) const = 0;
    // True when this converter turns the source's pixels into the destination's.
    // Palette converters rewrite the source header's colour table for their use.
    virtual bool MatchesBitmapHeader(const DibHeader& destination, DibHeader& source) const = 0;
    virtual bool MatchesPixelFormat(const DDPIXELFORMAT& destination,
                                    const DDPIXELFORMAT& source) const;
    virtual bool MatchesMasks(const DDPIXELFORMAT& destination, uint32_t alpha, uint32_t red,
                              uint32_t green, uint32_t blue, int bits) const;
};

// An ordered list of converters; every lookup takes the first that matches.
class PixelConverterTable {
  public:
    explicit PixelConverterTable(std::vector<std::unique_ptr<PixelConverter>> converters);

    const PixelConverter* FindByFormats(const DDPIXELFORMAT& destination,
                                        const DDPIXELFORMAT& source) const;
    const PixelConverter* FindByBitmapHeader(const DibHeader& destination, DibHeader& source) const;
    const PixelConverter* FindByMasks(const DDPIXELFORMAT& destination, uint32_t alpha,
                                      uint32_t red, uint32_t green, uint32_t blue, int bits) const;

    int Size() const { return static_cast<int>(converters_.size()); }
    const PixelConverter* At(int index) const { return converters_[index].get(); }

  private:
    std::vector<std::unique_ptr<PixelConverter>> converters_;
};

// The program's 48 converters: 45 between mask layouts, then palette to 16, 24
// and 32 bits. Built on first use, read-only afterwards.
const PixelConverterTable& ThePixelConverterTable();

const PixelConverter* FindConverterByFormats(const DDPIXELFORMAT& destination,
                                             const DDPIXELFORMAT& source);
const PixelConverter* FindConverterByBitmapHeader(const DibHeader& destination, DibHeader& source);
const PixelConverter* FindConverterByMasks(const DDPIXELFORMAT& destination, uint32_t alpha,
                                           uint32_t red, uint32_t green, uint32_t blue, int bits);

struct RowConverterChoice {
    const PixelConverter* converter = nullptr;
    // The two images run in opposite directions: walk the source from its last row.
    bool flip = false;
};

RowConverterChoice SelectRowConverter(const DibHeader& destination, DibHeader& source);

// Converts rows with the chosen converter (which must be set); with the flip
// flag the source is walked from its last row backwards.
void CopyRows(int rows, void* destination, int destination_pitch, const void* source,
              int source_stride, int pixels, const DibHeader& source_header,
              const RowConverterChoice& choice);
