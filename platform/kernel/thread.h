#pragma once
// Threads. A thread's handle is signalled once its procedure has returned.
// Closing the handle of a thread that still runs leaves it running: nothing
// here ever kills a thread.

#include <functional>

#include "platform/kernel/kernel_object.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);

// Priorities (best effort: a priority above normal needs a privilege the
// process usually lacks, and is then silently not applied).
constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// Starts procedure(parameter) at once with the default stack; stack_size and
// flags are ignored. Null on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stack_size,
                    LPTHREAD_START_ROUTINE procedure, LPVOID parameter, DWORD flags,
                    LPDWORD thread_id);
// The same for a C++ callable. The callable (with whatever it captured) is
// destroyed on the new thread before its handle becomes signalled.
HANDLE CreateThreadFunction(std::function<DWORD()> body, LPDWORD thread_id);

// STILL_ACTIVE while the thread runs.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD GetCurrentThreadId();
