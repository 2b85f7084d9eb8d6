/*
 * Exercises the message queue from posting or scripted input through to dispatch, on the headless
 * queue that the fixture selects. Posted messages and scripted events are both read back with
 * PeekMessageA, whose hwnd, message and parameters are compared with the expected ones. Scripted
 * input needs a window that has been shown, so those tests call ShowWindow before AppendScript.
 * Some tests only peek, while others dispatch as well and then look at what the fixture's
 * procedure logged. The later tests cover how pointer positions convert between the desktop, the
 * client area and a scaled picture.
 */
#include "platform/ddraw/presentation.h"
#include "platform/ddraw/sdl_window.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using MessageQueueTest = RecordingWindows;

TEST_F(MessageQueueTest, PeekRemovesOneMessageAtATimeInPostingOrder) {
    HWND w = Make();
    for (WPARAM i = 1; i <= 3; ++i) ASSERT_TRUE(PostMessageA(w, WM_USER_TEST, i, 0));
    MSG m;
    // Without PM_REMOVE the first stays first.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 1u);
    for (WPARAM i = 1; i <= 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.hwnd, w);
        EXPECT_EQ(m.message, WM_USER_TEST);
        EXPECT_EQ(m.wParam, i);
    }
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // A null MSG pointer is answered with FALSE instead of being written through.
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersPickByWindowAndRange) {
    HWND a = Make();
    HWND b = Make();
    PostMessageA(a, WM_KEYDOWN, VK_LEFT, 0);
    PostMessageA(b, WM_MOUSEMOVE, 0, 0);
    PostMessageA(a, WM_MOUSEMOVE, 0, 0);
    MSG m;
    // The window filter passes over the key message for a, although it was posted first. Messages
    // passed over stay queued, which is why the final unfiltered peek still finds WM_KEYDOWN.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_FALSE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_KEYDOWN);
}

TEST_F(MessageQueueTest, QuitComesAfterEverythingElseAndEndsALoop) {
    HWND w = Make();
    PostMessageA(w, WM_USER_TEST, 1, 0);
    // Quit is requested between two posts, yet the loop must still see 1, 2 and 3 before WM_QUIT.
    // The exit code 7 travels in wParam.
    PostQuitMessage(7);
    PostMessageA(w, WM_USER_TEST, 2, 0);
    PostMessageA(nullptr, WM_USER_TEST, 3, 0);  // for the queue itself

    std::vector<WPARAM> handled;
    int result = -1;
    MSG m;
    // The bound keeps a missing WM_QUIT from hanging the test. In that case result stays -1 and
    // the check below fails.
    for (int guard = 0; guard < 10; ++guard) {
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) continue;
        if (m.message == WM_QUIT) {
            result = static_cast<int>(m.wParam);
            break;
        }
        // The message posted to a null window is counted here too, but dispatching it calls no
        // procedure. So handled has three entries while the log shows WM_USER_TEST twice.
        handled.push_back(m.wParam);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(result, 7);
    EXPECT_EQ(handled, (std::vector<WPARAM>{1, 2, 3}));
    // Dispatched were only the window's messages.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_USER_TEST, WM_USER_TEST}));
    // Quit is taken once.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, PostedAndTranslatedMessagesShareOneQueueInArrivalOrder) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    PostMessageA(w, WM_USER_TEST, 1, 0);
    AppendScript({ScriptedEvent::KeyDown(VK_RETURN), ScriptedEvent::Text("a")});
    std::vector<std::pair<UINT, WPARAM>> got;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        got.emplace_back(m.message, m.wParam);
        if (m.message == WM_KEYDOWN) {
            PostMessageA(w, WM_USER_TEST, 2, 0);
            // Enter types a character, which comes next.
            EXPECT_TRUE(TranslateMessage(&m));
        }
    }
    // The character made from Enter goes ahead of what is already waiting. The scripted 'a' still
    // precedes the second post, because it was in the queue before the WM_KEYDOWN handler posted
    // anything.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_USER_TEST, 1}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13},
        {WM_CHAR, 'a'},    {WM_USER_TEST, 2},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(MessageQueueTest, OnlyControlKeysTranslateToCharacters) {
    HWND w = Make();
    struct Case {
        WPARAM key;
        bool types;
    };
    const Case cases[] = {{VK_BACK, true},  {VK_TAB, true}, {VK_RETURN, true}, {VK_ESCAPE, true},
                          {VK_LEFT, false}, {'A', false},   {VK_SPACE, false}, {VK_DELETE, false}};
    for (const Case& c : cases) {
        MSG key;
        key.hwnd = w;
        key.message = WM_KEYDOWN;
        key.wParam = c.key;
        EXPECT_EQ(TranslateMessage(&key) != FALSE, c.types) << c.key;
        MSG m;
        // This peek both checks for a character and takes it out, so the next case starts with an
        // empty queue. For the keys listed as typing, the character has the same value as the key
        // code, such as 13 for VK_RETURN.
        const BOOL any = PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        EXPECT_EQ(any != FALSE, c.types) << c.key;
        if (any) {
            EXPECT_EQ(m.message, WM_CHAR);
            EXPECT_EQ(m.wParam, c.key);
        }
    }
    MSG other;
    other.message = WM_CHAR;
    // Translation applies to key presses; a message that is already a character is refused.
    EXPECT_FALSE(TranslateMessage(&other));
}

