/*
 * Decodes video frames behind the Video for Windows calls, with libavcodec doing the work.
 * ICLocate returns a registered codec or an AvVideoCodec, and ICSendMessage passes it the format
 * questions and Begin, which must succeed before ICDecompress. Given an output buffer, Decompress
 * writes bottom-up 24-bit rows at once; given null, it holds the picture until ICDrawDecoded turns
 * it into 5-6-5 rows. The codec object carries the decoding state and has no lock of its own; the
 * mutex here guards the registry alone.
 */
#include "platform/vfw/vfw.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/pixels/pack565.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

std::mutex g_registryLock;
// Keyed by the upper-case code, so lookups must go through UpperFourCC as well.
std::map<DWORD, VideoCodecFactory>& Registered() {
    static std::map<DWORD, VideoCodecFactory> codecs;
    return codecs;
}

// Changes a to z byte by byte: 'cvid' becomes 'CVID'. Small numeric codes such as BI_RLE8 hold no
// letters and pass unchanged, so CodecForTag can list them beside the letter codes.
DWORD UpperFourCC(DWORD f) {
    DWORD r = 0;
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((f >> (8 * i)) & 0xFF);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // The step through BYTE stops a negative char from filling the higher bytes with ones.
        r |= static_cast<DWORD>(static_cast<BYTE>(c)) << (8 * i);
    }
    return r;
}

AVCodecID CodecForTag(DWORD tag) {
    switch (UpperFourCC(tag)) {
        case mmioFOURCC('C', 'V', 'I', 'D'): return AV_CODEC_ID_CINEPAK;
        case mmioFOURCC('M', 'S', 'V', 'C'):
        case mmioFOURCC('C', 'R', 'A', 'M'):
        case mmioFOURCC('W', 'H', 'A', 'M'): return AV_CODEC_ID_MSVIDEO1;
        case mmioFOURCC('I', 'V', '3', '1'):
        case mmioFOURCC('I', 'V', '3', '2'): return AV_CODEC_ID_INDEO3;
        case mmioFOURCC('I', 'V', '4', '1'): return AV_CODEC_ID_INDEO4;
        case mmioFOURCC('I', 'V', '5', '0'): return AV_CODEC_ID_INDEO5;
        case mmioFOURCC('R', 'T', '2', '1'): return AV_CODEC_ID_INDEO2;
        case mmioFOURCC('M', 'R', 'L', 'E'):
        case mmioFOURCC('R', 'L', 'E', ' '):
        case mmioFOURCC('R', 'L', 'E', '8'):
        case mmioFOURCC('R', 'L', 'E', '4'):
        case BI_RLE8:
        case BI_RLE4: return AV_CODEC_ID_MSRLE;
        default: return AV_CODEC_ID_NONE;
    }
}

// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and become 16.
std::size_t RowBytes(LONG width, int bits) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>((bits + 7) / 8) + 3) / 4 * 4;
}

// A biClrUsed of 0 means the full table, so 4 bits give 16 colours. The cap of 256 keeps Begin's
// copy inside palette_.
std::size_t ColourCount(const BITMAPINFOHEADER* h) {
    if (h->biBitCount > 8) return 0;
    return h->biClrUsed ? std::min<DWORD>(h->biClrUsed, 256) : (1u << h->biBitCount);
}

