// Arbitrary bytes read as a PNG file, into an existing surface and a new one.
#include <cstddef>
#include <cstdint>

#include "fuzz/picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PictureFuzzSetup setup;
    // The header chunk's width and height follow the signature and its tag.
    const bool small = size >= 24 && FuzzBig32(data + 16) <= 1024 && FuzzBig32(data + 20) <= 1024;
    setup.Run(data, size, "fuzz.png", small);
    return 0;
}
