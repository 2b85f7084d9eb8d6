#pragma once
// The winmm joystick calls the program polls: joystick 0, its position,
// buttons and capabilities. The state comes from the current joystick driver
// (joystick_driver.h): SDL's joystick 0, or a scripted one in tests.

#include <cstdint>

#include "platform/crt/win_types.h"

using MMRESULT = UINT;
using UINT_PTR = std::uintptr_t;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT JOYERR_PARMS = 165;      // no such joystick id
constexpr MMRESULT JOYERR_UNPLUGGED = 167;  // nothing is plugged in there

constexpr UINT JOYSTICKID1 = 0;
// Joystick ids run from 0 to 15.
constexpr UINT kJoystickIdCount = 16;

// What joyGetPosEx fills in.
constexpr DWORD JOY_RETURNX = 0x001;
constexpr DWORD JOY_RETURNY = 0x002;
constexpr DWORD JOY_RETURNZ = 0x004;
constexpr DWORD JOY_RETURNR = 0x008;
constexpr DWORD JOY_RETURNU = 0x010;
constexpr DWORD JOY_RETURNV = 0x020;
constexpr DWORD JOY_RETURNBUTTONS = 0x080;
// Positions are centred on the middle of each axis (as they always are here).
constexpr DWORD JOY_RETURNCENTERED = 0x400;
// Positions near the middle are reported as the middle.
constexpr DWORD JOY_USEDEADZONE = 0x800;

struct JOYINFOEX {
    DWORD dwSize;  // sizeof(JOYINFOEX), 52
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons;       // bit i: button i + 1 is down
    DWORD dwButtonNumber;  // how many buttons are down
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
};
using LPJOYINFOEX = JOYINFOEX*;
static_assert(sizeof(JOYINFOEX) == 52);

constexpr UINT MAXPNAMELEN = 32;

constexpr UINT JOYCAPS_HASZ = 0x1;
constexpr UINT JOYCAPS_HASR = 0x2;
constexpr UINT JOYCAPS_HASU = 0x4;
constexpr UINT JOYCAPS_HASV = 0x8;

struct JOYCAPSA {
    WORD wMid;
    WORD wPid;
    char szPname[MAXPNAMELEN];  // Windows-1250
    UINT wXmin;
    UINT wXmax;
    UINT wYmin;
    UINT wYmax;
    UINT wZmin;
    UINT wZmax;
    UINT wNumButtons;
    UINT wPeriodMin;
    UINT wPeriodMax;
    UINT wRmin;
    UINT wRmax;
    UINT wUmin;
    UINT wUmax;
    UINT wVmin;
    UINT wVmax;
    UINT wCaps;
    UINT wMaxAxes;
    UINT wNumAxes;
    UINT wMaxButtons;
};
using LPJOYCAPSA = JOYCAPSA*;

// Every axis runs from 0 to 65535 with the middle at 32767; the first 32
// buttons are reported.
MMRESULT joyGetPosEx(UINT id, LPJOYINFOEX info);
// JOYERR_PARMS, with caps untouched, when nothing is plugged in.
MMRESULT joyGetDevCapsA(UINT_PTR id, LPJOYCAPSA caps, UINT size);
