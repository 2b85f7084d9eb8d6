/*
 * Polls one joystick and turns its axes into percentages. Open comes first, since the other calls
 * work from the id, capabilities and reading it stores.
 */
#include "framework/app/joystick.h"

namespace {
constexpr DWORD kPollFlags =
    JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNBUTTONS | JOY_RETURNCENTERED | JOY_USEDEADZONE;

// (position - half) x 100 / half of an axis, truncating toward zero.
int Scaled(DWORD position, UINT min, UINT max) {
    // Signed 64-bit, as unsigned subtraction would wrap. For a range of 0 to 65535 half is 32767:
    // position 0 gives -100 and 65535 gives 100.
    const long long half = (static_cast<long long>(max) - static_cast<long long>(min)) / 2;
    if (half == 0) return 0;
    return static_cast<int>((static_cast<long long>(position) - half) * 100 / half);
}
}  // namespace

bool Joystick::Read(DWORD flags) {
    info_ = JOYINFOEX{};
    info_.dwSize = sizeof(JOYINFOEX);
    info_.dwFlags = flags;
    return joyGetPosEx(id_, &info_) == JOYERR_NOERROR;
}

void Joystick::Open(UINT id) {
    id_ = id;
    Read(JOY_RETURNCENTERED);
    present_ = Read(kPollFlags);
    ReadCaps();
}

void Joystick::ReadCaps() {
    caps_ = JOYCAPSA{};
    joyGetDevCapsA(id_, &caps_, sizeof(JOYCAPSA));
}

bool Joystick::Poll() {
    // Saved before Read clears info_.
    previousButtons_ = info_.dwButtons;
    const bool ok = Read(kPollFlags);
    // True is returned only when the stick appeared or vanished since the last read; its
    // capabilities are then read anew.
    if (ok == present_) return false;
    ReadCaps();
    present_ = ok;
    return true;
}

DWORD Joystick::ButtonMask() const {
    const UINT count = caps_.wNumButtons;
    if (count == 0) return 0;
    // 4 buttons give 15; shifting a 32-bit value by 32 would be undefined.
    return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
}

int Joystick::AxisX() const { return present_ ? Scaled(info_.dwXpos, caps_.wXmin, caps_.wXmax) : 0; }
int Joystick::AxisY() const { return present_ ? Scaled(info_.dwYpos, caps_.wYmin, caps_.wYmax) : 0; }
