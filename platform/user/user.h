#pragma once
// The Win32 window, message and pointer calls the program uses. Windows are
// the SDL windows of platform/ddraw/presentation.h; the program's one
// message queue merges translated SDL events (or, headless, a script of
// events: scripted_input.h) with the messages the program posts.

#include <cstdint>

#include "platform/crt/win_types.h"
#include "platform/dib/gdi_object.h"
#include "platform/gdi/gdi.h"
#include "platform/resources/resources.h"

using ATOM = WORD;
struct MenuObject;
using HMENU = MenuObject*;
struct IconObject;
using HICON = IconObject*;
using HCURSOR = HICON;
struct AcceleratorTable;
using HACCEL = AcceleratorTable*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;

// Key flags of the mouse messages' wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;

// WM_SIZE's wParam.
constexpr WPARAM SIZE_RESTORED = 0;

// Virtual keys of WM_KEYDOWN: letters and digits are their upper-case ASCII
// codes ('A' 0x41, '0' 0x30).
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_F1 = 0x70;

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// The light grey stock brush; our GDI has none, so it gives null.
constexpr int LTGRAY_BRUSH = 1;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize = 0;
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};
constexpr UINT kWndClassExASize = 48;

// What WM_NCCREATE and WM_CREATE carry in lParam.
struct CREATESTRUCTA {
    LPVOID lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<DWORD>(static_cast<WORD>(low))) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
// The signed coordinates of a mouse or move message.
constexpr int GET_X_LPARAM(LPARAM v) {
    return static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(v)));
}
constexpr int GET_Y_LPARAM(LPARAM v) {
    return static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(v)));
}

// Window classes: names compare without regard to case. 0 when the record
// lacks a procedure or a name, or the name is taken.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);

// Sends WM_NCCREATE and WM_CREATE before it returns; null when the class is
// unknown, SDL's video cannot start, WM_NCCREATE answers FALSE or WM_CREATE
// -1 (the window is destroyed again). The size is the client area's: our
// windows have no frame of their own (the window manager adds it outside).
// CW_USEDEFAULT centres the window and, for the size, gives 640 x 480.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Sends WM_DESTROY and WM_NCDESTROY, drops the window's properties and the
// messages posted to it. FALSE for a window that does not exist.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// SW_HIDE hides, anything else shows. The first showing sends WM_SIZE and
// WM_MOVE; a window that becomes visible while the program is inactive
// makes it active (WM_ACTIVATEAPP TRUE). The previous visibility.
BOOL ShowWindow(HWND window, int showCommand);
// Whatever style: the client rectangle is the window's (see CreateWindowExA).
// The title in Windows-1250; the SDL window shows it in UTF-8.
BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most size - 1 bytes and a zero; the length copied.
int GetWindowTextA(HWND window, LPSTR text, int size);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// WM_NCCREATE answers TRUE, WM_CLOSE destroys the window, WM_PAINT
// validates; everything else answers 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window properties; names compare without regard to case.
BOOL SetPropA(HWND window, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// The message queue. PeekMessageA first takes in the pending input, then
// removes (PM_REMOVE) or copies the first message that matches the window
// (null: any) and the range (0, 0: all). WM_QUIT comes once the queue holds
// nothing else.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR for the keys that type a control character (Backspace 8,
// Tab 9, Enter 13, Escape 27); text comes as WM_CHAR of its own. TRUE when
// it posted one.
BOOL TranslateMessage(const MSG* msg);
// Calls the window's procedure; 0 for a message without a live window.
LRESULT DispatchMessageA(const MSG* msg);
// From any thread. A null window posts a message for the queue itself.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Blocks until input arrives or a message is posted.
BOOL WaitMessage();
// The program makes no accelerator tables, so nothing is ever translated.
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);

// The pointer. The window class and SetCursor choose whether the system
// pointer shows over the program's windows; positions are screen
// coordinates (full screen: the primary surface's pixels).
constexpr WORD kIdcArrow = 32512;
inline LPCSTR IDC_ARROW = MAKEINTRESOURCEA(kIdcArrow);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// Null hides the pointer; the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);
// Moves the pointer, which sends a mouse move to the window under it.
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* point);

// Icons: the program has no icon resources; both give null.
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_SHARED = 0x8000;
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags);

constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int index);

// The font-smoothing setting, kept for the program's run only (text is
// always drawn aliased). On at start.
constexpr UINT SPI_GETFONTSMOOTHING = 0x004A;
constexpr UINT SPI_SETFONTSMOOTHING = 0x004B;
// GET writes a BOOL to pvParam; SET takes the value in uiParam.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// Kept and given back; there are no system error boxes to suppress.
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
UINT SetErrorMode(UINT mode);
