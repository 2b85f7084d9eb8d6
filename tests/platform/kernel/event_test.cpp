/*
 * Checks event objects: how the automatic and manual kinds react to signals and waits, and how a
 * name makes several handles, even in several processes, refer to one event. Most steps wait with
 * a time-out of 0, which reads the state without blocking but still consumes the signal of an
 * automatic event. Tests with threads or child processes use long but finite waits where they can,
 * so a lost signal fails the test rather than hanging it.
 */
#include "platform/kernel/event.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ms = std::chrono::milliseconds;

// Closes the handle at the end of the scope.
struct Handle {
    explicit Handle(HANDLE h) : h(h) {}
    ~Handle() {
        // The null check is needed for failed creations, since closing a null handle is an error.
        if (h != nullptr) CloseHandle(h);
    }
    // A copy would close the same handle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE h;
};

// One kind of event with one starting state, and what each of the five waits must return. An
// automatic event is used up by a successful wait, a manual one stays signalled until it is reset.
struct EventCase {
    const char* name;
    BOOL manual;
    BOOL initial;
    // Results of: Wait(0), Wait(0), then SetEvent + Wait(0) + Wait(0),
    // then SetEvent + ResetEvent + Wait(0).
    DWORD waits[5];
};

TEST(EventTest, SignalAndResetFollowTheKind) {
    const EventCase cases[] = {
        {"auto, not signalled",
         FALSE,
         FALSE,
         {WAIT_TIMEOUT, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_TIMEOUT}},
        {"auto, signalled",
         FALSE,
         TRUE,
         {WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_TIMEOUT, WAIT_TIMEOUT}},
        {"manual, not signalled",
         TRUE,
         FALSE,
         {WAIT_TIMEOUT, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT}},
        {"manual, signalled",
         TRUE,
         TRUE,
         {WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        Handle event(CreateEventA(nullptr, c.manual, c.initial, nullptr));
        ASSERT_NE(event.h, nullptr);
        DWORD got[5];
        got[0] = WaitForSingleObject(event.h, 0);
        got[1] = WaitForSingleObject(event.h, 0);
        EXPECT_TRUE(SetEvent(event.h));
        got[2] = WaitForSingleObject(event.h, 0);
        got[3] = WaitForSingleObject(event.h, 0);
        SetEvent(event.h);
        // The reset withdraws the signal before anything waits for it, so the last wait times out
        // for both kinds.
        EXPECT_TRUE(ResetEvent(event.h));
        got[4] = WaitForSingleObject(event.h, 0);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], c.waits[i]) << "step " << i;
    }
}

TEST(EventTest, AutoResetKeepsOnlyOnePendingSignal) {
    Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    SetEvent(event.h);
    // Signals are not counted: two in a row still satisfy only one wait.
    SetEvent(event.h);
    EXPECT_EQ(WaitForSingleObject(event.h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.h, 0), WAIT_TIMEOUT);
}

TEST(EventTest, TimedWaitLastsAtLeastItsTimeOut) {
    Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event.h, 40), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, Ms(39));
}

TEST(EventTest, SignalFromAnotherThreadEndsAnEndlessWait) {
    Handle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    std::thread setter([&] {
        // The pause lets the main thread reach its wait first. If it is late, the signal stays
        // pending and the wait still succeeds.
        std::this_thread::sleep_for(Ms(20));
        SetEvent(event.h);
    });
    EXPECT_EQ(WaitForSingleObject(event.h, INFINITE), WAIT_OBJECT_0);
    setter.join();
}

