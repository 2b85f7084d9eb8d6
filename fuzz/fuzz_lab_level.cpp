// Arbitrary bytes as a labyrinth level file; every cell of the grid read,
// and a little around it, is then looked up and mapped.
#include <cstddef>
#include <cstdint>

#include "activities/games/labyrinth/lab_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryCharSource source(data, size);
    RefPtr<LabGrid> grid = ParseLabLevel(source, 640, 440);
    if (!grid) return 0;
    const POINT corners[4] = {{10, 20}, {630, 20}, {0, 430}, {640, 430}};
    auto trapezoid = MakeRef<LabTrapezoid>(corners, 640, 440);
    int letters = 0;
    for (int r = -1; r <= grid->Rows(); ++r) {
        for (int c = -1; c <= grid->Columns(); ++c) {
            letters += grid->CellAt(c, r) == 'x';
            const POINT centre = grid->CellCentre(LabCell{c, r});
            POINT board{};
            if (trapezoid->Unmap(trapezoid->Map(centre), &board))
                letters += grid->CellAt(grid->CellOf(board)) != 0;
        }
    }
    return letters < 0;
}
