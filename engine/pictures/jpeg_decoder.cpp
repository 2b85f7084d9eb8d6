/*
 * Decompresses a JPEG stream with libjpeg into 24-bit or 5-6-5 rows. ReadHeader must come first,
 * then one of the two start calls, then one read call that ends the decompression. The library
 * pulls its bytes through a source manager that refills a small buffer from the stream, and its
 * errors leave through ErrorExit, which jumps back into the step method that is running. For 5-6-5
 * output of YCbCr files the library's colour conversion is replaced by one that uses vector
 * instructions where the processor has them and gives the same pixels as the scalar formula.
 */
#include "engine/pictures/jpeg_decoder.h"

#include <jerror.h>
#include <jpegint.h>

#include <algorithm>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/files/stream.h"
#include "engine/pictures/picture_limits.h"

namespace {

constexpr uint32_t kSourceBufferSize = 4096;
// The most rows asked of the library in one call; it is also the number of rows in ReadSteps'
// buffer.
constexpr int kBatchRows = 4;

// Our source manager: reads the stream 4096 bytes at a time.
struct JpegStreamSource {
    // Must stay the first member: the library knows only the address of `pub`, and SourceOf casts
    // it back to the whole structure.
    jpeg_source_mgr pub;
    Stream* stream;
    JOCTET* buffer;
    // True until the first bytes arrive; it tells an empty file, which is an error, from a
    // truncated one, which is not.
    bool start_of_file;
};

JpegStreamSource* SourceOf(j_decompress_ptr cinfo) {
    return reinterpret_cast<JpegStreamSource*>(cinfo->src);
}

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->start_of_file = true; }

