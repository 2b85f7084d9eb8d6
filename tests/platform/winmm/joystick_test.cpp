/*
 * Tests joyGetPosEx and joyGetDevCapsA, mostly against a scripted joystick and at the end against
 * SDL's virtual one. A ScriptedJoystick plays a list of states, one for each poll, and repeats the
 * last; ScopedJoystickDriver puts it in place of the real device. Only joyGetPosEx polls, while
 * joyGetDevCapsA describes the joystick that the latest poll found, so a test has to poll before
 * it asks for capabilities. Structures are filled with a pattern first, which shows the fields a
 * call leaves alone.
 */
#include "platform/winmm/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/winmm/joystick_driver.h"

namespace {

constexpr DWORD kPolled = JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNBUTTONS |
                          JOY_RETURNCENTERED | JOY_USEDEADZONE;
// X, Y and Z are 1, 2 and 4, the buttons 0x80, centring 0x400 and the dead zone 0x800, which add
// up to 0xC87.
static_assert(kPolled == 0xC87, "the flags the main window polls with");

JOYINFOEX Info(DWORD flags) {
    JOYINFOEX info;
    std::memset(&info, 0xEE, sizeof info);  // untouched fields stay 0xEEEEEEEE
    // Size and flags are set after the fill, which would otherwise overwrite them.
    info.dwSize = sizeof info;
    info.dwFlags = flags;
    return info;
}

constexpr DWORD kUntouched = 0xEEEEEEEE;

// The main window's reading of an axis: about -100..100.
int AxisPercent(DWORD position, UINT min, UINT max) {
    // For 0 to 65535 half is 32767, so position 32767 gives 0, 0 gives -100, and 65535 gives 32768
    // * 100 / 32767 = 100.
    const int half = static_cast<int>((max - min) / 2);
    return (static_cast<int>(position) - half) * 100 / half;
}

TEST(Joystick, OpeningAsTheMainWindowDoes) {
    ScriptedJoystick stick({ScriptedJoystick::Plugged(2, 4)});
    ScopedJoystickDriver scoped(&stick);

    JOYINFOEX info = Info(JOY_RETURNCENTERED);
    EXPECT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_NOERROR);
    info = Info(kPolled);
    ASSERT_EQ(joyGetPosEx(JOYSTICKID1, &info), JOYERR_NOERROR);
    JOYCAPSA caps{};
    ASSERT_EQ(joyGetDevCapsA(JOYSTICKID1, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wYmin, 0u);
    EXPECT_EQ(caps.wYmax, 65535u);
    // These come from the state found by the polls above: two axes and four buttons.
    EXPECT_EQ(caps.wNumButtons, 4u);
    EXPECT_EQ(caps.wNumAxes, 2u);
    EXPECT_EQ(caps.wCaps, 0u) << "no Z, R, U or V axis";
    EXPECT_STREQ(caps.szPname, "Scripted joystick");
    EXPECT_EQ(AxisPercent(info.dwXpos, caps.wXmin, caps.wXmax), 0);
    EXPECT_EQ(AxisPercent(info.dwYpos, caps.wYmin, caps.wYmax), 0);
    EXPECT_EQ(info.dwZpos, 32767u) << "a missing axis stands in the middle";
    EXPECT_EQ(info.dwButtons, 0u);
    // Two position calls make two polls; asking for the capabilities adds none.
    EXPECT_EQ(stick.Polls(), 2);
}

TEST(Joystick, AxesMapOntoTheWinmmRange) {
    // The position is SDL's value plus 32768, so 2047 becomes 34815. With the dead zone asked for,
    // values from -2047 to 2047 give 32767 instead, and 2048 is the first to count again. For
    // -16384 the percentage is -16383 * 100 / 32767, just above -50, which is cut to -49.
    const struct {
        std::int16_t sdl;
        DWORD flags;
        DWORD position;
        int percent;
    } cases[] = {
        {0, kPolled, 32767, 0},        {0, JOY_RETURNX, 32768, 0},
        {-32768, kPolled, 0, -100},    {32767, kPolled, 65535, 100},
        {2047, kPolled, 32767, 0},                                     // inside the dead zone
        {-2047, kPolled, 32767, 0},    {2047, JOY_RETURNX, 34815, 6},  // no dead zone asked for
        {2048, kPolled, 34816, 6},     {16384, kPolled, 49152, 50},
        {-16384, kPolled, 16384, -49},  // truncated toward zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sdl << " flags " << c.flags);
        // Y gets the negated value: for 32767 it is -32767, which maps to 1.
        ScriptedJoystick stick({ScriptedJoystick::At(c.sdl, static_cast<std::int16_t>(-c.sdl))});
        ScopedJoystickDriver scoped(&stick);
        // Some rows ask for X alone, so Y is added for the check on its direction.
        JOYINFOEX info = Info(c.flags | JOY_RETURNY);
        ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwXpos, c.position);
        EXPECT_EQ(AxisPercent(info.dwXpos, 0, 65535), c.percent);
        // Y runs the same way as SDL's: up is low.
        if (c.sdl == 32767) {
            EXPECT_EQ(info.dwYpos, 1u);
        }
    }
}

