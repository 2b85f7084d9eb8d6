#pragma once
// Settings and controls of the software DirectDraw devices. The program
// itself never calls these; tests use them to choose a device's modes and
// capabilities and to provoke lost surfaces and busy blits.

#include <functional>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"

struct SoftwareDisplayMode {
    int width = 0;
    int height = 0;
    int bitCount = 16;
    int refreshRate = 60;
};

struct SoftwareDeviceSettings {
    // Empty: 640x480, 800x600, 1024x768 and the desktop size, each at 8, 16
    // and 32 bits, 60 Hz.
    std::vector<SoftwareDisplayMode> modes;
    DWORD caps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_COLORKEY | DDCAPS_BLTCOLORFILL;
    DWORD colorKeyCaps = DDCKEYCAPS_SRCBLT;
    DWORD fxCaps = DDFXCAPS_BLTMIRRORLEFTRIGHT | DDFXCAPS_BLTMIRRORUPDOWN | DDFXCAPS_BLTSTRETCHX |
                   DDFXCAPS_BLTSTRETCHY;
    // Keyed blits copy every pixel, as broken hardware did.
    bool ignoreColorKey = false;
    // Surfaces that ask for no memory go to video memory (and lose their
    // pixels when lost); false puts them in system memory.
    bool videoMemory = true;
    // The next n calls of Blt on this device's surfaces answer DDERR_WASSTILLDRAWING.
    int stillDrawing = 0;
    // DirectDrawCreate fails; or the device gives no IDirectDraw2.
    bool failCreate = false;
    bool failQueryInterface = false;
    std::string description = "Software display";
    std::string driverName = "display";
};

// Devices enumerated from now on; the first one has no GUID (the primary
// display driver), the others GUIDs {1, ...}, {2, ...}. An empty list
// restores the one default device.
void SetSoftwareDevices(std::vector<SoftwareDeviceSettings> devices);

// Every live surface becomes lost; surfaces in video memory get garbage pixels.
void LoseAllSurfaces();
// The next n blits of any live device answer DDERR_WASSTILLDRAWING.
void SetStillDrawing(int count);
int StillDrawingLeft();

// Sees every Blt call (after it ran) with its arguments and result.
struct BltCall {
    IDirectDrawSurface* dest = nullptr;
    bool hasDestRect = false;
    RECT destRect;
    IDirectDrawSurface* src = nullptr;
    bool hasSrcRect = false;
    RECT srcRect;
    DWORD flags = 0;
    bool hasFx = false;
    DDBLTFX fx;
    HRESULT result = DD_OK;
};
using BltObserver = std::function<void(const BltCall&)>;
// Empty function: no observer.
void SetBltObserver(BltObserver observer);

// The pixel format of a display depth: 8 palettised, 16 as 5-6-5, 24 and 32
// as 8-8-8.
DDPIXELFORMAT DisplayPixelFormat(int bitCount);
