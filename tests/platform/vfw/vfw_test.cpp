/*
 * Tests the video decompressor calls, from finding a codec by its tag to decoding frames into
 * 24-bit rows or drawing them as 16-bit ones. A test describes the input with Format, gets a
 * handle from ICLocate, settles the output format, begins, decodes and closes. Frames from
 * EncodeAvVideo are compared with their source within a tolerance, while the handmade run-length
 * frame must match exactly. A frame may build on earlier ones, so one handle has to receive them
 * in order. Registered test codecs are shared state, and the tests that add them remove them
 * again.
 */
#include "platform/vfw/vfw.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/movie/av_writer.h"

namespace {

// A format block: header plus colour table, as a film stores it.
std::vector<uint8_t> Format(int w, int h, int bits, DWORD compression,
                            const std::vector<uint8_t>& table = {}) {
    BITMAPINFOHEADER hdr;
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biBitCount = static_cast<WORD>(bits);
    hdr.biCompression = compression;
    // A colour table entry takes 4 bytes, so a table of 16 bytes counts as 4 colours and an empty
    // one as 0.
    hdr.biClrUsed = static_cast<DWORD>(table.size() / 4);
    std::vector<uint8_t> block(sizeof hdr + table.size());
    std::memcpy(block.data(), &hdr, sizeof hdr);
    // The table must follow the header without a gap, since the calls receive only a pointer to
    // the start of the block.
    std::copy(table.begin(), table.end(), block.begin() + sizeof hdr);
    return block;
}

// The pointer leads into block, which must stay alive and keep its size while the header is in
// use.
const BITMAPINFOHEADER* Header(const std::vector<uint8_t>& block) {
    return reinterpret_cast<const BITMAPINFOHEADER*>(block.data());
}

TEST(Vfw, LocatesDecompressorsByTag) {
    const auto fmt = Format(16, 16, 24, mmioFOURCC('c', 'v', 'i', 'd'));
    // Tags in the other letter case and several tags for one family are listed separately, since a
    // film may carry any of them as its handler.
    struct {
        DWORD handler;
        bool found;
    } cases[] = {
        {mmioFOURCC('c', 'v', 'i', 'd'), true}, {mmioFOURCC('C', 'V', 'I', 'D'), true},
        {mmioFOURCC('M', 'S', 'V', 'C'), true}, {mmioFOURCC('C', 'R', 'A', 'M'), true},
        {mmioFOURCC('W', 'H', 'A', 'M'), true}, {mmioFOURCC('I', 'V', '3', '2'), true},
        {mmioFOURCC('I', 'V', '4', '1'), true}, {mmioFOURCC('I', 'V', '5', '0'), true},
        {mmioFOURCC('R', 'T', '2', '1'), true}, {mmioFOURCC('m', 'r', 'l', 'e'), true},
        {mmioFOURCC('X', 'Y', 'Z', 'W'), false},
    };
    for (const auto& c : cases) {
        // The format's own compression is tried only when the handler is 0.
        const auto other = Format(16, 16, 24, mmioFOURCC('X', 'X', 'X', 'X'));
        // The format carries a tag that belongs to no decompressor, so a handle can only come from
        // the handler argument.
        HIC hic = ICLocate(ICTYPE_VIDEO, c.handler, Header(other), nullptr, ICMODE_DECOMPRESS);
        EXPECT_EQ(hic != nullptr, c.found) << std::hex << c.handler;
        // For the unknown tag hic is null, so this line also relies on ICClose accepting a null
        // handle.
        ICClose(hic);
    }
    // With handler 0 the tag is taken from the format's biCompression, here cvid.
    HIC byFormat = ICLocate(ICTYPE_VIDEO, 0, Header(fmt), nullptr, ICMODE_DECOMPRESS);
    EXPECT_NE(byFormat, nullptr);
    ICClose(byFormat);
    // A known tag does not help when the type is not video.
    EXPECT_EQ(ICLocate(mmioFOURCC('a', 'u', 'd', 'c'), mmioFOURCC('c', 'v', 'i', 'd'), Header(fmt),
                       nullptr, ICMODE_DECOMPRESS),
              nullptr);
}

struct FillCodec : VideoCodec {
    LRESULT GetFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out) override {
        *out = *in;
        // The output keeps the size and depth of the input and only drops the compression tag.
        out->biCompression = BI_RGB;
        return ICERR_OK;
    }
    LRESULT Begin(const BITMAPINFOHEADER*, const BITMAPINFOHEADER*) override { return ICERR_OK; }
    LRESULT End() override { return ICERR_OK; }
    LRESULT Decompress(DWORD flags, const BITMAPINFOHEADER*, const void*, DWORD,
                       const BITMAPINFOHEADER*, void* out) override {
        *static_cast<BYTE*>(out) = flags & ICDECOMPRESS_NOTKEYFRAME ? 2 : 1;
        return ICERR_OK;
    }
};

