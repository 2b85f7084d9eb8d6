#pragma once
// Where the joystick calls read their joysticks: SDL's joystick 0 on this
// machine, or a scripted joystick in tests.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/crt/win_types.h"

// A joystick as the driver sees it, in SDL's terms.
struct JoystickState {
    bool plugged = false;
    std::string name;  // UTF-8
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
    int axis_count = 0;
    int button_count = 0;
    std::array<std::int16_t, 6> axes{};  // -32768..32767: X, Y, Z, R, U, V
    std::uint32_t buttons = 0;           // bit i: button i is down
};

class JoystickDriver {
  public:
    virtual ~JoystickDriver() = default;
    // The joystick's state now (joyGetPosEx).
    virtual JoystickState Poll(UINT id) = 0;
    // What the joystick is, without reading it anew (joyGetDevCapsA).
    virtual JoystickState Describe(UINT id) = 0;
};

// The driver the joystick calls use: SDL's by default (made at first use).
JoystickDriver& CurrentJoystickDriver();
// Replaces the driver; null restores SDL's. The driver must outlive its use.
void SetJoystickDriver(JoystickDriver* driver);

class ScopedJoystickDriver {
  public:
    explicit ScopedJoystickDriver(JoystickDriver* driver);
    ~ScopedJoystickDriver();
    ScopedJoystickDriver(const ScopedJoystickDriver&) = delete;
    ScopedJoystickDriver& operator=(const ScopedJoystickDriver&) = delete;

  private:
    JoystickDriver* previous_;
};

// Joystick 0 follows a script: each poll takes the next state, and the last
// one stays. Describe gives the state last polled (before the first poll,
// the first state). Other ids are never plugged in.
class ScriptedJoystick : public JoystickDriver {
  public:
    ScriptedJoystick() = default;
    explicit ScriptedJoystick(std::vector<JoystickState> script) : script_(std::move(script)) {}

    // A plugged-in joystick with the axes centred and no button down.
    static JoystickState Plugged(int axes = 2, int buttons = 4);
    static JoystickState Unplugged() { return {}; }
    // Plugged() moved to (x, y) with these buttons down.
    static JoystickState At(std::int16_t x, std::int16_t y, std::uint32_t buttons = 0);

    void Append(JoystickState state);
    int Polls() const;

    JoystickState Poll(UINT id) override;
    JoystickState Describe(UINT id) override;

  private:
    mutable std::mutex mutex_;
    std::vector<JoystickState> script_;
    std::size_t next_ = 0;
    int polls_ = 0;
};
