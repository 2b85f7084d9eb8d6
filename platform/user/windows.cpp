/*
 * Keeps the registered classes and live windows behind the Win32 window calls and runs window
 * procedures directly on the caller's stack. CreateWindowExA joins a class, a presentation window
 * and a WindowRecord, then sends the creation messages; DestroyWindow sends the closing ones, and
 * RemoveWindow drops the record and retires the handle. A procedure may destroy its own window
 * during a send, so after a send the code goes back to the handle and looks the window up again
 * instead of using an old record pointer. The mutex covers the window list but not the classes or
 * the shown order.
 */
#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/crt/codepage.h"
#include "platform/ddraw/sdl_window.h"
#include "platform/gdi/gdi_text.h"
#include "platform/user/user_state.h"

namespace {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
};

// Nothing removes a class, so the count that RegisterClassExA builds its atoms from only grows.
std::vector<WindowClass>& Classes() {
    static std::vector<WindowClass> classes;
    return classes;
}

// Live windows in order of creation; the lock is for other threads' lookups.
std::mutex windowsMutex;
// The record stores its handle as a plain pointer, so erasing a record does not free the
// presentation window. A handle is either in this list or in the Graveyard, which keeps the two
// destructors from freeing it twice.
struct WindowList : std::vector<std::unique_ptr<WindowRecord>> {
    // Windows nobody destroyed end with the process.
    ~WindowList() {
        for (const auto& r : *this) DestroyPresentationWindow(r->hwnd);
    }
};
WindowList& Windows() {
    static WindowList windows;
    return windows;
}
// Most recently shown first.
std::vector<HWND>& ShownOrder() {
    static std::vector<HWND> order;
    return order;
}

// Destroyed windows keep their handle's memory until the process ends, so a
// handle kept elsewhere never points at freed or reused memory.
struct Graveyard {
    std::vector<HWND> handles;
    ~Graveyard() {
        for (HWND h : handles) DestroyPresentationWindow(h);
    }
};
Graveyard& DeadWindows() {
    static Graveyard graveyard;
    return graveyard;
}

bool SameName(std::string_view a, std::string_view b) { return CompareNoCaseCp1250(a, b) == 0; }

// The pointer leads into the vector and lasts until the next registration may move it. Classes are
// found by text: a small integer in place of a name finds nothing.
const WindowClass* FindClass(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (const WindowClass& c : Classes()) {
        if (SameName(c.name, name)) return &c;
    }
    return nullptr;
}

// ShowWindow calls this before inserting, so a window stands in the order at most once.
void ForgetShown(HWND window) {
    auto& order = ShownOrder();
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

// Removes the record and retires the handle.
void RemoveWindow(HWND window) {
    {
        // The lock ends with this block because the calls further down leave this code, and a
        // lookup such as FindWindowRecord takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(windowsMutex);
        auto& windows = Windows();
        windows.erase(std::remove_if(windows.begin(), windows.end(),
                                     [&](const auto& r) { return r->hwnd == window; }),
                      windows.end());
    }
    ForgetShown(window);
    DropMessagesFor(window);
    DetachPresentationWindow(window);
    DeadWindows().handles.push_back(window);
    bool none;
    {
        // The answer is taken under the lock and acted on after it, for the same reason as above.
        std::lock_guard<std::mutex> lock(windowsMutex);
        none = Windows().empty();
    }
    if (none) DeactivateQuietly();
}

}  // namespace

// The pointer outlives the lock. It stays valid while other windows come and go, since the list
// moves unique_ptrs and not the records, and ends when RemoveWindow erases this window.
WindowRecord* FindWindowRecord(HWND window) {
    if (!window) return nullptr;
    std::lock_guard<std::mutex> lock(windowsMutex);
    for (const auto& r : Windows()) {
        if (r->hwnd == window) return r.get();
    }
    return nullptr;
}

bool IsLiveWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

BOOL IsWindow(HWND window) { return IsLiveWindow(window) ? TRUE : FALSE; }

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const WindowRecord* r = FindWindowRecord(window);
    if (!r || !r->proc) return 0;
    // The record may go while the procedure runs (WM_CLOSE destroys it).
    const WNDPROC proc = r->proc;
    // No lock is held here, so the procedure is free to create, show or destroy windows.
    return proc(window, message, wParam, lParam);
}

HWND LiveWindowShowing(const void* sdlWindow) {
    std::lock_guard<std::mutex> lock(windowsMutex);
    for (const auto& r : Windows()) {
        if (SdlWindowOf(r->hwnd) == sdlWindow) return r->hwnd;
    }
    return nullptr;
}