// Several threads wait; each signal of an auto-reset event releases exactly
// one of them, a manual-reset signal releases all.
TEST(EventTest, AutoResetReleasesOneWaiterManualReleasesAll) {
    constexpr int kWaiters = 4;
    for (BOOL manual : {FALSE, TRUE}) {
        SCOPED_TRACE(manual ? "manual" : "auto");
        Handle event(CreateEventA(nullptr, manual, FALSE, nullptr));
        std::atomic<int> waiting{0};
        std::atomic<int> released{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < kWaiters; ++i) {
            waiters.emplace_back([&] {
                ++waiting;
                // The limit of five seconds turns a missing signal into a wrong count instead of a
                // hang.
                if (WaitForSingleObject(event.h, 5000) == WAIT_OBJECT_0) ++released;
            });
        }
        while (waiting.load() < kWaiters) std::this_thread::yield();
        // A thread counts itself just before it waits, so a short pause is needed for the last
        // ones to actually block.
        std::this_thread::sleep_for(Ms(20));
        SetEvent(event.h);
        if (manual) {
            // One signal must be enough for all four, so they can be joined without another.
            for (auto& t : waiters) t.join();
            EXPECT_EQ(released.load(), kWaiters);
            continue;
        }
        // Each round expects one more released thread and then sends the signal for the next
        // round. After the fourth release nobody is waiting, so the signal sent there is left for
        // the final check.
        for (int expected = 1; expected <= kWaiters; ++expected) {
            auto deadline = std::chrono::steady_clock::now() + Ms(2000);
            while (released.load() < expected && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            // The extra pause gives a wrongly released second thread time to show up in the count.
            std::this_thread::sleep_for(Ms(20));
            EXPECT_EQ(released.load(), expected);
            SetEvent(event.h);
        }
        for (auto& t : waiters) t.join();
        EXPECT_EQ(WaitForSingleObject(event.h, 0), WAIT_OBJECT_0)
            << "the last signal stays pending";
    }
}

TEST(EventTest, CallsOnHandlesThatAreNoEventsFail) {
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(ResetEvent(INVALID_HANDLE_VALUE));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));
}

// The process id keeps test programs running at the same time apart. A child process has to use
// the string its parent built, since calling this again there would give another name.
std::string UniqueName(const char* what) {
    return std::string("TROVIK_TEST_") + what + "_" + std::to_string(getpid());
}

TEST(NamedEventTest, OneNameIsOneEventWithinTheProcess) {
    const std::string name = UniqueName("same");
    Handle first(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    ASSERT_NE(first.h, nullptr);
    // The error has to be read right after the creation, because it is the only way to tell a new
    // event from an existing one: both return a valid handle.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    Handle second(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    Handle opened(OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str()));
    ASSERT_NE(opened.h, nullptr);
    SetEvent(opened.h);
    EXPECT_EQ(WaitForSingleObject(second.h, 0), WAIT_OBJECT_0);
    // The wait on second already consumed the signal, and all three handles share it.
    EXPECT_EQ(WaitForSingleObject(first.h, 0), WAIT_TIMEOUT);
}

TEST(NamedEventTest, OpeningANameNobodyHasFails) {
    const std::string name = UniqueName("missing");
    EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Once created and closed again the name is free once more.
    CloseHandle(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str()), nullptr);
}

// Runs body in a child process; Join gives its exit status.
class Child {
  public:
    template <class Body>
    explicit Child(Body body) : pid_(fork()) {
        // _exit ends the child without running exit handlers or flushing buffers inherited from
        // the test program. Only the low eight bits of the result reach the parent.
        if (pid_ == 0) _exit(body());
    }
    int Join() {
        int status = 0;
        waitpid(pid_, &status, 0);
        // A child that was killed by a signal has no exit status and gives -1, which none of the
        // bodies return.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_;
};

template <class Body>
int InChild(Body body) {
    // Waits for the child to end, so whatever it did has happened when this returns.
    return Child(body).Join();
}

// The single-instance handshake: a second process finds the event, signals
// it, and the first consumes that one signal.
TEST(NamedEventTest, AnotherProcessFindsAndSignalsTheEvent) {
    const std::string name = UniqueName("shared");
    Handle event(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    ASSERT_NE(event.h, nullptr);
    int status = InChild([&] {
        HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
        if (opened == nullptr) return 1;
        SetEvent(opened);
        HANDLE created = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
        // Status 1 means that the name was not found, 2 that creating it again did not report the
        // existing event.
        return created != nullptr && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(WaitForSingleObject(event.h, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event.h, 0), WAIT_TIMEOUT);

    // A timed wait sees a signal that arrives while it waits.
    Child late([&] {
        std::this_thread::sleep_for(Ms(30));
        HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
        return opened != nullptr && SetEvent(opened) ? 0 : 1;
    });
    EXPECT_EQ(WaitForSingleObject(event.h, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(late.Join(), 0);
}

TEST(NamedEventTest, ANewCopyIgnoresASignalLeftFromBefore) {
    const std::string name = UniqueName("stale");
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
    InChild([&] {
        HANDLE opened = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
        return opened != nullptr && SetEvent(opened) ? 0 : 1;
    });
    // The signal was never consumed, and the child ended without closing its handle. Neither may
    // carry over to the event created next under this name.
    CloseHandle(event);
    Handle again(CreateEventA(nullptr, FALSE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(again.h, 0), WAIT_TIMEOUT);
}

}  // namespace
