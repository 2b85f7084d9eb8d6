#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/ddraw/sdl_window.h"

namespace {

std::mutex videoMutex;
int videoUsers = 0;

bool AcquireVideo() {
    std::lock_guard<std::mutex> lock(videoMutex);
    if (videoUsers == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    ++videoUsers;
    return true;
}

void ReleaseVideo() {
    std::lock_guard<std::mutex> lock(videoMutex);
    if (videoUsers > 0 && --videoUsers == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// 16-bit source values -> window pixel values, rebuilt when either format changes.
struct ColourTable {
    PixelTarget source;
    Uint32 windowFormat = 0;
    std::vector<Uint32> values;
};

Uint32 WindowValue(const DeviceContext& dc, const SDL_PixelFormat* format, DWORD raw) {
    const COLORREF c = dc.ColorFromRaw(raw);
    return SDL_MapRGB(format, GetRValue(c), GetGValue(c), GetBValue(c));
}

const std::vector<Uint32>& TableFor(const PixelTarget& source, const SDL_PixelFormat* format) {
    static ColourTable table;
    if (table.values.empty() || table.windowFormat != format->format ||
        table.source.redMask != source.redMask || table.source.greenMask != source.greenMask ||
        table.source.blueMask != source.blueMask) {
        table.source = source;
        table.windowFormat = format->format;
        table.values.resize(65536);
        DeviceContext dc(source);
        for (DWORD v = 0; v < 65536; ++v) table.values[v] = WindowValue(dc, format, v);
    }
    return table.values;
}

void PutWindowPixel(SDL_Surface* ws, int x, int y, Uint32 v) {
    Uint8* p = static_cast<Uint8*>(ws->pixels) + y * ws->pitch + x * ws->format->BytesPerPixel;
    switch (ws->format->BytesPerPixel) {
        case 4:
            std::memcpy(p, &v, 4);
            break;
        case 3:
            p[0] = static_cast<Uint8>(v);
            p[1] = static_cast<Uint8>(v >> 8);
            p[2] = static_cast<Uint8>(v >> 16);
            break;
        case 2: {
            auto w = static_cast<Uint16>(v);
            std::memcpy(p, &w, 2);
            break;
        }
        default:
            *p = static_cast<Uint8>(v);
            break;
    }
}

// Copies the primary's pixels for window pixels [x0, x1) x [y0, y1); source
// pixel of a window pixel given by the two maps.
template <class MapX, class MapY>
void CopyToWindow(SDL_Surface* ws, const PixelTarget& primary, int x0, int y0, int x1, int y1,
                  MapX mapX, MapY mapY) {
    const DeviceContext dc(primary);
    const bool sixteen = primary.bitCount == 16;
    const std::vector<Uint32>* table = sixteen ? &TableFor(primary, ws->format) : nullptr;
    for (int y = y0; y < y1; ++y) {
        const int sy = mapY(y);
        const std::uint8_t* row = primary.pixels + static_cast<std::ptrdiff_t>(sy) * primary.pitch;
        for (int x = x0; x < x1; ++x) {
            DWORD raw;
            if (sixteen) {
                std::uint16_t v;
                std::memcpy(&v, row + 2 * mapX(x), 2);
                raw = v;
            } else {
                raw = dc.ReadRaw(mapX(x), sy);
            }
            PutWindowPixel(ws, x, y,
                           sixteen ? (*table)[raw & 0xFFFF] : WindowValue(dc, ws->format, raw));
        }
    }
}

}  // namespace

SDL_Window* SdlWindowOf(HWND window) { return window ? window->window : nullptr; }

HWND CreatePresentationWindow(const char* titleUtf8, int clientWidth, int clientHeight,
                              bool fullScreen, bool shown) {
    if (!AcquireVideo()) return nullptr;
    Uint32 flags = shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = clientWidth, height = clientHeight;
    SDL_DisplayMode desktop;
    if (fullScreen) {
        // Made at the desktop's corner and size: without a window manager
        // nobody else moves or grows it.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        x = y = 0;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            width = desktop.w;
            height = desktop.h;
        }
    }
    SDL_Window* w = SDL_CreateWindow(titleUtf8 ? titleUtf8 : "", x, y, width, height, flags);
    if (!w) {
        ReleaseVideo();
        return nullptr;
    }
    auto* nw = new NativeWindow;
    nw->window = w;
    nw->fullScreen = fullScreen;
    nw->clientWidth = clientWidth;
    nw->clientHeight = clientHeight;
    nw->sourceWidth = clientWidth;
    nw->sourceHeight = clientHeight;
    return nw;
}

HWND CreateWindowlessPresentation(int clientWidth, int clientHeight, SIZE desktop) {
    auto* nw = new NativeWindow;
    nw->clientWidth = nw->sourceWidth = clientWidth;
    nw->clientHeight = nw->sourceHeight = clientHeight;
    nw->desktopWidth = desktop.cx;
    nw->desktopHeight = desktop.cy;
    return nw;
}

void DestroyPresentationWindow(HWND window) {
    if (!window) return;
    const bool sdl = window->window != nullptr;
    if (sdl) SDL_DestroyWindow(window->window);
    delete window;
    if (sdl) ReleaseVideo();
}

void DetachPresentationWindow(HWND window) {
    if (!window || !window->window) return;
    SDL_DestroyWindow(window->window);
    window->window = nullptr;
    ReleaseVideo();
}

void ShowPresentationWindow(HWND window, bool shown) {
    if (!window || !window->window) return;
    if (shown) {
        SDL_ShowWindow(window->window);
        SDL_RaiseWindow(window->window);
    } else {
        SDL_HideWindow(window->window);
    }
}

SIZE PresentationWindowSize(HWND window) {
    SIZE size;
    if (!window) return size;
    if (!window->window) {
        size.cx = window->fullScreen ? window->desktopWidth : window->clientWidth;
        size.cy = window->fullScreen ? window->desktopHeight : window->clientHeight;
        return size;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window, &w, &h);
    size.cx = w;
    size.cy = h;
    return size;
}

bool IsFullScreenWindow(HWND window) { return window && window->fullScreen; }

POINT WindowClientOrigin(HWND window) {
    POINT p;
    if (window && !window->fullScreen) {
        int x = window->windowlessX, y = window->windowlessY;
        if (window->window) SDL_GetWindowPosition(window->window, &x, &y);
        p.x = x;
        p.y = y;
    }
    return p;
}

PictureFit FitPicture(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    PictureFit fit;
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0) return fit;
    const long long sw = srcWidth, sh = srcHeight, dw = dstWidth, dh = dstHeight;
    if (sw * dh <= dw * sh) {  // the desktop is wider: bars left and right
        fit.height = dstHeight;
        fit.width = static_cast<int>(sw * dh / sh);
    } else {
        fit.width = dstWidth;
        fit.height = static_cast<int>(sh * dw / sw);
    }
    fit.x = (dstWidth - fit.width) / 2;
    fit.y = (dstHeight - fit.height) / 2;
    return fit;
}

POINT MapToPicture(const PictureFit& fit, int srcWidth, int srcHeight, POINT windowPoint) {
    POINT p;
    if (fit.width <= 0 || fit.height <= 0 || srcWidth <= 0 || srcHeight <= 0) return p;
    const long long dx = std::clamp<long long>(windowPoint.x - fit.x, 0, fit.width - 1);
    const long long dy = std::clamp<long long>(windowPoint.y - fit.y, 0, fit.height - 1);
    p.x = static_cast<LONG>(dx * srcWidth / fit.width);
    p.y = static_cast<LONG>(dy * srcHeight / fit.height);
    return p;
}

POINT MapWindowToScreen(HWND window, POINT windowPoint) {
    if (!window || !window->fullScreen) return windowPoint;
    const SIZE size = PresentationWindowSize(window);
    const PictureFit fit = FitPicture(window->sourceWidth, window->sourceHeight, size.cx, size.cy);
    return MapToPicture(fit, window->sourceWidth, window->sourceHeight, windowPoint);
}

POINT MapScreenToWindow(HWND window, POINT screenPoint) {
    if (!window || !window->fullScreen) return screenPoint;
    const int sw = window->sourceWidth, sh = window->sourceHeight;
    const SIZE size = PresentationWindowSize(window);
    const PictureFit fit = FitPicture(sw, sh, size.cx, size.cy);
    POINT p;
    if (fit.width <= 0 || fit.height <= 0) return p;
    // The first window pixel whose picture pixel is the point's.
    const long long x = std::clamp<long long>(screenPoint.x, 0, sw - 1);
    const long long y = std::clamp<long long>(screenPoint.y, 0, sh - 1);
    p.x = fit.x + static_cast<LONG>((x * fit.width + sw - 1) / sw);
    p.y = fit.y + static_cast<LONG>((y * fit.height + sh - 1) / sh);
    return p;
}

SIZE DesktopSize() {
    static const SIZE size = [] {
        SIZE s{1024, 768};
        if (AcquireVideo()) {
            SDL_DisplayMode mode;
            if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                s.cx = mode.w;
                s.cy = mode.h;
            }
            ReleaseVideo();
        }
        return s;
    }();
    return size;
}

