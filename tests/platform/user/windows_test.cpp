/*
 * Follows windows from class registration through creation, showing and painting to destruction,
 * mostly by comparing the messages that reach the fixture's procedure. That procedure logs each
 * message in seen_ and then lets answers_ reply in place of the default handling. Tests clear
 * seen_ before a step so that the log holds that step alone. Windows recorded in made_ are
 * destroyed in TearDown, and destroying one a second time just fails. The last test needs no
 * window and checks settings that last as long as the process.
 */
#include <cstring>

#include "platform/ddraw/presentation.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using WindowsTest = RecordingWindows;

TEST_F(WindowsTest, CreationShowingAndDestructionSendTheirMessagesInOrder) {
    HWND w = Make(0, 320, 200);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE}));
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(seen_[1].lParam);
    ASSERT_NE(create, nullptr);
    // The record lives only during the call; what it said is checked through the log order.
    EXPECT_TRUE(IsWindow(w));

    seen_.clear();
    // The result tells whether the window was visible before the call, not whether the call
    // worked. So the first show returns FALSE and the second TRUE.
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    ASSERT_EQ(Messages(), (std::vector<UINT>{WM_SIZE, WM_MOVE, WM_ACTIVATEAPP}));
    // WM_SIZE packs the client width into the low word of lParam and the height into the high
    // word.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(seen_[0].lParam)), 320);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(seen_[0].lParam)), 200);
    EXPECT_EQ(seen_[2].wParam, static_cast<WPARAM>(TRUE));

    // Showing again changes nothing; the program is already active.
    seen_.clear();
    EXPECT_TRUE(ShowWindow(w, SW_SHOW));
    EXPECT_TRUE(seen_.empty());

    PostMessageA(w, WM_USER_TEST, 1, 2);
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(DestroyWindow(w));
    // What was posted to the window went with it.
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessageA(w, WM_CLOSE, 0, 0));
}

TEST_F(WindowsTest, TheCreationRecordCarriesTheArguments) {
    int seenWidth = 0, seenHeight = 0;
    std::string seenTitle;
    LPVOID seenParam = nullptr;
    // The function outlives the locals it refers to, because TearDown destroys the window while
    // answers_ is still set. It must therefore touch them only on WM_CREATE, which is sent during
    // this test.
    answers_ = [&](UINT message, LRESULT*) {
        if (message == WM_CREATE) {
            // The procedure logs a message before it asks answers_, so the last entry is the
            // WM_CREATE being handled. The record has to be read here, while the creation call is
            // still running.
            const auto* c = reinterpret_cast<const CREATESTRUCTA*>(seen_.back().lParam);
            seenWidth = c->cx;
            seenHeight = c->cy;
            seenTitle = c->lpszName;
            seenParam = c->lpCreateParams;
        }
        return false;
    };
    int marker = 0;
    HWND w = CreateWindowExA(0, "recordingwindow", "Tytu\xB3", WS_CAPTION, CW_USEDEFAULT,
                             CW_USEDEFAULT, 800, 600, nullptr, nullptr, nullptr, &marker);
    ASSERT_NE(w, nullptr);
    // This window did not come from Make, so it is added by hand for TearDown to destroy.
    made_.push_back(w);
    EXPECT_EQ(seenWidth, 800);
    EXPECT_EQ(seenHeight, 600);
    EXPECT_EQ(seenTitle, "Tytu\xB3");
    EXPECT_EQ(seenParam, &marker);

    // The title reads back as set; a short buffer gets a terminated prefix.
    char text[8];
    // The result counts characters without the terminator. The title is 5 bytes in the code page,
    // and the 4-byte buffer further down takes 3 characters and the terminator.
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "Tytu\xB3");
    EXPECT_TRUE(SetWindowTextA(w, "Nowy tytu\xB3"));
    EXPECT_EQ(GetWindowTextA(w, text, 4), 3);
    EXPECT_STREQ(text, "Now");
    EXPECT_FALSE(SetWindowTextA(nullptr, "x"));
}

TEST_F(WindowsTest, ACreationHandlerCanRefuseTheWindow) {
    struct Case {
        UINT message;
        LRESULT answer;
        std::vector<UINT> expected;
    };
    // The two messages refuse in different ways, WM_NCCREATE with 0 and WM_CREATE with -1.
    // Refusing the first skips WM_DESTROY, but WM_NCDESTROY is sent in both cases.
    const Case cases[] = {
        {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_NCDESTROY}},
        {WM_CREATE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const Case& c : cases) {
        seen_.clear();
        answers_ = [&](UINT message, LRESULT* r) {
            if (message != c.message) return false;
            *r = c.answer;
            return true;
        };
        EXPECT_EQ(Make(), nullptr) << c.message;
        EXPECT_EQ(Messages(), c.expected) << c.message;
    }
}