// Swaps red and blue of whole groups of 5 pixels while 16 bytes can be read
// and written; the pixels done.
#if defined(__x86_64__)
__attribute__((target("ssse3"))) int SwapRgbPixelsSsse3(uint8_t* d, const uint8_t* s, int width) {
    // Index 15 copies the last byte unswapped. It belongs to the next pixel, which the following
    // step or the caller's loop writes again.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int x = 0;
    // A step handles 15 bytes but touches 16. A width of 6 allows one step (16 <= 18) and leaves
    // one pixel; a width of 5 allows none.
    for (; 3 * x + 16 <= 3 * width; x += 5) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * x), _mm_shuffle_epi8(v, order));
    }
    return x;
}
// Ten pixels a step: each 128-bit lane swaps five of them.
__attribute__((target("avx2"))) int SwapRgbPixelsAvx2(uint8_t* d, const uint8_t* s, int width) {
    const __m256i order = _mm256_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15, 2, 1, 0, 5, 4,
                                           3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    int x = 0;
    // The two loads cover 31 bytes: a width of 11 allows a step, a width of 10 does not.
    for (; 3 * x + 31 <= 3 * width; x += 10) {
        const uint8_t* p = s + 3 * x;
        // The shuffle works within each 128-bit lane, so the second load starts at byte 15 to put
        // a pixel's first byte at the start of its lane.
        const __m256i v = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 15)), 1);
        const __m256i w = _mm256_shuffle_epi8(v, order);
        // The low half's last byte is unswapped; the high half, stored after
        // it, starts with that byte done.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * x), _mm256_castsi256_si128(w));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * x + 15), _mm256_extracti128_si256(w, 1));
    }
    // What is left may still hold a group of five for the narrower routine.
    return x + SwapRgbPixelsSsse3(d + 3 * x, s + 3 * x, width - x);
}
// Returns how many pixels were done, possibly 0; the caller must finish the row. The processor is
// asked once, on the first call.
int SwapRgbPixels(uint8_t* d, const uint8_t* s, int width) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (avx2) return SwapRgbPixelsAvx2(d, s, width);
    return ssse3 ? SwapRgbPixelsSsse3(d, s, width) : 0;
}
#else
// Without the x86 instructions the loop in CopyRgbRows does the whole row.
int SwapRgbPixels(uint8_t*, const uint8_t*, int) { return 0; }
#endif

// 24-bit rows of a frame into bottom-up blue-first rows.
void CopyRgbRows(const AVFrame& frame, bool swap, uint8_t* out, int stride) {
    const int width = frame.width;
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* s = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
        // The rows are turned over: with a height of 3, row 0 goes to output row 2.
        uint8_t* d = out + static_cast<std::ptrdiff_t>(stride) * (frame.height - 1 - y);
        if (!swap) {
            // Copies the pixels alone; padding at the end of the output row keeps its old bytes.
            std::memcpy(d, s, static_cast<std::size_t>(width) * 3);
            continue;
        }
        int x = SwapRgbPixels(d, s, width);
        for (; x < width; ++x) {
            const uint8_t r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
            d[3 * x] = b;
            d[3 * x + 1] = g;
            d[3 * x + 2] = r;
        }
    }
}

// Whether a format is the 16-bit 5-6-5 layout: BI_BITFIELDS with its masks
// right after the header.
bool Is565(const BITMAPINFOHEADER* h) {
    if (!h || h->biBitCount != 16 || h->biCompression != BI_BITFIELDS) return false;
    // Reads three DWORDs past the header, so a caller that sets BI_BITFIELDS with 16 bits must
    // supply them.
    const auto* masks = reinterpret_cast<const DWORD*>(h + 1);
    return masks[0] == 0xF800 && masks[1] == 0x07E0 && masks[2] == 0x001F;
}

