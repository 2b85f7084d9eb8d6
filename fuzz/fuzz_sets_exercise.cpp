// Arbitrary bytes as a sets exercise's section: its bar, picture pattern and
// answer key, judged against groups made from the bar itself.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "activities/learning/sets/zbiory_key.h"
#include "engine/config/config_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry store;
    ParseConfigString(store, "[\\TROVIK]\n[\\TROVIK\\ZBIORY]\n[\\TROVIK\\ZBIORY\\00]\n");
    store.SetCurrentSection("\\TROVIK\\ZBIORY\\00\\");
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    store.SetCurrentSection("\\TROVIK\\ZBIORY\\00\\");

    const String pattern = store.GetString("Pattern", "");
    const std::vector<ZbioryBarEntry> bar = ReadZbioryBar(store);
    std::vector<ZbioryGroup> groups;
    for (std::size_t k = 0; k < bar.size(); ++k) {
        ZbioryPictureName(pattern, bar[k].picture);
        AddToGroups(groups, static_cast<COLORREF>(bar[k].pos.x) & 0xFFFFFF,
                    static_cast<int>(k) + 1);
    }
    AnswerMatches(store.GetList("Zbiory"), groups);
    return 0;
}
