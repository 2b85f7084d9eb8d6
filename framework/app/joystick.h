#pragma once
// Joystick 0 as the main window polls it: presence, buttons and the two
// axes scaled to about -100 .. 100.

#include "platform/winmm/joystick.h"

class Joystick {
public:
    void Open(UINT id);
    // Reads the position; true when the joystick appeared or went away.
    bool Poll();
    // One bit per button the joystick has.
    DWORD ButtonMask() const;
    int AxisX() const;
    int AxisY() const;

    bool IsPresent() const { return present_; }
    DWORD Buttons() const { return info_.dwButtons; }
    DWORD PreviousButtons() const { return previousButtons_; }

private:
    void ReadCaps();
    bool Read(DWORD flags);

    UINT id_ = 0;
    bool present_ = false;
    JOYCAPSA caps_{};
    DWORD previousButtons_ = 0;
    JOYINFOEX info_{};
};
