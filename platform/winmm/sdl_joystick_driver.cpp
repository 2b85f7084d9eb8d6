/*
 * Reads SDL's first joystick on demand and hands out the driver that the joystick calls use.
 * Polling and describing share one locked path, which starts SDL's joystick subsystem when needed,
 * drops a detached device, opens the first one present and copies its state out. A global pointer
 * can put another driver in front; while it is null, the SDL driver serves.
 */
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/winmm/joystick_driver.h"

namespace {

// Joystick 0 of SDL, opened when it appears and closed when it goes.
class SdlJoystickDriver : public JoystickDriver {
  public:
    // Running comes first because it forgets a handle that SDL_Quit has already freed; closing it
    // again would touch freed memory. A live device is closed before its subsystem is shut down.
    ~SdlJoystickDriver() override {
        std::lock_guard lock(mutex_);
        if (!Running()) return;
        if (joystick_) SDL_JoystickClose(joystick_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    JoystickState Poll(UINT id) override { return Read(id, true); }
    JoystickState Describe(UINT id) override { return Read(id, false); }

  private:
    JoystickState Read(UINT id, bool update) {
        if (id != 0) return {};
        std::lock_guard lock(mutex_);
        if (!Start()) return {};
        // Also finds joysticks that were plugged in or pulled out.
        if (update) SDL_JoystickUpdate();
        if (joystick_ && !SDL_JoystickGetAttached(joystick_)) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
        }
        if (!joystick_ && SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
        if (!joystick_) return {};

        JoystickState state;
        state.plugged = true;
        if (const char* name = SDL_JoystickName(joystick_)) state.name = name;
        state.vendor = SDL_JoystickGetVendor(joystick_);
        state.product = SDL_JoystickGetProduct(joystick_);
        state.axis_count = std::max(0, SDL_JoystickNumAxes(joystick_));
        state.button_count = std::max(0, SDL_JoystickNumButtons(joystick_));
        // The state holds six axes, so further ones are not read, though axis_count still tells
        // the real number.
        const int axes = std::min<int>(state.axis_count, static_cast<int>(state.axes.size()));
        for (int i = 0; i < axes; ++i) state.axes[i] = SDL_JoystickGetAxis(joystick_, i);
        const int buttons = std::min(state.button_count, 32);
        for (int i = 0; i < buttons; ++i)
            if (SDL_JoystickGetButton(joystick_, i)) state.buttons |= 1u << i;
        return state;
    }

    // False when not started, or when SDL_Quit took the subsystem (and the
    // open joystick with it) away; the next read starts again.
    bool Running() {
        if (started_ && !SDL_WasInit(SDL_INIT_JOYSTICK)) {
            joystick_ = nullptr;
            // Clearing tried_ as well is what lets Start try again.
            started_ = tried_ = false;
        }
        return started_;
    }

    bool Start() {
        // Running goes first since it may clear tried_. After a failed start tried_ stays set, so
        // later reads report an unplugged joystick without trying SDL again.
        if (Running() || tried_) return started_;
        tried_ = true;
        started_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        // The program polls; joystick events would only fill SDL's queue.
        if (started_) SDL_JoystickEventState(SDL_IGNORE);
        return started_;
    }

    // Guards the fields below. Read and the destructor take it; Running and Start expect it to be
    // held already.
    std::mutex mutex_;
    bool tried_ = false;
    bool started_ = false;
    SDL_Joystick* joystick_ = nullptr;
};

std::atomic<JoystickDriver*> g_driver{nullptr};

}  // namespace

JoystickDriver& CurrentJoystickDriver() {
    if (JoystickDriver* driver = g_driver.load()) return *driver;
    static const std::unique_ptr<JoystickDriver> sdl = std::make_unique<SdlJoystickDriver>();
    return *sdl;
}

void SetJoystickDriver(JoystickDriver* driver) { g_driver.store(driver); }

// Keeps the raw pointer, where null stands for SDL's driver, so restoring it also works when no
// driver had been set. Nested scopes must end in reverse order.
ScopedJoystickDriver::ScopedJoystickDriver(JoystickDriver* driver) : previous_(g_driver.load()) {
    SetJoystickDriver(driver);
}

ScopedJoystickDriver::~ScopedJoystickDriver() { SetJoystickDriver(previous_); }