TEST_F(WindowsTest, ClassesAreFoundWithoutRegardToCaseAndRegisteredOnce) {
    WNDCLASSEXA wc;
    wc.cbSize = kWndClassExASize;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "RECORDINGWINDOW";
    // The fixture has already registered this name in another case, so it counts as a duplicate
    // and the result is 0. An empty name and a null procedure fail in the same way.
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    wc.lpszClassName = "";
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    wc.lpszClassName = "Plain";
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(CreateWindowExA(0, nullptr, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowsTest, PropertiesBindValuesToAWindowByName) {
    HWND w = Make();
    HWND other = Make();
    ASSERT_NE(w, nullptr);
    int a = 0, b = 0;
    EXPECT_EQ(GetPropA(w, "PROP_CWND_PTR"), nullptr);
    EXPECT_TRUE(SetPropA(w, "PROP_CWND_PTR", &a));
    // Property names are compared without regard to case, so the later "Prop_Cwnd_Ptr" replaces
    // the value instead of adding a second property.
    EXPECT_EQ(GetPropA(w, "prop_cwnd_ptr"), &a);
    EXPECT_EQ(GetPropA(other, "PROP_CWND_PTR"), nullptr);
    EXPECT_TRUE(SetPropA(w, "Prop_Cwnd_Ptr", &b));  // replaces
    EXPECT_EQ(GetPropA(w, "PROP_CWND_PTR"), &b);
    EXPECT_TRUE(SetPropA(w, "second", &a));
    // Removing returns the value that was bound, or null if there was none, and leaves the
    // window's other properties in place.
    EXPECT_EQ(RemovePropA(w, "PROP_CWND_PTR"), &b);
    EXPECT_EQ(GetPropA(w, "PROP_CWND_PTR"), nullptr);
    EXPECT_EQ(RemovePropA(w, "PROP_CWND_PTR"), nullptr);
    EXPECT_EQ(GetPropA(w, "second"), &a);

    DestroyWindow(w);
    EXPECT_EQ(GetPropA(w, "second"), nullptr);
    EXPECT_FALSE(SetPropA(w, "second", &a));
    EXPECT_FALSE(SetPropA(nullptr, "x", &a));
}

TEST_F(WindowsTest, TheDefaultHandlingClosesByDestroyingAndAnswersCreation) {
    HWND w = Make();
    ASSERT_NE(w, nullptr);
    // Creation depends on this nonzero answer, since 0 to WM_NCCREATE refuses the window.
    EXPECT_EQ(DefWindowProcA(w, WM_NCCREATE, 0, 0), TRUE);
    EXPECT_EQ(DefWindowProcA(w, WM_KEYDOWN, VK_LEFT, 0), 0);
    PostMessageA(w, WM_CLOSE, 0, 0);
    // The close message is still queued here, so clearing removes just the creation messages.
    // Drain then dispatches WM_CLOSE, and the two destruction messages follow from its default
    // handling.
    seen_.clear();
    Drain();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowsTest, AVisibleStyleShowsAtCreationAndTheFirstWindowActivates) {
    HWND first = Make(WS_VISIBLE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Messages(),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_ACTIVATEAPP}));
    // A second window shown while the program is active gets no activation.
    seen_.clear();
    HWND second = Make(WS_VISIBLE);
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    // With every window gone, the next one shown activates again.
    DestroyWindow(first);
    // Activation belongs to the program as a whole, so both windows must go before another show
    // sends WM_ACTIVATEAPP again.
    DestroyWindow(second);
    seen_.clear();
    HWND third = Make();
    ShowWindow(third, SW_SHOWNORMAL);
    EXPECT_EQ(Messages().back(), WM_ACTIVATEAPP);
    EXPECT_TRUE(ShowWindow(third, SW_HIDE));
    EXPECT_FALSE(ShowWindow(third, SW_HIDE));
}

TEST_F(WindowsTest, PaintingGivesADeviceContextOverTheClientArea) {
    HWND w = Make(0, 300, 200);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(w, &paint);
    EXPECT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_EQ(paint.rcPaint.right, 300);
    EXPECT_EQ(paint.rcPaint.bottom, 200);
    EXPECT_TRUE(EndPaint(w, &paint));
    // The rectangle is 640 x 480 before the call and must stay so: a caption adds no frame, and
    // the window size equals the client size.
    RECT r{50, 50, 690, 530};
    EXPECT_TRUE(AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, FALSE, 0));
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
}

TEST(SystemSettings, FontSmoothingAndErrorModeAreKeptForTheRun) {
    BOOL on = FALSE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0));
    EXPECT_TRUE(on);
    // Setting passes the value in the second argument, while reading writes through the pointer in
    // the third.
    EXPECT_TRUE(SystemParametersInfoA(SPI_SETFONTSMOOTHING, FALSE, nullptr, 0));
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0);
    EXPECT_FALSE(on);
    // The setting holds for the whole process, so it is put back to the TRUE that this test
    // expects at its start.
    SystemParametersInfoA(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
    SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0);
    EXPECT_TRUE(on);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, nullptr, 0));

    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // SetErrorMode returns the mode it replaces, so this one call restores the old mode and shows
    // that the first call took effect.
    EXPECT_EQ(SetErrorMode(before), SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(350)), nullptr);
}

}  // namespace
