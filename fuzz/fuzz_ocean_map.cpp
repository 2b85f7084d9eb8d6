// Arbitrary bytes as an ocean map file, read through a stream as the level
// reads it; the sailor then walks the parsed sea with steps taken from the
// same bytes, past buoys and a treasure placed by them too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "activities/games/ocean_map/ocean_map_file.h"
#include "activities/games/ocean_map/ocean_screen.h"
#include "activities/games/ocean_map/ocean_sprites.h"
#include "engine/config/char_source.h"
#include "tests/support/bytes_stream.h"

// Parses the input as a map, builds the screen, treasure, buoys and cells from the same bytes,
// then lets each byte drive one move of the figure. The figure holds the treasure and voice it was
// made with and gets its buoys, cells and start before the first clue and reveal, which work from
// its position. After each move the figure is updated twice, then the voice, the treasure and
// every cell.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    BytesStream stream(bytes);
    StreamCharSource source(stream);
    const OceanMap map = ParseOceanMap(source);

    // Indexes wrap round the input: with 3 bytes, at(4) reads byte 1. Empty input gives 0.
    auto at = [&](size_t i) { return size ? static_cast<int>(data[i % size]) : 0; };
    auto screen = MakeRef<OceanScreen>(at(0) & 1);
    auto voice = MakeRef<OceanVoice>();
    auto treasure = MakeRef<OceanTreasure>(at(1) % kOceanColumns, at(2) % kOceanRows, 1);
    treasure->SetOwner(screen.get());
    auto star = MakeRef<StateSprite>(POINT{0, 0}, false);
    auto number = MakeRef<StateSprite>(POINT{0, 0}, false);
    auto figure = MakeRef<OceanFigure>(star, number, treasure, voice);
    screen->SetFigure(figure);
    const int buoys = at(3) % 5;
    for (int i = 0; i < buoys; ++i) {
        // Columns run from -2 to 17 and rows from -2 to 11, so negative places occur; the last two
        // numbers run from -100 to 155.
        auto buoy = MakeRef<OceanBuoy>(i, at(4 + 4 * i) % 20 - 2, at(5 + 4 * i) % 14 - 2,
                                       at(6 + 4 * i) - 100, at(7 + 4 * i) - 100);
        if (i == 0) buoy->MarkReached();
        figure->AddBuoy(buoy);
    }
    for (int index = 0; index < kOceanCells; ++index) {
        const OceanCellKind kind = OceanCellKindOf(map.letters[static_cast<size_t>(index)]);
        // Letters lie row by row: the remainder is the column, the quotient the row.
        figure->AddCell(MakeRef<OceanCell>(index % kOceanColumns, index / kOceanColumns,
                                           kind.passable, kind.foggy));
        if (kind.start) figure->SetStart(index % kOceanColumns, index / kOceanColumns);
    }
    figure->ShowInitialClue();
    figure->RevealAround(figure->Column(), figure->Row());
    for (size_t i = 0; i < size && i < 120; ++i) {
        if (data[i] == 0xFF) figure->Restart();
        // Gives 37 to 40, the Windows codes of the left, up, right and down arrow keys. A byte of
        // 0xFF restarts first and then still moves, with 40.
        figure->Move(37 + data[i] % 4);
        figure->Update();
        figure->Update();
        voice->Update();
        treasure->Update();
        for (const auto& cell : figure->Cells()) cell->Update();
    }
    int value = 0;
    screen->GetExitCode(&value);
    return 0;
}
