// The crossword's level file; then every word is tried on an empty board
// and written where it fits.

#include <cstddef>
#include <cstdint>

#include "activities/games/crossword/cross_level.h"
#include "engine/config/char_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryCharSource source(data, size);
    const CrossLevel level = ParseCrossLevel(source);
    CrossBoard board;
    for (const CrossWordRecord& r : level.words) {
        const bool across = r.direction == 'H';
        if (!board.Fits(r.column, r.row, across, r.word)) continue;
        board.Write(r.column, r.row, across, r.word);
        if (!board.Fits(r.column, r.row, across, r.word)) __builtin_trap();  // a written word fits again
    }
    return 0;
}
