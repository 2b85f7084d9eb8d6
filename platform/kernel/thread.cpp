/*
 * Runs each created thread as a std::thread owned by a reference-counted ThreadObject. Launch
 * starts Run, which publishes the kernel thread id, calls the body, records the exit code and
 * wakes the waiters. The creator's handle and the running thread hold one reference each, so
 * either may finish first. One mutex guards the end flag, exit code, kernel id and priority, which
 * the handle functions reach through ThreadOf.
 */
#include "platform/kernel/thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

std::atomic<DWORD> g_next_thread_id{1};
// Zero means no id yet. Run sets it for threads created here; any other thread draws one from the
// same counter when it first asks.
thread_local DWORD t_thread_id = 0;

// Nice values run opposite to Windows priorities, hence the sign change: 2 gives -2 and -1 gives
// 1. A value between the named ones is clamped first, so 5 also gives -2, while -15 gives 19.
int NiceOf(int priority) {
    if (priority <= THREAD_PRIORITY_IDLE) return 19;
    if (priority >= THREAD_PRIORITY_TIME_CRITICAL) return -20;
    return -std::clamp(priority, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST);
}

class ThreadObject : public KernelObject {
  public:
    ThreadObject(std::function<DWORD()> body, DWORD id) : id_(id), body_(std::move(body)) {}

    KernelObjectType Type() const override { return KernelObjectType::kThread; }

    // The first reference is the creator's handle, the second the running
    // thread's own.
    bool Launch() {
        // Taken before the thread starts, because Run may reach its own Release before this
        // function returns.
        AddRef();
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // Gives back only the thread's reference; the creator's is still held, and
            // CreateThreadFunction drops it.
            Release();
            return false;
        }
        return true;
    }

    DWORD Wait(DWORD ms) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (ms == INFINITE) {
            // The predicate guards against spurious wake-ups and lets a wait that begins after the
            // end return at once. Nothing resets ended_, so the handle stays signalled for every
            // waiter.
            ended_changed_.wait(lock, [this] { return ended_; });
            return WAIT_OBJECT_0;
        }
        return ended_changed_.wait_for(lock, std::chrono::milliseconds(ms),
                                       [this] { return ended_; })
                   ? WAIT_OBJECT_0
                   : WAIT_TIMEOUT;
    }

    DWORD ExitCode() {
        std::lock_guard<std::mutex> lock(mutex_);
        return exit_code_;
    }

    void SetPriority(int priority) {
        std::lock_guard<std::mutex> lock(mutex_);
        priority_ = priority;
        // Before Run has stored tid_ the priority is only remembered, and Run applies it. After
        // the end the kernel may reuse the id, so it is no longer touched.
        if (tid_ != 0 && !ended_) ApplyPriority();
    }

    int Priority() {
        std::lock_guard<std::mutex> lock(mutex_);
        return priority_;
    }

  protected:
    ~ThreadObject() override {
        // The last reference goes either here, after the thread has dropped its
        // own (it is at its very end: join), or on the thread itself, once its
        // handle was closed while it ran (detach).
        if (thread_.joinable()) {
            // A thread cannot join itself, and destroying a std::thread that is still joinable
            // terminates the process.
            if (thread_.get_id() == std::this_thread::get_id()) {
                thread_.detach();
            } else {
                thread_.join();
            }
        }
    }

  private:
    void Run() {
        t_thread_id = id_;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // setpriority needs the kernel's thread id, which is unrelated to id_.
            tid_ = static_cast<pid_t>(syscall(SYS_gettid));
            if (priority_ != THREAD_PRIORITY_NORMAL) ApplyPriority();
        }
        DWORD code = body_();
        // What the body captured goes before anyone sees the thread end.
        body_ = nullptr;
        {
            // Both are set under one lock, so a waiter that sees the end also reads the final exit
            // code.
            std::lock_guard<std::mutex> lock(mutex_);
            exit_code_ = code;
            ended_ = true;
        }
        ended_changed_.notify_all();
        // Must stay last: it may delete this object.
        Release();
    }

    // Best effort: raising a priority needs a privilege.
    void ApplyPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(tid_), NiceOf(priority_)); }

    const DWORD id_;
    std::function<DWORD()> body_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable ended_changed_;
    bool ended_ = false;
    DWORD exit_code_ = STILL_ACTIVE;
    pid_t tid_ = 0;
    int priority_ = THREAD_PRIORITY_NORMAL;
};

ThreadObject* ThreadOf(HANDLE handle) {
    KernelObject* object = ObjectOf(handle);
    // The type check makes the downcast below valid; handles of other kinds give null.
    if (object == nullptr || object->Type() != KernelObjectType::kThread) return nullptr;
    return static_cast<ThreadObject*>(object);
}

}  // namespace

HANDLE CreateThreadFunction(std::function<DWORD()> body, LPDWORD thread_id) {
    if (!body) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DWORD id = g_next_thread_id.fetch_add(1);
    auto* thread = new ThreadObject(std::move(body), id);
    if (!thread->Launch()) {
        thread->Release();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // The new thread may already be running by now, so its body cannot count on finding the id
    // stored here.
    if (thread_id != nullptr) *thread_id = id;
    return HandleOf(thread);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE procedure,
                    LPVOID parameter, DWORD, LPDWORD thread_id) {
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateThreadFunction([procedure, parameter] { return procedure(parameter); }, thread_id);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exit_code) {
    ThreadObject* thread = ThreadOf(handle);
    if (thread == nullptr || exit_code == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exit_code = thread->ExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    ThreadObject* thread = ThreadOf(handle);
    if (thread == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    thread->SetPriority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    ThreadObject* thread = ThreadOf(handle);
    return thread != nullptr ? thread->Priority() : THREAD_PRIORITY_NORMAL;
}

DWORD GetCurrentThreadId() {
    if (t_thread_id == 0) t_thread_id = g_next_thread_id.fetch_add(1);
    return t_thread_id;
}
