// A scene description of the animated scenes: records of name and position.

#include <cstddef>
#include <cstdint>

#include "activities/games/scenes/scenki.h"
#include "engine/config/char_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryCharSource source(data, size);
    for (const ScenkiRecord& r : ParseScenkiDescription(source)) {
        if (r.name.IsEmpty() || r.name == "end") __builtin_trap();  // these end the list
    }
    return 0;
}
