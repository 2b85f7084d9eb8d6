// SDL's events become messages: a real SDL window on SDL's dummy video
// driver, with events pushed into SDL's queue.

#include <SDL.h>

#include <cstring>

#include "platform/ddraw/sdl_window.h"
#include "tests/platform/user/user_fixture.h"

namespace {

// Runs the fixture's window over SDL's own event queue in place of the script. Tests push events
// carrying id_ with Push and read the resulting messages with Take. The base TearDown destroys the
// window, since Make recorded it.
class SdlInputTest : public RecordingWindows {
  protected:
    void SetUp() override {
        RecordingWindows::SetUp();
        // The base SetUp has just selected the scripted queue, so the switch has to come after it,
        // and before Make so that the window gets an SDL window behind it.
        UseSdlInput();
        window_ = Make();
        // A skip in SetUp also keeps the test body from running, so the tests use window_ without
        // checking it.
        if (!window_) GTEST_SKIP() << "SDL video does not start";
        ShowWindow(window_, SW_SHOW);
        id_ = SDL_GetWindowID(SdlWindowOf(window_));
        // What SDL itself reported about the new window.
        MSG m;
        // Emptying the queue here lets the tests demand exact message counts.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // SDL_PushEvent copies the event and returns 1 when it was queued; 0 means an event filter
    // dropped it. A failed assertion leaves only this helper, not the calling test.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

    SDL_Event Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_KEYDOWN;
        e.key.windowID = id_;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Unlike Drain, this does not dispatch. A WM_CLOSE can be inspected this way without the
    // window being destroyed.
    std::vector<MSG> Take() {
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) out.push_back(m);
        return out;
    }

    HWND window_ = nullptr;
    Uint32 id_ = 0;
};

TEST_F(SdlInputTest, KeysBecomeVirtualKeyCodes) {
    struct Case {
        SDL_Keycode key;
        WPARAM vk;
    };
    // SDL's letter codes are lower case while the virtual-key codes are the upper-case letters.
    // Several SDL keys can share one code: both Enter keys give VK_RETURN, and the sided Shift and
    // Ctrl keys give the codes without a side.
    const Case cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_q, 'Q'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_TAB, VK_TAB},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_F1, VK_F1},
        {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_5, VK_NUMPAD0 + 5},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RCTRL, VK_CONTROL},
    };
    for (const Case& c : cases) {
        Push(Key(c.key));
        const std::vector<MSG> got = Take();
        ASSERT_EQ(got.size(), 1u) << c.key;
        EXPECT_EQ(got[0].message, WM_KEYDOWN);
        EXPECT_EQ(got[0].hwnd, window_);
        EXPECT_EQ(got[0].wParam, c.vk) << c.key;
    }
    // A key the program has no code for makes nothing.
    Push(Key(SDLK_CAPSLOCK));
    EXPECT_TRUE(Take().empty());
}

