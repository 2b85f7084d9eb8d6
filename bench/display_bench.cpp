// Our 16-bit blitters and the draw engine, each beside its anchor: SDL's
// blitters on the very same pixels, and a full redraw of every frame.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "engine/display/display_setup.h"
#include "platform/ddraw/sdl_window.h"
#include "platform/ddraw/software_device.h"

namespace {

// Raw 5-6-5 pixel value that counts as transparent. The other pixels of a picture get their top
// bit set, so none can equal it by chance and change the share of skipped pixels.
constexpr DWORD kKey = 48;

// A benchmark's one size argument is its width: 640 stands for a whole 640 x 480 screen, other
// values for a square, so 128 gives 128 x 128.
int HeightFor(int side) { return side == 640 ? 480 : side; }

// Two 565 surfaces of the software device, and SDL surfaces over the same pixels.
struct BlitPair {
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* src = nullptr;
    IDirectDrawSurface* dest = nullptr;
    SDL_Surface* sdlSrc = nullptr;
    SDL_Surface* sdlDest = nullptr;
    RECT rect;
    SDL_Rect sdlRect;

    explicit BlitPair(int width, int height) {
        DirectDrawCreate(nullptr, &dd, nullptr);
        src = Make(width, height);
        dest = Make(width, height);
        sdlSrc = Wrap(src, width, height, true);
        sdlDest = Wrap(dest, width, height, false);
        rect = RECT{0, 0, width, height};
        sdlRect = SDL_Rect{0, 0, width, height};
    }
    ~BlitPair() {
        // The SDL surfaces go first because they only borrow the pixel memory of the DirectDraw
        // surfaces; freeing them leaves those pixels alone.
        SDL_FreeSurface(sdlSrc);
        SDL_FreeSurface(sdlDest);
        src->Release();
        dest->Release();
        dd->Release();
    }

    IDirectDrawSurface* Make(int width, int height) {
        DDSURFACEDESC d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        d.dwWidth = static_cast<DWORD>(width);
        d.dwHeight = static_cast<DWORD>(height);
        IDirectDrawSurface* s = nullptr;
        dd->CreateSurface(&d, &s, nullptr);
        return s;
    }

    // A picture with a quarter of its pixels keyed, in runs as sprites have them.
    static SDL_Surface* Wrap(IDirectDrawSurface* s, int width, int height, bool picture) {
        DDSURFACEDESC d;
        s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        // The fixed seed gives the same pixels in every run and to both benchmarks of a pair.
        std::mt19937 random(1);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(d.lpSurface) +
                                                         y * d.lPitch);
            for (int x = 0; x < width; ++x) {
                // Whole 8 x 8 blocks are keyed, one in four: in rows 0 to 7 at x = 0 to 7, 32 to
                // 39 and so on, in rows 8 to 15 at x = 24 to 31, 56 to 63 and so on.
                const bool keyed = picture && ((x / 8 + y / 8) % 4 == 0);
                row[x] = keyed ? kKey : static_cast<std::uint16_t>(random() | 0x8000);
            }
        }
        SDL_Surface* wrapped = SDL_CreateRGBSurfaceWithFormatFrom(d.lpSurface, width, height, 16,
                                                                  d.lPitch, SDL_PIXELFORMAT_RGB565);
        s->Unlock(nullptr);
        // Only the device surface gets its key here, and only Blt calls with DDBLT_KEYSRC use it.
        // The SDL key is left to the keyed SDL benchmark, so the unkeyed one copies each pixel.
        if (picture) {
            DDCOLORKEY key{kKey, kKey};
            s->SetColorKey(DDCKEY_SRCBLT, &key);
        }
        return wrapped;
    }
};

