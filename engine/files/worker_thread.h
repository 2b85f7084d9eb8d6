#pragma once
// Worker threads: a Thread plus a context that the thread builds on its own
// stack and publishes to its owner. The owner starts, wakes and stops the
// worker; the worker serves steps of work and sleeps until woken when it has
// none. A wake between the worker's finding no work and its wait is kept by
// the auto-reset wake event, so none is lost.

#include <atomic>
#include <memory>
#include <utility>

#include "engine/files/thread.h"

// What the thread uses of its WorkerThread: the flags, the wake event and the
// published context. Owner and thread share it, so a thread left running
// after a stop that timed out never touches freed memory.
class WorkerControl {
  public:
    WorkerControl();
    ~WorkerControl();
    WorkerControl(const WorkerControl&) = delete;
    WorkerControl& operator=(const WorkerControl&) = delete;

    // Worker side.
    // Makes the context reachable through WorkerThread::Context.
    void Publish(void* context) { context_.store(context, std::memory_order_release); }
    // Waits for the first wake; false when the stop flag is set by then.
    bool WaitForStart();
    // The step found no work: the next WaitOrSleep blocks until a wake.
    void SleepUntilWoken() { sleeping_.store(true, std::memory_order_release); }
    // Between steps: waits for a wake when the step asked to sleep, else
    // sleeps ms once (none when negative). False once the stop flag is set.
    bool WaitOrSleep(int ms);
    // Waits for a wake up to ms (negative: without limit), counting as
    // sleeping meanwhile. False once the stop flag is set.
    bool WaitForWake(int ms);
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }

    // Owner side.
    void Wake();
    void RequestStop() { stop_.store(true, std::memory_order_release); }
    void* Context() const { return context_.load(std::memory_order_acquire); }
    bool IsSleeping() const { return sleeping_.load(std::memory_order_acquire); }

  private:
    HANDLE wake_;  // auto-reset, not signalled at first
    std::atomic<bool> stop_{false};
    std::atomic<bool> sleeping_{false};
    std::atomic<void*> context_{nullptr};
};

class WorkerThread : public Thread {
  public:
    using Procedure = std::function<unsigned(WorkerControl&)>;

    WorkerThread() = default;
    // A worker that still runs is asked to stop and left to end on its own.
    ~WorkerThread() override;

    // Clears the flags, starts the thread on procedure, then polls every 2 ms
    // until the thread has published its context. False when no thread could
    // be made, or when it ended without publishing.
    bool Start(Procedure procedure);

    // The usual procedure for a context type: Context (control, args...) is
    // built on the thread's stack and published; after the first wake (none
    // when stopped before it) Serve() runs step after step, each followed by
    // WaitOrSleep (0), until the worker is stopped.
    template <class Context, class... Args>
    bool StartServing(Args... args) {
        return Start([... args = std::move(args)](WorkerControl& control) mutable -> unsigned {
            Context context(control, std::move(args)...);
            control.Publish(&context);
            if (control.WaitForStart()) {
                do {
                    context.Serve();
                } while (control.WaitOrSleep(0));
            }
            control.Publish(nullptr);
            return 0;
        });
    }

    // Only while the thread runs: clears the sleeping flag and signals the
    // wake event.
    void Wake();
    // Sets the stop flag, wakes the thread and waits up to ms (negative:
    // without limit). The thread's exit code, or STILL_ACTIVE when it did not
    // end in time (it is then left to end on its own; it is never killed).
    DWORD Stop(int ms);

    // The published context; null before the thread has built it and after it
    // has destroyed it.
    void* Context() const { return control_ ? control_->Context() : nullptr; }
    template <class T>
    T* ContextAs() const {
        return static_cast<T*>(Context());
    }
    bool IsSleeping() const { return control_ && control_->IsSleeping(); }

  private:
    std::shared_ptr<WorkerControl> control_;
};
