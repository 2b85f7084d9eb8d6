/*
 * Shows the primary surface in SDL windows and converts points between window and picture.
 * PresentPrimary takes changed rectangles: on the window's owner thread they go to a streaming
 * texture or straight into the window surface, from other threads into a staging buffer under
 * stagedMutex. Nothing appears until FlushPresentation, also handed to SetBeforeSleep, runs on the
 * owner thread and calls Show for its windows. The flag anyDue says that a flush may have work,
 * while a window's due, repaint and textureStale say how much. Windows without an SDL window keep
 * only their sizes and draw nothing.
 */
#include <algorithm>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TROVIK_X86 1
#endif
#include <mutex>
#include <vector>

#include "platform/ddraw/sdl_window.h"
#include "platform/kernel/clock.h"

namespace {

// Guards videoUsers, and is held across SDL's start and stop of video so that two threads cannot
// do both at once.
std::mutex videoMutex;
int videoUsers = 0;

// Each call that returns true must be matched by one ReleaseVideo. A failed start leaves the count
// alone, so a later call tries again.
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

// Windows with a renderer, for the flush.
std::mutex shownMutex;
// Guarded by shownMutex. FlushPresentation holds that mutex while it calls Show, so nothing
// reached from Show may register or unregister a window: the mutex is not recursive and the thread
// would block on itself.
std::vector<NativeWindow*> shownWindows;
// Some window has something to show (a cheap test for the flush).
std::atomic<bool> anyDue{false};

void Register(NativeWindow* nw) {
    std::lock_guard<std::mutex> lock(shownMutex);
    shownWindows.push_back(nw);
}

void Unregister(NativeWindow* nw) {
    std::lock_guard<std::mutex> lock(shownMutex);
    shownWindows.erase(std::remove(shownWindows.begin(), shownWindows.end(), nw),
                       shownWindows.end());
}

// A GL renderer on a software rasteriser (llvmpipe and kin) converts and
// scales on the processor, with more overhead than SDL's own software renderer.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // A renderer that cannot describe itself counts as software, which makes MakeRenderer replace
    // it.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // Six characters are compared, so "opengles2" and similar names pass as well. Other
    // accelerated back ends are taken to be real GPUs without a further look.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return false;
    using GetString = const unsigned char* (*)(unsigned);
    GetString getString;
    // The address is copied byte by byte because a cast from an object pointer to a function
    // pointer is not guaranteed by the language. The call then relies on the context that the new
    // renderer has left current.
    std::memcpy(&getString, &address, sizeof getString);
    const auto* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(name, soft)) return true;
    }
    return false;
}

// A GPU renderer when there is one; else SDL's software renderer straight on
// the window's own framebuffer (not on a texture of another renderer). A
// renderer named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
    if (const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER); named && *named) {
        return SDL_CreateRenderer(window, -1, 0);
    }
    // A failed creation and a renderer that draws on the processor end up the same way: the
    // rejected one is destroyed first, since a window can have only one renderer, and SDL's own is
    // made instead.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && !RasterisesInSoftware(renderer)) return renderer;
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void DropRenderer(NativeWindow* nw) {
    if (!nw->renderer) return;
    // Unregistering comes first: it waits for a flush in progress, and later flushes no longer
    // find the window. The texture goes before the renderer, which would otherwise free it and
    // leave a dangling pointer. With the pointers cleared, a second call does nothing.
    Unregister(nw);
    if (nw->texture) SDL_DestroyTexture(nw->texture);
    SDL_DestroyRenderer(nw->renderer);
    nw->texture = nullptr;
    nw->renderer = nullptr;
    nw->textureWidth = nw->textureHeight = 0;
}

// In full screen the picture is the whole primary, scaled to the window; otherwise it is the
// client area, one picture pixel for each primary pixel.
SIZE PictureSize(const NativeWindow* nw) {
    return nw->fullScreen ? SIZE{nw->sourceWidth, nw->sourceHeight}
                          : SIZE{nw->clientWidth, nw->clientHeight};
}

void SetLogicalSize(NativeWindow* nw) {
    if (!nw->renderer) return;
    const SIZE size = PictureSize(nw);
    // From here on SDL scales the picture to the window and adds the bars. The bars and the scale
    // may have moved, so the next Show has to repaint everything.
    SDL_RenderSetLogicalSize(nw->renderer, size.cx, size.cy);
    nw->repaint = true;
    nw->due = true;
}

