#pragma once
// The base of every window object: a Win32 window bound to an object with
// one virtual handler per message kind. The binding is the window property
// "PROP_CWND_PTR", made by the first message that reaches a new window
// (during CreateWindowExA) and undone on WM_NCDESTROY.
//
// A handler's result goes into the current message's result slot: a handler
// that is not overridden calls NotHandled (result -1), which makes the
// window procedure answer with DefWindowProcA; a handler that writes nothing
// answers 0.

#include "platform/user/user.h"

inline constexpr char kWindowObjectProperty[] = "PROP_CWND_PTR";

// The arguments of CreateWindowExA in one record.
struct WindowCreateParams {
    WindowCreateParams(LPCSTR className, LPCSTR title, HINSTANCE instance, HWND parent, DWORD style)
        : className(className), title(title), style(style), parent(parent), instance(instance) {}

    DWORD exStyle = 0;
    LPCSTR className = nullptr;
    LPCSTR title = nullptr;
    DWORD style = 0;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int width = CW_USEDEFAULT;
    int height = CW_USEDEFAULT;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    LPVOID param = nullptr;
};

// What OnPaint gets, between BeginPaint and EndPaint.
struct PaintRecord {
    PAINTSTRUCT paint;
    HWND window = nullptr;
};

class Window {
  public:
    Window() = default;
    // A window that still exists is destroyed.
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window for this object; the handle, or null when
    // CreateWindowExA failed. The creation messages reach this object.
    HWND Create(const WindowCreateParams& params);

    HWND Handle() const { return handle_; }
    HACCEL Accelerators() const { return accelerators_; }

    // Routes a message to the handlers below.
    virtual void Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    virtual void OnCreate(const CREATESTRUCTA* create);
    virtual void OnDestroy();
    virtual void OnClose();
    // Does nothing; the message counts as handled.
    virtual void OnPaint(PaintRecord& paint);
    virtual void OnNotify(LPARAM lParam);
    virtual void OnCommand(WPARAM wParam, int notifyCode, LPARAM lParam);
    virtual void OnLButtonDown(int x, int y, WPARAM keys);
    virtual void OnLButtonUp(int x, int y, WPARAM keys);
    virtual void OnRButtonDown(int x, int y, WPARAM keys);
    virtual void OnRButtonUp(int x, int y, WPARAM keys);
    virtual void OnMouseMove(int x, int y, WPARAM keys);
    virtual void OnSize(WPARAM sizeType, int width, int height);
    virtual void OnMove(int x, int y);
    virtual void OnChar(WPARAM code, LPARAM flags);
    virtual void OnKeyDown(WPARAM virtualKey, LPARAM flags);
    virtual void OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The current message's result slot (nothing outside a message).
    static void SetResult(LRESULT result);
    // What a handler that does not handle its message does.
    static void NotHandled() { SetResult(-1); }

  protected:
    void SetAccelerators(HACCEL table) { accelerators_ = table; }

  private:
    friend Window* WindowFromHandle(HWND window);
    friend LRESULT DispatchToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    HACCEL accelerators_ = nullptr;
};

// The procedure registered for the program's window classes.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Runs the object's Dispatch with a fresh result slot and gives the slot's
// value. Messages nested inside a handler get slots of their own, to any
// depth. -1 for a window that has no object.
LRESULT DispatchToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The object of a window; a window without one yet is bound to the object
// being created.
Window* WindowFromHandle(HWND window);

// A window class record: the procedure, the instance, the arrow cursor, the
// light grey stock brush, the class name.
void FillWindowClass(WNDPROC procedure, WNDCLASSEXA* windowClass, LPCSTR className,
                     HINSTANCE instance);
// Large and small icon from the icon resource of that id.
void LoadWindowIcons(int resourceId, WNDCLASSEXA* windowClass);
