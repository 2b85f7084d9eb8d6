/*
 * Checks threads behind Windows-style handles: the exit code, the end signal, ids, priority and
 * what happens when the handle is closed early. Threads are started either from a procedure with a
 * parameter or from a callable that carries its own data. Manual-reset events hold a thread at a
 * known point, so its running state can be observed without depending on timing.
 */
#include "platform/kernel/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/kernel/clock.h"
#include "platform/kernel/event.h"

namespace {

// The parameter points to a variable of the caller, which must exist until the thread has read it.
DWORD Twice(LPVOID parameter) { return *static_cast<DWORD*>(parameter) * 2; }

TEST(KernelThreadTest, RunsTheProcedureAndKeepsItsExitCode) {
    DWORD value = 21;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, Twice, &value, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
    CloseHandle(thread);
}

TEST(KernelThreadTest, ExitCodeIsStillActiveWhileItRuns) {
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThreadFunction(
        [go] { return WaitForSingleObject(go, 5000) == WAIT_OBJECT_0 ? 7u : 0u; }, nullptr);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    // The body is blocked on go, so the thread cannot have ended yet. The short wait below must
    // time out for the same reason.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
    CloseHandle(go);
}

TEST(KernelThreadTest, WhatTheBodyHoldsIsReleasedBeforeTheEndIsSignalled) {
    auto shared = std::make_shared<int>(1);
    HANDLE thread =
        CreateThreadFunction([held = shared] { return static_cast<DWORD>(*held); }, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    // The count is back to 1 as soon as the wait returns, so the thread's copy was destroyed
    // before the signal. Whoever waits may rely on the thread holding nothing more.
    EXPECT_EQ(shared.use_count(), 1);
    CloseHandle(thread);
}

// Closing the handle never kills the thread: it runs on with what it holds
// and ends on its own.
TEST(KernelThreadTest, ClosingTheHandleLeavesTheThreadRunning) {
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The value is shared because the thread goes on after its handle is closed, and the body
    // holds its own copy of the pointer.
    auto result = std::make_shared<std::atomic<int>>(0);
    HANDLE thread = CreateThreadFunction(
        [go, done, result] {
            WaitForSingleObject(go, 5000);
            result->store(5);
            SetEvent(done);
            return 0u;
        },
        nullptr);
    // The thread has not been let past go yet, so it must do all its remaining work without an
    // open handle.
    CloseHandle(thread);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(result->load(), 5);
    // The thread drops its copy of result on its way out.
    for (int i = 0; i < 500 && result.use_count() > 1; ++i) Sleep(1);
    // The body signals done before its captures are destroyed, so the count may still be 2 when
    // that wait returns. The loop above allows up to 500 sleeps for it to drop.
    EXPECT_EQ(result.use_count(), 1);
    CloseHandle(go);
    CloseHandle(done);
}

TEST(KernelThreadTest, EveryThreadHasItsOwnId) {
    DWORD inside = 0;
    DWORD reported = 0;
    HANDLE thread = CreateThreadFunction(
        [&inside] {
            inside = GetCurrentThreadId();
            return 0u;
        },
        &reported);
    // The thread writes to inside through a reference, so the wait must come before the comparison
    // and before this scope ends.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    EXPECT_EQ(inside, reported);
    EXPECT_NE(GetCurrentThreadId(), reported);
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
}

TEST(KernelThreadTest, PriorityIsRememberedEvenWhereItCannotBeApplied) {
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThreadFunction([go] { return WaitForSingleObject(go, 5000); }, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_ABOVE_NORMAL));
    // The value read back is the one that was set, even if the system refuses to apply it.
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_ABOVE_NORMAL);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    // The event is closed only after the thread that waits on it has ended.
    CloseHandle(go);
    EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_NORMAL));
}

TEST(KernelThreadTest, ThreadCallsOnOtherObjectsFail) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    // The handle is valid but belongs to an event, so the calls must check the kind of object and
    // not just for null.
    EXPECT_FALSE(GetExitCodeThread(event, &code));
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    CloseHandle(event);
}

}  // namespace