// 8-8-8 into 5-6-5: the top bits of each channel.
inline uint16_t Pack565(unsigned r, unsigned g, unsigned b) {
    // For red 255, green 128, blue 64 the parts are 0xF800, 0x0400 and 0x0008, together 0xFC08.
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

void Rgb24To565(uint16_t* d, const uint8_t* s, int count) {
    // The vector routine returns how many pixels it packed, and the loop goes on from there.
    for (int x = Pack24To565Vector(d, s, count, true); x < count; ++x) d[x] = Pack565(s[3 * x], s[3 * x + 1], s[3 * x + 2]);
}

void Bgr24To565(uint16_t* d, const uint8_t* s, int count) {
    for (int x = 0; x < count; ++x) d[x] = Pack565(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
}

// 5-5-5 pixels as the 24-bit output gives them (each channel widened by
// repeating its top bits), then cut to 5-6-5: green's new low bit is its own
// top bit.
void Rgb555To565(uint16_t* d, const uint16_t* s, int count) {
    for (int x = 0; x < count; ++x) {
        const unsigned v = s[x];
        // The shift moves red and green up by one and the mask drops the unused top bit. Green 16
        // alone is 0x0200: it gives 0x0400, and its top bit adds 0x0020, so the result 0x0420
        // holds green 33 of 63.
        d[x] = static_cast<uint16_t>(((v << 1) & 0xFFC0) | ((v >> 4) & 0x20) | (v & 0x1F));
    }
}

// A libavcodec decoder behind the decompressor interface.
class AvVideoCodec : public VideoCodec {
public:
    explicit AvVideoCodec(AVCodecID id) : id_(id) {}
    // ICClose deletes the codec, so the decoder is freed even when ICM_DECOMPRESS_END was not
    // sent.
    ~AvVideoCodec() override { End(); }

    // Offers 24-bit rows with a positive height, meaning bottom-up, whatever the sign of the input
    // height.
    LRESULT GetFormat(const BITMAPINFOHEADER* in, BITMAPINFOHEADER* out) override {
        if (!in || !out || in->biWidth <= 0 || in->biHeight == 0) return ICERR_BADFORMAT;
        *out = BITMAPINFOHEADER{};
        out->biWidth = in->biWidth;
        out->biHeight = in->biHeight < 0 ? -in->biHeight : in->biHeight;
        out->biBitCount = 24;
        out->biCompression = BI_RGB;
        // The padded row size counts here: 5 by 2 pixels give 32 bytes.
        out->biSizeImage = static_cast<DWORD>(RowBytes(out->biWidth, 24) * static_cast<std::size_t>(out->biHeight));
        return ICERR_OK;
    }

    // GetFormat runs into a local header just to check the input. A null output asks whether the
    // input can be taken at all.
    LRESULT Query(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) override {
        BITMAPINFO own;
        if (GetFormat(in, &own.bmiHeader) != ICERR_OK) return ICERR_BADFORMAT;
        if (!out || (out->biBitCount == 24 && out->biCompression == BI_RGB)) return ICERR_OK;
        return WritesScreenRows(in, out) ? ICERR_OK : ICERR_BADFORMAT;
    }

    // Checks the formats, opens the decoder and takes over the colour table. Starting with End
    // lets it be called again for a new stream.
    LRESULT Begin(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) override {
        End();
        if (!in || !out) return ICERR_BADFORMAT;
        if ((out->biBitCount != 24 || out->biCompression != BI_RGB) && !WritesScreenRows(in, out))
            return ICERR_BADFORMAT;
        const AVCodec* codec = avcodec_find_decoder(id_);
        if (!codec) return ICERR_UNSUPPORTED;
        ctx_ = avcodec_alloc_context3(codec);
        if (!ctx_) return ICERR_MEMORY;
        ctx_->width = in->biWidth;
        ctx_->height = in->biHeight < 0 ? -in->biHeight : in->biHeight;
        // Some decoders pick their variant by the depth; MS Video 1 has an 8-bit and a 16-bit
        // form.
        ctx_->bits_per_coded_sample = in->biBitCount;
        ctx_->codec_tag = in->biCompression;
        if (avcodec_open2(ctx_, codec, nullptr) < 0) {
            // Clears ctx_, so a later Decompress answers ICERR_BADHANDLE.
            End();
            return ICERR_BADFORMAT;
        }
        frame_ = av_frame_alloc();
        picture_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        // The colour table that follows the header, for palettised codings.
        palette_.assign(AVPALETTE_SIZE, 0);
        // The table starts biSize bytes in, which also holds for headers longer than
        // BITMAPINFOHEADER.
        const auto* colours = reinterpret_cast<const BYTE*>(in) + in->biSize;
        const std::size_t count = ColourCount(in);
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are stored blue, green, red, unused. The bytes 10 20 30 00 (hex) become
            // 0xFF302010, in the machine's byte order as libavcodec expects.
            const uint32_t argb = 0xFF000000u | (uint32_t{colours[4 * i + 2]} << 16) |
                                  (uint32_t{colours[4 * i + 1]} << 8) | colours[4 * i];
            std::memcpy(&palette_[4 * i], &argb, 4);
        }
        hasPalette_ = count > 0;
        return ICERR_OK;
    }

    // The libav free calls accept null and clear the pointers they are given, so this may run
    // before a Begin or twice in a row.
    LRESULT End() override {
        if (sws_) sws_freeContext(sws_);
        sws_ = nullptr;
        av_frame_free(&frame_);
        av_frame_free(&picture_);
        av_packet_free(&packet_);
        held_ = false;
        avcodec_free_context(&ctx_);
        return ICERR_OK;
    }

    // Sends one packet and expects one picture back in the same call. The input header is not
    // used: the decoder goes by what Begin was given.
    LRESULT Decompress(DWORD flags, const BITMAPINFOHEADER*, const void* data, DWORD size,
                       const BITMAPINFOHEADER* outFormat, void* out) override {
        // ctx_ is null until a Begin succeeds. The width must match because the rows are written
        // at the decoder's width.
        if (!ctx_ || !outFormat || outFormat->biWidth != ctx_->width) return ICERR_BADHANDLE;
        if (size && ReadsInPlace()) {
            // The decoder reads the frame where it lies and is done with it
            // before this returns: the bytes are lent, not copied.
            packet_->buf = av_buffer_create(static_cast<uint8_t*>(const_cast<void*>(data)), size, KeepBytes,
                                            nullptr, AV_BUFFER_FLAG_READONLY);
            if (!packet_->buf) return ICERR_MEMORY;
            packet_->data = packet_->buf->data;
            packet_->size = static_cast<int>(size);
        } else {
            // Other decoders may read beyond the frame's end; av_new_packet adds the zeroed
            // padding libavcodec asks for.
            if (av_new_packet(packet_, static_cast<int>(size)) < 0) return ICERR_MEMORY;
            if (size) std::memcpy(packet_->data, data, size);
        }
        // Callers mark the frames that are not key frames; libavcodec wants the opposite mark.
        if (!(flags & ICDECOMPRESS_NOTKEYFRAME)) packet_->flags |= AV_PKT_FLAG_KEY;
        // The colour table travels with the first packet after Begin.
        if (hasPalette_) {
            uint8_t* side = av_packet_new_side_data(packet_, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
            if (side) std::memcpy(side, palette_.data(), AVPALETTE_SIZE);
            hasPalette_ = false;  // the decoder keeps it
        }
        const int sent = avcodec_send_packet(ctx_, packet_);
        // Done before looking at the result, so the packet is empty for the next call on both
        // outcomes. For lent bytes this drops the reference and leaves the caller's memory alone.
        av_packet_unref(packet_);
        if (sent < 0) return ICERR_ERROR;
        // A decoder that wants more input before giving a picture counts as an error here.
        if (avcodec_receive_frame(ctx_, frame_) < 0) return ICERR_ERROR;
        const int h = ctx_->height;
        // The caller's buffer was sized for the format given to Begin, so a picture of another
        // size is refused before a row is written.
        if (frame_->width != ctx_->width || frame_->height != h) {
            av_frame_unref(frame_);
            return ICERR_ERROR;
        }
        if (!out) {
            // Kept for Draw, which writes it straight into the caller's rows.
            av_frame_unref(picture_);
            // The target of a move must be empty, hence the unref before it; a held picture that
            // was not drawn is dropped. The move leaves frame_ empty for the next decode.
            av_frame_move_ref(picture_, frame_);
            held_ = true;
            return ICERR_OK;
        }
        const int stride = static_cast<int>(RowBytes(frame_->width, 24));
        if (frame_->format == AV_PIX_FMT_RGB24 || frame_->format == AV_PIX_FMT_BGR24) {
            // The common case needs no scaler: rows are flipped and, for
            // red-first pixels, their bytes swapped.
            CopyRgbRows(*frame_, frame_->format == AV_PIX_FMT_RGB24, static_cast<uint8_t*>(out), stride);
            av_frame_unref(frame_);
            return ICERR_OK;
        }
        // The context is reused while size and format stay the same. Source and target sizes are
        // equal, so the scaler just converts pixels.
        sws_ = sws_getCachedContext(sws_, frame_->width, h, static_cast<AVPixelFormat>(frame_->format),
                                    frame_->width, h, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                    nullptr);
        if (!sws_) {
            av_frame_unref(frame_);
            return ICERR_ERROR;
        }
        // Bottom-up rows: start at the last row and step backwards.
        uint8_t* dst[4] = {static_cast<uint8_t*>(out) + static_cast<std::ptrdiff_t>(stride) * (h - 1),
                           nullptr, nullptr, nullptr};
        // With a height of 3 and a stride of 16, rows are written at bytes 32, 16 and 0.
        const int dstStride[4] = {-stride, 0, 0, 0};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, h, dst, dstStride);
        av_frame_unref(frame_);
        return ICERR_OK;
    }

    // Converts the held picture into the caller's 5-6-5 rows, which lie pitch bytes apart. It
    // needs a Decompress with a null output first, and the size must match exactly.
    LRESULT Draw(const BITMAPINFOHEADER* outFormat, void* out, LONG pitch) override {
        if (!held_ || !out || !Is565(outFormat)) return ICERR_ERROR;
        const int w = picture_->width;
        int h = picture_->height;
        const LONG outHeight = outFormat->biHeight < 0 ? -outFormat->biHeight : outFormat->biHeight;
        if (outFormat->biWidth != w || outHeight != h) return ICERR_BADFORMAT;
        auto* first = static_cast<uint8_t*>(out);
        std::ptrdiff_t step = pitch;
        // A positive height means bottom-up: the first picture row goes to the last output row,
        // and the step runs backwards. A negative height keeps the order.
        if (outFormat->biHeight > 0) {
            first += static_cast<std::ptrdiff_t>(pitch) * (h - 1);
            step = -step;
        }
        const uint8_t* source = picture_->data[0];
        std::ptrdiff_t stride = picture_->linesize[0];
        AVPixelFormat format = static_cast<AVPixelFormat>(picture_->format);
        if (format != AV_PIX_FMT_RGB24 && format != AV_PIX_FMT_BGR24 && format != AV_PIX_FMT_RGB555 &&
            format != AV_PIX_FMT_PAL8) {
            // Anything else goes through the scaler to blue-first 24-bit rows.
            sws_ = sws_getCachedContext(sws_, w, h, format, w, h, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr,
                                        nullptr);
            if (!sws_) return ICERR_ERROR;
            scratch_.resize(RowBytes(w, 24) * static_cast<std::size_t>(h));
            uint8_t* dst[4] = {scratch_.data(), nullptr, nullptr, nullptr};
            // Unlike in Decompress, these rows run top-down, because step already handles the
            // direction of the output.
            const int dstStride[4] = {static_cast<int>(RowBytes(w, 24)), 0, 0, 0};
            sws_scale(sws_, picture_->data, picture_->linesize, 0, h, dst, dstStride);
            source = scratch_.data();
            stride = dstStride[0];
            format = AV_PIX_FMT_BGR24;
        }
        uint16_t colours[256];
        if (format == AV_PIX_FMT_PAL8) {
            const auto* palette = reinterpret_cast<const uint32_t*>(picture_->data[1]);
            // The colours are packed once, so each pixel in the loop is a single lookup.
            for (int i = 0; i < 256; ++i)
                colours[i] = Pack565((palette[i] >> 16) & 0xFF, (palette[i] >> 8) & 0xFF, palette[i] & 0xFF);
        }
        // step is negative for bottom-up output, so this holds for top-down rows alone. With a
        // width of 320 the source stride must be 960 and the output step 640. Setting h to 0 then
        // skips the row loop.
        if (format == AV_PIX_FMT_RGB24 && stride == 3 * std::ptrdiff_t{w} && step == 2 * std::ptrdiff_t{w}) {
            // Rows without gaps on either side: one run.
            Rgb24To565(reinterpret_cast<uint16_t*>(first), source, w * h);
            h = 0;
        }
        for (int y = 0; y < h; ++y) {
            auto* d = reinterpret_cast<uint16_t*>(first + step * y);
            const uint8_t* s = source + stride * y;
            switch (format) {
                case AV_PIX_FMT_RGB24: Rgb24To565(d, s, w); break;
                case AV_PIX_FMT_BGR24: Bgr24To565(d, s, w); break;
                case AV_PIX_FMT_RGB555: Rgb555To565(d, reinterpret_cast<const uint16_t*>(s), w); break;
                default:
                    for (int x = 0; x < w; ++x) d[x] = colours[s[x]];
                    break;
            }
        }
        // Let go at once: the decoder then writes its next picture in place.
        av_frame_unref(picture_);
        // A second Draw without a new Decompress returns ICERR_ERROR.
        held_ = false;
        return ICERR_OK;
    }

private:
    // Stands in as the free function for lent packet bytes. Given none, av_buffer_create would
    // release the caller's memory with av_free.
    static void KeepBytes(void*, uint8_t*) {}

    // Decoders that take a frame's bytes within the call that hands them over
    // and read no further than the frame: Cinepak, MS Video 1 and RLE.
    bool ReadsInPlace() const {
        return id_ == AV_CODEC_ID_CINEPAK || id_ == AV_CODEC_ID_MSVIDEO1 || id_ == AV_CODEC_ID_MSRLE;
    }

    // The decoders whose pictures Draw turns into 5-6-5 rows without a scaler.
    bool WritesScreenRows(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) const {
        // Draw does not resize, so width and height must agree; the heights are compared without
        // their signs, as these give the row order.
        if (!Is565(out) || !in || out->biWidth != in->biWidth) return false;
        const LONG inHeight = in->biHeight < 0 ? -in->biHeight : in->biHeight;
        const LONG outHeight = out->biHeight < 0 ? -out->biHeight : out->biHeight;
        return inHeight == outHeight &&
               (id_ == AV_CODEC_ID_CINEPAK || id_ == AV_CODEC_ID_MSVIDEO1 || id_ == AV_CODEC_ID_MSRLE);
    }

    AVCodecID id_;
    AVCodecContext* ctx_ = nullptr;
    // Receives each decoded picture and is emptied again before Decompress returns.
    AVFrame* frame_ = nullptr;
    AVFrame* picture_ = nullptr;  // decoded, not yet drawn
    bool held_ = false;
    // Used by Draw for pictures that go through the scaler; it keeps its memory between frames.
    std::vector<uint8_t> scratch_;
    AVPacket* packet_ = nullptr;
    // Shared by Decompress and Draw. It is rebuilt when a call asks for another size or format.
    SwsContext* sws_ = nullptr;
    // 256 colours of 4 bytes; entries the stream's table does not fill stay zero.
    std::vector<uint8_t> palette_;
    // True from a Begin with a colour table until the first packet is prepared.
    bool hasPalette_ = false;
};

}  // namespace

