// Arbitrary bytes read as a BMP file, into an existing surface and a new one.
#include <cstddef>
#include <cstdint>

#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PictureFuzzSetup setup;
    bool small = false;
    if (size >= 26) {
        const int32_t width = static_cast<int32_t>(FuzzLittle32(data + 18));
        const int32_t height = static_cast<int32_t>(FuzzLittle32(data + 22));
        small = width > 0 && width <= 1024 && height >= -1024 && height <= 1024;
    }
    setup.Run(data, size, "fuzz.bmp", small);
    return 0;
}
