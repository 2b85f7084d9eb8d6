/*
 * Checks how a Window object and its HWND live together: binding during creation, routing of
 * messages, results, and unbinding on destruction. LoggingWindow turns handler calls into lines of
 * text, and the fixture's Send pushes a message through DispatchMessageA, so a test compares what
 * went in with the log and the returned result. Scripted input has to be on and the class
 * registered before a window is created, which SetUp does; TearDown goes back to SDL input.
 */
#include "framework/app/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/user/scripted_input.h"

namespace {

constexpr char kClass[] = "WindowObjectTestClass";
// Both values lie just above WM_USER (0x0400), in the range left to programs, so no named handler
// claims them and they land in OnOtherMessage.
constexpr UINT kOuter = 0x0401;
constexpr UINT kInner = 0x0402;

// Every handler writes what it got into the log.
class LoggingWindow : public Window {
  public:
    std::vector<std::string> log;
    std::function<void(UINT)> other;  // runs for messages without a handler of their own
    // Copied inside OnCreate, because reading Handle() after Create returns could not show that
    // the binding came before WM_CREATE.
    HWND handleAtCreate = nullptr;

    void OnCreate(const CREATESTRUCTA*) override {
        handleAtCreate = Handle();
        log.push_back("create");
    }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnNotify(LPARAM l) override { Add("notify", l); }
    void OnCommand(WPARAM w, int code, LPARAM l) override {
        Add("command", static_cast<long long>(w), code, l);
    }
    void OnLButtonDown(int x, int y, WPARAM k) override {
        Add("ldown", x, y, static_cast<long long>(k));
    }
    void OnLButtonUp(int x, int y, WPARAM k) override {
        Add("lup", x, y, static_cast<long long>(k));
    }
    void OnRButtonDown(int x, int y, WPARAM k) override {
        Add("rdown", x, y, static_cast<long long>(k));
    }
    void OnRButtonUp(int x, int y, WPARAM k) override {
        Add("rup", x, y, static_cast<long long>(k));
    }
    void OnMouseMove(int x, int y, WPARAM k) override {
        Add("move", x, y, static_cast<long long>(k));
    }
    void OnSize(WPARAM t, int w, int h) override { Add("size", static_cast<long long>(t), w, h); }
    void OnMove(int x, int y) override { Add("moved", x, y); }
    void OnChar(WPARAM c, LPARAM f) override { Add("char", static_cast<long long>(c), f); }
    void OnKeyDown(WPARAM k, LPARAM f) override { Add("key", static_cast<long long>(k), f); }
    // The hook runs after the base handler, so a result it sets comes later than whatever the base
    // did with the message.
    void OnOtherMessage(UINT m, WPARAM w, LPARAM l) override {
        Add("other", m, static_cast<long long>(w), l);
        Window::OnOtherMessage(m, w, l);
        if (other) other(m);
    }

  private:
    // Joins the name and the values with spaces: Add("ldown", -5, 300, 1) logs "ldown -5 300 1".
    // The cast gives std::to_string one signed type for every argument, so negative coordinates
    // keep their sign.
    template <class... T>
    void Add(const char* name, T... values) {
        std::string s = name;
        ((s += " " + std::to_string(static_cast<long long>(values))), ...);
        log.push_back(s);
    }
};

class WindowObjectTest : public ::testing::Test {
  protected:
    // The result of the registration is not checked here; a test that cannot create its window
    // stops at its own assertion.
    void SetUp() override {
        UseScriptedInput();
        WNDCLASSEXA wc;
        FillWindowClass(WindowProc, &wc, kClass, nullptr);
        RegisterClassExA(&wc);
    }
    void TearDown() override { UseSdlInput(); }

    static WindowCreateParams Params() {
        return WindowCreateParams(kClass, "w", nullptr, nullptr, 0);
    }

    // Dispatching calls the window's procedure directly and hands back its result, with no queue
    // in between. Only the four fields a window procedure receives are filled in.
    static LRESULT Send(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
        MSG m;
        m.hwnd = w;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        return DispatchMessageA(&m);
    }
};

TEST_F(WindowObjectTest, TheFirstMessageBindsTheObjectAndNcDestroyUnbindsIt) {
    LoggingWindow window;
    HWND w = window.Create(Params());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(window.Handle(), w);
    EXPECT_EQ(window.handleAtCreate, w);  // bound before WM_CREATE
    EXPECT_EQ(GetPropA(w, kWindowObjectProperty), &window);
    EXPECT_EQ(WindowFromHandle(w), &window);
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(window.Handle(), nullptr);
    ASSERT_EQ(window.log.size(), 4u);
    // Only the start of the entry is compared, since the last number is the address of the
    // creation record and differs between runs. 129 is 0x81; the 130 below is 0x82, WM_NCDESTROY.
    EXPECT_EQ(window.log[0].rfind("other 129 0 ", 0), 0u);  // WM_NCCREATE
    EXPECT_EQ(std::vector<std::string>(window.log.begin() + 1, window.log.end()),
              (std::vector<std::string>{"create", "destroy", "other 130 0 0"}));
}

TEST_F(WindowObjectTest, MessagesReachTheirHandlersWithTheirArguments) {
    LoggingWindow window;
    HWND w = window.Create(Params());
    ASSERT_NE(w, nullptr);
    window.log.clear();
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* expected;
    };
    // Mouse and move coordinates are signed 16-bit halves: MAKELPARAM(-5, 300) has the low word
    // 0xFFFB, which must come out as -5. Sizes are unsigned, so 40000 must not turn into -25536.
    // For WM_COMMAND the whole wParam 0x00020007 (131079) is passed on, along with its high word 2
    // as the code.
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 300), "ldown -5 300 1"},
        {WM_LBUTTONUP, 0, MAKELPARAM(639, 479), "lup 639 479 0"},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2), "rdown 1 2 2"},
        {WM_RBUTTONUP, 0, MAKELPARAM(3, 4), "rup 3 4 0"},
        {WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(-1, -32768), "move -1 -32768 3"},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 480), "size 0 40000 480"},
        {WM_MOVE, 0, MAKELPARAM(-100, 50), "moved -100 50"},
        {WM_CHAR, 0xB9, 1, "char 185 1"},
        {WM_KEYDOWN, VK_LEFT, 1, "key 37 1"},
        {WM_COMMAND, 0x00020007, 99, "command 131079 2 99"},
        {WM_NOTIFY, 0, 1234, "notify 1234"},
        {WM_HSCROLL, 8, 9, "other 276 8 9"},
        {WM_ACTIVATEAPP, TRUE, 0, "other 28 1 0"},
    };
    for (const Case& c : cases) {
        window.log.clear();
        Send(w, c.message, c.wParam, c.lParam);
        // Exactly one entry means that a message with a named handler does not show up in
        // OnOtherMessage as well.
        ASSERT_EQ(window.log.size(), 1u) << c.expected;
        EXPECT_EQ(window.log[0], c.expected);
    }
}

