/*
 * Holds the program's one message queue and decides when input enters it. PeekMessageA first pumps
 * SDL or the script, whose translation comes back through PostInputMessage, and then searches the
 * queue in order. The state sits in one Queue under one mutex that is not recursive, so pumping
 * and calls to window procedures happen with it unlocked. Quitting is a flag, reported only when
 * no queued message matches. Waiting threads are woken through a condition variable and, for SDL,
 * through a pushed event.
 */
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/kernel/program_focus.h"
#include "platform/user/user_state.h"

namespace {

struct ScriptItem {
    ScriptedEvent event;
    bool idleSeen = false;  // for kIdle: the program has been idle since it came first
};

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MSG> messages;
    // A flag rather than a queued message, so that messages posted after PostQuitMessage are still
    // delivered before WM_QUIT.
    bool quit = false;
    int quitCode = 0;

    bool scripted = false;
    SIZE desktop{1024, 768};
    std::deque<ScriptItem> script;

    bool active = false;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// The range includes both ends. A message posted with a null window passes only when the filter
// window is null too.
bool Matches(const MSG& m, HWND window, UINT low, UINT high) {
    if (window && m.hwnd != window) return false;
    if (low == 0 && high == 0) return true;
    return m.message >= low && m.message <= high;
}

// Scripted events up to the next idle mark that the program has not yet
// passed; the translation posts the messages.
void PumpScript() {
    for (;;) {
        ScriptedEvent event;
        {
            Queue& q = TheQueue();
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.script.empty()) return;
            ScriptItem& front = q.script.front();
            if (front.event.kind == ScriptedEvent::kIdle) {
                // An idle mark holds back everything behind it. With a mark and then the text "a",
                // the first PeekMessageA stops here, finds nothing, sets idleSeen and answers
                // FALSE; the second removes the mark and returns WM_CHAR 97.
                if (!front.idleSeen) return;
                q.script.pop_front();
                continue;
            }
            event = std::move(front.event);
            q.script.pop_front();
        }
        // The event has already left the script, so if there is no input window it is lost, not
        // kept for later.
        TranslateInput(InputWindow(), event);
    }
}

void PumpInput() {
    if (IsScriptedInput()) {
        PumpScript();
    } else {
        PumpSdlEvents();
    }
}

// The program found nothing to do: a waiting idle mark is passed.
void NoteIdle(Queue& q) {
    // The caller must hold the mutex. Only a mark at the very front counts; one behind other
    // events has not been reached yet.
    if (!q.script.empty() && q.script.front().event.kind == ScriptedEvent::kIdle) {
        q.script.front().idleSeen = true;
    }
}

}  // namespace

// Also clears a pending quit, so that an earlier run's PostQuitMessage cannot end the next one.
// The active state is left as it was.
void UseScriptedInput(SIZE desktop) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.scripted = true;
    q.desktop = desktop;
    q.script.clear();
    q.messages.clear();
    q.quit = false;
    q.quitCode = 0;
}

void UseSdlInput() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.scripted = false;
    q.script.clear();
}

bool IsScriptedInput() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.scripted;
}

SIZE ScriptDesktop() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.desktop;
}

void AppendScript(const std::vector<ScriptedEvent>& events) {
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        for (const ScriptedEvent& e : events) q.script.push_back(ScriptItem{e});
    }
    q.posted.notify_all();
}

int ScriptEventsLeft() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return static_cast<int>(q.script.size());
}

// A null window is ignored here, whereas PostMessageA takes it as a message for the queue itself.
void PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window) return;
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    q.messages.push_back(m);
}

void PostToQueueFront(const MSG& msg) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.messages.push_front(msg);
}

// Keeps the order of the remaining messages. Without this, a destroyed window's handle could still
// come out of the queue.
void DropMessagesFor(HWND window) {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    std::erase_if(q.messages, [&](const MSG& m) { return m.hwnd == window; });
}

// Does nothing when the program is already active. The flag is set before WM_ACTIVATEAPP is sent,
// so a nested call from the window procedure returns at once, and the lock is released first
// because that procedure may post messages.
void ActivateFor(HWND window) {
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.active) return;
        q.active = true;
    }
    SetProgramActive(true);
    // Sent, as Windows does when a shown window takes the foreground.
    SendToWindow(window, WM_ACTIVATEAPP, TRUE, 0);
}

void DeactivateQuietly() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.active = false;
    SetProgramActive(false);
}

// Focus changes from the input side: a message only when the state changes.
void SetActiveFromInput(HWND window, bool active) {
    {
        Queue& q = TheQueue();
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.active == active) return;
        q.active = active;
    }
    SetProgramActive(active);
    PostInputMessage(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    // Must come before the lock, since pumping takes the mutex itself.
    PumpInput();
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    for (auto it = q.messages.begin(); it != q.messages.end(); ++it) {
        if (!Matches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        // The message was copied above, and the function returns right after erasing, so the
        // invalidated iterator is not used again.
        if (removeFlags & PM_REMOVE) q.messages.erase(it);
        return TRUE;
    }
    // Reached when nothing queued passed the filter. A window filter never sees WM_QUIT, and a
    // range must include it. Without PM_REMOVE the flag stays set and WM_QUIT is reported again.
    if (q.quit && (!window) &&
        ((filterMin == 0 && filterMax == 0) || (WM_QUIT >= filterMin && WM_QUIT <= filterMax))) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = static_cast<WPARAM>(q.quitCode);
        if (removeFlags & PM_REMOVE) q.quit = false;
        return TRUE;
    }
    NoteIdle(q);
    return FALSE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !IsLiveWindow(window)) return FALSE;
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        MSG m;
        m.hwnd = window;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        q.messages.push_back(m);
    }
    // The receiver may be waiting on the condition variable or inside SDL, so both are woken,
    // after the message is in the queue.
    q.posted.notify_all();
    WakeSdlWait();
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    Queue& q = TheQueue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.quit = true;
        q.quitCode = exitCode;
    }
    q.posted.notify_all();
    WakeSdlWait();
}

BOOL WaitMessage() {
    Queue& q = TheQueue();
    {
        std::unique_lock<std::mutex> lock(q.mutex);
        // Waiting counts as being idle even if messages are still queued.
        NoteIdle(q);
        if (!q.messages.empty() || q.quit) return TRUE;
        if (q.scripted) {
            q.posted.wait(lock, [&] { return !q.messages.empty() || q.quit || !q.script.empty(); });
            // A mark may have been appended during the wait, after the first check, so it is noted
            // again; the next pump can then pass it.
            NoteIdle(q);
            return TRUE;
        }
    }
    // Called without the lock: posting threads need the mutex to add the message that ends this
    // wait.
    if (WaitForSdlEvent()) return TRUE;
    std::unique_lock<std::mutex> lock(q.mutex);
    q.posted.wait(lock, [&] { return !q.messages.empty() || q.quit || q.scripted; });
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    switch (msg->wParam) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE: {
            // For these four keys the virtual-key code equals the character, Enter being 13 in
            // both, so only the message number changes. Other keys are left out because their text
            // arrives as SDL_TEXTINPUT and would otherwise be typed twice.
            MSG c = *msg;
            c.message = WM_CHAR;
            // The character comes next, before anything queued after the key.
            PostToQueueFront(c);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return SendToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

int TranslateAcceleratorA(HWND, HACCEL, MSG*) { return 0; }
