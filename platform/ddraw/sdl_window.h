#pragma once
// The SDL side of the program's window, for the platform layer only (the
// window and message layer, the software DirectDraw).

#include <SDL.h>

#include "platform/ddraw/presentation.h"

struct NativeWindow {
    // Null for a windowless one (the headless message queue's windows).
    SDL_Window* window = nullptr;
    // Cooperative level exclusive and full screen: the primary is scaled to
    // the window; else the window shows the desktop area it covers.
    bool fullScreen = false;
    // The client size asked for when windowed.
    int clientWidth = 640;
    int clientHeight = 480;
    // The size of the primary surface last shown (full-screen mapping).
    int sourceWidth = 640;
    int sourceHeight = 480;
    // Window surface size when the bars beside a scaled picture were painted.
    int barsWidth = 0;
    int barsHeight = 0;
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

// Shows the changed rectangle of the primary surface's pixels in the window.
void PresentPrimary(HWND window, const PixelTarget& primary, const RECT& changed);
