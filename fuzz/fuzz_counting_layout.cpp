// Arbitrary bytes as the counting activity's configuration section, read
// into its exercises.
#include <cstddef>
#include <cstdint>

#include "activities/learning/counting/liczenie_layout.h"
#include "engine/config/config_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK]\n[\\TROVIK\\LICZENIE]\n");
    store.SetCurrentSection("\\TROVIK\\LICZENIE\\");
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    // Set again because the input may name sections of its own, and the layout has to be read from
    // this one.
    store.SetCurrentSection("\\TROVIK\\LICZENIE\\");
    for (const LiczenieExercise& e : ReadLiczenieLayout(store)) {
        // The volatile variable keeps the compiler from dropping the sum, and with it the reads of
        // the exercise's fields.
        volatile int sink = e.expected[0] + e.expected[1] + e.count + e.step;
        (void)sink;
    }
    return 0;
}