TEST_F(WindowObjectTest, UnhandledMessagesGoToTheDefaultHandling) {
    // The base object handles nothing: WM_CLOSE reaches DefWindowProcA,
    // which destroys the window.
    Window window;
    HWND w = window.Create(Params());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Send(w, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(Send(w, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(window.Handle(), nullptr);
}

TEST_F(WindowObjectTest, ResultsTravelInSlotsOfTheirOwnAtAnyDepth) {
    LoggingWindow window;
    HWND w = window.Create(Params());
    ASSERT_NE(w, nullptr);
    int depth = 0;
    std::vector<LRESULT> inner;
    // The first message finds depth 0 and each one below 80 sends another, so 81 handlers are
    // active at the deepest point and 80 nested results are collected. They are pushed as the
    // calls unwind, innermost first.
    window.other = [&](UINT m) {
        if (m == kOuter) {
            Window::SetResult(11);
            if (depth++ < 80) inner.push_back(Send(w, kOuter, 0, 0));
            // The nested message did not touch this one's slot.
        } else if (m == kInner) {
            Window::SetResult(22);
        }
    };
    EXPECT_EQ(Send(w, kOuter, 0, 0), 11);
    ASSERT_EQ(inner.size(), 80u);  // deeper than the old 50-slot stack
    for (LRESULT r : inner) EXPECT_EQ(r, 11);
    EXPECT_EQ(Send(w, kInner, 0, 0), 22);
    // A handler that writes nothing answers 0; outside a message nothing happens.
    EXPECT_EQ(Send(w, WM_KEYDOWN, VK_UP, 0), 0);
    Window::SetResult(5);
    Window::NotHandled();
}

TEST_F(WindowObjectTest, DeletingTheObjectDestroysItsWindow) {
    HWND w;
    {
        LoggingWindow window;
        w = window.Create(Params());
        ASSERT_TRUE(IsWindow(w));
    }
    // The object went out of scope while its window still existed, so its destructor has to have
    // destroyed the window.
    EXPECT_FALSE(IsWindow(w));
}

// The object is bound by the first message a new window gets. If the failed Create left it
// waiting, the raw window of the same class made next would be bound to it and fill its log.
TEST_F(WindowObjectTest, AFailedCreationLeavesNoObjectWaitingToBeBound) {
    LoggingWindow window;
    WindowCreateParams p = Params();
    p.className = "NoSuchClass";
    EXPECT_EQ(window.Create(p), nullptr);
    EXPECT_EQ(window.Handle(), nullptr);
    // A window made directly has no object: its messages get the default handling.
    HWND raw =
        CreateWindowExA(0, kClass, "raw", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(WindowFromHandle(raw), nullptr);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(Send(raw, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(raw));
}

TEST_F(WindowObjectTest, TheClassRecordAndTheCreationRecordHaveTheirDefaults) {
    WNDCLASSEXA wc;
    // A value other than the expected 0 shows that FillWindowClass overwrites the field and does
    // not merely leave it alone.
    wc.style = 77;
    // A made-up handle that is only compared, to see that it is passed through unchanged.
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x1000});
    FillWindowClass(WindowProc, &wc, "Name", instance);
    // Twelve fields of four bytes each, the size of the record with 32-bit pointers.
    EXPECT_EQ(wc.cbSize, 48u);
    EXPECT_EQ(wc.style, 0u);
    EXPECT_EQ(wc.lpfnWndProc, &WindowProc);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    EXPECT_EQ(wc.hInstance, instance);
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    EXPECT_STREQ(wc.lpszClassName, "Name");
    LoadWindowIcons(350, &wc);
    EXPECT_EQ(wc.hIcon, nullptr);  // the program has no icon resources
    EXPECT_EQ(wc.hIconSm, nullptr);

    const WindowCreateParams p("Class", "Title", instance, nullptr, WS_CAPTION);
    EXPECT_EQ(p.exStyle, 0u);
    EXPECT_EQ(p.x, CW_USEDEFAULT);
    EXPECT_EQ(p.y, CW_USEDEFAULT);
    EXPECT_EQ(p.width, CW_USEDEFAULT);
    EXPECT_EQ(p.height, CW_USEDEFAULT);
    EXPECT_EQ(p.style, WS_CAPTION);
    EXPECT_EQ(p.instance, instance);
    EXPECT_EQ(p.menu, nullptr);
    EXPECT_EQ(p.param, nullptr);
}

}  // namespace
