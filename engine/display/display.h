#pragma once
// The DirectDraw devices, their modes and the open device.

#include <vector>

#include "platform/ddraw/ddraw.h"

struct DisplayDevice {
    // False for the primary display driver, created with a null GUID.
    bool hasGuid_ = false;
    GUID guid_;
    // Driver capabilities; dwCaps stays 0 when the device cannot be created.
    DDCAPS caps_;
    // Each mode's description as the device enumerated it.
    std::vector<DDSURFACEDESC> modes_;

    void ListModes();
};

class Display {
  public:
    // ChooseMode flags.
    static constexpr int kExactSize = 2;
    static constexpr int kPreferLarger = 4;

    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    void EnumerateDevices();
    void FreeDevices();
    // False when the device cannot be created or gives no IDirectDraw2.
    bool Open(int device);
    // Mode index in the device's list, or -1.
    int ChooseMode(int device, int width, int height, int bitsPerPixel, int flags) const;
    // refresh -1: the mode's own rate.
    HRESULT SetMode(int mode, int refresh);
    // Restores the desktop's mode and the normal cooperative level.
    void Close();

    IDirectDraw2* Interface() const { return directDraw_; }
    int OpenDevice() const { return open_; }
    const std::vector<DisplayDevice>& Devices() const { return devices_; }

  private:
    IDirectDraw2* directDraw_ = nullptr;
    std::vector<DisplayDevice> devices_;
    int open_ = -1;
};
