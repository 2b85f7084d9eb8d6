#pragma once
// Critical sections: recursive locks, as on Windows (the thread that holds
// one may enter it again and leaves it as often as it entered).

#include <mutex>

class CriticalSection {
  public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }

    // For std::lock_guard / std::unique_lock.
    void lock() { Enter(); }
    bool try_lock() { return TryEnter(); }
    void unlock() { Leave(); }

  private:
    std::recursive_mutex mutex_;
};

// Holds a critical section for the life of the scope.
class CriticalSectionLock {
  public:
    explicit CriticalSectionLock(CriticalSection& section) : section_(section) { section_.Enter(); }
    ~CriticalSectionLock() { section_.Leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

  private:
    CriticalSection& section_;
};

// The Windows calls, for code that keeps their shape. The object is usable
// from its construction; Initialize and Delete only mark its life.
using CRITICAL_SECTION = CriticalSection;
using LPCRITICAL_SECTION = CriticalSection*;
inline void InitializeCriticalSection(LPCRITICAL_SECTION) {}
inline void DeleteCriticalSection(LPCRITICAL_SECTION) {}
inline void EnterCriticalSection(LPCRITICAL_SECTION section) { section->Enter(); }
inline void LeaveCriticalSection(LPCRITICAL_SECTION section) { section->Leave(); }
