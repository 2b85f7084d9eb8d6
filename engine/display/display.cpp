/*
 * Lists the DirectDraw devices with their modes, picks the mode nearest to a wanted size and
 * switches the open device to it. The constructor fills devices_, using a short-lived DirectDraw
 * object per device to read its capabilities and modes. Open then creates the lasting object, and
 * SetMode takes an index that ChooseMode found in the same device's list. open_ indexes devices_,
 * so the list must stay unchanged while a device is open.
 */
#include "engine/display/display.h"

namespace {

BOOL EnumDeviceCallback(GUID* guid, LPSTR, LPSTR, LPVOID context) {
    auto* devices = static_cast<std::vector<DisplayDevice>*>(context);
    DisplayDevice d;
    // The GUID is copied because the pointer is only good during the callback.
    if (guid) {
        d.hasGuid_ = true;
        d.guid_ = *guid;
    }
    devices->push_back(d);
    return DDENUMRET_OK;
}

HRESULT EnumModeCallback(DDSURFACEDESC* desc, LPVOID context) {
    static_cast<std::vector<DDSURFACEDESC>*>(context)->push_back(*desc);
    return DDENUMRET_OK;
}

// Creates the device's IDirectDraw2; null when either step fails.
IDirectDraw2* CreateDirectDraw2(const DisplayDevice& device) {
    GUID guid = device.guid_;
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(device.hasGuid_ ? &guid : nullptr, &first, nullptr)) || !first) {
        return nullptr;
    }
    // The queried interface holds its own reference, so the first one is released whether or not
    // the query succeeds. The caller must release the result.
    void* second = nullptr;
    const HRESULT hr = first->QueryInterface(IID_IDirectDraw2, &second);
    first->Release();
    return SUCCEEDED(hr) ? static_cast<IDirectDraw2*>(second) : nullptr;
}

int DepthSlot(DWORD bits) {
    switch (bits) {
        case 8:
            return 0;
        case 16:
            return 1;
        case 24:
            return 2;
        case 32:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

void DisplayDevice::ListModes() {
    caps_ = DDCAPS{};
    modes_.clear();
    IDirectDraw2* dd = CreateDirectDraw2(*this);
    if (!dd) {
        caps_.dwCaps = 0;
        return;
    }
    dd->GetCaps(&caps_, nullptr);
    // With refresh rates asked for, one size and depth can appear several times, once per rate.
    dd->EnumDisplayModes(DDEDM_REFRESHRATES, nullptr, &modes_, EnumModeCallback);
    dd->Release();
}

Display::Display() { EnumerateDevices(); }

Display::~Display() {
    Close();
    FreeDevices();
}

// Modes are read after the enumeration ends, when devices_ no longer grows and each modes_ stays
// in place. Devices are appended, so a repeated call needs FreeDevices first.
void Display::EnumerateDevices() {
    DirectDrawEnumerateA(EnumDeviceCallback, &devices_);
    for (DisplayDevice& d : devices_) d.ListModes();
}

void Display::FreeDevices() { devices_.clear(); }

// The previous device is released before the index is checked, so a failed call leaves nothing
// open.
bool Display::Open(int device) {
    if (directDraw_) {
        directDraw_->Release();
        directDraw_ = nullptr;
    }
    open_ = -1;
    if (device < 0 || device >= static_cast<int>(devices_.size())) return false;
    directDraw_ = CreateDirectDraw2(devices_[static_cast<std::size_t>(device)]);
    if (!directDraw_) return false;
    open_ = device;
    return true;
}

// Keeps the best mode per depth, scored by the differences in width and height. For 640 by 480, a
// mode of 512 by 384 scores 128 + 96 = 224 and 800 by 600 scores 160 + 120 = 280, so the smaller
// wins; with kPreferLarger the latter scores 80 + 60 = 140 and wins. On equal scores the earlier
// mode stays.
int Display::ChooseMode(int device, int width, int height, int bitsPerPixel, int flags) const {
    if (device < 0 || device >= static_cast<int>(devices_.size())) return -1;
    struct Candidate {
        long long score = 8000000;
        int index = -1;
    } best[4];
    const std::vector<DDSURFACEDESC>& modes = devices_[static_cast<std::size_t>(device)].modes_;
    auto distance = [flags](long long d) {
        if (d >= 0) return d;
        return (flags & kPreferLarger) ? (1 - d) / 2 : -d;  // larger counts half, rounded up
    };
    for (std::size_t i = 0; i < modes.size(); ++i) {
        const int slot = DepthSlot(modes[i].ddpfPixelFormat.dwRGBBitCount);
        if (slot < 0) continue;
        const long long score = distance(static_cast<long long>(width) - modes[i].dwWidth) +
                                distance(static_cast<long long>(height) - modes[i].dwHeight);
        if (score < best[slot].score) best[slot] = Candidate{score, static_cast<int>(i)};
    }
    // Rounds to whole bytes: both 15 and 16 give slot 1, while anything below 4 gives -1.
    const int slot = (bitsPerPixel + 4) / 8 - 1;
    if (slot < 0 || slot > 3) return -1;
    if (flags & kExactSize) return best[slot].score == 0 ? best[slot].index : -1;
    return best[slot].index;
}

HRESULT Display::SetMode(int mode, int refresh) {
    if (!directDraw_ || open_ < 0) return DDERR_INVALIDPARAMS;
    const std::vector<DDSURFACEDESC>& modes = devices_[static_cast<std::size_t>(open_)].modes_;
    if (mode < 0 || mode >= static_cast<int>(modes.size())) return DDERR_INVALIDPARAMS;
    const DDSURFACEDESC& m = modes[static_cast<std::size_t>(mode)];
    const DWORD rate = refresh == -1 ? m.dwRefreshRate : static_cast<DWORD>(refresh);
    return directDraw_->SetDisplayMode(m.dwWidth, m.dwHeight, m.ddpfPixelFormat.dwRGBBitCount, rate,
                                       0);
}

void Display::Close() {
    if (directDraw_) {
        // The mode is restored first, while the cooperative level it was set under still holds,
        // and the object is released last.
        directDraw_->RestoreDisplayMode();
        directDraw_->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        directDraw_->Release();
        directDraw_ = nullptr;
    }
    open_ = -1;
}
