// System settings the program reads and changes, kept for this run only.

#include <atomic>

#include "platform/user/user.h"

namespace {
// Atomic, so it can be read and set from several threads without a lock.
std::atomic<BOOL> fontSmoothing{TRUE};
std::atomic<UINT> errorMode{0};
}  // namespace

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }

HANDLE LoadImageA(HINSTANCE, LPCSTR, UINT, int, int, UINT) { return nullptr; }

int GetSystemMetrics(int index) {
    switch (index) {
        // The small icon is 16 x 16; any other index gives 0.
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        default:
            return 0;
    }
}

BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT) {
    switch (action) {
        case SPI_GETFONTSMOOTHING:
            if (!pvParam) return FALSE;
            *static_cast<BOOL*>(pvParam) = fontSmoothing.load();
            return TRUE;
        case SPI_SETFONTSMOOTHING:
            // Stored as exactly TRUE or FALSE, so setting 5 reads back as 1.
            fontSmoothing = uiParam ? TRUE : FALSE;
            return TRUE;
        default:
            return FALSE;
    }
}

// Stores the new mode and returns the old one in one atomic step.
UINT SetErrorMode(UINT mode) { return errorMode.exchange(mode); }
