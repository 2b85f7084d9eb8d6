/*
 * Plays a list of states back as joystick 0, with a cursor that moves one state per poll and stops
 * just past the end. One mutex guards the script, the cursor and the poll count, so states can be
 * appended while another thread polls.
 */
#include <algorithm>

#include "platform/winmm/joystick_driver.h"

JoystickState ScriptedJoystick::Plugged(int axes, int buttons) {
    JoystickState state;
    state.plugged = true;
    state.name = "Scripted joystick";
    state.axis_count = axes;
    state.button_count = buttons;
    return state;
}

JoystickState ScriptedJoystick::At(std::int16_t x, std::int16_t y, std::uint32_t buttons) {
    JoystickState state = Plugged();
    state.axes[0] = x;
    state.axes[1] = y;
    state.buttons = buttons;
    return state;
}

void ScriptedJoystick::Append(JoystickState state) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(state));
}

int ScriptedJoystick::Polls() const {
    std::lock_guard lock(mutex_);
    return polls_;
}

JoystickState ScriptedJoystick::Poll(UINT id) {
    if (id != 0) return Unplugged();
    std::lock_guard lock(mutex_);
    ++polls_;
    if (script_.empty()) return Unplugged();
    // Once the script has run out the last state repeats; a state appended later is the next one
    // polled.
    const JoystickState& state = script_[std::min(next_, script_.size() - 1)];
    if (next_ < script_.size()) ++next_;
    return state;
}

JoystickState ScriptedJoystick::Describe(UINT id) {
    if (id != 0) return Unplugged();
    std::lock_guard lock(mutex_);
    if (script_.empty()) return Unplugged();
    // The cursor stands one past the state last polled: after two polls it is 2 and index 1 is
    // given.
    return script_[next_ == 0 ? 0 : std::min(next_, script_.size()) - 1];
}
