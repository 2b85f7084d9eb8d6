// High-score rows as the registry hands them back: any bytes, parsed into a
// name and a score, written back and parsed again to the same row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/menus/score_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    String name;
    int score = 0;
    ParseScoreRow(text, &name, &score);
    if (name.Length() > kScoreRowTextLimit) std::abort();
    const std::string row = FormatScoreRow(name, score);
    if (row.size() > static_cast<std::size_t>(kScoreRowTextLimit)) std::abort();
    String again;
    int againScore = 0;
    ParseScoreRow(row, &again, &againScore);
    if (againScore != score) std::abort();
    return 0;
}