// Replaces the whole buffer, which the library calls for once it has used up the old bytes. It
// returns TRUE at the end of the stream too, so the decoder never has to suspend and wait for
// input.
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    JpegStreamSource* src = SourceOf(cinfo);
    uint32_t n = src->stream->Read(src->buffer, kSourceBufferSize);
    if (n == 0) {
        if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A truncated file: warn and end the image here; the library fills the rest.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // An end-of-image marker made up in the buffer, so that the decoder meets a proper end.
        // Each further call at the end of the stream supplies it again.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->start_of_file = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long num_bytes) {
    jpeg_source_mgr* src = cinfo->src;
    if (num_bytes <= 0) return;
    // Skips across refills: with 1000 bytes buffered, a skip of 5000 uses those up, reads the next
    // 4096 and moves 4000 into them, leaving 96. At the end of the stream each refill still gives
    // two bytes, so the loop ends.
    while (num_bytes > static_cast<long>(src->bytes_in_buffer)) {
        num_bytes -= static_cast<long>(src->bytes_in_buffer);
        (*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += num_bytes;
    src->bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

// Nothing to release here: the stream belongs to the caller and the buffer to the library's pool.
void TermSource(j_decompress_ptr) {}

// The library requires that this does not return. The cast needs `pub` to be the first member of
// ErrorManager, and `jump` must have been set by a step method that is still running, which is why
// each of them begins with its own setjmp.
[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegDecoder::ErrorManager*>(cinfo->err)->jump, 1);
}

// The loaders log nothing.
void OutputMessage(j_common_ptr) {}

// A progressive file may hold any number of scans, each a pass over the whole
// coefficient buffer; stop damaged files that never end.
void ProgressMonitor(j_common_ptr cinfo) {
    // The library calls this again and again while it works, so the limit also holds inside one
    // long library call. The error leaves by ErrorExit like any other.
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        ERREXIT(cinfo, JERR_NOTIMPL);
    }
}

#if defined(LIBJPEG_TURBO_VERSION_NUMBER) && LIBJPEG_TURBO_VERSION_NUMBER >= 1004000
// Set when the library has 5-6-5 output. Without it Gives565 answers false and the 5-6-5 start
// fails.
#define TROVIK_JPEG_565 1

// The library's own YCbCr to 5-6-5 conversion, the same integer steps at
// several pixels a time: for x = Cb - 128 and z = Cr - 128 (16 fraction
// bits, halves rounded up), red = Y + 1.402 z, green = Y - 0.34414 x -
// 0.71414 z, blue = Y + 1.772 x, each clamped to 0..255; then each
// channel's top bits.
constexpr int32_t kRedFromCr = 91881;     // 1.40200
constexpr int32_t kBlueFromCb = 116130;   // 1.77200
constexpr int32_t kGreenFromCr = -46802;  // -0.71414
constexpr int32_t kGreenFromCb = -22554;  // -0.34414
// One half in 16 fraction bits, added before the shift to round.
constexpr int32_t kHalf = 1 << 15;

// The reference for the vector versions, which must give the same bits. Example: Y 100, Cb 128, Cr
// 228 gives z = 100, red 100 + 140 = 240, green 100 - 71 = 29, blue 100, packed as 0xF0EC. The
// shift rounds towards minus infinity, also for negative sums.
inline uint16_t Ycc565(int y, int cb, int cr) {
    const int x = cb - 128, z = cr - 128;
    const int r = std::clamp(y + ((kRedFromCr * z + kHalf) >> 16), 0, 255);
    const int g = std::clamp(y + ((kGreenFromCb * x + kGreenFromCr * z + kHalf) >> 16), 0, 255);
    const int b = std::clamp(y + ((kBlueFromCb * x + kHalf) >> 16), 0, 255);
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

#if defined(__x86_64__)
// g++ 12 takes the intrinsics' undefined start values for uninitialised ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// In 16-bit lanes: for a constant c below 2^15, floor(c v / 2^16 + 1/2) is
// (mulhi(4 v, c) + 2) >> 2, exactly; red and blue take their whole parts
// out of the constant first (1.402 = 1 + 26345 / 2^16, 1.772 = 2 - 14942 /
// 2^16). Green's sum of two products is made in 32-bit lanes
// (-0.71414 = -1 + 18734 / 2^16).
constexpr int16_t kRedPart = 26345;
constexpr int16_t kBluePart = -14942;
constexpr int16_t kGreenCrPart = 18734;
// Ties the 16-bit remainders to the scalar constants, so that changing one set alone does not
// compile. The full red, blue and green Cr factors do not fit a signed 16-bit lane.
static_assert(kRedFromCr == 65536 + kRedPart && kBlueFromCb == 2 * 65536 + kBluePart &&
              kGreenFromCr == -65536 + kGreenCrPart);

// Thirty-two pixels a step; the pixels done.
__attribute__((target("avx512f,avx512bw"))) int Ycc565Avx512(uint16_t* out, const uint8_t* y,
                                                             const uint8_t* cb, const uint8_t* cr,
                                                             int count) {
    const __m512i centre = _mm512_set1_epi16(128);
    const __m512i two = _mm512_set1_epi16(2);
    const __m512i red_part = _mm512_set1_epi16(kRedPart);
    const __m512i blue_part = _mm512_set1_epi16(kBluePart);
    // Each 32-bit lane holds the Cb factor in its low half and the Cr factor in its high half, the
    // order in which unpacking x with z lays out the pairs. The casts through uint16_t keep the
    // sign bits of the negative Cb factor out of the upper half.
    const __m512i green_parts = _mm512_set1_epi32(
        static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(kGreenCrPart)) << 16) |
                             static_cast<uint16_t>(static_cast<int16_t>(kGreenFromCb))));
    const __m512i half = _mm512_set1_epi32(kHalf);
    const __m512i zero = _mm512_setzero_si512();
    const __m512i top = _mm512_set1_epi16(255);
    int i = 0;
    // Only full groups of 32 are taken, so nothing is read or written past the row. With a width
    // of 100 this does 96 pixels and the caller converts the last 4.
    for (; i + 32 <= count; i += 32) {
        const __m512i luma =
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(y + i)));
        const __m512i x = _mm512_sub_epi16(
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cb + i))),
            centre);
        const __m512i z = _mm512_sub_epi16(
            _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(cr + i))),
            centre);
        // For z = 100: 400 * 26345 / 65536 gives 160, and (160 + 2) >> 2 is 40. With the whole
        // part z added below, red moves by 140, as in Ycc565.
        const __m512i red_off = _mm512_srai_epi16(
            _mm512_add_epi16(_mm512_mulhi_epi16(_mm512_slli_epi16(z, 2), red_part), two), 2);
        const __m512i blue_off = _mm512_srai_epi16(
            _mm512_add_epi16(_mm512_mulhi_epi16(_mm512_slli_epi16(x, 2), blue_part), two), 2);
        // Pairs (Cb, Cr) in 32-bit lanes; the packing puts the halves back in order.
        const __m512i low = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpacklo_epi16(x, z), green_parts), half),
            16);
        const __m512i high = _mm512_srai_epi32(
            _mm512_add_epi32(_mm512_madd_epi16(_mm512_unpackhi_epi16(x, z), green_parts), half),
            16);
        // Takes away the whole part of the Cr factor: for x = 0 and z = 100 the pairs give 29, and
        // 29 - 100 is -71. The sums are far inside 16 bits, so the saturating pack changes none.
        const __m512i green_off = _mm512_sub_epi16(_mm512_packs_epi32(low, high), z);
        __m512i r = _mm512_add_epi16(_mm512_add_epi16(luma, z), red_off);
        __m512i g = _mm512_add_epi16(luma, green_off);
        __m512i b = _mm512_add_epi16(_mm512_add_epi16(luma, _mm512_add_epi16(x, x)), blue_off);
        // The lanes are signed and the sums can lie below 0 or above 255, so both limits are
        // needed before the bits are packed; otherwise a channel would spill into its neighbour.
        r = _mm512_min_epi16(_mm512_max_epi16(r, zero), top);
        g = _mm512_min_epi16(_mm512_max_epi16(g, zero), top);
        b = _mm512_min_epi16(_mm512_max_epi16(b, zero), top);
        const __m512i pixels = _mm512_or_si512(
            _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(r, _mm512_set1_epi16(0xF8)), 8),
                            _mm512_slli_epi16(_mm512_and_si512(g, _mm512_set1_epi16(0xFC)), 3)),
            _mm512_srli_epi16(b, 3));
        // The unaligned store is needed because output rows may start at any address the pitch
        // gives.
        _mm512_storeu_si512(out + i, pixels);
    }
    return i;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The same sixteen pixels a step.
