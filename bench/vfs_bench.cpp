// Every file of a 2000-file tree (about 50 MB) read whole through the
// virtual file system: from an archive packed from the tree, against the
// same tree served from its folder by the directory file system.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/archive_file_system.h"
#include "engine/files/directory_file_system.h"
#include "engine/files/io_service.h"
#include "engine/files/virtual_file_system.h"
#include "platform/files/paths.h"
#include "tools/archive/archive_writer.h"

namespace {

constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 50;

// The test data on disk: the constructor writes the files, packs them into an archive beside the
// data folder and notes the request names; the destructor deletes it all. Any failure while
// building aborts, since no timing would mean anything then.
struct Tree {
    std::filesystem::path root;
    std::string windows_root;
    std::string archive;
    std::vector<std::string> requests;  // relative, as the program asks
    uint64_t bytes = 0;

    Tree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trovik-vfs-bench-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so pattern must be a
        // modifiable string.
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        const std::filesystem::path data = root / "Data";
        uint32_t x = 12345;
        std::vector<char> content;
        for (int d = 0; d < kFolders; ++d) {
            const std::string folder = "Folder" + std::to_string(d);
            std::filesystem::create_directories(data / folder);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                // A small generator with a fixed start, so the tree has the same sizes in each
                // run. The shift by 8 below drops the low bits, which repeat soonest in such a
                // generator.
                x = x * 1103515245u + 12345u;
                const size_t size =
                    1024 + (x >> 8) % 49152;  // 1 KB to 49 KB, about 25 KB on average
                content.resize(size);
                for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 31 + f);
                const std::string name = "Picture" + std::to_string(f) + ".bmp";
                // The stream is a temporary: it is closed at the end of the statement, so the file
                // is complete before the archive is packed.
                std::ofstream(data / folder / name, std::ios::binary)
                    .write(content.data(), static_cast<std::streamsize>(size));
                // Upper case and backslashes, unlike the names on disk, so that opening a file
                // includes finding it without regard to case.
                requests.push_back("FOLDER" + std::to_string(d) + "\\PICTURE" + std::to_string(f) +
                                   ".BMP");
                bytes += size;
            }
        }
        ArchiveWriter writer;
        std::string error;
        // The archive goes to root, not into data, so it does not become part of the tree it is
        // packed from.
        if (!AddFolderToArchive(writer, data, &error) || !writer.WriteTo(root / "data.pak", &error))
            std::abort();
        windows_root = WindowsPathOfLinux(data.string());
        archive = WindowsPathOfLinux((root / "data.pak").string());
    }
    ~Tree() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Tree& TheTree() {
    // Built at the first call and shared by both benchmarks. They call this before their timed
    // loops, so building the tree is not measured.
    static Tree tree;
    return tree;
}

void ReadAll(benchmark::State& state, VirtualFileSystem& vfs) {
    Tree& tree = TheTree();
    // 65536 bytes hold the largest possible file, 1024 + 49151 = 50175 bytes, so a whole file fits
    // in one read. Raising the sizes in Tree means raising this too.
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        uint64_t total = 0;
        for (const std::string& request : tree.requests) {
            auto stream = vfs.OpenRead(request.c_str(), kOpenRead);
            if (!stream) {
                state.SkipWithError("a file did not open");
                return;
            }
            total += stream->Read(buffer.data(), stream->GetSize());
        }
        benchmark::DoNotOptimize(total);
    }
    // Turns the passes into bytes per second, the figure by which the two file systems compare.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree.bytes));
}

void BM_ReadTree_Archive(benchmark::State& state) {
    Tree& tree = TheTree();
    // Declared before the file system that is given its address, so it is destroyed after it.
    IoService service;
    VirtualFileSystem vfs(tree.windows_root.c_str(), &service);
    if (!vfs.Mount(".", nullptr, OpenArchive(tree.archive.c_str(), 100, 0))) {
        state.SkipWithError("the archive did not mount");
        return;
    }
    ReadAll(state, vfs);
}

void BM_ReadTree_Archive_Directory(benchmark::State& state) {
    Tree& tree = TheTree();
    IoService service;
    auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(
        std::make_unique<DirectoryFileSystem>(nullptr), &service, nullptr);
    // The requests are relative, so the current folder must be the tree's data folder before any
    // of them is opened.
    if (!vfs->SetCurrentDirectory(tree.windows_root.c_str())) {
        state.SkipWithError("no such folder");
        return;
    }
    ReadAll(state, *vfs);
}

BENCHMARK(BM_ReadTree_Archive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTree_Archive_Directory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
