#pragma once
// A thread of the program, with a critical section for its owner's use.

#include <functional>

#include "platform/kernel/critical_section.h"
#include "platform/kernel/win_types.h"

class Thread {
  public:
    Thread() = default;
    // Closes the handle; a thread that still runs is left to end on its own.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs body on a new thread at once. False when this thread still runs or
    // no thread could be made. A thread that ended before is forgotten first.
    bool Start(std::function<unsigned()> body);
    // Started and not yet ended.
    bool IsRunning() const;
    // The value body returned; STILL_ACTIVE while it runs, 0 before a start.
    DWORD ExitCode() const;
    // Waits up to ms (INFINITE: without limit); true once the thread has ended.
    bool WaitForEnd(DWORD ms) const;
    // THREAD_PRIORITY_*, best effort.
    void SetPriority(int priority);

    HANDLE Handle() const { return handle_; }
    DWORD Id() const { return id_; }
    CriticalSection& OwnerLock() { return lock_; }

  private:
    void Close();

    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
    CriticalSection lock_;
};