TEST(Vfw, TestCodecsAndMissingCodecsByTag) {
    const DWORD tag = mmioFOURCC('T', 'E', 'S', 'T');
    RegisterVideoCodec(tag, [] { return std::make_unique<FillCodec>(); });
    const auto fmt = Format(2, 2, 24, tag);
    HIC hic = ICLocate(ICTYPE_VIDEO, tag, Header(fmt), nullptr, ICMODE_DECOMPRESS);
    ASSERT_NE(hic, nullptr);
    // One byte is enough because FillCodec writes no more, although a real 2 by 2 picture at 24
    // bits would need 16.
    BYTE out = 0;
    EXPECT_EQ(ICDecompress(hic, ICDECOMPRESS_NOTKEYFRAME, Header(fmt), "", Header(fmt), &out), ICERR_OK);
    EXPECT_EQ(out, 2);
    ICClose(hic);
    // The registration outlives the handle, so it is taken back here before it can affect other
    // tests.
    UnregisterVideoCodec(tag);

    // A registered tag without a factory result is a missing codec, even for a known tag.
    const DWORD cvid = mmioFOURCC('c', 'v', 'i', 'd');
    // The registered entry is consulted before the built-in Cinepak decoder, so an empty result
    // hides that decoder.
    RegisterVideoCodec(cvid, [] { return std::unique_ptr<VideoCodec>(); });
    EXPECT_EQ(ICLocate(ICTYPE_VIDEO, cvid, Header(fmt), nullptr, ICMODE_DECOMPRESS), nullptr);
    // Without this, the other tests in the same process could no longer open Cinepak films.
    UnregisterVideoCodec(cvid);
}

