/*
 * Runs one body at a time on a system thread and keeps its handle. Start refuses while the last
 * thread runs, and otherwise closes the old handle first. The handle outlasts the thread, so its
 * exit code stays readable until then.
 */
#include "engine/files/thread.h"

#include "platform/kernel/thread.h"

Thread::~Thread() { Close(); }

void Thread::Close() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
    id_ = 0;
}

bool Thread::Start(std::function<unsigned()> body) {
    if (IsRunning()) return false;
    Close();
    DWORD id = 0;
    handle_ = CreateThreadFunction([body = std::move(body)]() -> DWORD { return body(); }, &id);
    if (handle_ == nullptr) return false;
    id_ = id;
    return true;
}

bool Thread::IsRunning() const {
    // A zero timeout only polls: the handle becomes signalled when the thread ends.
    return handle_ != nullptr && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

DWORD Thread::ExitCode() const {
    DWORD code = 0;
    if (handle_ == nullptr || !GetExitCodeThread(handle_, &code)) return 0;
    return code;
}

bool Thread::WaitForEnd(DWORD ms) const {
    return handle_ == nullptr || WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0;
}

void Thread::SetPriority(int priority) {
    if (handle_ != nullptr) SetThreadPriority(handle_, priority);
}