__attribute__((target("avx2"))) int Ycc565Avx2(uint16_t* out, const uint8_t* y, const uint8_t* cb,
                                               const uint8_t* cr, int count) {
    const __m256i centre = _mm256_set1_epi16(128);
    const __m256i two = _mm256_set1_epi16(2);
    const __m256i red_part = _mm256_set1_epi16(kRedPart);
    const __m256i blue_part = _mm256_set1_epi16(kBluePart);
    const __m256i green_parts = _mm256_set1_epi32(
        static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(kGreenCrPart)) << 16) |
                             static_cast<uint16_t>(static_cast<int16_t>(kGreenFromCb))));
    const __m256i half = _mm256_set1_epi32(kHalf);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i top = _mm256_set1_epi16(255);
    int i = 0;
    // As above, what is left of a row, up to 15 pixels, is for the caller.
    for (; i + 16 <= count; i += 16) {
        const __m256i luma =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + i)));
        const __m256i x = _mm256_sub_epi16(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + i))),
            centre);
        const __m256i z = _mm256_sub_epi16(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + i))),
            centre);
        const __m256i red_off = _mm256_srai_epi16(
            _mm256_add_epi16(_mm256_mulhi_epi16(_mm256_slli_epi16(z, 2), red_part), two), 2);
        const __m256i blue_off = _mm256_srai_epi16(
            _mm256_add_epi16(_mm256_mulhi_epi16(_mm256_slli_epi16(x, 2), blue_part), two), 2);
        // Unpacking and packing both work inside each 128-bit half, so the pixels come out in
        // their first order without a further permutation.
        const __m256i low = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(x, z), green_parts), half),
            16);
        const __m256i high = _mm256_srai_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(x, z), green_parts), half),
            16);
        const __m256i green_off = _mm256_sub_epi16(_mm256_packs_epi32(low, high), z);
        __m256i r = _mm256_add_epi16(_mm256_add_epi16(luma, z), red_off);
        __m256i g = _mm256_add_epi16(luma, green_off);
        __m256i b = _mm256_add_epi16(_mm256_add_epi16(luma, _mm256_add_epi16(x, x)), blue_off);
        r = _mm256_min_epi16(_mm256_max_epi16(r, zero), top);
        g = _mm256_min_epi16(_mm256_max_epi16(g, zero), top);
        b = _mm256_min_epi16(_mm256_max_epi16(b, zero), top);
        const __m256i pixels = _mm256_or_si256(
            _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(r, _mm256_set1_epi16(0xF8)), 8),
                            _mm256_slli_epi16(_mm256_and_si256(g, _mm256_set1_epi16(0xFC)), 3)),
            _mm256_srli_epi16(b, 3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), pixels);
    }
    return i;
}

