/*
 * Implements the handshake between a worker and its owner over one shared WorkerControl: two
 * flags, a context pointer and an auto-reset event. Start waits for the context to appear, Wake
 * lets the worker proceed, and Stop sets the stop flag before waking so that the woken thread sees
 * it.
 */
#include "engine/files/worker_thread.h"

#include "platform/kernel/clock.h"
#include "platform/kernel/event.h"

WorkerControl::WorkerControl() : wake_(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

WorkerControl::~WorkerControl() { CloseHandle(wake_); }

void WorkerControl::Wake() {
    sleeping_.store(false, std::memory_order_release);
    SetEvent(wake_);
}

bool WorkerControl::WaitForStart() {
    WaitForSingleObject(wake_, INFINITE);
    return !StopRequested();
}

bool WorkerControl::WaitOrSleep(int ms) {
    while (!StopRequested()) {
        // Clearing the flag as it is read makes one sleep request block once. After the wake the
        // loop tests for a stop again, then sleeps ms once; setting ms to -1 makes the next pass
        // return.
        if (sleeping_.exchange(false, std::memory_order_acq_rel)) {
            WaitForSingleObject(wake_, INFINITE);
        } else {
            if (ms < 0) return true;
            Sleep(static_cast<DWORD>(ms));
            ms = -1;
        }
    }
    return false;
}

bool WorkerControl::WaitForWake(int ms) {
    if (StopRequested()) return false;
    sleeping_.store(true, std::memory_order_release);
    WaitForSingleObject(wake_, ms < 0 ? INFINITE : static_cast<DWORD>(ms));
    sleeping_.store(false, std::memory_order_release);
    return !StopRequested();
}

WorkerThread::~WorkerThread() {
    if (control_ && IsRunning()) {
        control_->RequestStop();
        control_->Wake();
    }
}

bool WorkerThread::Start(Procedure procedure) {
    if (IsRunning()) return false;
    // A thread left running by an earlier stop keeps the control it had.
    control_ = std::make_shared<WorkerControl>();
    std::shared_ptr<WorkerControl> control = control_;
    bool started = Thread::Start(
        [control, procedure = std::move(procedure)]() -> unsigned { return procedure(*control); });
    if (!started) return false;
    while (control_->Context() == nullptr) {
        // Reads the context again because the thread may have published between the loop's test
        // and its end.
        if (!IsRunning()) return control_->Context() != nullptr;
        Sleep(2);
    }
    return true;
}

void WorkerThread::Wake() {
    if (control_ && IsRunning()) control_->Wake();
}

DWORD WorkerThread::Stop(int ms) {
    if (!control_) return ExitCode();
    control_->RequestStop();
    Wake();
    WaitForEnd(ms < 0 ? INFINITE : static_cast<DWORD>(ms));
    return ExitCode();
}