// 16-bit source values -> XRGB8888, for primaries SDL has no texture format for.
Uint32 Xrgb(const DeviceContext& dc, DWORD raw) {
    // COLORREF keeps red in its lowest byte while XRGB8888 wants it in the third, so red and blue
    // change places: 0x0000FF becomes 0xFF0000.
    const COLORREF c = dc.ColorFromRaw(raw);
    return (Uint32{GetRValue(c)} << 16) | (Uint32{GetGValue(c)} << 8) | GetBValue(c);
}

// Zero means that no texture format has this pixel layout; callers then convert to XRGB8888
// instead. Other depths, such as 8 bits, land there too.
Uint32 TextureFormatOf(const PixelTarget& primary) {
    if (primary.bitCount != 16 && primary.bitCount != 24 && primary.bitCount != 32) return 0;
    const Uint32 format = SDL_MasksToPixelFormatEnum(primary.bitCount, primary.redMask,
                                                      primary.greenMask, primary.blueMask, 0);
    return format == SDL_PIXELFORMAT_UNKNOWN ? 0 : format;
}

// 5-6-5 -> XRGB8888, each channel widened by repeating its top bits (as
// SDL's own blitters and the GPU do it).
inline Uint32 Widen565(Uint32 p) {
    // For 0x8410 the red bits 10000 give 0x80 and their repeated top bits 0x04, so red is 0x84;
    // green 100000 gives 0x82 and blue 0x84, together 0x848284. Full channels reach 0xFF, which
    // shifting alone would miss.
    return ((p & 0xF800u) << 8) | ((p & 0xE000u) << 3) | ((p & 0x07E0u) << 5) |
           ((p & 0x0600u) >> 1) | ((p & 0x001Fu) << 3) | ((p & 0x001Cu) >> 2);
}

#ifdef TROVIK_X86
// In 16-bit lanes: a channel's top bits times 33 (5 bits) or 65 (6 bits),
// shifted, is the channel repeated; mulhi does the multiply and the shift.
__attribute__((target("avx2"))) int Widen565Avx2(Uint32* to, const std::uint16_t* from, int n) {
    const __m256i red = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i green = _mm256_set1_epi16(0x07E0);
    // Red sits at bit 11, so the product with 33 << 3 shifted down by 16 is red * 33 / 4: 16 gives
    // 132, or 0x84. Green sits at bit 5 and becomes green * 65 / 16: 32 gives 130, or 0x82.
    const __m256i times5 = _mm256_set1_epi16(33 << 3);
    const __m256i times6 = _mm256_set1_epi16(65 << 7);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        // Unpacking works inside each 128-bit half, so the middle quarters are swapped beforehand.
        // Pixels 0-3 and 4-7 then lie at the low ends of the two halves, and the outputs come out
        // in order.
        const __m256i p = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x)), 0xD8);
        const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, red), times5);
        const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, green), times6);
        // Blue is moved up to red's position so that the same multiplier serves both.
        const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), times5);
        const __m256i gb = _mm256_or_si256(b, _mm256_slli_epi16(g, 8));
        // Green and blue form the low word and red the high word of each result, which is
        // 0x00RRGGBB in memory order for this processor.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x), _mm256_unpacklo_epi16(gb, r));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x + 8), _mm256_unpackhi_epi16(gb, r));
    }
    // Returns how many pixels were done, a multiple of 16; the caller finishes the rest.
    return x;
}

// The same arithmetic eight pixels at a time. Its registers have a single 128-bit lane, so no
// reordering is needed before unpacking.
int Widen565Sse2(Uint32* to, const std::uint16_t* from, int n) {
    const __m128i red = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i green = _mm_set1_epi16(0x07E0);
    const __m128i times5 = _mm_set1_epi16(33 << 3);
    const __m128i times6 = _mm_set1_epi16(65 << 7);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, red), times5);
        const __m128i g = _mm_mulhi_epu16(_mm_and_si128(p, green), times6);
        const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), times5);
        const __m128i gb = _mm_or_si128(b, _mm_slli_epi16(g, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_unpacklo_epi16(gb, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 4), _mm_unpackhi_epi16(gb, r));
    }
    return x;
}
#endif