// Decodes an 8-bit RLE frame made by hand: palette entries 1 (red) and 2 (blue).
TEST(Vfw, RunLengthFramesDecodeExactlyThroughThePalette) {
    // Four entries of 4 bytes. Entries 0 and 3 stay black and are not used by the frame.
    std::vector<uint8_t> table(4 * 4, 0);
    table[4 * 1 + 2] = 255;  // index 1: red (table is blue, green, red, 0)
    table[4 * 2 + 0] = 255;  // index 2: blue
    const auto fmt = Format(4, 2, 8, BI_RLE8, table);
    HIC hic = ICLocate(ICTYPE_VIDEO, mmioFOURCC('m', 'r', 'l', 'e'), Header(fmt), nullptr, ICMODE_DECOMPRESS);
    ASSERT_NE(hic, nullptr);
    // Filled by the decompressor: 8-bit palette input must come out as 24-bit uncompressed rows.
    BITMAPINFO out{};
    ASSERT_EQ(ICSendMessage(hic, ICM_DECOMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(fmt.data()),
                            reinterpret_cast<DWORD_PTR>(&out)),
              ICERR_OK);
    EXPECT_EQ(out.bmiHeader.biBitCount, 24);
    EXPECT_EQ(out.bmiHeader.biCompression, BI_RGB);
    EXPECT_EQ(out.bmiHeader.biHeight, 2);
    EXPECT_EQ(out.bmiHeader.biSizeImage, 24u);  // 12 bytes a row, already a multiple of 4
    ASSERT_EQ(ICSendMessage(hic, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(fmt.data()),
                            reinterpret_cast<DWORD_PTR>(&out)),
              ICERR_OK);
    // Bottom row: 4 red; end of line; top row: 2 blue, 2 red; end of bitmap.
    const uint8_t rle[] = {4, 1, 0, 0, 2, 2, 2, 1, 0, 1};
    // For compressed input biSizeImage is the number of bytes in this frame, here 10, so each
    // frame needs a header copy with its own size.
    BITMAPINFOHEADER in = *Header(fmt);
    in.biSizeImage = sizeof rle;
    // No expected colour contains 0xEE, so a pixel the decoder skipped would fail the comparison.
    std::vector<uint8_t> pixels(24, 0xEE);
    ASSERT_EQ(ICDecompress(hic, 0, &in, rle, &out.bmiHeader, pixels.data()), ICERR_OK);
    const uint8_t red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    // Rows are stored from the bottom up: bytes 0 to 11 are the bottom row and 12 to 23 the top
    // one. Pixel 1 of the top row is at 12 + 3 = 15 and must be blue.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(std::memcmp(&pixels[3 * x], red, 3), 0) << "bottom " << x;
        EXPECT_EQ(std::memcmp(&pixels[12 + 3 * x], x < 2 ? blue : red, 3), 0) << "top " << x;
    }
    // A damaged frame fails and leaves the previous picture in place.
    std::vector<uint8_t> before = pixels;
    BITMAPINFOHEADER empty = in;
    // The data pointer stays the same; the size of 0 alone makes the frame unusable.
    empty.biSizeImage = 0;
    EXPECT_NE(ICDecompress(hic, 0, &empty, rle, &out.bmiHeader, pixels.data()), ICERR_OK);
    EXPECT_EQ(pixels, before);
    // Ends the decoding started by ICM_DECOMPRESS_BEGIN before the handle is closed.
    ICSendMessage(hic, ICM_DECOMPRESS_END, 0, 0);
    ICClose(hic);
}