void PixelsProcessed(benchmark::State& state, int width, int height) {
    // Items are pixels, so the rate is pixels per second: one 640 x 480 round adds 307200.
    state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_KeyedBlit565(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = HeightFor(w);
    BlitPair p(w, h);
    for (auto _ : state) {
        p.dest->Blt(&p.rect, p.src, &p.rect, DDBLT_WAIT | DDBLT_KEYSRC, nullptr);
        // Makes the compiler assume that memory was read, so the stores of the blit cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    PixelsProcessed(state, w, h);
}

void BM_KeyedBlit565_SDL(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = HeightFor(w);
    BlitPair p(w, h);
    SDL_SetColorKey(p.sdlSrc, SDL_TRUE, kKey);
    for (auto _ : state) {
        // SDL_BlitSurface writes the clipped rectangle back through its destination argument, so
        // each round starts from fresh copies.
        SDL_Rect s = p.sdlRect, d = p.sdlRect;
        SDL_BlitSurface(p.sdlSrc, &s, p.sdlDest, &d);
        benchmark::ClobberMemory();
    }
    PixelsProcessed(state, w, h);
}

void BM_Blit565(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = HeightFor(w);
    BlitPair p(w, h);
    for (auto _ : state) {
        p.dest->Blt(&p.rect, p.src, &p.rect, DDBLT_WAIT, nullptr);
        benchmark::ClobberMemory();
    }
    PixelsProcessed(state, w, h);
}

void BM_Blit565_SDL(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = HeightFor(w);
    BlitPair p(w, h);
    for (auto _ : state) {
        SDL_Rect s = p.sdlRect, d = p.sdlRect;
        SDL_BlitSurface(p.sdlSrc, &s, p.sdlDest, &d);
        benchmark::ClobberMemory();
    }
    PixelsProcessed(state, w, h);
}

void BM_Fill565(benchmark::State& state) {
    BlitPair p(640, 480);
    DDBLTFX fx;
    // A raw 5-6-5 value, the same one the SDL fill below writes.
    fx.dwFillColor = 0x1234;
    for (auto _ : state) {
        p.dest->Blt(&p.rect, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
        benchmark::ClobberMemory();
    }
    PixelsProcessed(state, 640, 480);
}

void BM_Fill565_SDL(benchmark::State& state) {
    BlitPair p(640, 480);
    for (auto _ : state) {
        SDL_FillRect(p.sdlDest, &p.sdlRect, 0x1234);
        benchmark::ClobberMemory();
    }
    PixelsProcessed(state, 640, 480);
}

// A 640 x 480 scene: a background, 50 still keyed sprites and one that moves.
struct Scene {
    // Members are destroyed in reverse order, so the surfaces, which are created through this
    // display, go before it.
    Display display;
    DrawEngine engine;
    ScreenSurfaces screen;
    Surface background;
    std::vector<Surface> sprites;
    int frame = 0;

    Scene() {
        SetUpDisplay(display, nullptr, true, 640, 480, engine, screen);
        background = Make(640, 480, 0x1111, false);
        // Colours step through the red field of 5-6-5, from 0x0800 to 0xF800 for i = 0 to 30, then
        // start again at i = 31. Sprite 50 is the moving one.
        for (int i = 0; i < 51; ++i)
            sprites.push_back(Make(64, 64, static_cast<DWORD>(0x0800 * (i % 31 + 1)), true));
    }

    Surface Make(int w, int h, DWORD colour, bool keyed) {
        DDSURFACEDESC d;
        InitSurfaceDesc(&d, DDSCAPS_OFFSCREENPLAIN);
        d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = static_cast<DWORD>(w);
        d.dwHeight = static_cast<DWORD>(h);
        Surface s;
        Surface::Create(&d, &s, display.Interface(), keyed);
        s.Fill(colour, nullptr);
        // The 32 x 32 hole in a 64 x 64 sprite holds 1024 of 4096 pixels, so a quarter is
        // transparent, like the pictures of BlitPair.
        if (keyed) {
            RECT hole{16, 16, 48, 48};
            s.Fill(kKey, &hole);
            s.SetColorKey(kKey);
        }
        return s;
    }

    void Frame(bool full) {
        // Comes before the frame begins. This call is the one difference between the two frame
        // benchmarks.
        if (full) engine.ForgetFrames();
        engine.BeginFrame();
        engine.QueueBlt({0, 0, 640, 480}, 0, &background, {0, 0, 640, 480});
        // Ten columns 64 apart fill the width exactly, five rows 96 apart leave gaps of 32 pixels:
        // i = 37 lands at x = 448, y = 288.
        for (int i = 0; i < 50; ++i) {
            const LONG x = (i % 10) * 64, y = (i / 10) * 96;
            engine.QueueBlt({x, y, x + 64, y + 64}, DDBLT_KEYSRC,
                            &sprites[static_cast<std::size_t>(i)], {0, 0, 64, 64});
        }
        // Moves 3 pixels a frame and is back at 0 after 192 frames; the largest x is 573, so the
        // sprite ends at 637, inside the screen. Its band, 200 to 264, crosses the third row of
        // still sprites at 192 to 256.
        const LONG x = (frame * 3) % 576, y = 200;
        ++frame;
        engine.QueueBlt({x, y, x + 64, y + 64}, DDBLT_KEYSRC, &sprites[50], {0, 0, 64, 64});
        engine.Flush();
        engine.Present(POINT{0, 0});
    }
};

void BM_FrameOneSpriteMoves(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Frame(false);
}

void BM_FrameOneSpriteMoves_FullRedraw(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Frame(true);
}

// A windowed 640 x 480 frame shown: the primary surface covers the desktop,
// the window shows its part at the window's place, through the renderer SDL
// gives a window here (the dummy video driver: its software renderer). Each
// iteration is the program's own present of a full frame: PresentPrimary
// widens the 640 x 480 changed rectangle from 5-6-5 into the window's XRGB8888
// surface, FlushPresentation hands that rectangle to SDL_UpdateWindowSurfaceRects
// (which the dummy driver shows nowhere).
struct ShownFrame {
    HWND window = nullptr;
    std::vector<std::uint8_t> pixels;
    PixelTarget primary;
    RECT area{0, 0, 0, 0};

    ShownFrame() {
        // Must precede the window, since SDL picks its driver when video starts. The final 0 keeps
        // a driver already named in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        window = CreatePresentationWindow("bench", 640, 480, false);
        // Leaves window null and the pixel buffer empty; the benchmark checks the window before it
        // uses the rest.
        if (!window) return;
        const SIZE desktop = DesktopSize();
        primary.width = desktop.cx;
        primary.height = desktop.cy;
        primary.pitch = desktop.cx * 2;
        primary.bitCount = 16;
        primary.redMask = 0xF800;
        primary.greenMask = 0x07E0;
        primary.blueMask = 0x001F;
        pixels.resize(static_cast<std::size_t>(primary.pitch) * desktop.cy);
        std::mt19937 random(1);
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random());
        primary.pixels = pixels.data();
        const POINT origin = WindowClientOrigin(window);
        // In desktop coordinates, as the primary surface is: a client origin of (100, 50) gives
        // 100, 50 to 740, 530.
        area = RECT{origin.x, origin.y, origin.x + 640, origin.y + 480};
    }
    ~ShownFrame() { DestroyPresentationWindow(window); }
};

void BM_PresentFrame640x480(benchmark::State& state) {
    ShownFrame frame;
    if (!frame.window) {
        state.SkipWithError("SDL video does not start");
        return;
    }
    for (auto _ : state) {
        PresentPrimary(frame.window, frame.primary, frame.area);
        FlushPresentation();
    }
    // Counts the 16-bit source bytes, 614400 a frame, the same figure as in the memcpy benchmark,
    // so the two rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480 * 2);
    state.SetLabel(PresentsInSoftware(frame.window) ? "software renderer" : "GPU renderer");
}

void BM_PresentFrame640x480_Memcpy(benchmark::State& state) {
    // A bare copy of as many bytes as the frame's 5-6-5 source: the cost of moving the data with
    // no widening to 32 bits and no window.
    std::vector<std::uint8_t> from(640 * 480 * 2, 0x5A), to(640 * 480 * 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 640 * 480 * 2);
}

}  // namespace

BENCHMARK(BM_KeyedBlit565)->Arg(32)->Arg(128)->Arg(640);
BENCHMARK(BM_KeyedBlit565_SDL)->Arg(32)->Arg(128)->Arg(640);
BENCHMARK(BM_Blit565)->Arg(32)->Arg(128)->Arg(640);
BENCHMARK(BM_Blit565_SDL)->Arg(32)->Arg(128)->Arg(640);
BENCHMARK(BM_Fill565);
BENCHMARK(BM_Fill565_SDL);
BENCHMARK(BM_FrameOneSpriteMoves);
BENCHMARK(BM_FrameOneSpriteMoves_FullRedraw);
BENCHMARK(BM_PresentFrame640x480);
BENCHMARK(BM_PresentFrame640x480_Memcpy);

BENCHMARK_MAIN();
