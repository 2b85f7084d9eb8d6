/*
 * Feeds a Joystick scripted driver states and checks presence, buttons and axes after each poll.
 * Poll returns true when the stick appears or goes, and false for a new state of a stick that was
 * already there.
 */
#include "framework/app/joystick.h"

#include <gtest/gtest.h>

#include "platform/winmm/joystick_driver.h"

namespace {

TEST(Joystick, PresenceButtonsAndAxes) {
    ScriptedJoystick script({ScriptedJoystick::Unplugged()});
    ScopedJoystickDriver use(&script);
    Joystick stick;
    stick.Open(0);
    EXPECT_FALSE(stick.IsPresent());
    EXPECT_EQ(stick.ButtonMask(), 0u);
    EXPECT_EQ(stick.AxisX(), 0);

    script.Append(ScriptedJoystick::At(32767, -32768, 0x1));
    EXPECT_TRUE(stick.Poll());  // it appeared
    EXPECT_TRUE(stick.IsPresent());
    EXPECT_EQ(stick.ButtonMask(), 0xFu);  // four buttons
    EXPECT_EQ(stick.AxisX(), 100);
    EXPECT_EQ(stick.AxisY(), -100);
    EXPECT_EQ(stick.Buttons() & 1u, 1u);

    script.Append(ScriptedJoystick::At(0, 0, 0));
    EXPECT_FALSE(stick.Poll());  // still there
    EXPECT_EQ(stick.PreviousButtons() & 1u, 1u);
    EXPECT_EQ(stick.Buttons(), 0u);
    // The quotient is checked, not the axis itself: any value from -17 to 17 gives 0.
    EXPECT_EQ(stick.AxisX() / 18, 0);  // the middle moves the cursor not at all

    script.Append(ScriptedJoystick::Unplugged());
    EXPECT_TRUE(stick.Poll());  // gone
    EXPECT_FALSE(stick.IsPresent());
    EXPECT_EQ(stick.AxisY(), 0);
}

}  // namespace
