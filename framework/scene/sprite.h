#pragma once
// Everything a child sees is a sprite: a counted object with a position,
// drawn through the draw engine, asked for its exit code every frame, and
// given mouse and keyboard input by the screen that holds it. Positions are
// screen coordinates.

#include "engine/config/ref_counted.h"
#include "engine/pictures/picture.h"
#include "platform/crt/win_types.h"

class Cursor;

// SetPos and MoveBy come in an integer and a double form; a class that
// overrides one form brings the other in with a using-declaration.
class PositionedObject : public RefCounted {
public:
    PositionedObject(double x, double y) : x_(x), y_(y) {}

    virtual void SetPos(POINT p);
    virtual void MoveBy(POINT delta);
    virtual void SetPos(double x, double y);
    virtual void MoveBy(double dx, double dy);
    virtual void Draw() = 0;
    virtual bool IsReady() = 0;

    double X() const { return x_; }
    double Y() const { return y_; }

protected:
    double x_;
    double y_;
};

class Sprite : public PositionedObject {
public:
    // Not paused, active, no cursor picture.
    explicit Sprite(POINT pos) : PositionedObject(pos.x, pos.y) {}
    Sprite(double x, double y) : PositionedObject(x, y) {}

    // The position rounded to the nearest integers, ties to even.
    POINT GetPos() const;

    // The cursor picture is ready (true without one).
    bool IsReady() override;
    virtual RECT GetRect() = 0;
    // Whether the screen may end now.
    virtual bool ReadyToLeave() { return true; }
    // Code 0 keeps the screen running; value -1 by default.
    virtual int GetExitCode(int* value);
    virtual void SetPaused(bool paused) { paused_ = paused; }
    virtual void SetActive(bool active) { active_ = active; }
    // Called by Screen::AddChild after the child was moved into place.
    virtual void OnAdded() {}
    virtual void Start() {}
    virtual void Stop() {}
    // Once per frame.
    virtual void Update() {}
    // Whether the point (inside GetRect) hits the sprite.
    virtual bool HitTest(POINT p) = 0;

    virtual bool WantsMouse(Cursor& /*cursor*/) { return true; }
    // False while the sprite holds the mouse (for example while dragging).
    virtual bool ReleasesMouse(Cursor& /*cursor*/) { return true; }
    virtual void OnMouseEnter(Cursor& /*cursor*/) {}
    // Whether the sprite took the move.
    virtual bool OnMouseMove(Cursor& /*cursor*/) { return true; }
    virtual void OnMouseLeave(Cursor& /*cursor*/) {}
    virtual void OnLButtonDown(Cursor& /*cursor*/) {}
    virtual void OnLButtonUp(Cursor& /*cursor*/) {}
    virtual void OnRButtonDown(Cursor& /*cursor*/) {}
    virtual void OnRButtonUp(Cursor& /*cursor*/) {}

    // code: one byte of the ANSI code page.
    virtual void OnChar(int /*code*/) {}
    virtual void OnKeyDown(int /*virtualKey*/) {}
    // Gaining or losing the keyboard; false refuses.
    virtual bool SetFocus(bool /*gain*/) { return true; }
    // The innermost focused element (a leaf answers itself).
    virtual RefPtr<Sprite> GetFocused() { return RefPtr<Sprite>(this); }
    // Gives the focus to target somewhere in the tree; null takes it away.
    virtual bool FocusObject(Sprite* target);

    // The container that directly holds element, or null.
    virtual RefPtr<Sprite> FindParent(Sprite* /*element*/) { return nullptr; }
    // Names compare case-sensitively; an unnamed sprite matches nothing.
    virtual RefPtr<Sprite> FindByName(const char* name);
    virtual void Broadcast(int /*code*/, const RefPtr<RefCounted>& /*payload*/) {}

    bool IsPaused() const { return paused_; }
    bool IsActive() const { return active_; }
    // Shown by the cursor while the sprite is hovered; null for none.
    const RefPtr<Picture>& GetCursorPicture() const { return cursorPicture_; }
    void SetCursorPicture(RefPtr<Picture> picture) { cursorPicture_ = std::move(picture); }

    // True when the sprite carries the name.
    bool HasName(const char* name) const;

protected:
    RefPtr<Picture> cursorPicture_;
    bool paused_ = false;
    bool active_ = true;
};

using SpritePtr = RefPtr<Sprite>;

// Points ref at the element's weak block.
void WeakRefTo(Sprite* element, WeakRef& ref);
