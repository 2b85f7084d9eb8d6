// The picture dictionary's word list.

#include <cstddef>
#include <cstdint>

#include "activities/learning/dictionary/dict_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryCharSource source(data, size);
    for (const DictWord& w : ParseDictWords(source)) {
        if (w.word.IsEmpty()) __builtin_trap();  // a pair always has its word
    }
    return 0;
}