TEST_F(SdlInputTest, TextMouseFocusAndCloseArriveAsMessages) {
    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id_;
    // Seven UTF-8 bytes hold four characters, which arrive as four WM_CHAR messages in
    // Windows-1250: 0xBF, 0xF3, 0xB3 and 'w'.
    std::strcpy(text.text.text, "\xC5\xBC\xC3\xB3\xC5\x82w");  // żółw
    Push(text);

    SDL_Event motion;
    SDL_zero(motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id_;
    motion.motion.x = 30;
    motion.motion.y = 40;
    Push(motion);

    SDL_Event press;
    SDL_zero(press);
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = id_;
    press.button.button = SDL_BUTTON_RIGHT;
    press.button.x = 31;
    press.button.y = 41;
    Push(press);

    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = id_;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    focus.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(focus);

    // Events of windows this layer did not make are dropped.
    motion.motion.windowID = id_ + 1000;
    Push(motion);

    const std::vector<MSG> got = Take();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG& m : got) seen.emplace_back(m.message, m.wParam);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_CHAR, 0xBF},         {WM_CHAR, 0xF3},   {WM_CHAR, 0xB3},
        {WM_CHAR, 'w'},          {WM_MOUSEMOVE, 0}, {WM_RBUTTONDOWN, MK_RBUTTON},
        {WM_ACTIVATEAPP, FALSE}, {WM_CLOSE, 0},
    };
    EXPECT_EQ(seen, expected);
    // The fatal check on the size protects the indexing below, where entry 4 is the motion and
    // entry 5 the button press.
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(GET_X_LPARAM(got[4].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(got[5].lParam), 41);

    // The button is released again for the tests that follow.
    press.type = SDL_MOUSEBUTTONUP;
    Push(press);
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(SdlInputTest, TheMouseMapsThroughTheScaledWindowToTheProgramsPicture) {
    SDL_Window* sdl = SdlWindowOf(window_);
    struct Case {
        int width, height;  // the window resized to
        int x, y;           // a window pixel
        int px, py;         // where the program sees it
    };
    // The picture takes the smaller of width / 640 and height / 480 as its scale and is centred.
    // At 1920 x 960 the scale is 2 and the side bars are 320 wide, so x 100 gives (100 - 320) / 2
    // = -110, not clamped as in full screen. At 800 x 1000 the scale is 1.25 and the bars above
    // and below are 200 high, so y 799 gives 599 / 1.25 = 479.2, thus 479.
    const Case cases[] = {
        {640, 480, 30, 40, 30, 40},      {1280, 960, 0, 0, 0, 0},
        {1280, 960, 1279, 959, 639, 479}, {1280, 960, 641, 481, 320, 240},
        // Bars left and right of the picture (320 pixels each).
        {1920, 960, 320, 0, 0, 0},       {1920, 960, 1599, 959, 639, 479},
        {1920, 960, 960, 480, 320, 240},
        // In a bar the point lies beside the picture, as outside a client area.
        {1920, 960, 100, 10, -110, 5},
        // Bars above and below.
        {800, 1000, 0, 200, 0, 0},       {800, 1000, 799, 799, 639, 479},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(sdl, c.width, c.height);
        // Resizing may queue messages of its own; they are removed so that the motion's message is
        // the only one left.
        Take();
        SDL_Event motion;
        SDL_zero(motion);
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = id_;
        motion.motion.x = c.x;
        motion.motion.y = c.y;
        Push(motion);
        const std::vector<MSG> got = Take();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
        EXPECT_EQ(GET_X_LPARAM(got[0].lParam), c.px) << c.width << "x" << c.height << " " << c.x;
        EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), c.py) << c.width << "x" << c.height << " " << c.y;
    }
}

TEST_F(SdlInputTest, WarpingThePointerInAScaledWindowLandsOnTheProgramsPoint) {
    SDL_Window* sdl = SdlWindowOf(window_);
    const POINT origin = WindowClientOrigin(window_);
    struct Size {
        int width, height;
    };
    // The scales are 1, 2, 1.25 and 1.40625. The fractional ones show rounding errors, where a
    // warp could land on the neighbouring pixel.
    for (const Size size : {Size{640, 480}, Size{1280, 960}, Size{1000, 600}, Size{900, 1000}}) {
        SDL_SetWindowSize(sdl, size.width, size.height);
        Take();
        // Every column along one row, every row along one column.
        std::vector<POINT> targets;
        for (int x = 0; x < 640; ++x) targets.push_back(POINT{x, 100 + x % 3});
        for (int y = 0; y < 480; ++y) targets.push_back(POINT{200 + y % 3, y});
        // Misses are counted and reported once for each size, not once for each of the 1120
        // targets.
        int wrong = 0;
        for (const POINT t : targets) {
            // The target is in the program's own pixels, so only the client origin is added;
            // SetCursorPos has to apply the window's scale itself.
            ASSERT_TRUE(SetCursorPos(origin.x + t.x, origin.y + t.y));
            const std::vector<MSG> got = Take();
            ASSERT_EQ(got.size(), 1u) << t.x << "," << t.y;
            wrong += got[0].message != WM_MOUSEMOVE || GET_X_LPARAM(got[0].lParam) != t.x ||
                     GET_Y_LPARAM(got[0].lParam) != t.y;
        }
        EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
    }
}

}  // namespace
