// Arbitrary bytes as a colour-by-pattern level file; an area line written
// back by the authoring dump must read as the same area.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "activities/creative/colour_by_pattern/pattern_level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto areas = ParsePatternAreas(text);
    if (!areas) return 0;
    for (const PatternArea& area : *areas) {
        const auto again = ParsePatternAreas("1\n" + PatternDumpLine(area.x, area.y, area.colour));
        if (!again || again->size() != 1 || (*again)[0].x != area.x || (*again)[0].y != area.y ||
            (*again)[0].colour != area.colour)
            __builtin_trap();
    }
    return 0;
}