// The wide loop does whole blocks and the scalar loop what is left: of 30 pixels AVX2 does 16 and
// leaves 14, SSE2 does 24 and leaves 6. On other processors the scalar loop does them all.
void Widen565Row(Uint32* to, const std::uint16_t* from, int n) {
    int x = 0;
#ifdef TROVIK_X86
    static const bool avx2 = __builtin_cpu_supports("avx2");
    x = avx2 ? Widen565Avx2(to, from, n) : Widen565Sse2(to, from, n);
#endif
    for (; x < n; ++x) to[x] = Widen565(from[x]);
}

// The masks must match exactly; 16-bit layouts such as 5-5-5 are converted through the slower
// DeviceContext path.
bool Is565(const PixelTarget& t) {
    return t.bitCount == 16 && t.redMask == 0xF800 && t.greenMask == 0x07E0 &&
           t.blueMask == 0x001F;
}

// Converts src of a 5-6-5 picture into XRGB8888 pixels at (dx, dy).
void Widen565Rect(std::uint8_t* out, int outPitch, const PixelTarget& from, const RECT& src,
                  int dx, int dy) {
    for (int y = src.top; y < src.bottom; ++y) {
        Widen565Row(reinterpret_cast<Uint32*>(out + static_cast<std::ptrdiff_t>(dy + y - src.top) *
                                                        outPitch) + dx,
                    reinterpret_cast<const std::uint16_t*>(
                        from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch) + src.left,
                    src.right - src.left);
    }
}

// Copies (or converts) the primary's pixels of src into a texture-layout
// buffer at (dx, dy).
void CopyRows(std::uint8_t* out, int outPitch, bool convert, const PixelTarget& primary,
              const RECT& src, int dx, int dy) {
    if (convert && Is565(primary)) {
        Widen565Rect(out, outPitch, primary, src, dx, dy);
        return;
    }
    // Bits are rounded up to whole bytes, so 15-bit pixels take 2. Without conversion the output
    // must have the primary's own pixel layout, because rows are copied as they are.
    const int bytes = (primary.bitCount + 7) / 8;
    const int width = src.right - src.left;
    const DeviceContext dc(primary);
    for (int y = src.top; y < src.bottom; ++y) {
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(dy + y - src.top) * outPitch;
        if (!convert) {
            std::memcpy(row + static_cast<std::ptrdiff_t>(dx) * bytes,
                        primary.pixels + static_cast<std::ptrdiff_t>(y) * primary.pitch +
                            static_cast<std::ptrdiff_t>(src.left) * bytes,
                        static_cast<std::size_t>(width) * bytes);
            continue;
        }
        // Output here is 4 bytes per pixel, so dx counts in Uint32, unlike the byte offset of the
        // plain copy above.
        auto* to = reinterpret_cast<Uint32*>(row) + dx;
        for (int x = 0; x < width; ++x) to[x] = Xrgb(dc, dc.ReadRaw(src.left + x, y));
    }
}

bool EnsureTexture(NativeWindow* nw, const PixelTarget& primary) {
    const SIZE size = PictureSize(nw);
    // SDL's software renderer gets 8-8-8 pixels widened as the window
    // surface gets them.
    const Uint32 native = nw->surfaceRenderer && Is565(primary) ? 0 : TextureFormatOf(primary);
    const Uint32 format = native ? native : Uint32{SDL_PIXELFORMAT_RGB888};
    // An unchanged format and size keep the texture and its picture. Otherwise a new one is made,
    // after which the old contents are gone.
    if (nw->texture && nw->textureFormat == format && nw->textureWidth == size.cx &&
        nw->textureHeight == size.cy) {
        return true;
    }
    if (nw->texture) SDL_DestroyTexture(nw->texture);
    nw->texture = SDL_CreateTexture(nw->renderer, format, SDL_TEXTUREACCESS_STREAMING, size.cx,
                                    size.cy);
    // The texture pointer is null now, so the test above fails on the next call and creation is
    // tried again.
    if (!nw->texture) return false;
    SDL_SetTextureScaleMode(nw->texture, SDL_ScaleModeNearest);
    nw->textureFormat = format;
    nw->textureWidth = size.cx;
    nw->textureHeight = size.cy;
    nw->convertPixels = native == 0;
    nw->primary565 = Is565(primary);
    // Only the changed rectangle is about to be uploaded. This flag makes Show fetch the whole
    // primary before the texture is drawn.
    nw->textureStale = true;
    // A new texture starts black.
    const int pitch = size.cx * static_cast<int>(SDL_BYTESPERPIXEL(format));
    std::vector<std::uint8_t> black(static_cast<std::size_t>(pitch) * size.cy, 0);
    SDL_UpdateTexture(nw->texture, nullptr, black.data(), pitch);
    SetLogicalSize(nw);
    return true;
}

