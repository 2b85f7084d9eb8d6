// Arbitrary bytes opened as an archive; every folder and entry that can be
// reached is listed, opened and read, buffered and unbuffered.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/archive_file_system.h"
#include "platform/files/paths.h"

namespace {

// Built once per process. The process id keeps runs working side by side from overwriting each
// other's file, and an unset or empty TMPDIR falls back to /tmp.
const std::string& ArchivePath() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp && *tmp ? tmp : "/tmp") + "/trovik-fuzz-archive-" +
               std::to_string(getpid()) + ".pak";
    }();
    return path;
}

void ReadEntry(ArchiveFileSystem& archive, const std::string& path) {
    static std::vector<uint8_t> buffer(64 * 1024);
    if (auto s = archive.OpenRead(path.c_str(), kOpenRead)) {
        // At most 16 reads of 4096 bytes, 64 KiB in all, so an entry that claims a huge size
        // cannot hold up the run.
        for (int i = 0; i < 16 && s->Read(buffer.data(), 4096) > 0; ++i) {
        }
        s->Seek(s->GetSize() / 2);
        s->ReadByte();
    }
    if (auto s = archive.OpenRead(path.c_str(), kOpenStreamed)) {
        alignas(4096) static uint8_t block[16 * 1024];
        s->AlignToSector(s->GetSize() / 3);
        for (int i = 0; i < 4; ++i) {
            s->StartRead(block, sizeof block);
            // Set to zero on each round, so a read that leaves the count alone ends the loop
            // instead of repeating the previous count.
            uint32_t n = 0;
            s->FinishRead(n, true);
            if (n == 0) break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(ArchivePath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // The file has just been written anew, so directory listings from before it must not be used
    // to look it up.
    ForgetAllDirectoryListings();

    auto archive = OpenArchive(WindowsPathOfLinux(ArchivePath()).c_str(), 8, 0);
    if (archive) archive->Attach(nullptr, "");
    // Open handles keep the file; nothing is left behind when the run ends.
    std::remove(ArchivePath().c_str());
    if (!archive) return 0;

    // Breadth first, with limits: folders may point back at their parents.
    std::vector<std::string> folders{""};
    int entries = 0;
    // The list grows while it is walked, so it is indexed: push_back may move the strings and
    // would invalidate an iterator. At most 64 folders are visited, and the limit of 512 entries
    // is shared by all of them.
    for (size_t i = 0; i < folders.size() && i < 64; ++i) {
        const std::string prefix = folders[i].empty() ? "" : folders[i] + "\\";
        archive->IsDirectory(folders[i].c_str());
        // Tries a lookup in every visited folder under a name the archive is not expected to hold.
        ReadEntry(*archive, prefix + "MISSING.TXT");
        for (auto finder = archive->FindFirst(folders[i].c_str());
             finder && finder->IsValid() && entries < 512; finder->Next(), ++entries) {
            const std::string path = prefix + finder->Name();
            finder->Attributes();
            finder->Size();
            if (finder->Attributes() & 0x10) {
                // A folder that leads back to its parent yields a longer path on each pass, so the
                // length limit also stops such a loop.
                if (path.size() < 200) folders.push_back(path);
            } else {
                ReadEntry(*archive, path);
            }
        }
    }
    archive->Flush();
    return 0;
}
