#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/dib/flood_fill.h"
#include "platform/dib/pixel_format.h"
#include "platform/fonts/text.h"

namespace {

// A film subtitle: wrapped into 560 x 40 on a keyed 16-bit surface.
void BM_TextPicture560x40(benchmark::State& state) {
    UseFontFolders({"/usr/share/fonts/truetype/liberation"});
    LOGFONTA lf;
    lf.lfHeight = 19;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    HFONT font = CreateFontIndirectA(&lf);
    std::vector<std::uint16_t> pixels(560 * 40);
    TextTarget dc{MakeTarget565(reinterpret_cast<std::uint8_t*>(pixels.data()), 560, 40, 1120), font,
                  RGB(255, 255, 255), 0, TRANSPARENT};
    const char text[] = "Dawno, dawno temu, za siedmioma g\xF3rami i siedmioma rzekami, "
                        "\xBFy\xB3 sobie ma\xB3y smok, kt\xF3ry bardzo lubi\xB3 czyta\xE6 ksi\xB9\xBFki.";
    for (auto _ : state) {
        for (int y = 0; y < 40; ++y) FillRawSpan(dc.pixels, 0, y, 560, 48);
        RECT r{0, 0, 560, 40};
        benchmark::DoNotOptimize(DrawTextExA(dc, text, -1, &r, DT_WORDBREAK, nullptr));
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
    UseFontFolders({});
}
BENCHMARK(BM_TextPicture560x40);

// A colouring page: black outlines of nested frames and a grid, one large
// area filled from a point.
struct Page {
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 0xFFFF);
    PixelTarget target = MakeTarget565(reinterpret_cast<std::uint8_t*>(pixels.data()), 640, 480, 1280);
    Page() {
        for (int i = 0; i < 5; ++i) {
            const int l = 40 + i * 30, t = 30 + i * 25, r = 600 - i * 30, b = 450 - i * 25;
            for (int x = l; x <= r; ++x) pixels[t * 640 + x] = pixels[b * 640 + x] = 0;
            // Gaps keep the frames one connected area.
            for (int y = t; y <= b; ++y)
                if (y % 60 != 10) pixels[y * 640 + l] = pixels[y * 640 + r] = 0;
        }
        for (int y = 200; y < 280; y += 8)
            for (int x = 250; x < 390; ++x) pixels[y * 640 + x] = 0;
    }
};

void BM_FloodFill640x480(benchmark::State& state) {
    Page page;
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloodFillPixels(page.target, 5, 5, 0, FLOODFILLBORDER,
                                                 ++n % 2 ? RGB(255, 0, 0) : RGB(0, 0, 255)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFill640x480);

void BM_FloodFill640x480_Fill(benchmark::State& state) {
    Page page;
    int n = 0;
    for (auto _ : state) {
        const DWORD raw = ++n % 2 ? 0xF800 : 0x001F;
        for (int y = 0; y < 480; ++y) FillRawSpan(page.target, 0, y, 640, raw);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFill640x480_Fill);

}  // namespace

BENCHMARK_MAIN();