RECT Union(const RECT& a, const RECT& b) {
    // An empty first rectangle must not take part: {0,0,0,0} joined with {10,10,20,20} would
    // otherwise grow to {0,0,20,20}.
    if (a.left >= a.right || a.top >= a.bottom) return b;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// The window surface to convert changed pixels straight into: SDL's software
// renderer draws the picture unscaled into an XRGB8888 window surface.
SDL_Surface* DirectSurface(NativeWindow* nw) {
    if (!nw->surfaceRenderer || !nw->primary565 || !nw->window) return nullptr;
    const SIZE size = PictureSize(nw);
    // The surface is asked for on each use and never stored, because SDL replaces it when the
    // window is resized. A size other than the picture's means that scaling is needed, which only
    // the texture path does.
    SDL_Surface* surface = SDL_GetWindowSurface(nw->window);
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w != size.cx ||
        surface->h != size.cy) {
        return nullptr;
    }
    return surface;
}

// Puts the pixels of r of the source (a primary, or what was staged in the
// texture's format) at `at` of the picture.
void Put(NativeWindow* nw, const PixelTarget& source, const RECT& r, const RECT& at) {
    // r and at have the same size; r locates the pixels in the source and at their place in the
    // picture.
    const SDL_Rect area{at.left, at.top, at.right - at.left, at.bottom - at.top};
    // A depth of 32 says that the pixels need no widening, whether they come from a 32-bit primary
    // or were converted while staged.
    const bool converted = source.bitCount == 32;
    if (SDL_Surface* surface = DirectSurface(nw)) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        CopyRows(static_cast<std::uint8_t*>(surface->pixels), surface->pitch, !converted, source,
                 r, at.left, at.top);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (nw->directRects.size() >= 32) {
            // Many small ones: their bounds instead.
            SDL_Rect bounds = area;
            for (const SDL_Rect& d : nw->directRects) SDL_UnionRect(&bounds, &d, &bounds);
            nw->directRects.assign(1, bounds);
        } else {
            nw->directRects.push_back(area);
        }
        // These pixels bypassed the texture. If the window later changes size and drawing returns
        // to the texture, Show has to fill it again first.
        nw->textureStale = true;
    } else if (nw->convertPixels && !converted) {
        void* pixels = nullptr;
        int pitch = 0;
        // The lock returns a pointer to the corner of the area, hence the offset 0, 0 in the copy.
        // SDL does not promise the old contents in locked memory, so the whole area must be
        // written.
        if (SDL_LockTexture(nw->texture, &area, &pixels, &pitch) != 0) return;
        CopyRows(static_cast<std::uint8_t*>(pixels), pitch, true, source, r, 0, 0);
        SDL_UnlockTexture(nw->texture);
    } else {
        const int bytes = (source.bitCount + 7) / 8;
        SDL_UpdateTexture(nw->texture, &area,
                          source.pixels + static_cast<std::ptrdiff_t>(r.top) * source.pitch +
                              static_cast<std::ptrdiff_t>(r.left) * bytes,
                          source.pitch);
    }
    nw->due = true;
}

