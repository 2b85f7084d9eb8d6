#pragma once
// Kernel objects behind handles. Every object a HANDLE names (event, thread,
// file) derives from KernelObject; CloseHandle drops one reference, so an
// object stays alive while something still uses it (a running thread holds
// its own reference).

#include <atomic>

#include "platform/kernel/win_types.h"

enum class KernelObjectType { kOther, kEvent, kThread, kFile };

class KernelObject {
  public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    void AddRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    // AddRef unless the object is already on its way out (for look-ups in
    // tables that do not own their objects).
    bool TryAddRef();

    // Waits until the object is signalled: WAIT_OBJECT_0, WAIT_TIMEOUT, or
    // WAIT_FAILED for objects that cannot be waited on (the default).
    virtual DWORD Wait(DWORD ms);
    virtual KernelObjectType Type() const { return KernelObjectType::kOther; }

  protected:
    virtual ~KernelObject() = default;

  private:
    std::atomic<int> refs_{1};
};

// The handle of an object, and back; null and INVALID_HANDLE_VALUE give null.
inline HANDLE HandleOf(KernelObject* object) { return object; }
KernelObject* ObjectOf(HANDLE handle);

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD ms);

// The calling thread's last error.
DWORD GetLastError();
void SetLastError(DWORD error);
