// Input: SDL's events and the script become messages; the pointer calls.

#include <SDL.h>

#include <mutex>

#include "platform/crt/codepage.h"
#include "platform/ddraw/sdl_window.h"
#include "platform/user/user_state.h"

// Completes the type that user.h only forward-declares, so that an object of it can exist. It has
// no data because a cursor handle here is just an address compared with null.
struct IconObject {};

namespace {

// Guards cursorScreen and currentCursor. It is not recursive, so ClientPoint, which takes it, must
// not be called while it is held.
std::mutex pointerMutex;
// Changed by the button events in Translate and sent as wParam with each mouse message, so a move
// during a drag still says which buttons are down.
WPARAM buttons = 0;  // MK_ flags held down
POINT cursorScreen;  // the pointer's last position on the screen
IconObject arrow;
HCURSOR currentCursor = &arrow;

// The static makes the registration happen once, on the first call. SDL answers (Uint32)-1 when it
// has no event numbers left, which WakeSdlWait checks for.
Uint32 WakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool SdlVideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

HWND WindowOfSdl(Uint32 id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    return w ? LiveWindowShowing(w) : nullptr;
}

// The client point of an input point, and where that is on the screen.
// SDL's events on a window with a renderer come mapped to the picture
// already (inPicture); other points are window pixels.
POINT ClientPoint(HWND window, int x, int y, bool inPicture) {
    // Both mappings give a client point. The returned point goes into the message, while
    // cursorScreen gets the same point moved by the window's origin: client (10, 20) in a window
    // whose client area starts at (100, 50) is stored as (110, 70). Full screen the two are equal.
    const POINT p = inPicture ? MapSdlMouse(window, POINT{x, y})
                              : MapWindowToScreen(window, POINT{x, y});
    POINT screen = p;
    if (!IsFullScreenWindow(window)) {
        const POINT origin = WindowClientOrigin(window);
        screen.x += origin.x;
        screen.y += origin.y;
    }
    std::lock_guard<std::mutex> lock(pointerMutex);
    cursorScreen = screen;
    return p;
}

// Other buttons, such as the middle one (2), give 0, and Translate then drops the event before it
// touches the pointer position.
WPARAM ButtonFlag(int button) { return button == 1 ? MK_LBUTTON : button == 3 ? MK_RBUTTON : 0; }

// Letters, digits, F1 to F12 and keypad 1 to 9 are consecutive in SDL's key codes, so an offset is
// enough: SDLK_c is 2 past SDLK_a and gives 'C' (0x43), SDLK_F5 gives 0x74. Keys without an
// equivalent here give 0, which Translate ignores.
WPARAM VirtualKeyOfSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<WPARAM>(key - SDLK_KP_1);
    // Keypad 0 needs its own case because SDL numbers it after keypad 9, not before keypad 1.
    switch (key) {
        case SDLK_KP_0:
            return VK_NUMPAD0;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_PAGEUP:
            return VK_PRIOR;
        case SDLK_PAGEDOWN:
            return VK_NEXT;
        case SDLK_END:
            return VK_END;
        case SDLK_HOME:
            return VK_HOME;
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_INSERT:
            return VK_INSERT;
        case SDLK_DELETE:
            return VK_DELETE;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VK_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VK_CONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        default:
            return 0;
    }
}

void Translate(HWND window, const ScriptedEvent& event, bool inPicture);

// The window of a mouse event, and whether SDL mapped its point to the
// picture. A move without a window (a warp while no window has the mouse,
// as on SDL's dummy driver) goes to the input window in window pixels.
HWND WindowOfMouse(Uint32 id, bool* inPicture) {
    HWND window = WindowOfSdl(id);
    *inPicture = window && SdlMapsMouse(window);
    // Only id 0 falls back to the input window. A nonzero id that belongs to no live window gives
    // null, so the event is dropped rather than sent to the wrong window.
    return window ? window : id == 0 ? InputWindow() : nullptr;
}

