// Arbitrary bytes as the clock activity's section: its lessons and test
// items, and every item judged against the texts the section holds.
#include <cstddef>
#include <cstdint>

#include "activities/learning/clock/zegar_items.h"
#include "engine/config/config_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK]\n[\\TROVIK\\ZEGAR]\n");
    store.SetCurrentSection("\\TROVIK\\ZEGAR\\");
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    store.SetCurrentSection("\\TROVIK\\ZEGAR\\");
    ReadZegarLessons(store);
    const String typed = store.GetString("Typed", "300");
    for (const ZegarTestItem& item : ReadZegarTestItems(store)) JudgeClockAnswer(typed, item.hour);
    return 0;
}
