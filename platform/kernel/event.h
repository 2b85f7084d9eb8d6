#pragma once
// Events. An auto-reset event keeps one pending signal and releases one
// waiter; a manual-reset event stays signalled until ResetEvent.
//
// Named events are shared between processes through files in the event
// folder ($TROVIK_STATE_DIR when set, else $XDG_RUNTIME_DIR, else the state
// folder): the creating process holds a lock on "<name>.lock", and a signal
// from another process is the file "<name>.signal". Within one process the
// same name gives the same event.

#include "platform/kernel/kernel_object.h"

// Last error ERROR_ALREADY_EXISTS when a named event already existed (the
// handle then names the existing event); null on failure.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manual_reset, BOOL initial_state,
                    LPCSTR name);
// Null with ERROR_FILE_NOT_FOUND when no process has the named event.
HANDLE OpenEventA(DWORD access, BOOL inherit, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
