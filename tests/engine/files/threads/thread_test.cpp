/*
 * Takes a Thread through its life: never started, running, ended, started again, and destroyed
 * while its body still runs. Events wrapped in Gate hold a body at a known point, so the running
 * state can be checked without a race. Each wait inside a body ends after five seconds, so an
 * unopened gate cannot hold it forever.
 */
#include "engine/files/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/kernel/event.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/thread.h"

namespace {

// A manual-reset event that closes itself.
class Gate {
  public:
    // Starts closed and, being manual-reset, stays open once set, so a wait that begins after Open
    // still succeeds.
    Gate() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Gate() { CloseHandle(event_); }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    void Open() { SetEvent(event_); }
    bool WaitOpen(DWORD ms) { return WaitForSingleObject(event_, ms) == WAIT_OBJECT_0; }

  private:
    HANDLE event_;
};

TEST(ThreadTest, ANewThreadIsNotRunning) {
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.ExitCode(), 0u);
    EXPECT_TRUE(thread.WaitForEnd(0));
    EXPECT_EQ(thread.Handle(), nullptr);
}

TEST(ThreadTest, RunsUntilItsBodyReturnsThenKeepsTheExitCode) {
    Gate gate;
    Thread thread;
    // The exit code tells the two outcomes apart: 17 when the gate opened, 1 when the wait timed
    // out.
    ASSERT_TRUE(thread.Start([&] { return gate.WaitOpen(5000) ? 17u : 1u; }));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(thread.ExitCode(), STILL_ACTIVE);
    EXPECT_FALSE(thread.Start([] { return 0u; })) << "one thread at a time";
    EXPECT_FALSE(thread.WaitForEnd(10));
    gate.Open();
    EXPECT_TRUE(thread.WaitForEnd(INFINITE));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.ExitCode(), 17u);

    // Read before the restart, because Thread then reports the new thread's id.
    const DWORD first_id = thread.Id();
    ASSERT_TRUE(thread.Start([] { return 3u; })) << "an ended thread may start again";
    EXPECT_NE(thread.Id(), first_id);
    EXPECT_TRUE(thread.WaitForEnd(5000));
    EXPECT_EQ(thread.ExitCode(), 3u);
}

TEST(ThreadTest, PriorityGoesToTheRunningThread) {
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Start([&] { return gate.WaitOpen(5000) ? 0u : 1u; }));
    thread.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_EQ(GetThreadPriority(thread.Handle()), THREAD_PRIORITY_ABOVE_NORMAL);
    gate.Open();
    EXPECT_TRUE(thread.WaitForEnd(5000));
}

// Deleting the Thread while it runs neither kills nor waits for it.
TEST(ThreadTest, AThreadOutlivesItsObject) {
    auto gate = std::make_shared<Gate>();
    auto finished = std::make_shared<Gate>();
    {
        Thread thread;
        // The body holds its own references to both gates, since it may still be inside Open when
        // the test returns.
        ASSERT_TRUE(thread.Start([gate, finished] {
            gate->WaitOpen(5000);
            finished->Open();
            return 0u;
        }));
    }
    gate->Open();
    EXPECT_TRUE(finished->WaitOpen(5000));
}

}  // namespace
