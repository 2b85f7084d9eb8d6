// Arbitrary bytes read as a JPEG file, into an existing surface and a new one.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
// clang-format off
#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t
// clang-format on

#include "fuzz/picture_fuzz.h"

namespace {

struct HeaderErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void HeaderErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<HeaderErrors*>(cinfo->err)->jump, 1);
}

void Quiet(j_common_ptr) {}

struct HeaderProbe {
    jpeg_decompress_struct cinfo{};
    HeaderErrors errors{};
};

bool ReadSize(HeaderProbe* probe, const uint8_t* data, size_t size) {
    if (setjmp(probe->errors.jump)) return false;
    jpeg_create_decompress(&probe->cinfo);
    jpeg_mem_src(&probe->cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&probe->cinfo, TRUE);
    return true;
}

// The library's own reading of the frame size, to keep huge pictures to the
// existing small surface.
bool IsSmallPicture(const uint8_t* data, size_t size) {
    if (size == 0) return true;
    HeaderProbe probe;
    probe.cinfo.err = jpeg_std_error(&probe.errors.pub);
    probe.errors.pub.error_exit = HeaderErrorExit;
    probe.errors.pub.output_message = Quiet;
    const bool read = ReadSize(&probe, data, size);
    const bool small = read && probe.cinfo.image_width <= 1024 && probe.cinfo.image_height <= 1024;
    jpeg_destroy_decompress(&probe.cinfo);
    return small;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PictureFuzzSetup setup;
    setup.Run(data, size, "fuzz.jpg", IsSmallPicture(data, size));
    return 0;
}