// Frames of a moving square, encoded with key frames only every tenth frame.
TEST(Vfw, InterFramesDecodeOnTheStateOfThePreviousOnes) {
    const int w = 32, h = 32;
    std::vector<std::vector<uint8_t>> frames;
    // The square is 8 pixels wide and moves one pixel to the right in each frame, covering columns
    // f to f + 7. In the last frame that is 11 to 18, well inside the width of 32.
    for (int f = 0; f < 12; ++f) {
        std::vector<uint8_t> rgb(w * h * 3, 40);
        for (int y = 8; y < 16; ++y)
            for (int x = f; x < f + 8; ++x) {
                // The encoder's input is red first, so this sets red to 250 and green to 200 while
                // blue keeps the background's 40.
                rgb[(y * w + x) * 3] = 250;
                rgb[(y * w + x) * 3 + 1] = 200;
            }
        frames.push_back(std::move(rgb));
    }
    for (AvCodec codec : {AvCodec::Cinepak, AvCodec::MsVideo1}) {
        AvMovie m;
        ASSERT_TRUE(EncodeAvVideo(codec, w, h, frames, 1, 15, m));
        const auto fmt = Format(w, h, m.video.bitCount, m.video.compression);
        HIC hic = ICLocate(ICTYPE_VIDEO, m.video.info.handler, Header(fmt), nullptr, ICMODE_DECOMPRESS);
        ASSERT_NE(hic, nullptr);
        BITMAPINFO out{};
        ICSendMessage(hic, ICM_DECOMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(fmt.data()),
                      reinterpret_cast<DWORD_PTR>(&out));
        ASSERT_EQ(ICSendMessage(hic, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(fmt.data()),
                                reinterpret_cast<DWORD_PTR>(&out)),
                  ICERR_OK);
        // The buffer is sized from the agreed output format and kept for the whole film, so each
        // frame is decoded over the picture before it.
        std::vector<uint8_t> pixels(out.bmiHeader.biSizeImage);
        // Counts the frames that are not key frames. If the encoder made none, the loop would pass
        // without testing any dependence, and the check after it catches that.
        int dependent = 0;
        for (std::size_t i = 0; i < m.frames.size(); ++i) {
            BITMAPINFOHEADER in = *Header(fmt);
            in.biSizeImage = static_cast<DWORD>(m.frames[i].bytes.size());
            dependent += !m.frames[i].key;
            // The flag has to agree with the frame: dependent frames are announced as such, and
            // key frames pass 0.
            ASSERT_EQ(ICDecompress(hic, m.frames[i].key ? 0 : ICDECOMPRESS_NOTKEYFRAME, &in,
                                   m.frames[i].bytes.data(), &out.bmiHeader, pixels.data()),
                      ICERR_OK);
            // The square's centre row, bottom-up: picture row 12 is buffer row h - 1 - 12.
            const uint8_t* row = &pixels[static_cast<std::size_t>(h - 1 - 12) * w * 3];
            // Column i + 4 lies within the square, which covers i to i + 7.
            const int x = static_cast<int>(i) + 4;
            EXPECT_NEAR(row[3 * x + 2], 250, 24) << "frame " << i;  // red
            // Twelve columns further right is background: for i = 11 the square ends at 18 and the
            // sample is at 27. Column 0 is the fallback if the sample would leave the row.
            EXPECT_NEAR(row[3 * (x + 12 < w ? x + 12 : 0) + 2], 40, 24) << "frame " << i;
        }
        EXPECT_GT(dependent, 0);
        ICClose(hic);
    }
}

// Every pixel comes out blue first, whatever the row width: widths that
// leave remainders after whole groups of pixels, and a solid colour with red
// and blue far apart so one swapped pixel shows.
TEST(Vfw, EveryPixelComesOutBlueFirstAndBottomUp) {
    for (int w : {4, 8, 20, 48, 68}) {
        const int h = 8;
        std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
                // The step in red between the halves also exposes a picture that comes out upside
                // down.
                p[0] = y < h / 2 ? 220 : 20;  // red, only in the top half
                p[1] = 120;
                p[2] = 30;
            }
        AvMovie m;
        ASSERT_TRUE(EncodeAvVideo(AvCodec::Cinepak, w, h, {rgb}, 1, 15, m));
        const auto fmt = Format(w, h, m.video.bitCount, m.video.compression);
        HIC hic = ICLocate(ICTYPE_VIDEO, m.video.info.handler, Header(fmt), nullptr, ICMODE_DECOMPRESS);
        ASSERT_NE(hic, nullptr);
        BITMAPINFO out{};
        ICSendMessage(hic, ICM_DECOMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(fmt.data()),
                      reinterpret_cast<DWORD_PTR>(&out));
        ASSERT_EQ(ICSendMessage(hic, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(fmt.data()),
                                reinterpret_cast<DWORD_PTR>(&out)),
                  ICERR_OK);
        // Rows are padded to a multiple of 4 bytes. The widths used here are multiples of 4
        // themselves, so 20 pixels give exactly 60 bytes.
        const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
        std::vector<uint8_t> pixels(out.bmiHeader.biSizeImage);
        // The size announced by the decompressor must match this row layout, or the offsets below
        // would be wrong.
        ASSERT_EQ(pixels.size(), stride * h);
        BITMAPINFOHEADER in = *Header(fmt);
        in.biSizeImage = static_cast<DWORD>(m.frames[0].bytes.size());
        ASSERT_EQ(ICDecompress(hic, 0, &in, m.frames[0].bytes.data(), &out.bmiHeader, pixels.data()), ICERR_OK);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // For w = 20, the pixel at x = 2, y = 0 is in the last buffer row: 7 * 60 + 6 =
                // 426.
                const uint8_t* p = &pixels[static_cast<std::size_t>(h - 1 - y) * stride + 3 * x];
                EXPECT_NEAR(p[0], 30, 24) << w << ": " << x << "," << y;
                EXPECT_NEAR(p[1], 120, 24) << w << ": " << x << "," << y;
                // Red gets more room than the other channels, yet 40 is far below the difference
                // of 200 that a flip would cause, or the 190 between red and blue in the top half.
                EXPECT_NEAR(p[2], y < h / 2 ? 220 : 20, 40) << w << ": " << x << "," << y;
            }
        ICClose(hic);
    }
}