// Returns how many pixels from the left are done, 0 when the processor has neither instruction
// set. The processor is asked once; the vector functions must not be called without this check, as
// they would stop on an illegal instruction.
int Ycc565Fast(uint16_t* out, const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int count) {
    static const bool avx512 =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx512) return Ycc565Avx512(out, y, cb, cr, count);
    return avx2 ? Ycc565Avx2(out, y, cb, cr, count) : 0;
}
#else
int Ycc565Fast(uint16_t*, const uint8_t*, const uint8_t*, const uint8_t*, int) { return 0; }
#endif

// Takes the place of the library's colour conversion for 5-6-5 output.
void ConvertYccRowsTo565(j_decompress_ptr cinfo, JSAMPIMAGE input, JDIMENSION input_row,
                         JSAMPARRAY output, int rows) {
    const int width = static_cast<int>(cinfo->output_width);
    for (; rows > 0; --rows, ++input_row, ++output) {
        // The input is one plane for each component, indexed by `input_row`, while the output is a
        // list of row pointers that starts at this batch's first row.
        const uint8_t* y = input[0][input_row];
        const uint8_t* cb = input[1][input_row];
        const uint8_t* cr = input[2][input_row];
        auto* out = reinterpret_cast<uint16_t*>(*output);
        // Goes on where the vector code stopped, or from 0 when it did nothing.
        for (int x = Ycc565Fast(out, y, cb, cr, width); x < width; ++x)
            out[x] = Ycc565(y[x], cb[x], cr[x]);
    }
}
#endif

}  // namespace

// Keeps a reference only: the stream must outlive the decoder.
JpegDecoder::JpegDecoder(Stream& stream) : stream_(stream) {}

// Safe on a structure that was never created: it is zeroed and has no memory manager.
JpegDecoder::~JpegDecoder() { jpeg_destroy_decompress(&cinfo_); }

bool JpegDecoder::ReadHeader() {
    // The error manager goes in before the library structure is created, because creation can
    // already report errors and keeps this pointer while it clears the rest.
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = ErrorExit;
    errors_.pub.output_message = OutputMessage;
    return HeaderSteps();
}

bool JpegDecoder::HeaderSteps() {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&cinfo_);
    // Set after creation, which makes the memory manager and clears `progress` and `src`.
    cinfo_.mem->max_memory_to_use = kMaxJpegMemory;
    progress_.progress_monitor = ProgressMonitor;
    cinfo_.progress = &progress_;

    j_common_ptr common = reinterpret_cast<j_common_ptr>(&cinfo_);
    // From the permanent pool, so the source lasts until the destructor destroys the decompressor;
    // the image pool is emptied when a decompression finishes or is abandoned.
    auto* src = static_cast<JpegStreamSource*>(
        (*cinfo_.mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(JpegStreamSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo_.mem->alloc_small)(common, JPOOL_PERMANENT, kSourceBufferSize));
    src->stream = &stream_;
    src->start_of_file = true;
    src->pub.init_source = InitSource;
    src->pub.fill_input_buffer = FillInputBuffer;
    src->pub.skip_input_data = SkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = TermSource;
    // An empty buffer makes the library call FillInputBuffer for its first byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo_.src = &src->pub;

    // TRUE makes a file that holds only tables and no image an error.
    jpeg_read_header(&cinfo_, TRUE);
    if (cinfo_.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
        cinfo_.image_height > static_cast<JDIMENSION>(kMaxPictureSide)) {
        return false;
    }
    // Greyscale files are widened to colour by the library; CMYK files cannot be.
    if (cinfo_.out_color_space != JCS_RGB && cinfo_.out_color_space != JCS_GRAYSCALE) return false;
    // Fills in the output size that Width() and Height() return, which callers need to make a
    // surface before decompression starts.
    jpeg_calc_output_dimensions(&cinfo_);
    return true;
}

bool JpegDecoder::StartDecompress() { return StartSteps(); }

bool JpegDecoder::StartSteps() {
    if (setjmp(errors_.jump)) return false;
#ifdef JCS_EXTENSIONS
    // The library writes B, G, R itself; with the plain RGB order below, ReadSteps swaps the
    // channels of each row.
    cinfo_.out_color_space = JCS_EXT_BGR;
#else
    cinfo_.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&cinfo_);
    return cinfo_.output_components == 3;
}

bool JpegDecoder::Gives565() {
#ifdef TROVIK_JPEG_565
    return true;
#else
    return false;
#endif
}

