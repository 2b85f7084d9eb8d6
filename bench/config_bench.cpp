// Parsing generated configuration text of a given size into a fresh store.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/config/config_text.h"

namespace {

// Sections of a dozen keys of every kind, in a tree of 16 to a parent so
// that no section holds more than a few dozen entries (as real files do).
std::string MakeConfigText(std::size_t bytes) {
    std::string out = "// generated settings\r\n[\\TROVIK]\r\nTitle=\"Trovik\"\r\n";
    for (int s = 0; out.size() < bytes; ++s) {
        const std::string outer = "\\TROVIK\\G" + std::to_string(s / 256);
        const std::string group = outer + "\\H" + std::to_string(s / 16);
        if (s % 256 == 0) out += "[" + outer + "]\r\n";
        if (s % 16 == 0) out += "[" + group + "]\r\n";
        const std::string n = std::to_string(s);
        out += "[" + group + "\\S" + n + "]   // section " + n + "\r\n";
        out += "Level=" + n + "\r\n";
        out += "Speed = -" + n + ".25\r\n";
        out += "Name=\"module " + n + "\"\r\n";
        out += "Path = \"gfx\\\\mod" + n + "\\\\pic.bmp\"\r\n";
        out += "Hint=\"line one\\nline two // " + n + "\"\r\n";
        out += "ClockPos={" + n + ", 240}\r\n";
        out += "Colour = { 255, 128, " + std::to_string(s % 256) + " }\r\n";
        out += "Modules={\"linear\", {\"logo\", \"gfx\\\\logo\", 2}, {}, {{1,2},{3,4}}}\r\n";
        out += "Scale=1.5e2 Windowed=0 Flag=1 // three on one line\r\n";
        out += "Empty={}\r\n";
    }
    out.resize(bytes);
    return out;
}

void BM_ConfigParse(benchmark::State& state) {
    const std::string text = MakeConfigText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Registry store;
        MemoryCharSource source(text.data(), text.size());
        ParseConfigText(store, source);
        benchmark::DoNotOptimize(store.Children().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_ConfigParse)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
