/*
 * Reads a level's sea from a text file and tells how a letter behaves as a cell. LoadOceanMap
 * opens the file and passes its characters to ParseOceanMap, which fills the map row by row.
 */
#include "activities/games/ocean_map/ocean_map_file.h"

#include "engine/config/char_source.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"

OceanCellKind OceanCellKindOf(char letter) {
    switch (letter) {
        case 'C':
            return {true, true, false, false};
        case 'K':
        case 'X':
            return {false, true, false, false};
        case 'S':
            return {true, true, true, true};
        default:
            return {false, false, true, false};
    }
}

OceanMap ParseOceanMap(CharSource& source) {
    OceanMap map;
    // Stops at 160 letters and ignores the rest; a short file leaves the remaining cells at 'E'.
    while (map.letterCount < kOceanCells) {
        const int c = source.GetChar();
        // Compared as an int, before the cast to char could blur the end value with a letter.
        if (c == source.EndValue()) break;
        if (c == 13 || c == 10) continue;
        map.letters[static_cast<size_t>(map.letterCount++)] = static_cast<char>(c);
    }
    return map;
}

bool LoadOceanMap(const char* path, OceanMap& map) {
    VirtualFileSystem* files = TheFileSystem();
    // On failure the caller's map stays unchanged.
    if (!files) return false;
    std::unique_ptr<Stream> stream = files->OpenRead(path, kOpenRead);
    if (!stream) return false;
    StreamCharSource source(*stream);
    map = ParseOceanMap(source);
    return true;
}