bool JpegDecoder::StartDecompress565() { return Start565Steps(); }

bool JpegDecoder::Start565Steps() {
#ifdef TROVIK_JPEG_565
    if (setjmp(errors_.jump)) return false;
    cinfo_.out_color_space = JCS_RGB565;
    // The library dithers by default, which would alter the low bits of each channel; without it
    // the pixels are the plain top bits.
    cinfo_.dither_mode = JDITHER_NONE;
    jpeg_start_decompress(&cinfo_);
    // Greyscale and RGB files keep the library's own conversion.
    if (cinfo_.jpeg_color_space == JCS_YCbCr && cinfo_.num_components == 3 && cinfo_.cconvert)
        cinfo_.cconvert->color_convert = ConvertYccRowsTo565;
    // The library counts three components for 5-6-5 as well, although a pixel takes two bytes.
    return cinfo_.output_components == 3;
#else
    return false;
#endif
}

// A count outside 0 to Height() is clamped; with 0 rows nothing is written and the decompression
// is abandoned.
bool JpegDecoder::ReadRowsInto(int rows, uint8_t* first, int pitch) {
    return ReadIntoSteps(std::clamp(rows, 0, Height()), first, pitch);
}

bool JpegDecoder::ReadIntoSteps(int rows, uint8_t* first, int pitch) {
    if (setjmp(errors_.jump)) return false;
    JSAMPROW pointers[kBatchRows];
    // The position is taken from the library on each pass, since a call may give fewer rows than
    // asked. Ten rows are asked for as 4, 4 and 2 when each call is met in full.
    while (cinfo_.output_scanline < static_cast<JDIMENSION>(rows)) {
        const int y = static_cast<int>(cinfo_.output_scanline);
        const int wanted = std::min(kBatchRows, rows - y);
        for (int k = 0; k < wanted; ++k)
            pointers[k] = first + static_cast<std::ptrdiff_t>(y + k) * pitch;
        // The source never suspends, so no rows means failure; going on would loop for ever.
        if (jpeg_read_scanlines(&cinfo_, pointers, static_cast<JDIMENSION>(wanted)) == 0)
            return false;
    }
    Finish(rows);
    return true;
}

// The library treats finishing before the last row as an error, so a picture cut off by a lower
// surface is aborted instead. Callers run this under their own setjmp, as finishing still reads
// the stream and can fail.
void JpegDecoder::Finish(int rows) {
    if (rows == Height()) {
        jpeg_finish_decompress(&cinfo_);
    } else {
        jpeg_abort_decompress(&cinfo_);
    }
}

bool JpegDecoder::ReadRows(int rows, RowSink sink, void* context) {
    return ReadSteps(std::clamp(rows, 0, Height()), sink, context);
}

// The buffer comes from the image pool, so Finish or the destructor frees it, also after a long
// jump. Its rows are reused for each batch: a sink must use or copy a row before it returns.
bool JpegDecoder::ReadSteps(int rows, RowSink sink, void* context) {
    if (setjmp(errors_.jump)) return false;
    // Rows are decoded a batch ahead of the sink, so that it never reads a
    // row whose bytes the library is still storing.
    JSAMPARRAY buffer = (*cinfo_.mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(&cinfo_), JPOOL_IMAGE,
        cinfo_.output_width * static_cast<JDIMENSION>(cinfo_.output_components), kBatchRows);
    while (cinfo_.output_scanline < static_cast<JDIMENSION>(rows)) {
        const int first = static_cast<int>(cinfo_.output_scanline);
        const int wanted = std::min(kBatchRows, rows - first);
        int got = 0;
        // Collects the whole batch before any row goes out, even when the library gives it in
        // pieces.
        while (got < wanted) {
            const JDIMENSION n =
                jpeg_read_scanlines(&cinfo_, buffer + got, static_cast<JDIMENSION>(wanted - got));
            if (n == 0) return false;
            got += static_cast<int>(n);
        }
        for (int k = 0; k < got; ++k) {
            uint8_t* row = buffer[k];
#ifndef JCS_EXTENSIONS
            for (JDIMENSION x = 0; x < cinfo_.output_width; ++x) {
                // Swaps red and blue in place, so that sinks get B, G, R with either library.
                std::swap(row[3 * x], row[3 * x + 2]);
            }
#endif
            sink(context, first + k, row);
        }
    }
    Finish(rows);
    return true;
}