// For codecs without their own check: takes the depth and compression that GetFormat offers and
// nothing else. Sizes are not compared.
LRESULT VideoCodec::Query(const BITMAPINFOHEADER* in, const BITMAPINFOHEADER* out) {
    BITMAPINFO own;
    if (GetFormat(in, &own.bmiHeader) != ICERR_OK) return ICERR_BADFORMAT;
    if (!out) return ICERR_OK;
    return out->biBitCount == own.bmiHeader.biBitCount && out->biCompression == own.bmiHeader.biCompression
               ? ICERR_OK
               : ICERR_BADFORMAT;
}

// A codec that cannot hold a picture for drawing keeps this answer.
LRESULT VideoCodec::Draw(const BITMAPINFOHEADER*, void*, LONG) { return ICERR_ERROR; }

void RegisterVideoCodec(DWORD fourcc, VideoCodecFactory factory) {
    std::lock_guard<std::mutex> hold(g_registryLock);
    // Registering a code again replaces its factory.
    Registered()[UpperFourCC(fourcc)] = std::move(factory);
}

void UnregisterVideoCodec(DWORD fourcc) {
    std::lock_guard<std::mutex> hold(g_registryLock);
    Registered().erase(UpperFourCC(fourcc));
}

// Returns a new codec object that the caller owns and must hand to ICClose, or null when nothing
// fits.
HIC ICLocate(DWORD fccType, DWORD fccHandler, const BITMAPINFOHEADER* in,
             const BITMAPINFOHEADER*, WORD mode) {
    if (fccType != ICTYPE_VIDEO || mode != ICMODE_DECOMPRESS || !in) return nullptr;
    // A handler of 0 means the stream names none, so the format's compression code decides.
    const DWORD tag = fccHandler ? fccHandler : in->biCompression;
    {
        std::lock_guard<std::mutex> hold(g_registryLock);
        // Both codes are tried here before libavcodec, so a registered codec takes precedence over
        // a built-in decoder.
        for (DWORD t : {tag, in->biCompression}) {
            auto it = Registered().find(UpperFourCC(t));
            // An empty factory gives null and so switches the built-in decoder off for that code.
            // The factory runs with the lock held and must not call the registry or ICLocate
            // itself, which would wait on the same mutex.
            if (it != Registered().end()) return it->second ? it->second().release() : nullptr;
        }
    }
    AVCodecID id = CodecForTag(tag);
    // An unknown handler does not end the search: with 'cvid' as the format's compression, Cinepak
    // is still found.
    if (id == AV_CODEC_ID_NONE) id = CodecForTag(in->biCompression);
    // libavcodec can be built without a given decoder, so its presence is checked before an object
    // is made.
    if (id == AV_CODEC_ID_NONE || !avcodec_find_decoder(id)) return nullptr;
    return new AvVideoCodec(id);
}

