// Streaming a large file through the read-ahead ring against plain read(),
// and opening by upper-cased paths on a lower-case tree against opens by the
// exact names.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/directory_file_system.h"
#include "engine/files/io_service.h"
#include "engine/files/read_ahead_buffer.h"
#include "platform/crt/codepage.h"
#include "platform/files/files.h"
#include "platform/files/paths.h"

namespace {

// A whole multiple of both kChunk and the 1 MiB blocks the file is written in, so the file is
// exactly this long: 64 blocks, read back in 1024 chunks.
constexpr size_t kFileSize = 64 << 20;
constexpr uint32_t kChunk = 64 << 10;

// A scratch folder for the benchmark files, removed at exit.
class Scratch {
  public:
    Scratch() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trovik_files_bench_XXXXXX").string();
        // mkdtemp creates the folder and replaces the X characters in place. If it fails, root_
        // stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~Scratch() {
        // Takes the error of a failed removal, which would otherwise be thrown out of the
        // destructor.
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& Root() const { return root_; }

  private:
    std::filesystem::path root_;
};

Scratch& TheScratch() {
    // Made on first use, so the folder exists only if a benchmark that needs files is run, and
    // destroyed at normal exit.
    static Scratch scratch;
    return scratch;
}

const std::filesystem::path& BigFile() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path p = TheScratch().Root() / "movie.av";
        std::vector<char> block(1 << 20);
        // 131 is odd, so the low byte runs through all 256 values before it repeats: 0, 131, 6,
        // 137 and so on.
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131);
        std::ofstream out(p, std::ios::binary);
        for (size_t written = 0; written < kFileSize; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        // Flushes the last buffered bytes before the file is read back.
        out.close();
        // Both sides of a pair read it from the page cache: read it once
        // before either runs.
        std::ifstream in(p, std::ios::binary);
        while (in.read(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        return p;
    }();
    return path;
}

void BM_ReadAheadSequential(benchmark::State& state) {
    IoService service;
    DirectoryFileSystem fs(nullptr);
    fs.Attach(&service, "");
    const std::string path = WindowsPathOfLinux(BigFile().string());
    std::vector<uint8_t> out(kChunk);
    for (auto _ : state) {
        // The file is opened inside the loop on both sides of the pair, so each round streams it
        // from its start.
        ReadAheadBuffer buffer(fs.OpenRead(path.c_str(), kOpenStreamed), 1 << 20, 128 << 10, 0);
        size_t total = 0;
        while (uint32_t n = buffer.Read(kChunk, out.data(), true)) total += n;
        // Keeps a quick but incomplete pass from being reported as a fast one.
        if (total != kFileSize) state.SkipWithError("short read");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
// By default the rate comes from this thread's CPU time, which would leave out waiting and work
// done on other threads, hence real time.
BENCHMARK(BM_ReadAheadSequential)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAheadSequential_Read(benchmark::State& state) {
    const std::string path = BigFile().string();
    std::vector<uint8_t> out(kChunk);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY);
        size_t total = 0;
        ssize_t n;
        while ((n = read(fd, out.data(), kChunk)) > 0) total += static_cast<size_t>(n);
        close(fd);
        // Also catches a failed open: read on -1 returns -1 at once and leaves total at 0.
        if (total != kFileSize) state.SkipWithError("short read");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_ReadAheadSequential_Read)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1000 files in a lower-case tree: gfx/pict/dNN/picture_NNNN.bmp.
struct OpenTree {
    // Both lists hold the same files in the same order: d = 3, f = 7 gives
    // gfx/pict/d3/picture_307.bmp in one and its upper-cased Windows path in the other.
    std::vector<std::string> exact;  // Linux paths
    std::vector<std::string> upper;  // upper-cased Windows paths
};

const OpenTree& TheOpenTree() {
    static const OpenTree tree = [] {
        OpenTree t;
        const std::filesystem::path base = TheScratch().Root() / "data";
        for (int d = 0; d < 10; ++d) {
            std::string folder = "d";
            folder += std::to_string(d);
            const std::filesystem::path dir = base / "gfx" / "pict" / folder;
            std::filesystem::create_directories(dir);
            for (int f = 0; f < 100; ++f) {
                std::string name = "picture_";
                name += std::to_string(d * 100 + f);
                name += ".bmp";
                const std::filesystem::path p = dir / name;
                std::ofstream(p) << "x";
                t.exact.push_back(p.string());
                // The path of the scratch folder is upper-cased too, so folder names with
                // lower-case letters do not match exactly either.
                t.upper.push_back(UpperCp1250(WindowsPathOfLinux(p.string())));
            }
        }
        return t;
    }();
    return tree;
}

void BM_OpenCaseless(benchmark::State& state) {
    const OpenTree& tree = TheOpenTree();
    for (auto _ : state) {
        for (const std::string& path : tree.upper) {
            HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                state.SkipWithError("open failed");
                return;
            }
            // Closed at once, as a round opens 1000 files and could otherwise run out of
            // descriptors.
            CloseHandle(h);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tree.upper.size()));
}
BENCHMARK(BM_OpenCaseless)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OpenCaseless_Exact(benchmark::State& state) {
    const OpenTree& tree = TheOpenTree();
    for (auto _ : state) {
        for (const std::string& path : tree.exact) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                state.SkipWithError("open failed");
                return;
            }
            close(fd);
        }
    }
    // One item is one open and close, 1000 a round, as in the caseless benchmark.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tree.exact.size()));
}
BENCHMARK(BM_OpenCaseless_Exact)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