TEST_F(MessageQueueTest, DispatchCallsTheProcedureOfALiveWindowOnly) {
    HWND w = Make();
    // The value 42 is used only when the function returns true. For other messages the fixture's
    // procedure ignores it and calls DefWindowProcA, so creation and destruction run as usual.
    answers_ = [](UINT message, LRESULT* r) {
        *r = 42;
        return message == WM_USER_TEST;
    };
    MSG m;
    m.hwnd = w;
    m.message = WM_USER_TEST;
    EXPECT_EQ(DispatchMessageA(&m), 42);
    DestroyWindow(w);
    // Destroying the window logged its own messages. Clearing them lets the last check on seen_
    // prove that neither dispatch reached the procedure.
    seen_.clear();
    EXPECT_EQ(DispatchMessageA(&m), 0);
    m.hwnd = nullptr;
    EXPECT_EQ(DispatchMessageA(&m), 0);
    EXPECT_TRUE(seen_.empty());
    // Without an accelerator table nothing is translated, so the result is 0.
    EXPECT_EQ(TranslateAcceleratorA(w, nullptr, &m), 0);
}

TEST_F(MessageQueueTest, ScriptedEventsWaitForTheProgramToGoIdle) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    AppendScript({ScriptedEvent::KeyDown('A'), ScriptedEvent::Of(ScriptedEvent::kIdle),
                  ScriptedEvent::KeyDown('B'), ScriptedEvent::Of(ScriptedEvent::kIdle),
                  ScriptedEvent::Of(ScriptedEvent::kIdle), ScriptedEvent::KeyDown('C')});
    std::string order;
    MSG m;
    for (int i = 0; i < 12; ++i) {
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            order += static_cast<char>(m.wParam);
        } else {
            order += '.';
        }
    }
    // Each idle marker makes exactly one peek come back empty. So A is followed by one dot, B by
    // two for its two markers, and C by the six peeks left of the twelve.
    EXPECT_EQ(order, "A.B..C......");
    EXPECT_EQ(ScriptEventsLeft(), 0);

    // Waiting counts as idle too, and returns at once while the script has more.
    AppendScript({ScriptedEvent::Of(ScriptedEvent::kIdle), ScriptedEvent::KeyDown('D')});
    // The wait uses up the idle marker, so the peek after it gets 'D' at once instead of an empty
    // answer.
    EXPECT_TRUE(WaitMessage());
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('D'));
}

TEST_F(MessageQueueTest, TypedTextArrivesInTheProgramsCodePage) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    struct Case {
        const char* utf8;
        std::vector<WPARAM> chars;
    };
    // The expected bytes are those of Windows-1250, one WM_CHAR for each character and not for
    // each UTF-8 byte. A character the code page lacks is left out without a substitute, so "x", a
    // CJK sign and "y" arrive as just two messages.
    const Case cases[] = {
        {"a", {'a'}},
        {"\xC4\x85", {0xB9}},                              // ą
        {"\xC5\x81\xC3\xB3\xC5\xBC", {0xA3, 0xF3, 0xBF}},  // Łóż
        {"\xE2\x82\xAC", {0x80}},                          // €
        {"x\xE4\xB8\xAD"
         "y",
         {'x', 'y'}},              // no CJK in the code page
        {"\xF0\x9F\x98\x80", {}},  // nor emoji
    };
    for (const Case& c : cases) {
        AppendScript({ScriptedEvent::Text(c.utf8)});
        std::vector<WPARAM> got;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(m.message, WM_CHAR);
            EXPECT_EQ(m.hwnd, w);
            got.push_back(m.wParam);
        }
        EXPECT_EQ(got, c.chars) << c.utf8;
    }
}