// p1 carries the input format and p2 the output format, both as pointers in integer form.
LRESULT ICSendMessage(HIC hic, UINT message, DWORD_PTR p1, DWORD_PTR p2) {
    if (!hic) return ICERR_BADHANDLE;
    const auto* in = reinterpret_cast<const BITMAPINFOHEADER*>(p1);
    auto* out = reinterpret_cast<BITMAPINFOHEADER*>(p2);
    switch (message) {
        case ICM_DECOMPRESS_GET_FORMAT:
            // With no output header the caller is asking how many bytes the format needs.
            if (!out) return static_cast<LRESULT>(sizeof(BITMAPINFO));
            return hic->GetFormat(in, out);
        case ICM_DECOMPRESS_QUERY: return hic->Query(in, out);
        case ICM_DECOMPRESS_BEGIN: return hic->Begin(in, out);
        case ICM_DECOMPRESS_END: return hic->End();
        default: return ICERR_UNSUPPORTED;
    }
}

LRESULT ICDecompress(HIC hic, DWORD flags, const BITMAPINFOHEADER* inFormat, const void* data,
                     const BITMAPINFOHEADER* outFormat, void* out) {
    if (!hic || !inFormat) return ICERR_BADHANDLE;
    // The frame's length is taken from biSizeImage, so the caller must set it for each frame.
    return hic->Decompress(flags, inFormat, data, inFormat->biSizeImage, outFormat, out);
}

LRESULT ICDrawDecoded(HIC hic, const BITMAPINFOHEADER* outFormat, void* out, LONG pitch) {
    if (!hic) return ICERR_BADHANDLE;
    return hic->Draw(outFormat, out, pitch);
}

LRESULT ICClose(HIC hic) {
    // Deleting null does nothing, so a failed ICLocate result may be passed here. The codec's
    // destructor releases its decoder.
    delete hic;
    return ICERR_OK;
}
