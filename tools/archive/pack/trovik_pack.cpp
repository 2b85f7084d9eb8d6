// Packs a folder into an archive that the program can mount ("Mount").
//   trovik-pack [--align N] [--key K] FOLDER ARCHIVE
// Names are upper-cased in the program's code page, as the program looks
// them up. --align puts each file's data at a multiple of N bytes (a sector
// size, for streamed data); --key scrambles the archive.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/archive/archive_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: trovik-pack [--align N] [--key K] FOLDER ARCHIVE\n");
    return 2;
}

bool ParseNumber(const char* text, uint32_t& value) {
    char* end = nullptr;
    const unsigned long v = std::strtoul(text, &end, 0);
    if (!*text || *end || v > 0xFFFFFFFFul) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ArchiveWriter writer;
    const char* folder = nullptr;
    const char* archive = nullptr;
    for (int i = 1; i < argc; ++i) {
        uint32_t value = 0;
        if ((!std::strcmp(argv[i], "--align") || !std::strcmp(argv[i], "--key")) && i + 1 < argc) {
            if (!ParseNumber(argv[i + 1], value)) return Usage();
            if (argv[i][2] == 'a') {
                writer.SetDataAlignment(value);
            } else {
                writer.SetKey(value);
            }
            ++i;
        } else if (!folder) {
            folder = argv[i];
        } else if (!archive) {
            archive = argv[i];
        } else {
            return Usage();
        }
    }
    if (!folder || !archive) return Usage();

    std::string error;
    ArchiveLayout layout;
    if (!AddFolderToArchive(writer, folder, &error) || !writer.WriteTo(archive, &error, &layout)) {
        std::fprintf(stderr, "trovik-pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu folders, %zu files, %llu bytes\n", archive, layout.directories.size(),
                layout.files.size(), static_cast<unsigned long long>(layout.total_size));
    return 0;
}