TEST(Joystick, OnlyTheAskedFieldsAreFilled) {
    JoystickState state = ScriptedJoystick::Plugged(6, 4);
    // Six different values show which axis lands in which field: R is the fourth, 400 + 32768 =
    // 33168, and V the sixth, 33368. No dead zone is requested, so these small values are not
    // centred.
    state.axes = {100, 200, 300, 400, 500, 600};
    state.buttons = 0b0101;
    ScriptedJoystick stick({state});
    ScopedJoystickDriver scoped(&stick);

    JOYINFOEX info = Info(JOY_RETURNX | JOY_RETURNR | JOY_RETURNV);
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 32868u);
    EXPECT_EQ(info.dwYpos, kUntouched);
    EXPECT_EQ(info.dwZpos, kUntouched);
    EXPECT_EQ(info.dwRpos, 33168u);
    EXPECT_EQ(info.dwUpos, kUntouched);
    EXPECT_EQ(info.dwVpos, 33368u);
    EXPECT_EQ(info.dwButtons, kUntouched);
    EXPECT_EQ(info.dwButtonNumber, kUntouched);

    info = Info(JOY_RETURNBUTTONS);
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 0b0101u);
    // The number of buttons held down, not the index of one: 0b0101 has two.
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwXpos, kUntouched);

    JOYCAPSA caps{};
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wNumAxes, 6u);
    // X and Y have no capability bit; the four bits stand for axes three to six.
    EXPECT_EQ(caps.wCaps, JOYCAPS_HASZ | JOYCAPS_HASR | JOYCAPS_HASU | JOYCAPS_HASV);
    EXPECT_EQ(caps.wVmax, 65535u);
}

TEST(Joystick, ButtonsBeyondTheJoysticksCountAreNotReported) {
    // Bits at or above the button count are dropped, so 4 buttons leave 0xF. With 32 or more
    // buttons all 32 bits remain, and the reported count stops at 32 even for a joystick with 40.
    const struct {
        int count;
        std::uint32_t down;
        DWORD buttons;
        UINT capsCount;
    } cases[] = {
        {4, 0xFFFFFFFFu, 0xFu, 4},
        {0, 0xFFFFFFFFu, 0u, 0},
        {32, 0xFFFFFFFFu, 0xFFFFFFFFu, 32},
        {40, 0x80000001u, 0x80000001u, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        JoystickState state = ScriptedJoystick::Plugged(2, c.count);
        state.buttons = c.down;
        ScriptedJoystick pressed({state});
        ScopedJoystickDriver scoped(&pressed);
        JOYINFOEX info = Info(JOY_RETURNBUTTONS);
        ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwButtons, c.buttons);
        EXPECT_EQ(info.dwButtonNumber, static_cast<DWORD>(__builtin_popcount(c.buttons)));
        JOYCAPSA caps{};
        ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
        EXPECT_EQ(caps.wNumButtons, c.capsCount);
    }
}

TEST(Joystick, PluggingInAndPullingOutFollowTheScript) {
    ScriptedJoystick stick({ScriptedJoystick::Unplugged(), ScriptedJoystick::At(32767, 0, 1),
                            ScriptedJoystick::Unplugged(), ScriptedJoystick::At(0, 0)});
    ScopedJoystickDriver scoped(&stick);
    JOYCAPSA caps{};
    EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_PARMS) << "before the first poll";

    // The script has four states and the loop polls five times, so the fifth answer repeats the
    // fourth.
    const MMRESULT expected[] = {JOYERR_UNPLUGGED, JOYERR_NOERROR, JOYERR_UNPLUGGED, JOYERR_NOERROR,
                                 JOYERR_NOERROR};  // the last state stays
    const MMRESULT capsAfter[] = {JOYERR_PARMS, JOYERR_NOERROR, JOYERR_PARMS, JOYERR_NOERROR,
                                  JOYERR_NOERROR};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        JOYINFOEX info = Info(kPolled);
        EXPECT_EQ(joyGetPosEx(0, &info), expected[i]);
        if (expected[i] != JOYERR_NOERROR) {
            EXPECT_EQ(info.dwXpos, kUntouched);
        }
        if (i == 1) {
            EXPECT_EQ(info.dwXpos, 65535u);
            EXPECT_EQ(info.dwButtons, 1u);
        }
        // Filled anew each time, so a refused call can be told from one that left the previous
        // answer standing.
        std::memset(&caps, 0x55, sizeof caps);
        EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), capsAfter[i]);
        if (capsAfter[i] != JOYERR_NOERROR) {
            EXPECT_EQ(caps.wXmax, 0x55555555u) << "untouched";
        }
    }
    // The capability calls, including the one before the loop, do not advance the script.
    EXPECT_EQ(stick.Polls(), 5);
}

