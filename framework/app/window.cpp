/*
 * Turns Win32 messages into virtual calls on Window objects. WindowProc passes a message to
 * DispatchToWindow, which finds the object through a window property, pushes a result slot, runs
 * Dispatch and reads the slot back; a -1 there sends the message on to DefWindowProcA. The binding
 * is made while CreateWindowExA is still running and ends with WM_NCDESTROY. The slot stack and
 * the pointer to the window being created are process-wide and unlocked, so creation and dispatch
 * rely on a single thread.
 */
#include "framework/app/window.h"

#include <vector>

namespace {

// The window whose CreateWindowExA is running; its first message binds it.
Window* windowBeingCreated = nullptr;

// One result slot per message being handled, innermost last.
std::vector<LRESULT>& ResultSlots() {
    static std::vector<LRESULT> slots;
    return slots;
}

}  // namespace

Window::~Window() {
    // The derived part is already gone here, so the messages DestroyWindow sends reach the
    // handlers of Window itself, not the overrides.
    if (handle_) DestroyWindow(handle_);
}

HWND Window::Create(const WindowCreateParams& p) {
    windowBeingCreated = this;
    HWND hwnd = CreateWindowExA(p.exStyle, p.className, p.title, p.style, p.x, p.y, p.width,
                                p.height, p.parent, p.menu, p.instance, p.param);
    // Still set only if no message claimed it, as when creation fails early. Left in place, it
    // would bind the next unknown window to this object. The comparison spares a pointer that
    // another Create has set meanwhile.
    if (windowBeingCreated == this) windowBeingCreated = nullptr;
    return hwnd ? handle_ : nullptr;
}

void Window::SetResult(LRESULT result) {
    if (!ResultSlots().empty()) ResultSlots().back() = result;
}

void Window::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Sign-extended, so a point left of or above the origin is negative: a low word of 0xFFFF
    // gives x = -1. Messages without coordinates ignore both values.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
        case WM_CREATE:
            OnCreate(reinterpret_cast<const CREATESTRUCTA*>(lParam));
            break;
        case WM_DESTROY:
            OnDestroy();
            break;
        case WM_CLOSE:
            OnClose();
            break;
        case WM_PAINT: {
            PaintRecord record;
            record.window = window;
            // BeginPaint validates the update region; without it the system would keep sending
            // WM_PAINT. This is why the default OnPaint can leave the result at 0.
            BeginPaint(window, &record.paint);
            OnPaint(record);
            EndPaint(window, &record.paint);
            break;
        }
        case WM_NOTIFY:
            OnNotify(lParam);
            break;
        case WM_COMMAND:
            OnCommand(wParam, HIWORD(wParam), lParam);
            break;
        case WM_LBUTTONDOWN:
            OnLButtonDown(x, y, wParam);
            break;
        case WM_LBUTTONUP:
            OnLButtonUp(x, y, wParam);
            break;
        case WM_RBUTTONDOWN:
            OnRButtonDown(x, y, wParam);
            break;
        case WM_RBUTTONUP:
            OnRButtonUp(x, y, wParam);
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(x, y, wParam);
            break;
        case WM_SIZE:
            OnSize(wParam, LOWORD(static_cast<std::uintptr_t>(lParam)),
                   HIWORD(static_cast<std::uintptr_t>(lParam)));
            break;
        case WM_MOVE:
            OnMove(x, y);
            break;
        case WM_CHAR:
            OnChar(wParam, lParam);
            break;
        case WM_KEYDOWN:
            OnKeyDown(wParam, lParam);
            break;
        default:
            OnOtherMessage(message, wParam, lParam);
            break;
    }
}

void Window::OnCreate(const CREATESTRUCTA*) { NotHandled(); }
void Window::OnDestroy() { NotHandled(); }
void Window::OnClose() { NotHandled(); }
void Window::OnPaint(PaintRecord&) {}
void Window::OnNotify(LPARAM) { NotHandled(); }
void Window::OnCommand(WPARAM, int, LPARAM) { NotHandled(); }
void Window::OnLButtonDown(int, int, WPARAM) { NotHandled(); }
void Window::OnLButtonUp(int, int, WPARAM) { NotHandled(); }
void Window::OnRButtonDown(int, int, WPARAM) { NotHandled(); }
void Window::OnRButtonUp(int, int, WPARAM) { NotHandled(); }
void Window::OnMouseMove(int, int, WPARAM) { NotHandled(); }
void Window::OnSize(WPARAM, int, int) { NotHandled(); }
void Window::OnMove(int, int) { NotHandled(); }
void Window::OnChar(WPARAM, LPARAM) { NotHandled(); }
void Window::OnKeyDown(WPARAM, LPARAM) { NotHandled(); }
void Window::OnOtherMessage(UINT, WPARAM, LPARAM) { NotHandled(); }

Window* WindowFromHandle(HWND window) {
    if (auto* bound = static_cast<Window*>(GetPropA(window, kWindowObjectProperty))) return bound;
    Window* created = windowBeingCreated;
    if (!created || !IsWindow(window)) return nullptr;
    SetPropA(window, kWindowObjectProperty, created);
    created->handle_ = window;
    // Cleared at once, so that a child window created inside a handler, such as a control made in
    // OnCreate, is not bound to this object as well.
    windowBeingCreated = nullptr;
    return created;
}

LRESULT DispatchToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* object = WindowFromHandle(window);
    if (!object) return -1;
    auto& slots = ResultSlots();
    slots.push_back(0);
    struct Pop {
        std::vector<LRESULT>& slots;
        // Runs after the return value has been read, and also when a handler throws, so the
        // enclosing message finds its own slot on top again.
        ~Pop() { slots.pop_back(); }
    } pop{slots};
    object->Dispatch(window, message, wParam, lParam);
    // The last message a window gets. The object is written to after Dispatch, so a handler must
    // not delete it. With the handle cleared, the destructor does not destroy the window a second
    // time.
    if (message == WM_NCDESTROY) {
        RemovePropA(window, kWindowObjectProperty);
        object->handle_ = nullptr;
    }
    return slots.back();
}

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DispatchToWindow(window, message, wParam, lParam);
    // Because -1 means "not handled", a handler cannot return -1 itself: an OnCreate that sets it
    // gets the default answer and does not stop the creation.
    return result == -1 ? DefWindowProcA(window, message, wParam, lParam) : result;
}

void FillWindowClass(WNDPROC procedure, WNDCLASSEXA* windowClass, LPCSTR className,
                     HINSTANCE instance) {
    *windowClass = WNDCLASSEXA{};
    windowClass->cbSize = kWndClassExASize;
    windowClass->lpfnWndProc = procedure;
    windowClass->hInstance = instance;
    windowClass->hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass->lpszClassName = className;
}

// Reads hInstance from the record, so FillWindowClass has to run first; run afterwards, it would
// also wipe the icons.
void LoadWindowIcons(int resourceId, WNDCLASSEXA* windowClass) {
    const LPCSTR id = MAKEINTRESOURCEA(static_cast<WORD>(resourceId));
    windowClass->hIcon = LoadIconA(windowClass->hInstance, id);
    windowClass->hIconSm = static_cast<HICON>(LoadImageA(windowClass->hInstance, id, IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}
