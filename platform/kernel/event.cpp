#include "platform/kernel/event.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/crt/codepage.h"
#include "platform/kernel/state_folder.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

class EventObject : public KernelObject {
  public:
    EventObject(bool manual_reset, bool initial_state)
        : manual_reset_(manual_reset), signalled_(initial_state) {}

    DWORD Wait(DWORD ms) override {
        std::unique_lock<std::mutex> lock(mutex_);
        auto ready = [this] { return signalled_ || TakeOutsideSignal(); };
        if (ms == INFINITE) {
            while (!ready()) WaitAWhile(lock, SteadyClock::time_point::max());
        } else {
            const auto deadline = SteadyClock::now() + std::chrono::milliseconds(ms);
            while (!ready()) {
                if (SteadyClock::now() >= deadline) return WAIT_TIMEOUT;
                WaitAWhile(lock, deadline);
            }
        }
        if (!manual_reset_) signalled_ = false;
        return WAIT_OBJECT_0;
    }

    KernelObjectType Type() const override { return KernelObjectType::kEvent; }

    virtual void Set() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
        if (manual_reset_) {
            changed_.notify_all();
        } else {
            changed_.notify_one();
        }
    }

    virtual void Reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = false;
    }

  protected:
    // A signal that came from another process; taken under the lock.
    virtual bool TakeOutsideSignal() { return false; }
    // How long to block before looking for an outside signal again.
    virtual void WaitAWhile(std::unique_lock<std::mutex>& lock, SteadyClock::time_point deadline) {
        if (deadline == SteadyClock::time_point::max()) {
            changed_.wait(lock);
        } else {
            changed_.wait_until(lock, deadline);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    const bool manual_reset_;
    bool signalled_;
};

// Named events, shared with other processes through files in the event
// folder. The process that created the event holds "<name>.lock" locked; a
// signal from elsewhere is the file "<name>.signal".
class NamedEventObject : public EventObject {
  public:
    NamedEventObject(std::string name, std::string base, bool manual_reset, bool initial_state,
                     int lock_file)
        : EventObject(manual_reset, initial_state),
          name_(std::move(name)),
          signal_path_(base + ".signal"),
          lock_file_(lock_file) {}

    void Set() override {
        if (lock_file_ >= 0) {
            EventObject::Set();
            return;
        }
        // Another process's event: leave the signal for it.
        int file = open(signal_path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (file >= 0) close(file);
    }

    void Reset() override {
        unlink(signal_path_.c_str());
        EventObject::Reset();
    }

    const std::string& Name() const { return name_; }

  protected:
    ~NamedEventObject() override;

    bool TakeOutsideSignal() override {
        if (unlink(signal_path_.c_str()) != 0) return false;
        if (manual_reset_) signalled_ = true;
        return true;
    }

    void WaitAWhile(std::unique_lock<std::mutex>& lock, SteadyClock::time_point deadline) override {
        // Outside signals come as files; look again every few milliseconds.
        const auto soon = SteadyClock::now() + std::chrono::milliseconds(5);
        changed_.wait_until(lock, std::min(soon, deadline));
    }

  private:
    const std::string name_;
    const std::string signal_path_;
    const int lock_file_;  // -1 when another process owns the event
};

// The named events of this process, by name. The table does not own them.
// A forked child starts with none: the inherited ones are its parent's.
std::mutex g_named_mutex;
pid_t g_named_pid = 0;
std::map<std::string, NamedEventObject*>& NamedEvents() {
    // Never destroyed: events may be closed by static destructors at exit.
    static auto* events = new std::map<std::string, NamedEventObject*>;
    if (g_named_pid != getpid()) {
        events->clear();
        g_named_pid = getpid();
    }
    return *events;
}

NamedEventObject::~NamedEventObject() {
    std::lock_guard<std::mutex> lock(g_named_mutex);
    auto it = NamedEvents().find(name_);
    if (it != NamedEvents().end() && it->second == this) NamedEvents().erase(it);
    if (lock_file_ >= 0) close(lock_file_);
}

std::string EventFolder() {
    // An explicit state folder (tests) keeps events apart from a running copy.
    if (const char* state = std::getenv("TROVIK_STATE_DIR"); state != nullptr && *state != '\0')
        return StateFolder();
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        return runtime;
    return StateFolder();
}

std::string EventBasePath(const std::string& name) {
    std::string folder = EventFolder();
    if (folder.empty()) return {};
    std::string file = "trovik-event-";
    for (char c : name) file += (c == '/' || c == '\\' || c == '\0') ? '_' : c;
    return folder + "/" + Cp1250ToUtf8(file);
}

// Locks g_named_mutex and gives a new handle of the event of this name that
// this process has, or null. An event on its way out is waited for, since it
// still holds its lock file.
HANDLE LockAndFindNamedEvent(std::unique_lock<std::mutex>& lock, const std::string& name) {
    for (;;) {
        lock.lock();
        auto it = NamedEvents().find(name);
        if (it == NamedEvents().end()) return nullptr;
        if (it->second->TryAddRef()) return HandleOf(it->second);
        lock.unlock();
        std::this_thread::yield();
    }
}

HANDLE AddNamedEvent(NamedEventObject* event) {
    NamedEvents()[event->Name()] = event;
    return HandleOf(event);
}

EventObject* EventOf(HANDLE handle) {
    KernelObject* object = ObjectOf(handle);
    if (object == nullptr || object->Type() != KernelObjectType::kEvent) return nullptr;
    return static_cast<EventObject*>(object);
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCSTR name) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_SUCCESS);
        return HandleOf(new EventObject(manual_reset != FALSE, initial_state != FALSE));
    }
    std::unique_lock<std::mutex> lock(g_named_mutex, std::defer_lock);
    if (HANDLE existing = LockAndFindNamedEvent(lock, name)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return existing;
    }
    std::string base = EventBasePath(name);
    int lock_file = -1;
    bool elsewhere = false;
    if (!base.empty()) {
        lock_file = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_file >= 0 && flock(lock_file, LOCK_EX | LOCK_NB) != 0) {
            elsewhere = errno == EWOULDBLOCK;
            close(lock_file);
            lock_file = -1;
        }
    }
    if (elsewhere) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return AddNamedEvent(new NamedEventObject(name, base, manual_reset != FALSE, false, -1));
    }
    // A signal left by a copy that ended before us is stale.
    if (lock_file >= 0) unlink((base + ".signal").c_str());
    SetLastError(ERROR_SUCCESS);
    return AddNamedEvent(
        new NamedEventObject(name, base, manual_reset != FALSE, initial_state != FALSE, lock_file));
}

HANDLE OpenEventA(DWORD, BOOL, LPCSTR name) {
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(g_named_mutex, std::defer_lock);
    if (HANDLE existing = LockAndFindNamedEvent(lock, name)) return existing;
    std::string base = EventBasePath(name);
    bool elsewhere = false;
    if (!base.empty()) {
        int probe = open((base + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        if (probe >= 0) {
            elsewhere = flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            close(probe);
        }
    }
    if (!elsewhere) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddNamedEvent(new NamedEventObject(name, base, false, false, -1));
}

BOOL SetEvent(HANDLE event) {
    EventObject* object = EventOf(event);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    EventObject* object = EventOf(event);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Reset();
    return TRUE;
}