// Owner thread: what other threads staged goes into the picture.
void UploadStaged(NativeWindow* nw) {
    std::lock_guard<std::mutex> lock(nw->stagedMutex);
    const RECT r = nw->stagedRect;
    if (r.left >= r.right || r.top >= r.bottom || nw->staged.empty()) return;
    // Cleared before the checks below, so pixels staged for a picture of another size are dropped
    // rather than tried again.
    nw->stagedRect = RECT{0, 0, 0, 0};
    // The sizes differ when the picture changed after staging, for instance by a new display mode.
    // The staged pixels would then land in the wrong places.
    if (!EnsureTexture(nw, nw->stagedFormat) || nw->textureWidth != nw->stagedWidth ||
        nw->textureHeight != nw->stagedHeight) {
        return;
    }
    PixelTarget staged = nw->stagedFormat;
    staged.pixels = nw->staged.data();
    staged.pitch = nw->textureWidth * SDL_BYTESPERPIXEL(nw->textureFormat);
    staged.width = nw->textureWidth;
    staged.height = nw->textureHeight;
    // Converted already when the texture's format is not the primary's.
    if (nw->convertPixels) staged.bitCount = 32;
    Put(nw, staged, r, r);
}

// The whole primary again, for a picture that was lost or lags behind.
// False while the primary is busy: the next flush tries again.
bool RefreshWhole(NativeWindow* nw) {
    // The whole picture replaces any smaller updates collected so far.
    nw->directRects.clear();
    const WholePrimary result = PresentWholePrimary(nw);
    if (result == WholePrimary::kBusy) return false;
    // With a direct surface the pixels went to the window, not the texture, so the texture still
    // lags behind.
    if (!DirectSurface(nw)) nw->textureStale = false;
    // What it put there is shown now.
    nw->due = false;
    nw->directRects.clear();
    return true;
}

void Show(NativeWindow* nw) {
    // Staged pixels come first, since they may be what makes the window due.
    UploadStaged(nw);
    if (!nw->due) return;
    nw->due = false;
    // Taken and cleared in one step, so a repaint asked for from now on is kept for the next
    // flush.
    const bool repaint = nw->repaint.exchange(false);
    if (SDL_Surface* surface = DirectSurface(nw)) {
        // The window surface may be new (resized): all of it again.
        if (repaint && !RefreshWhole(nw)) {
            // The primary is busy, so the requests are put back for the next flush. What the
            // surface holds is still shown now.
            nw->repaint = nw->due = true;
            anyDue.store(true);
        }
        // Without a list of rectangles there is no telling what changed, so the whole surface is
        // sent.
        if (repaint || nw->directRects.empty()) {
            SDL_UpdateWindowSurface(nw->window);
        } else {
            const SDL_Rect whole{0, 0, surface->w, surface->h};
            // Rectangles may date from before a resize; parts outside the present surface are cut
            // off before SDL gets them.
            for (SDL_Rect& r : nw->directRects) SDL_IntersectRect(&r, &whole, &r);
            SDL_UpdateWindowSurfaceRects(nw->window, nw->directRects.data(),
                                         static_cast<int>(nw->directRects.size()));
        }
        nw->directRects.clear();
        return;
    }
    nw->directRects.clear();
    if (nw->textureStale && !RefreshWhole(nw)) {
        nw->due = true;
        anyDue.store(true);
    }
    // After a present the back buffer of a GPU renderer is undefined, so everything including the
    // bars is drawn again. A window marked as software is cleared only on a repaint, which spares
    // filling the bars on small updates.
    if (repaint || !nw->software) {
        SDL_SetRenderDrawColor(nw->renderer, 0, 0, 0, 255);
        SDL_RenderClear(nw->renderer);
    }
    if (nw->texture) SDL_RenderCopy(nw->renderer, nw->texture, nullptr, nullptr);
    SDL_RenderPresent(nw->renderer);
}

}  // namespace

SDL_Window* SdlWindowOf(HWND window) { return window ? window->window : nullptr; }