TEST_F(MessageQueueTest, MouseButtonsCarryTheirFlagsAndClientCoordinates) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    AppendScript({ScriptedEvent::MouseMove(10, 20), ScriptedEvent::ButtonDown(1, 11, 21),
                  ScriptedEvent::ButtonDown(3, 12, 22), ScriptedEvent::MouseMove(-5, 700),
                  ScriptedEvent::ButtonUp(1, 13, 23), ScriptedEvent::ButtonUp(3, 14, 24),
                  ScriptedEvent::ButtonDown(2, 0, 0)});
    struct Want {
        UINT message;
        WPARAM keys;
        int x, y;
    };
    // The keys show the buttons held after the event: a press includes its own button and a
    // release no longer does. With both down, releasing the left leaves MK_RBUTTON, and releasing
    // the right then leaves 0.
    const Want want[] = {
        {WM_MOUSEMOVE, 0, 10, 20},
        {WM_LBUTTONDOWN, MK_LBUTTON, 11, 21},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 12, 22},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, -5, 700},
        {WM_LBUTTONUP, MK_RBUTTON, 13, 23},
        {WM_RBUTTONUP, 0, 14, 24},
    };
    MSG m;
    for (const Want& x : want) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, x.message);
        EXPECT_EQ(m.wParam, x.keys);
        // Coordinates are signed 16-bit halves of lParam. Reading the -5 with LOWORD would give
        // 65531.
        EXPECT_EQ(GET_X_LPARAM(m.lParam), x.x);
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), x.y);
    }
    // The middle button is not one the program knows.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FullScreenMouseMapsBackToThePicture) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    // What the display does for exclusive mode: the window covers the
    // 1920 x 1080 desktop and shows the 640 x 480 picture scaled, centred.
    SetWindowFullScreen(w, true, 640, 480);
    struct Case {
        int x, y;
        int px, py;
    };
    const Case cases[] = {
        {960, 540, 320, 240}, {240, 0, 0, 0},         {1679, 1079, 639, 479},
        {0, 0, 0, 0},         {1919, 1079, 639, 479}, {243, 3, 1, 1},
    };
    for (const Case& c : cases) {
        AppendScript({ScriptedEvent::MouseMove(c.x, c.y)});
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(GET_X_LPARAM(m.lParam), c.px) << c.x << "," << c.y;
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), c.py) << c.x << "," << c.y;
        POINT p;
        // In full screen the cursor position is given in picture pixels too, so it equals the
        // message's coordinates.
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.px);
        EXPECT_EQ(p.y, c.py);
    }
    // Warping the pointer lands on the same picture pixel.
    for (const POINT target : {POINT{320, 240}, POINT{0, 0}, POINT{639, 479}, POINT{17, 400}}) {
        // The way back must round so that the desktop pixel falls inside the target pixel. Column
        // 17 starts at 17 * 2.25 = 38.25; pixel 38 would map back to 16, while 39 maps to 17.
        ASSERT_TRUE(SetCursorPos(target.x, target.y));
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_MOUSEMOVE);
        EXPECT_EQ(GET_X_LPARAM(m.lParam), target.x);
        EXPECT_EQ(GET_Y_LPARAM(m.lParam), target.y);
    }
}

TEST_F(MessageQueueTest, WindowedPointerPositionsAreOnTheDesktop) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    // The move puts the client origin at (100, 50). The pointer at client (10, 20) is therefore at
    // (110, 70) on the desktop, and the warp to (420, 290) reaches the window as (320, 240).
    AppendScript({ScriptedEvent::Moved(100, 50), ScriptedEvent::MouseMove(10, 20)});
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOVE);
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 50);
    EXPECT_EQ(WindowClientOrigin(w).x, 100);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 10);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 70);
    // SetCursorPos takes desktop coordinates; the window sees client ones.
    SetCursorPos(420, 290);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GET_X_LPARAM(m.lParam), 320);
    EXPECT_EQ(GET_Y_LPARAM(m.lParam), 240);
}

TEST_F(MessageQueueTest, FocusChangesActivateOnlyWhenTheStateChanges) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);  // active from here
    // The window is already active, so the first gain makes no message, and neither does the
    // second loss in a row. Five events thus leave three messages.
    AppendScript({ScriptedEvent::Of(ScriptedEvent::kFocusGained),
                  ScriptedEvent::Of(ScriptedEvent::kFocusLost),
                  ScriptedEvent::Of(ScriptedEvent::kFocusLost),
                  ScriptedEvent::Of(ScriptedEvent::kFocusGained),
                  ScriptedEvent::Of(ScriptedEvent::kCloseRequest)});
    std::vector<std::pair<UINT, WPARAM>> got;
    // Drain also dispatches, which the last check needs: WM_CLOSE destroys the window only once
    // the procedure passes it to DefWindowProcA.
    for (const MSG& m : Drain()) got.emplace_back(m.message, m.wParam);
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_ACTIVATEAPP, FALSE}, {WM_ACTIVATEAPP, TRUE}, {WM_CLOSE, 0}};
    EXPECT_EQ(got, expected);
    // The close request went to the default handling, which destroyed the window.
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MessageQueueTest, InputGoesToTheWindowShownLastAndIsDroppedWithoutOne) {
    AppendScript({ScriptedEvent::KeyDown('A')});
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    HWND a = Make();
    HWND b = Make();
    ShowWindow(b, SW_SHOW);
    // Showing in the reverse order of creation tells the window shown last apart from the one
    // created last. Once a is destroyed, input falls back to b, which is still shown.
    ShowWindow(a, SW_SHOW);
    AppendScript({ScriptedEvent::KeyDown('B')});
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    DestroyWindow(a);
    AppendScript({ScriptedEvent::KeyDown('C'), ScriptedEvent::KeyDown(0)});
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    // The low word of lParam is the repeat count, here 1. Bit 30 is set only when the key was
    // already down, as in the repeated VK_DOWN below.
    EXPECT_EQ(m.lParam, 1);
    // Keys without a virtual-key code make no message.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    AppendScript({ScriptedEvent::KeyDown(VK_DOWN, true)});
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.lParam, 1 | (1 << 30));  // held down
}

}  // namespace
