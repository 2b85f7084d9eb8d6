#pragma once
// The SDL side of the program's window, for the platform layer only (the
// window and message layer, the software DirectDraw).

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ddraw/presentation.h"

struct NativeWindow {
    // Null for a windowless one (the headless message queue's windows).
    SDL_Window* window = nullptr;
    // Draws the picture: a streaming texture in the primary surface's format
    // (or XRGB8888 for formats SDL has no texture for), scaled by the
    // renderer's logical size to the window, letterboxed.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Uint32 textureFormat = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    bool convertPixels = false;
    // The primary is 5-6-5: with SDL's software renderer at scale 1 into an
    // XRGB8888 window surface, changed pixels are converted straight into
    // that surface and only their rectangles are shown. The texture then
    // lags behind until it is filled again from the whole primary.
    bool primary565 = false;
    bool textureStale = false;
    std::vector<SDL_Rect> directRects;
    // The thread that made the renderer; only it draws with it.
    std::thread::id owner;
    // The texture changed (or the window needs repainting) since the last present.
    std::atomic<bool> due{false};
    // The whole window is drawn again, bars and all (new size, exposed).
    std::atomic<bool> repaint{true};
    // SDL's software renderer: the window's pixels stay from one present to
    // the next, so the bars need no clearing every time.
    bool software = false;
    // SDL's software renderer: it draws into the window's surface.
    bool surfaceRenderer = false;
    // Pixels that other threads put on the primary surface, in the texture's
    // format and layout, waiting for the owner to upload them.
    std::mutex stagedMutex;
    std::vector<std::uint8_t> staged;
    RECT stagedRect{0, 0, 0, 0};
    // The primary's format (no pixels) and the picture's size they were staged for.
    PixelTarget stagedFormat;
    int stagedWidth = 0;
    int stagedHeight = 0;
    // Cooperative level exclusive and full screen: the primary is scaled to
    // the window; else the window shows the desktop area it covers.
    bool fullScreen = false;
    // The client size asked for when windowed.
    int clientWidth = 640;
    int clientHeight = 480;
    // The size of the primary surface last shown (full-screen mapping).
    int sourceWidth = 640;
    int sourceHeight = 480;
    // A windowless window's client position and the desktop it covers when
    // full screen.
    int windowlessX = 0;
    int windowlessY = 0;
    int desktopWidth = 1024;
    int desktopHeight = 768;
};

SDL_Window* SdlWindowOf(HWND window);

// Switches the window between covering the desktop and its client size.
void SetWindowFullScreen(HWND window, bool fullScreen, int sourceWidth, int sourceHeight);

// Puts the changed rectangle of the primary surface's pixels into the
// window's picture. It is shown by the next FlushPresentation.
void PresentPrimary(HWND window, const PixelTarget& primary, const RECT& changed);
// The primary surface shown in the window shows all of itself again (the
// window's picture was lost); it is busy when another holds its lock.
enum class WholePrimary { kShown, kNone, kBusy };
WholePrimary PresentWholePrimary(HWND window);
// The window's picture is shown again at the next flush (exposed, resized).
void RepaintPresentationWindow(HWND window);
// SDL maps the window's mouse events through its renderer's logical size:
// their coordinates are the picture's already.
bool SdlMapsMouse(HWND window);
// Such a mapped point as the program sees it: full screen, kept inside the
// picture (the bars beside it belong to its edges).
POINT MapSdlMouse(HWND window, POINT mapped);
// The size of the picture that the window shows: window pixels map to it.
SIZE PresentationPictureSize(HWND window);
// The renderer draws without a GPU (SDL's software renderer).
bool PresentsInSoftware(HWND window);