HWND CreatePresentationWindow(const char* titleUtf8, int clientWidth, int clientHeight,
                              bool fullScreen, bool shown) {
    // The video reference belongs to the window from here on. It is given back on failure below,
    // or later when the window is destroyed or detached.
    if (!AcquireVideo()) return nullptr;
    Uint32 flags = (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN) | SDL_WINDOW_RESIZABLE;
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
    nw->renderer = MakeRenderer(w);
    // The creating thread owns the renderer. Only its flushes show this window, and presents from
    // other threads are staged.
    nw->owner = std::this_thread::get_id();
    SetBeforeSleep(FlushPresentation);
    // A window without a renderer is still returned; it is never registered, and presenting to it
    // does nothing.
    if (nw->renderer) {
        nw->software = RasterisesInSoftware(nw->renderer);
        SDL_RendererInfo info;
        // Narrower than the software flag: a GL renderer running on the processor counts as
        // software but does not draw into the window surface, so pixels must not be written there
        // directly.
        nw->surfaceRenderer = SDL_GetRendererInfo(nw->renderer, &info) == 0 &&
                              (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        SetLogicalSize(nw);
        Register(nw);
    }
    return nw;
}

// Takes no video reference. Sizes and the full-screen flag work as for a real window, with the
// given desktop size as the window size in full screen.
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
    // Remembered now, because the structure is gone by the time the video reference is released. A
    // detached window has already given its reference back and must not do so twice.
    const bool sdl = window->window != nullptr;
    DropRenderer(window);
    if (sdl) SDL_DestroyWindow(window->window);
    delete window;
    if (sdl) ReleaseVideo();
}

void DetachPresentationWindow(HWND window) {
    if (!window || !window->window) return;
    DropRenderer(window);
    SDL_DestroyWindow(window->window);
    // The structure stays valid, so the handle can still be asked for sizes; the window behaves as
    // a windowless one from here on.
    window->window = nullptr;
    ReleaseVideo();
}