// A 5-6-5 BI_BITFIELDS format: the header, then the red, green and blue masks.
struct Format565 {
    BITMAPINFOHEADER header{};
    // These must stay directly behind the header, because the calls get only the header's address
    // and find the masks from there.
    DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
};

// Decoding for the screen: the picture is held until drawn, then written as
// 5-6-5 rows at the caller's pitch (top-down for a negative height), the
// same pixels the 24-bit output gives cut to 5-6-5; bytes beyond each row
// are left alone, and with no new picture nothing is written.
TEST(Vfw, ScreenRowsComeStraightFromTheDecodedPicture) {
    const int w = 20, h = 8;
    std::vector<uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    // Neighbouring bytes differ and the values run up to 250 (0, 37, 74, ..., then 8 at i = 7), so
    // a shifted or swapped pixel is unlikely to match.
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 37 % 251);
    for (AvCodec codec : {AvCodec::Cinepak, AvCodec::MsVideo1})
        for (int sign : {-1, 1}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(codec) << " " << sign);
            AvMovie m;
            ASSERT_TRUE(EncodeAvVideo(codec, w, h, {rgb}, 1, 15, m));
            const auto fmt = Format(w, h, m.video.bitCount, m.video.compression);
            BITMAPINFOHEADER in = *Header(fmt);
            in.biSizeImage = static_cast<DWORD>(m.frames[0].bytes.size());

            // The 24-bit rows, for comparison.
            HIC wide = ICLocate(ICTYPE_VIDEO, m.video.info.handler, Header(fmt), nullptr, ICMODE_DECOMPRESS);
            ASSERT_NE(wide, nullptr);
            BITMAPINFO out24{};
            ICSendMessage(wide, ICM_DECOMPRESS_GET_FORMAT, reinterpret_cast<DWORD_PTR>(fmt.data()),
                          reinterpret_cast<DWORD_PTR>(&out24));
            ICSendMessage(wide, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(fmt.data()),
                          reinterpret_cast<DWORD_PTR>(&out24));
            std::vector<uint8_t> rows24(out24.bmiHeader.biSizeImage);
            ASSERT_EQ(ICDecompress(wide, 0, &in, m.frames[0].bytes.data(), &out24.bmiHeader, rows24.data()), ICERR_OK);
            ICClose(wide);

            HIC hic = ICLocate(ICTYPE_VIDEO, m.video.info.handler, Header(fmt), nullptr, ICMODE_DECOMPRESS);
            ASSERT_NE(hic, nullptr);
            Format565 screen;
            screen.header.biWidth = w;
            // A negative height asks for top-down rows, a positive one for bottom-up rows.
            screen.header.biHeight = sign * h;
            screen.header.biBitCount = 16;
            screen.header.biCompression = BI_BITFIELDS;
            const auto* out = &screen.header;
            // Asks whether this pair of formats is supported before decoding is begun with it.
            ASSERT_EQ(ICSendMessage(hic, ICM_DECOMPRESS_QUERY, reinterpret_cast<DWORD_PTR>(fmt.data()),
                                    reinterpret_cast<DWORD_PTR>(out)),
                      ICERR_OK);
            ASSERT_EQ(ICSendMessage(hic, ICM_DECOMPRESS_BEGIN, reinterpret_cast<DWORD_PTR>(fmt.data()),
                                    reinterpret_cast<DWORD_PTR>(out)),
                      ICERR_OK);
            // Each row has 40 bytes of pixels and 6 more that belong to the caller.
            const int pitch = w * 2 + 6;
            std::vector<uint8_t> surface(static_cast<std::size_t>(pitch) * h, 0xAB);
            EXPECT_NE(ICDrawDecoded(hic, out, surface.data(), pitch), ICERR_OK);  // nothing decoded yet
            // No output buffer is given: the decompressor keeps the picture until ICDrawDecoded
            // asks for it.
            ASSERT_EQ(ICDecompress(hic, 0, &in, m.frames[0].bytes.data(), out, nullptr), ICERR_OK);
            ASSERT_EQ(ICDrawDecoded(hic, out, surface.data(), pitch), ICERR_OK);
            const std::size_t stride24 = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
            for (int y = 0; y < h; ++y) {
                // Picture row 0 is surface row 0 when top-down and surface row 7 when bottom-up.
                // The 24-bit rows are bottom-up in both cases.
                const int row = sign < 0 ? y : h - 1 - y;  // picture row y
                for (int x = 0; x < w; ++x) {
                    const uint8_t* p = &rows24[static_cast<std::size_t>(h - 1 - y) * stride24 + 3 * x];
                    // The low bits are cut off, not rounded. Red 200, green 100 and blue 50 become
                    // 25, 25 and 6, packed as 0xCB26.
                    const uint16_t want =
                        static_cast<uint16_t>(((p[2] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[0] >> 3));
                    uint16_t got;
                    std::memcpy(&got, &surface[static_cast<std::size_t>(row) * pitch + 2 * x], 2);
                    EXPECT_EQ(got, want) << x << "," << y;
                }
                // Bytes 40 to 45 of the row must still hold the fill pattern.
                for (int k = w * 2; k < pitch; ++k) EXPECT_EQ(surface[static_cast<std::size_t>(row) * pitch + k], 0xAB);
            }
            const std::vector<uint8_t> drawn = surface;
            // Drawing uses up the held picture, so a second draw without a new frame fails and
            // must leave the surface as it was.
            EXPECT_NE(ICDrawDecoded(hic, out, surface.data(), pitch), ICERR_OK);
            EXPECT_EQ(surface, drawn);
            ICClose(hic);
        }
    // A decompressor that knows only its own format refuses the screen's.
    RegisterVideoCodec(mmioFOURCC('T', 'E', 'S', 'T'), [] { return std::make_unique<FillCodec>(); });
    const auto fmt = Format(2, 2, 24, mmioFOURCC('T', 'E', 'S', 'T'));
    HIC test = ICLocate(ICTYPE_VIDEO, mmioFOURCC('T', 'E', 'S', 'T'), Header(fmt), nullptr, ICMODE_DECOMPRESS);
    ASSERT_NE(test, nullptr);
    Format565 screen;
    screen.header.biWidth = 2;
    screen.header.biHeight = -2;
    screen.header.biBitCount = 16;
    screen.header.biCompression = BI_BITFIELDS;
    // FillCodec has no support for 16-bit output, so the query must fail before anything is begun.
    EXPECT_NE(ICSendMessage(test, ICM_DECOMPRESS_QUERY, reinterpret_cast<DWORD_PTR>(fmt.data()),
                            reinterpret_cast<DWORD_PTR>(&screen.header)),
              ICERR_OK);
    // Without an output format the query only asks whether the input can be decoded, and that
    // succeeds.
    EXPECT_EQ(ICSendMessage(test, ICM_DECOMPRESS_QUERY, reinterpret_cast<DWORD_PTR>(fmt.data()), 0), ICERR_OK);
    ICClose(test);
    UnregisterVideoCodec(mmioFOURCC('T', 'E', 'S', 'T'));
}

}  // namespace
