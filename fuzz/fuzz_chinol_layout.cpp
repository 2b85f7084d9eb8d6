// Arbitrary bytes as the board game's configuration section, then the
// layout read from it and every player's path walked end to end.
#include <cstddef>
#include <cstdint>

#include "activities/games/board_game/chinol_layout.h"
#include "engine/config/config_text.h"
#include "engine/config/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Registry config;
    MemoryCharSource source(data, size);
    ParseConfigText(config, source);
    config.SetCurrentSection("\\TROVIK\\CHINOL\\");
    const ChinolLayout layout = ReadChinolLayout(config);
    for (int p = 0; p < kChinolPlayers; ++p) {
        const RefPtr<ChinolPlayer> player = MakeChinolPlayer(layout, p);
        const ChinolPath goal = ChinolPath::Goal(player.get());
        ChinolPath place(player.get(), 0, 0);
        // A bounded walk: paths are as long as the configuration makes them.
        for (int i = 0; i < 4096 && !place.PastEnd(); ++i) {
            place.Position();
            place.Interpolate(0.5);
            place.Interpolate(-1.5);
            if (place.SamePlace(goal)) break;
            place.Forward();
        }
        place.Advance(-7);
        place.Advance(layout.moveFields.empty() ? 6 : layout.moveFields[0].steps);
        place.Position();
    }
    return 0;
}