void ShowPresentationWindow(HWND window, bool shown) {
    if (!window || !window->window) return;
    if (shown) {
        SDL_ShowWindow(window->window);
        SDL_RaiseWindow(window->window);
        // What was drawn before may be lost while a window is hidden, so the next flush draws it
        // in full.
        RepaintPresentationWindow(window);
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

SIZE PresentationPictureSize(HWND window) { return window ? PictureSize(window) : SIZE{}; }

bool PresentsInSoftware(HWND window) {
    return window && window->renderer && window->software;
}

bool IsFullScreenWindow(HWND window) { return window && window->fullScreen; }

POINT WindowClientOrigin(HWND window) {
    POINT p;
    // In full screen the origin is 0, 0, as the picture covers the whole primary.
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
    // The ratios are compared by cross-multiplication, without rounding. For 640x480 in 1920x1080,
    // 691200 <= 921600 gives the full height of 1080 and a width of 640 * 1080 / 480 = 1440, which
    // leaves bars of 240 on each side.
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
    // Points on the bars go to the nearest edge of the picture. With the fit x 240, width 1440 and
    // a source width of 640, window x 100 gives 0, 960 gives 320 and 1900 gives 639.
    const long long dx = std::clamp<long long>(windowPoint.x - fit.x, 0, fit.width - 1);
    const long long dy = std::clamp<long long>(windowPoint.y - fit.y, 0, fit.height - 1);
    p.x = static_cast<LONG>(dx * srcWidth / fit.width);
    p.y = static_cast<LONG>(dy * srcHeight / fit.height);
    return p;
}

// Points from SDL's mapping may lie outside the picture when the mouse is over a bar. They are
// held inside it in full screen only; a windowed point may leave the client area.
POINT MapSdlMouse(HWND window, POINT mapped) {
    if (!window || !window->fullScreen) return mapped;
    const SIZE size = PictureSize(window);
    return POINT{std::clamp<LONG>(mapped.x, 0, size.cx - 1),
                 std::clamp<LONG>(mapped.y, 0, size.cy - 1)};
}

bool SdlMapsMouse(HWND window) { return window && window->window && window->renderer; }

namespace {

// SDL's own mapping of a window pixel to the picture, as its renderer does
// it for mouse events.
POINT RendererToPicture(HWND window, int x, int y) {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(window->renderer, x, y, &lx, &ly);
    return POINT{static_cast<LONG>(lx), static_cast<LONG>(ly)};
}

}  // namespace

// Where SDL has a renderer its own mapping is used, so that results agree with its mouse events;
// FitPicture stands in for windows without one. In windowed mode no window position is added to
// the point.
POINT MapWindowToScreen(HWND window, POINT windowPoint) {
    if (SdlMapsMouse(window)) {
        return MapSdlMouse(window, RendererToPicture(window, windowPoint.x, windowPoint.y));
    }
    if (!window || !window->fullScreen) return windowPoint;
    const SIZE size = PresentationWindowSize(window);
    const PictureFit fit = FitPicture(window->sourceWidth, window->sourceHeight, size.cx, size.cy);
    return MapToPicture(fit, window->sourceWidth, window->sourceHeight, windowPoint);
}

POINT MapScreenToWindow(HWND window, POINT screenPoint) {
    if (SdlMapsMouse(window)) {
        const SIZE size = PictureSize(window);
        if (window->fullScreen) {
            screenPoint.x = std::clamp<LONG>(screenPoint.x, 0, size.cx - 1);
            screenPoint.y = std::clamp<LONG>(screenPoint.y, 0, size.cy - 1);
        }
        int x = 0, y = 0;
        // SDL's answer is only a starting point, as it may be a pixel off after rounding. Each
        // correction below takes at most four steps, so it ends even if the mapping never meets
        // the point.
        SDL_RenderLogicalToWindow(window->renderer, static_cast<float>(screenPoint.x),
                                  static_cast<float>(screenPoint.y), &x, &y);
        // The first window pixel that maps back to the point, whatever the
        // rounding of either direction.
        for (int i = 0; i < 4 && RendererToPicture(window, x, y).x < screenPoint.x; ++i) ++x;
        // Steps back while the pixel to the left still belongs to the point or lies beyond it. At
        // a scale of 3 without bars, picture column 5 covers window columns 15 to 17 and this
        // settles on 15.
        for (int i = 0; i < 4 && RendererToPicture(window, x - 1, y).x >= screenPoint.x; ++i) --x;
        for (int i = 0; i < 4 && RendererToPicture(window, x, y).y < screenPoint.y; ++i) ++y;
        for (int i = 0; i < 4 && RendererToPicture(window, x, y - 1).y >= screenPoint.y; ++i) --y;
        return POINT{x, y};
    }
    if (!window || !window->fullScreen) return screenPoint;
    const int sw = window->sourceWidth, sh = window->sourceHeight;
    const SIZE size = PresentationWindowSize(window);
    const PictureFit fit = FitPicture(sw, sh, size.cx, size.cy);
    POINT p;
    if (fit.width <= 0 || fit.height <= 0) return p;
    // The first window pixel whose picture pixel is the point's.
    const long long x = std::clamp<long long>(screenPoint.x, 0, sw - 1);
    const long long y = std::clamp<long long>(screenPoint.y, 0, sh - 1);
    // Division rounded up, the inverse of the rounding down in MapToPicture. At 640 to 1440,
    // column 1 gives 2079 / 640 = 3; window column 3 maps back to 1 while column 2 still maps to
    // 0.
    p.x = fit.x + static_cast<LONG>((x * fit.width + sw - 1) / sw);
    p.y = fit.y + static_cast<LONG>((y * fit.height + sh - 1) / sh);
    return p;
}

// Read once and kept, so later changes of the desktop mode do not show. If video cannot start or
// gives no usable mode, the answer is 1024x768. The video reference is held only during the query.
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
    // Stored even when the mode stays the same, since a new primary size alone changes the
    // scaling.
    window->sourceWidth = sourceWidth;
    window->sourceHeight = sourceHeight;
    if (!window->window) {
        window->fullScreen = fullScreen;
        return;
    }
    if (window->fullScreen != fullScreen) {
        window->fullScreen = fullScreen;
        SDL_DisplayMode desktop;
        if (fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            // Border, position and size are set by hand before asking for full screen, so that the
            // window covers the desktop even where no window manager acts on the request.
            SDL_SetWindowBordered(window->window, SDL_FALSE);
            SDL_SetWindowPosition(window->window, 0, 0);
            SDL_SetWindowSize(window->window, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(window->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!fullScreen) {
            SDL_SetWindowBordered(window->window, SDL_TRUE);
            // Back to the client size given at creation, as the window has had the desktop's size
            // until now.
            SDL_SetWindowSize(window->window, window->clientWidth, window->clientHeight);
        }
    }
    SetLogicalSize(window);
}

void PresentPrimary(HWND window, const PixelTarget& primary, const RECT& changed) {
    if (!window || !window->renderer || !primary.pixels) return;
    const bool onOwner = std::this_thread::get_id() == window->owner;
    if (window->fullScreen &&
        (window->sourceWidth != primary.width || window->sourceHeight != primary.height)) {
        // The picture size belongs to the owner thread, so another thread drops the update rather
        // than change it.
        if (!onOwner) return;
        window->sourceWidth = primary.width;
        window->sourceHeight = primary.height;
    }
    // The changed part of the primary that the picture shows, and where.
    RECT shown{0, 0, primary.width, primary.height};
    POINT origin;
    if (!window->fullScreen) {
        // A window shows the part of the primary that lies under its client area, so both are
        // compared in primary coordinates.
        origin = WindowClientOrigin(window);
        shown = RECT{origin.x, origin.y, origin.x + window->clientWidth,
                     origin.y + window->clientHeight};
    }
    RECT r{std::max({changed.left, shown.left, LONG{0}}), std::max({changed.top, shown.top, LONG{0}}),
           std::min({changed.right, shown.right, static_cast<LONG>(primary.width)}),
           std::min({changed.bottom, shown.bottom, static_cast<LONG>(primary.height)})};
    if (r.left >= r.right || r.top >= r.bottom) return;
    // For a 640x480 client area at 100, 50 and a change of {90,60,120,80}, r is {100,60,120,80}
    // and its place in the picture is {0,10,20,30}.
    const RECT at{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};

    if (!onOwner) {
        // Only the owner may touch the renderer: the pixels wait for it.
        const SIZE size = PictureSize(window);
        // This must be the same choice as in EnsureTexture, because the staged pixels are later
        // uploaded in that texture's format without another conversion.
        const Uint32 native =
            window->surfaceRenderer && Is565(primary) ? 0 : TextureFormatOf(primary);
        const int bytes = native ? SDL_BYTESPERPIXEL(native) : 4;
        std::lock_guard<std::mutex> lock(window->stagedMutex);
        PixelTarget& was = window->stagedFormat;
        if (window->stagedWidth != size.cx || window->stagedHeight != size.cy ||
            was.bitCount != primary.bitCount || was.redMask != primary.redMask ||
            was.greenMask != primary.greenMask || was.blueMask != primary.blueMask) {
            // Pixels staged in another size or layout cannot be mixed with new ones, so they are
            // discarded together with their rectangle.
            window->staged.clear();
            window->stagedRect = RECT{0, 0, 0, 0};
        }
        window->stagedFormat = primary;
        // Only the pixel layout is kept. The caller's buffer is copied below and must not be read
        // after this call.
        window->stagedFormat.pixels = nullptr;
        window->stagedWidth = size.cx;
        window->stagedHeight = size.cy;
        const int pitch = size.cx * bytes;
        window->staged.resize(static_cast<std::size_t>(pitch) * size.cy);
        CopyRows(window->staged.data(), pitch, native == 0, primary, r, at.left, at.top);
        window->stagedRect = Union(window->stagedRect, at);
        anyDue.store(true);
        return;
    }
    if (!EnsureTexture(window, primary)) return;
    // Staged pixels are older than the ones at hand, so they go in first and cannot overwrite
    // them.
    UploadStaged(window);
    Put(window, primary, r, at);
    anyDue.store(true);
}

void RepaintPresentationWindow(HWND window) {
    if (!window || !window->renderer) return;
    // Only sets flags; the drawing waits for the owner's next flush. The window's own flags are
    // set before anyDue, so a flush that sees anyDue finds them.
    window->repaint = true;
    window->due = true;
    anyDue.store(true);
}

void FlushPresentation() {
    // Keeps frequent calls cheap when nothing is waiting. The relaxed read only decides whether to
    // look; staged pixels have their own mutex.
    if (!anyDue.load(std::memory_order_relaxed)) return;
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(shownMutex);
    bool others = false;
    // Cleared before the loop, so a request made by Show or by another thread meanwhile survives
    // for the next flush.
    anyDue.store(false);
    for (NativeWindow* nw : shownWindows) {
        if (nw->owner == self) {
            Show(nw);
        } else {
            // The flag is set again after the loop, because this thread cannot tell whether those
            // windows still have something to show.
            others = true;
        }
    }
    // Windows of other threads are theirs to show.
    if (others) anyDue.store(true);
}
