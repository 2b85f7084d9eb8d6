// Arbitrary bytes as the dress-up section, then the places of the pieces
// of a few figures read from it.
#include <cstddef>
#include <cstdint>

#include "activities/games/dress_up/szafa_screen.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry config;
    MemoryCharSource source(data, size);
    ParseConfigText(config, source);
    config.SetCurrentSection("\\TROVIK\\SZAFA\\");
    for (int n : {0, 1, 2, -1, 2147483647}) {
        for (const SzafaPlace& place : ReadSzafaPlaces(config, n)) {
            volatile long sum = place.home.x + place.target.y;
            (void)sum;
        }
    }
    return 0;
}
