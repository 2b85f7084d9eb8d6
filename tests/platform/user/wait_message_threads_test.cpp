// WaitMessage blocks until a message is posted from another thread.

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/platform/user/user_fixture.h"

namespace {

using namespace std::chrono;

using WaitMessageTest = RecordingWindows;

// Waits in WaitMessage while another thread posts after a delay; the wait
// must have lasted about that long and found the message.
void ExpectWokenByPost(HWND target) {
    std::atomic<bool> posted{false};
    const auto start = steady_clock::now();
    std::thread poster([&] {
        std::this_thread::sleep_for(milliseconds(100));
        posted = true;
        PostMessageA(target, WM_USER_TEST, 5, 0);
    });
    // SDL may wake the wait for events of its own; the loop takes them in.
    bool found = false;
    for (int i = 0; i < 1000 && !found; ++i) {
        EXPECT_TRUE(WaitMessage());
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            found = found || m.message == WM_USER_TEST;
        }
    }
    const auto waited = steady_clock::now() - start;
    poster.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(posted.load());
    EXPECT_GE(waited, milliseconds(90));
    EXPECT_LT(waited, seconds(5));
}

TEST_F(WaitMessageTest, APostFromAnotherThreadEndsTheWaitOfTheScriptedQueue) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    ExpectWokenByPost(w);
}

TEST_F(WaitMessageTest, AScriptAppendedFromAnotherThreadEndsTheWait) {
    HWND w = Make();
    ShowWindow(w, SW_SHOW);
    std::thread feeder([] {
        std::this_thread::sleep_for(milliseconds(50));
        AppendScript({ScriptedEvent::KeyDown('K')});
    });
    EXPECT_TRUE(WaitMessage());
    feeder.join();
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('K'));
}

TEST_F(WaitMessageTest, APostFromAnotherThreadEndsTheWaitOnSdl) {
    UseSdlInput();
    HWND w = Make();
    if (!w) GTEST_SKIP() << "SDL video does not start";
    ShowWindow(w, SW_SHOW);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    ExpectWokenByPost(w);
}

TEST_F(WaitMessageTest, QuitEndsTheWaitWithoutAnyWindow) {
    UseSdlInput();
    std::thread quitter([] {
        std::this_thread::sleep_for(milliseconds(50));
        PostQuitMessage(3);
    });
    EXPECT_TRUE(WaitMessage());
    quitter.join();
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