// Turns an SDL event into the same ScriptedEvent a test script would hold, so Translate is the
// single place where messages are made. Events not listed, including the one WakeSdlWait pushes,
// end here without a message.
void TranslateSdlEvent(const SDL_Event& e) {
    ScriptedEvent in;
    HWND window = nullptr;
    bool inPicture = false;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            window = WindowOfMouse(e.motion.windowID, &inPicture);
            in = ScriptedEvent::MouseMove(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            window = WindowOfMouse(e.button.windowID, &inPicture);
            in = e.type == SDL_MOUSEBUTTONDOWN
                     ? ScriptedEvent::ButtonDown(e.button.button, e.button.x, e.button.y)
                     : ScriptedEvent::ButtonUp(e.button.button, e.button.x, e.button.y);
            break;
        case SDL_TEXTINPUT:
            window = WindowOfSdl(e.text.windowID);
            in = ScriptedEvent::Text(e.text.text);
            break;
        case SDL_KEYDOWN:
            window = WindowOfSdl(e.key.windowID);
            in = ScriptedEvent::KeyDown(VirtualKeyOfSdl(e.key.keysym.sym), e.key.repeat != 0);
            break;
        case SDL_WINDOWEVENT:
            window = WindowOfSdl(e.window.windowID);
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    in = ScriptedEvent::Of(ScriptedEvent::kFocusGained);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    in = ScriptedEvent::Of(ScriptedEvent::kFocusLost);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    in = ScriptedEvent::Of(ScriptedEvent::kCloseRequest);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    in = ScriptedEvent::Moved(e.window.data1, e.window.data2);
                    break;
                // Returns instead of breaking: these two cause drawing only, and no message is
                // posted.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The picture is drawn again at its new scale.
                    RepaintPresentationWindow(window);
                    return;
                default:
                    return;
            }
            break;
        case SDL_QUIT:
            // SDL_QUIT names no window, so the close request goes to the input window.
            window = InputWindow();
            in = ScriptedEvent::Of(ScriptedEvent::kCloseRequest);
            break;
        default:
            return;
    }
    if (window) Translate(window, in, inPicture);
}

void Translate(HWND window, const ScriptedEvent& event, bool inPicture) {
    // The window may be null or already destroyed by the time its event is translated; such an
    // event is dropped.
    if (!window || !IsLiveWindow(window)) return;
    switch (event.kind) {
        case ScriptedEvent::kMouseMove: {
            const POINT p = ClientPoint(window, event.x, event.y, inPicture);
            // MAKELPARAM keeps the low 16 bits of each coordinate, so a point left of or above the
            // client area survives: x = -1 is packed as 0xFFFF and GET_X_LPARAM reads it back as
            // -1.
            PostInputMessage(window, WM_MOUSEMOVE, buttons, MAKELPARAM(p.x, p.y));
            break;
        }
        case ScriptedEvent::kButtonDown:
        case ScriptedEvent::kButtonUp: {
            const WPARAM flag = ButtonFlag(event.button);
            if (!flag) return;
            const bool down = event.kind == ScriptedEvent::kButtonDown;
            const POINT p = ClientPoint(window, event.x, event.y, inPicture);
            // Updated before the message is posted, so a button's own flag is set in its down
            // message and clear in its up message. Holding left (1) and pressing right sends 3;
            // releasing left then sends 2.
            buttons = down ? (buttons | flag) : (buttons & ~flag);
            const UINT message = flag == MK_LBUTTON ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                                                    : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
            PostInputMessage(window, message, buttons, MAKELPARAM(p.x, p.y));
            break;
        }
        case ScriptedEvent::kText:
            for (char c : Utf8ToCp1250(event.text)) {
                // One message for each Windows-1250 byte. Without the cast to unsigned char, a
                // byte above 0x7F would be sign-extended where char is signed, and 0xE1 would
                // arrive as a huge wParam.
                PostInputMessage(window, WM_CHAR, static_cast<unsigned char>(c), 1);
            }
            break;
        case ScriptedEvent::kKeyDown:
            if (event.key == 0) return;
            // The low bits of lParam are the repeat count, 1. Bit 30 says the key was already
            // down, so a held key sends 0x40000001.
            PostInputMessage(window, WM_KEYDOWN, event.key,
                             event.repeat ? static_cast<LPARAM>(1 | (1 << 30)) : 1);
            break;
        case ScriptedEvent::kFocusGained:
        case ScriptedEvent::kFocusLost:
            SetActiveFromInput(window, event.kind == ScriptedEvent::kFocusGained);
            break;
        case ScriptedEvent::kCloseRequest:
            PostInputMessage(window, WM_CLOSE, 0, 0);
            break;
        case ScriptedEvent::kMoved:
            // A window without an SDL window has nowhere else to keep its position, so it is
            // stored in the window before WM_MOVE is posted.
            if (!SdlWindowOf(window)) {
                window->windowlessX = event.x;
                window->windowlessY = event.y;
            }
            PostInputMessage(window, WM_MOVE, 0, MAKELPARAM(event.x, event.y));
            break;
        // PumpScript takes idle marks off the script itself, so a mark passed in here has nothing
        // to do.
        case ScriptedEvent::kIdle:
            break;
    }
}

}  // namespace

