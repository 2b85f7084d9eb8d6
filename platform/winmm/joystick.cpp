/*
 * Answers the position and capability calls from a snapshot taken from the current joystick
 * driver, so nothing is kept here between calls. Both calls check the caller's structure, then the
 * id, then whether a joystick is plugged in, and write to the structure after all three have
 * passed. Signed driver values are shifted to the unsigned range on the way out.
 */
#include "platform/winmm/joystick.h"

#include <algorithm>
#include <cstring>

#include "platform/crt/codepage.h"
#include "platform/winmm/joystick_driver.h"

namespace {

constexpr UINT kAxisMax = 65535;
constexpr DWORD kMiddle = kAxisMax / 2;
// Positions closer than this to the middle read as the middle with
// JOY_USEDEADZONE (about 6% of either half).
constexpr int kDeadZone = 2048;
constexpr int kMaxAxes = 6;
constexpr int kMaxButtons = 32;

// The sum is done in int, so -32768 gives 0, 0 gives 32768 and 32767 gives 65535. With the dead
// zone, -2047 to 2047 all give 32767, the same value a missing axis gets.
DWORD Position(std::int16_t value, DWORD flags) {
    if ((flags & JOY_USEDEADZONE) && value > -kDeadZone && value < kDeadZone) return kMiddle;
    return static_cast<DWORD>(value + 32768);
}

}  // namespace

MMRESULT joyGetPosEx(UINT id, LPJOYINFOEX info) {
    if (!info || info->dwSize != sizeof(JOYINFOEX)) return MMSYSERR_INVALPARAM;
    if (id >= kJoystickIdCount) return JOYERR_PARMS;
    const JoystickState state = CurrentJoystickDriver().Poll(id);
    if (!state.plugged) return JOYERR_UNPLUGGED;
    const DWORD flags = info->dwFlags;
    const DWORD axisFlags[kMaxAxes] = {JOY_RETURNX, JOY_RETURNY, JOY_RETURNZ,
                                       JOY_RETURNR, JOY_RETURNU, JOY_RETURNV};
    DWORD* axisFields[kMaxAxes] = {&info->dwXpos, &info->dwYpos, &info->dwZpos,
                                   &info->dwRpos, &info->dwUpos, &info->dwVpos};
    for (int i = 0; i < kMaxAxes; ++i) {
        // A field that was not asked for keeps whatever the caller left in it.
        if (!(flags & axisFlags[i])) continue;
        // An axis the joystick lacks stands in the middle.
        *axisFields[i] = i < state.axis_count ? Position(state.axes[i], flags) : kMiddle;
    }
    if (flags & JOY_RETURNBUTTONS) {
        const int count = std::clamp(state.button_count, 0, kMaxButtons);
        // Shifting a 32-bit value by 32 is undefined, so a full set of buttons gets its mask
        // separately; 4 buttons give 0xF.
        const std::uint32_t mask = count == kMaxButtons ? 0xFFFFFFFFu : (1u << count) - 1;
        info->dwButtons = state.buttons & mask;
        info->dwButtonNumber = static_cast<DWORD>(__builtin_popcount(info->dwButtons));
    }
    return JOYERR_NOERROR;
}

MMRESULT joyGetDevCapsA(UINT_PTR id, LPJOYCAPSA caps, UINT size) {
    if (!caps || size < sizeof(JOYCAPSA)) return MMSYSERR_INVALPARAM;
    if (id >= kJoystickIdCount) return JOYERR_PARMS;
    const JoystickState state = CurrentJoystickDriver().Describe(static_cast<UINT>(id));
    if (!state.plugged) return JOYERR_PARMS;
    JOYCAPSA out{};
    out.wMid = state.vendor;
    out.wPid = state.product;
    const std::string name = Utf8ToCp1250(state.name, '?');
    // At most 31 bytes go into the zeroed field, so the name stays terminated.
    std::memcpy(out.szPname, name.data(), std::min<std::size_t>(name.size(), MAXPNAMELEN - 1));
    out.wXmax = out.wYmax = out.wZmax = out.wRmax = out.wUmax = out.wVmax = kAxisMax;
    out.wNumAxes = static_cast<UINT>(std::clamp(state.axis_count, 0, kMaxAxes));
    out.wMaxAxes = kMaxAxes;
    out.wNumButtons = static_cast<UINT>(std::clamp(state.button_count, 0, kMaxButtons));
    out.wMaxButtons = kMaxButtons;
    out.wPeriodMin = 10;
    out.wPeriodMax = 1000;
    const UINT axisCaps[] = {JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU, JOYCAPS_HASV};
    // X and Y have no capability bit, so the table starts at axis 2: four axes set HASZ and HASR.
    for (int i = 2; i < static_cast<int>(out.wNumAxes); ++i) out.wCaps |= axisCaps[i - 2];
    *caps = out;
    return JOYERR_NOERROR;
}