void SetWindowFullScreen(HWND window, bool fullScreen, int sourceWidth, int sourceHeight) {
    if (!window) return;
    window->sourceWidth = sourceWidth;
    window->sourceHeight = sourceHeight;
    window->barsWidth = window->barsHeight = 0;
    if (!window->window) {
        window->fullScreen = fullScreen;
        return;
    }
    if (window->fullScreen != fullScreen) {
        window->fullScreen = fullScreen;
        SDL_DisplayMode desktop;
        if (fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            SDL_SetWindowBordered(window->window, SDL_FALSE);
            SDL_SetWindowPosition(window->window, 0, 0);
            SDL_SetWindowSize(window->window, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(window->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) {
            SDL_SetWindowBordered(window->window, SDL_TRUE);
            SDL_SetWindowSize(window->window, window->clientWidth, window->clientHeight);
        }
    }
}

void PresentPrimary(HWND window, const PixelTarget& primary, const RECT& changed) {
    if (!window || !window->window || !primary.pixels) return;
    SDL_Surface* ws = SDL_GetWindowSurface(window->window);
    if (!ws) return;
    RECT r = changed;
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, primary.width);
    r.bottom = std::min<LONG>(r.bottom, primary.height);
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0) return;

    SDL_Rect update{0, 0, 0, 0};
    if (window->fullScreen) {
        window->sourceWidth = primary.width;
        window->sourceHeight = primary.height;
        const PictureFit fit = FitPicture(primary.width, primary.height, ws->w, ws->h);
        if (window->barsWidth != ws->w || window->barsHeight != ws->h) {
            SDL_FillRect(ws, nullptr, SDL_MapRGB(ws->format, 0, 0, 0));
            window->barsWidth = ws->w;
            window->barsHeight = ws->h;
            r = RECT{0, 0, primary.width, primary.height};
            update = SDL_Rect{0, 0, ws->w, ws->h};
        }
        // Window pixels whose source pixel lies in r: [ceil(edge * out / src)).
        auto edge = [](long long e, long long out, long long src) {
            return static_cast<int>((e * out + src - 1) / src);
        };
        const int x0 = fit.x + edge(r.left, fit.width, primary.width);
        const int x1 = fit.x + edge(r.right, fit.width, primary.width);
        const int y0 = fit.y + edge(r.top, fit.height, primary.height);
        const int y1 = fit.y + edge(r.bottom, fit.height, primary.height);
        CopyToWindow(
            ws, primary, x0, y0, x1, y1,
            [&](int x) {
                return static_cast<int>(static_cast<long long>(x - fit.x) * primary.width /
                                        fit.width);
            },
            [&](int y) {
                return static_cast<int>(static_cast<long long>(y - fit.y) * primary.height /
                                        fit.height);
            });
        if (update.w == 0) update = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    } else {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window->window, &wx, &wy);
        const int x0 = std::max<int>(r.left, wx), x1 = std::min<int>(r.right, wx + ws->w);
        const int y0 = std::max<int>(r.top, wy), y1 = std::min<int>(r.bottom, wy + ws->h);
        if (x0 < x1 && y0 < y1) {
            CopyToWindow(
                ws, primary, x0 - wx, y0 - wy, x1 - wx, y1 - wy, [&](int x) { return x + wx; },
                [&](int y) { return y + wy; });
            update = SDL_Rect{x0 - wx, y0 - wy, x1 - x0, y1 - y0};
        }
    }
    if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
    if (update.w > 0 && update.h > 0) SDL_UpdateWindowSurfaceRects(window->window, &update, 1);
}