// Scripted points are window pixels, never mapped by SDL beforehand, hence false.
void TranslateInput(HWND window, const ScriptedEvent& event) { Translate(window, event, false); }

void PumpSdlEvents() {
    if (!SdlVideoRunning()) return;
    FlushPresentation();
    // SDL_PeepEvents only reads what is already queued, so the events must be gathered first. The
    // loop then empties SDL's queue, and each event may post several messages or none.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        TranslateSdlEvent(e);
    }
}

bool WaitForSdlEvent() {
    if (!SdlVideoRunning()) return false;
    FlushPresentation();
    // With a null argument SDL leaves the event in its queue, so the next PumpSdlEvents still
    // finds and translates it. False means that SDL could not wait, and WaitMessage then waits on
    // its own condition.
    return SDL_WaitEvent(nullptr) == 1;
}

// Pushes an event with no meaning of its own, just to make SDL_WaitEvent return after another
// thread has posted a message. If it is pushed shortly before the wait begins, it stays queued and
// the wait ends at once.
void WakeSdlWait() {
    if (!SdlVideoRunning()) return;
    const Uint32 type = WakeEventType();
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    SDL_PushEvent(&e);
}

// Only the system arrow exists: a null instance and the number kIdcArrow. Anything else gives
// null, and passing that to SetCursor hides the pointer.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    const bool isArrow =
        IS_INTRESOURCE(name) && reinterpret_cast<std::uintptr_t>(name) == kIdcArrow;
    return !instance && isArrow ? &arrow : nullptr;
}

// The exchange is done under the lock, so each caller gets the cursor it really replaced. SDL is
// called after the lock is released.
HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous;
    {
        std::lock_guard<std::mutex> lock(pointerMutex);
        previous = currentCursor;
        currentCursor = cursor;
    }
    if (SdlVideoRunning()) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
    return previous;
}

BOOL SetCursorPos(int x, int y) {
    HWND window = InputWindow();
    if (!window) {
        std::lock_guard<std::mutex> lock(pointerMutex);
        cursorScreen = POINT{x, y};
        return TRUE;
    }
    // Reverses ClientPoint: screen to client by subtracting the origin, then client to window
    // pixels. With the client area at (100, 50), screen (110, 70) becomes client (10, 20).
    POINT client{x, y};
    if (!IsFullScreenWindow(window)) {
        const POINT origin = WindowClientOrigin(window);
        client.x -= origin.x;
        client.y -= origin.y;
    }
    const POINT w = MapScreenToWindow(window, client);
    if (SDL_Window* sdl = SdlWindowOf(window)) {
        // SDL reports the move as an event, which becomes the WM_MOUSEMOVE.
        SDL_WarpMouseInWindow(sdl, w.x, w.y);
        // The event from the warp is translated only at a later pump, so the position is stored
        // now; otherwise GetCursorPos would still answer the old one.
        std::lock_guard<std::mutex> lock(pointerMutex);
        cursorScreen = POINT{x, y};
    } else {
        // No SDL event will come for a windowless window, so the move is posted here. ClientPoint
        // stores the position and takes pointerMutex itself, so the lock must not be held.
        TranslateInput(window, ScriptedEvent::MouseMove(w.x, w.y));
    }
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    std::lock_guard<std::mutex> lock(pointerMutex);
    *point = cursorScreen;
    return TRUE;
}