TEST(Joystick, BadArgumentsAreRefused) {
    ScriptedJoystick stick({ScriptedJoystick::Plugged()});
    ScopedJoystickDriver scoped(&stick);
    JOYINFOEX info = Info(kPolled);
    EXPECT_EQ(joyGetPosEx(0, nullptr), MMSYSERR_INVALPARAM);
    // The structure is 52 bytes long, so 48 does not match it.
    info.dwSize = 48;
    EXPECT_EQ(joyGetPosEx(0, &info), MMSYSERR_INVALPARAM);
    // Restored so that the next refusals come from the joystick number alone.
    info.dwSize = sizeof info;
    // Number 16 is outside the range and 1 is valid but empty, which the position call reports as
    // different errors. The capabilities call gives JOYERR_PARMS for both.
    EXPECT_EQ(joyGetPosEx(16, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPosEx(1, &info), JOYERR_UNPLUGGED) << "only joystick 0 is there";
    JOYCAPSA caps{};
    EXPECT_EQ(joyGetDevCapsA(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
    EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(joyGetDevCapsA(16, &caps, sizeof caps), JOYERR_PARMS);
    EXPECT_EQ(joyGetDevCapsA(1, &caps, sizeof caps), JOYERR_PARMS);
    EXPECT_EQ(stick.Polls(), 0) << "refused calls do not read the joystick";
}

TEST(Joystick, TheNameIsGivenInTheCodePageAndCut) {
    JoystickState state = ScriptedJoystick::Plugged();
    // The literal is split before the d because a hex escape takes in all hex digits that follow,
    // and d is one. The name is UTF-8 here and comes out in code page 1250, with a question mark
    // for the snowman, which that page lacks.
    state.name =
        "Pad \xC5\x81\xC3\xB3"
        "d\xC5\xBA \xE2\x98\x83";  // "Pad Łódź ☃"
    JoystickState longName = ScriptedJoystick::Plugged();
    longName.name = std::string(40, 'n');
    ScriptedJoystick stick({state, longName});
    ScopedJoystickDriver scoped(&stick);
    JOYINFOEX info = Info(kPolled);
    JOYCAPSA caps{};
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_STREQ(caps.szPname,
                 "Pad \xA3\xF3"
                 "d\x9F ?");
    // The second poll moves on to the long name. Of its 40 letters 31 fit, since szPname has 32
    // bytes and needs one for the terminator.
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(std::string(caps.szPname), std::string(31, 'n'));
}

// SDL's joystick 0, played by SDL's virtual joystick.
TEST(SdlJoystick, JoystickZeroIsReadFromSdl) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // The destructor also runs when a failed ASSERT or a skip leaves the test early.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
    } quit;
    // A real joystick would take number 0, and the calls below would read it instead of the
    // virtual one.
    if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "this machine has a joystick of its own";

    JOYINFOEX info = Info(kPolled);
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);

    // Three axes, five buttons and no hats, which the capabilities further down must repeat.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 3, 5, 0);
    if (index < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    SDL_Joystick* virtualStick = SDL_JoystickOpen(index);
    ASSERT_NE(virtualStick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(virtualStick, 0, 32767), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(virtualStick, 1, -32768), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(virtualStick, 2, SDL_PRESSED), 0);

    // The untouched third axis rests at 0 and reads as the centre, 32767, and button 2 is bit 2,
    // 0b100.
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 65535u);
    EXPECT_EQ(info.dwYpos, 0u);
    EXPECT_EQ(info.dwZpos, 32767u);
    EXPECT_EQ(info.dwButtons, 0b100u);
    JOYCAPSA caps{};
    ASSERT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_EQ(caps.wNumAxes, 3u);
    EXPECT_EQ(caps.wNumButtons, 5u);
    EXPECT_EQ(caps.wCaps, JOYCAPS_HASZ);

    // The change shows only after the next poll, which must read fresh values from SDL.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(virtualStick, 2, SDL_RELEASED), 0);
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 0u);

    // The test closes its own handle before it detaches the device behind it.
    SDL_JoystickClose(virtualStick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED) << "pulled out";
    EXPECT_EQ(joyGetDevCapsA(0, &caps, sizeof caps), JOYERR_PARMS);

    // SDL_Quit takes the joystick away; the next poll starts SDL again.
    const int again = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 1, 0);
    ASSERT_GE(again, 0);
    // Confirms that the newly attached joystick is found, so the failure after SDL_Quit can only
    // come from the shutdown.
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    SDL_Quit();
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
}

}  // namespace
