/*
 * Counts references for the objects behind handles and routes the generic handle calls to them:
 * CloseHandle gives up one reference, and WaitForSingleObject forwards to the object's virtual
 * Wait. The last error is kept per thread, so a failure on one thread leaves the value of the
 * others untouched.
 */
#include "platform/kernel/kernel_object.h"

namespace {
thread_local DWORD t_last_error = ERROR_SUCCESS;
}

void KernelObject::Release() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool KernelObject::TryAddRef() {
    int refs = refs_.load(std::memory_order_relaxed);
    while (refs > 0) {
        // A failed exchange reloads refs, so the loop ends once the count reads zero.
        if (refs_.compare_exchange_weak(refs, refs + 1, std::memory_order_acquire,
                                        std::memory_order_relaxed))
            return true;
    }
    return false;
}

DWORD KernelObject::Wait(DWORD) { return WAIT_FAILED; }

KernelObject* ObjectOf(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
    return static_cast<KernelObject*>(handle);
}

BOOL CloseHandle(HANDLE handle) {
    KernelObject* object = ObjectOf(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Release();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    KernelObject* object = ObjectOf(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(ms);
}

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD error) { t_last_error = error; }
