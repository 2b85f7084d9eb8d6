// Arbitrary bytes as the magic square's section: every kind's key read into
// a square and judged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "activities/learning/magic_square/magic_square.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK]\n[\\TROVIK\\KWADRAT]\n");
    store.SetCurrentSection("\\TROVIK\\KWADRAT\\");
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    store.SetCurrentSection("\\TROVIK\\KWADRAT\\");
    for (const char* key : {"kwadrat1", "kwadrat2", "kwadrat3"}) {
        std::vector<int> numbers;
        // A list that cannot be read as a square of side 3 is skipped, because the loop below
        // takes nine numbers without checking the count.
        if (!ReadSquareKey(store.GetList(key), 3, &numbers)) continue;
        MagicSquare square(3);
        // The numbers go in three at a time: i = 5 is set at 2, 1, from 5 % 3 and 5 / 3.
        for (int i = 0; i < 9; ++i) square.Set(i % 3, i / 3, numbers[static_cast<std::size_t>(i)]);
        square.IsSolved();
    }
    return 0;
}
