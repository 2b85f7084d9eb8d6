/*
 * Times the rendering of a wrapped text picture and the flood fill of a 640 x 480 page, the latter
 * beside a plain fill of the whole page. The text benchmark installs the font folder and a shared
 * DirectDraw object before it creates its picture, and withdraws both once the picture is gone.
 * The fill benchmarks need neither and work on a pixel buffer in memory. Inputs alternate between
 * two texts or two colours, so each round changes the picture.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/dib/flood_fill.h"
#include "platform/dib/pixel_format.h"
#include "engine/pictures/picture_context.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "platform/fonts/text.h"

namespace {

// A film subtitle in font 1, wrapped into a 560 x 40 text picture: each
// round sets one of two texts, so the picture is laid out and rendered again.
void BM_TextPicture560x40(benchmark::State& state) {
    UseFontFolders({"/usr/share/fonts/truetype/liberation"});
    IDirectDraw* first = nullptr;
    void* second = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr)) ||
        FAILED(first->QueryInterface(IID_IDirectDraw2, &second))) {
        state.SkipWithError("no display");
        return;
    }
    first->Release();
    auto* directDraw = static_cast<IDirectDraw2*>(second);
    SetTheDirectDraw(directDraw);
    const char* texts[] = {
        "Dawno, dawno temu, za siedmioma g\xF3rami i siedmioma rzekami, "
        "\xBFy\xB3 sobie ma\xB3y smok, kt\xF3ry bardzo lubi\xB3 czyta\xE6 ksi\xB9\xBFki.",
        "Pewnego dnia smok wybra\xB3 si\xEA do biblioteki, \xBF" "eby po\xBFyczy\xE6 "
        "now\xB9 ksi\xB9\xBFk\xEA o gwiazdach i planetach.",
    };
    {
        TextPicture picture(CreateAppFont(1, 19, 700, 0), texts[0], RGB(255, 255, 255), DT_WORDBREAK,
                            SIZE{560, 40});
        if (!picture.GetSurface()) state.SkipWithError("no text surface");
        int n = 0;
        for (auto _ : state) {
            // n is 1 in the first round, so it starts with the text the constructor did not get.
            picture.SetText(texts[++n % 2], SIZE{560, 40});
            benchmark::ClobberMemory();
        }
    }
    SetTheDirectDraw(nullptr);
    directDraw->Release();
    UseFontFolders({});
}
BENCHMARK(BM_TextPicture560x40);

// A colouring page: black outlines of nested frames and a grid, one large
// area filled from a point.
struct Page {
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 0xFFFF);
    // Needs pixels initialised first, so the order of these two members matters. The pitch of 1280
    // is 640 pixels of 2 bytes.
    PixelTarget target = MakeTarget565(reinterpret_cast<std::uint8_t*>(pixels.data()), 640, 480, 1280);
    Page() {
        for (int i = 0; i < 5; ++i) {
            // The frames run from 40, 30 to 600, 450 for i = 0, down to 160, 130 to 480, 350 for i
            // = 4.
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
        // The fill stops only at black, so it floods again over the colour of the round before.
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
        // The same red and blue as above, as raw 5-6-5 values.
        const DWORD raw = ++n % 2 ? 0xF800 : 0x001F;
        for (int y = 0; y < 480; ++y) FillRawSpan(page.target, 0, y, 640, raw);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFill640x480_Fill);

}  // namespace

BENCHMARK_MAIN();
