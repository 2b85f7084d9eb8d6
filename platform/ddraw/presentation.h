#pragma once
// The program's window as far as the display is concerned: the SDL window
// that shows the primary surface. The window and message layer creates its
// window through these calls and keeps the HWND.
//
// Windowed, the primary surface covers the desktop and the window shows the
// part of it at the window's position (SDL_GetWindowPosition), like a
// Windows client area; the window may be resized and the client area's
// picture scales with it. Full screen, the window covers the desktop and
// shows the whole primary surface (the chosen mode's size). Either way the
// picture is scaled to fit, centred, keeping its proportions, by SDL's
// renderer; mouse positions map back with MapWindowToScreen.

#include "platform/ddraw/ddraw.h"

// Opens an SDL window with a client area of the given size, or covering the
// desktop; null when SDL's video cannot start. The title is UTF-8. A window
// that is not shown waits for ShowPresentationWindow.
HWND CreatePresentationWindow(const char* titleUtf8, int clientWidth, int clientHeight,
                              bool fullScreen, bool shown = true);
// A window without SDL: it shows nothing, sits at (0, 0) and, full screen,
// covers a desktop of the given size. For running window code headless.
HWND CreateWindowlessPresentation(int clientWidth, int clientHeight, SIZE desktop);
void DestroyPresentationWindow(HWND window);
// Closes the SDL window and leaves the handle windowless: code that still
// holds it (a display's cooperative window) finds a window that shows
// nothing. The handle is freed later with DestroyPresentationWindow.
void DetachPresentationWindow(HWND window);
void ShowPresentationWindow(HWND window, bool shown);

bool IsFullScreenWindow(HWND window);
// Where the window's client area is on the desktop.
POINT WindowClientOrigin(HWND window);

// A point in window pixels -> the primary surface pixel shown there. Full
// screen undoes the scaling (and clamps to the picture); windowed it is the
// same point, client coordinates being the back surface's.
POINT MapWindowToScreen(HWND window, POINT windowPoint);
// The other way: a primary surface pixel -> the window pixel that shows it
// (full screen; windowed the point itself).
POINT MapScreenToWindow(HWND window, POINT screenPoint);
// The window's size in window pixels (full screen: the desktop it covers).
SIZE PresentationWindowSize(HWND window);

// Where a picture of src size lands when scaled to fit dst, centred,
// keeping its proportions.
struct PictureFit {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureFit FitPicture(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
// A window point inside (or beside) a fitted picture -> the picture's pixel,
// clamped to the picture.
POINT MapToPicture(const PictureFit& fit, int srcWidth, int srcHeight, POINT windowPoint);

// What the primary surface got is shown when the program waits: before it
// reads its messages and before it sleeps, this shows the picture of every
// window that changed or needs repainting. Only windows made on the calling
// thread are shown.
void FlushPresentation();

// The desktop's size, from SDL when it can start, else 1024 x 768.
SIZE DesktopSize();
