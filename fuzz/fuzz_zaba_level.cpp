// Arbitrary bytes as the frog game's section: every level it names read
// into rows of objects.
#include <cstddef>
#include <cstdint>

#include "activities/learning/frog_arithmetic/zaba_level.h"
#include "engine/config/config_text.h"

// Loads the input into the game's section and reads its levels one after another, trapping when a
// range is below 1 or when the rows, or the items in a row, exceed kZabaMaxObjects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK]\n[\\TROVIK\\ZABA]\n");
    store.SetCurrentSection("\\TROVIK\\ZABA\\");
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    // The parsed text can name sections of its own, so the section is chosen again before reading.
    store.SetCurrentSection("\\TROVIK\\ZABA\\");
    const int levels = store.GetInt("IloscLeveli", 0);
    // Levels 0 to 3 are read whatever the count says; a count of 1000000 stops after level 19.
    for (int level = 0; level <= 3 || (level <= levels && level < 20); ++level) {
        const ZabaLevel read = ReadZabaLevel(store, level);
        if (read.range < 1 || read.rows.size() > static_cast<std::size_t>(kZabaMaxObjects))
            __builtin_trap();
        for (const ZabaRow& row : read.rows)
            if (row.items.size() > static_cast<std::size_t>(kZabaMaxObjects)) __builtin_trap();
    }
    return 0;
}
