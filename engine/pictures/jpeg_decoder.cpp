#include "engine/pictures/jpeg_decoder.h"

#include <jerror.h>

#include <algorithm>

#include "engine/files/stream.h"
#include "engine/pictures/picture_limits.h"

namespace {

constexpr uint32_t kSourceBufferSize = 4096;
constexpr int kBatchRows = 4;

// Our source manager: reads the stream 4096 bytes at a time.
struct JpegStreamSource {
    jpeg_source_mgr pub;
    Stream* stream;
    JOCTET* buffer;
    bool start_of_file;
};

JpegStreamSource* SourceOf(j_decompress_ptr cinfo) {
    return reinterpret_cast<JpegStreamSource*>(cinfo->src);
}

void InitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->start_of_file = true; }

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    JpegStreamSource* src = SourceOf(cinfo);
    uint32_t n = src->stream->Read(src->buffer, kSourceBufferSize);
    if (n == 0) {
        if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A truncated file: warn and end the image here; the library fills the rest.
        WARNMS(cinfo, JWRN_JPEG_EOF);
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
    while (num_bytes > static_cast<long>(src->bytes_in_buffer)) {
        num_bytes -= static_cast<long>(src->bytes_in_buffer);
        (*src->fill_input_buffer)(cinfo);
    }
    src->next_input_byte += num_bytes;
    src->bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

void TermSource(j_decompress_ptr) {}

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegDecoder::ErrorManager*>(cinfo->err)->jump, 1);
}

// The loaders log nothing.
void OutputMessage(j_common_ptr) {}

// A progressive file may hold any number of scans, each a pass over the whole
// coefficient buffer; stop damaged files that never end.
void ProgressMonitor(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) {
        ERREXIT(cinfo, JERR_NOTIMPL);
    }
}

}  // namespace

JpegDecoder::JpegDecoder(Stream& stream) : stream_(stream) {}

// Safe on a structure that was never created: it is zeroed and has no memory manager.
JpegDecoder::~JpegDecoder() { jpeg_destroy_decompress(&cinfo_); }

bool JpegDecoder::ReadHeader() {
    cinfo_.err = jpeg_std_error(&errors_.pub);
    errors_.pub.error_exit = ErrorExit;
    errors_.pub.output_message = OutputMessage;
    return HeaderSteps();
}

bool JpegDecoder::HeaderSteps() {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&cinfo_);
    cinfo_.mem->max_memory_to_use = kMaxJpegMemory;
    progress_.progress_monitor = ProgressMonitor;
    cinfo_.progress = &progress_;

    j_common_ptr common = reinterpret_cast<j_common_ptr>(&cinfo_);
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
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo_.src = &src->pub;

    jpeg_read_header(&cinfo_, TRUE);
    if (cinfo_.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
        cinfo_.image_height > static_cast<JDIMENSION>(kMaxPictureSide)) {
        return false;
    }
    // Greyscale files are widened to colour by the library; CMYK files cannot be.
    if (cinfo_.out_color_space != JCS_RGB && cinfo_.out_color_space != JCS_GRAYSCALE) return false;
    jpeg_calc_output_dimensions(&cinfo_);
    return true;
}

bool JpegDecoder::StartDecompress() { return StartSteps(); }

bool JpegDecoder::StartSteps() {
    if (setjmp(errors_.jump)) return false;
#ifdef JCS_EXTENSIONS
    cinfo_.out_color_space = JCS_EXT_BGR;
#else
    cinfo_.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&cinfo_);
    return cinfo_.output_components == 3;
}

bool JpegDecoder::ReadRows(int rows, RowSink sink, void* context) {
    return ReadSteps(std::clamp(rows, 0, Height()), sink, context);
}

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
                std::swap(row[3 * x], row[3 * x + 2]);
            }
#endif
            sink(context, first + k, row);
        }
    }
    if (rows == Height()) {
        jpeg_finish_decompress(&cinfo_);
    } else {
        jpeg_abort_decompress(&cinfo_);
    }
    return true;
}