// Hiding or destroying the front window takes it out of the order, and input passes to the one
// shown before it.
HWND InputWindow() {
    const auto& order = ShownOrder();
    return order.empty() ? nullptr : order.front();
}

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    // A name already registered, in whatever letter case, is refused with 0, and the first
    // procedure stays.
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IS_INTRESOURCE(windowClass->lpszClassName) || !*windowClass->lpszClassName ||
        FindClass(windowClass->lpszClassName)) {
        return 0;
    }
    Classes().push_back(WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc});
    // The size is read after the push: the first class gets 0xC001, the second 0xC002.
    return static_cast<ATOM>(0xC000 + Classes().size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    const WindowClass* wc = FindClass(className);
    if (!wc) return nullptr;
    if (width == CW_USEDEFAULT || width <= 0) width = 640;
    if (height == CW_USEDEFAULT || height <= 0) height = 480;
    const std::string title = windowName ? windowName : "";
    HWND hwnd = IsScriptedInput() ? CreateWindowlessPresentation(width, height, ScriptDesktop())
                                  : CreatePresentationWindow(Cp1250ToUtf8(title).c_str(), width,
                                                             height, false, false);
    if (!hwnd) return nullptr;

    auto record = std::make_unique<WindowRecord>();
    record->hwnd = hwnd;
    // The procedure is copied before a message is sent, as a handler that registers a class could
    // move what wc points to.
    record->proc = wc->proc;
    record->title = title;
    record->style = style;
    record->exStyle = exStyle;
    {
        std::lock_guard<std::mutex> lock(windowsMutex);
        // The record must be listed before WM_NCCREATE, because SendToWindow finds the procedure
        // through it.
        Windows().push_back(std::move(record));
    }

    // This structure and the title it points to live on the stack, so a handler must copy what it
    // wants to keep.
    CREATESTRUCTA create;
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x == CW_USEDEFAULT ? 0 : x;
    create.y = y == CW_USEDEFAULT ? 0 : y;
    create.style = static_cast<LONG>(style);
    create.lpszName = title.c_str();
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    const LPARAM lp = reinterpret_cast<LPARAM>(&create);
    if (!SendToWindow(hwnd, WM_NCCREATE, 0, lp)) {
        // A refused window gets WM_NCDESTROY without WM_DESTROY. The flag makes a DestroyWindow
        // call from that handler return FALSE, so the removal happens once.
        if (WindowRecord* r = FindWindowRecord(hwnd)) {
            r->destroying = true;
            SendToWindow(hwnd, WM_NCDESTROY, 0, 0);
            RemoveWindow(hwnd);
        }
        return nullptr;
    }
    // The handler can return TRUE and still have destroyed the window.
    if (!IsLiveWindow(hwnd)) return nullptr;
    if (SendToWindow(hwnd, WM_CREATE, 0, lp) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsLiveWindow(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL DestroyWindow(HWND window) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r || r->destroying) return FALSE;
    // Set before the messages, so a nested DestroyWindow returns FALSE. The record stays listed
    // during both messages, and handlers can still read properties and the title.
    r->destroying = true;
    SendToWindow(window, WM_DESTROY, 0, 0);
    SendToWindow(window, WM_NCDESTROY, 0, 0);
    RemoveWindow(window);
    return TRUE;
}

// The result is whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int showCommand) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r) return FALSE;
    const bool was = r->visible;
    const bool show = showCommand != SW_HIDE;
    r->visible = show;
    ShowPresentationWindow(window, show);
    if (!show) {
        ForgetShown(window);
        return was ? TRUE : FALSE;
    }
    // Showing a window that is already visible also moves it to the front.
    ForgetShown(window);
    ShownOrder().insert(ShownOrder().begin(), window);
    if (!r->shownOnce) {
        // Set before sending, so a ShowWindow call inside the WM_SIZE handler does not send the
        // first size again.
        r->shownOnce = true;
        const SIZE size = SIZE{window->clientWidth, window->clientHeight};
        // Width goes in the low word and height in the high one: 640 by 480 gives 0x01E00280.
        SendToWindow(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
        const POINT origin = WindowClientOrigin(window);
        if (IsLiveWindow(window)) SendToWindow(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if (IsLiveWindow(window)) ActivateFor(window);
    return was ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND window, LPCSTR text) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r) return FALSE;
    r->title = text ? text : "";
    // The record keeps the Windows-1250 text while SDL gets UTF-8. A window without an SDL window
    // changes its record alone.
    if (SDL_Window* w = SdlWindowOf(window)) SDL_SetWindowTitle(w, Cp1250ToUtf8(r->title).c_str());
    return TRUE;
}

int GetWindowTextA(HWND window, LPSTR text, int size) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r || !text || size <= 0) return 0;
    // One byte is left for the zero: "Window" into 5 bytes gives "Wind" and returns 4.
    const int n = std::min<int>(size - 1, static_cast<int>(r->title.size()));
    std::copy_n(r->title.data(), n, text);
    text[n] = '\0';
    return n;
}

// The rectangle stays as it is, since CreateWindowExA hands width and height to the presentation
// window with no frame added.
BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect ? TRUE : FALSE; }

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_NCCREATE:
            // Zero here would make CreateWindowExA give the window up.
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return 0;
    }
}

BOOL SetPropA(HWND window, LPCSTR name, HANDLE data) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r || !name || IS_INTRESOURCE(name)) return FALSE;
    // Replacing in place keeps one entry per name, so RemovePropA can stop at its first match.
    for (auto& p : r->properties) {
        if (SameName(p.first, name)) {
            p.second = data;
            return TRUE;
        }
    }
    r->properties.emplace_back(name, data);
    return TRUE;
}

HANDLE GetPropA(HWND window, LPCSTR name) {
    const WindowRecord* r = FindWindowRecord(window);
    if (!r || !name || IS_INTRESOURCE(name)) return nullptr;
    for (const auto& p : r->properties) {
        if (SameName(p.first, name)) return p.second;
    }
    return nullptr;
}

HANDLE RemovePropA(HWND window, LPCSTR name) {
    WindowRecord* r = FindWindowRecord(window);
    if (!r || !name || IS_INTRESOURCE(name)) return nullptr;
    for (auto it = r->properties.begin(); it != r->properties.end(); ++it) {
        if (SameName(it->first, name)) {
            HANDLE data = it->second;
            r->properties.erase(it);
            return data;
        }
    }
    return nullptr;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint || !IsLiveWindow(window)) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = GetDC(window);
    // No update region is tracked; the whole client area counts as needing paint.
    paint->rcPaint = RECT{0, 0, window->clientWidth, window->clientHeight};
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (!paint) return FALSE;
    if (paint->hdc) ReleaseDC(window, paint->hdc);
    return TRUE;
}
