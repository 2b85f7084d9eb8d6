#pragma once
// The sprite that holds other sprites in drawing order (first = bottom).
// Draws from the bottom up, hit-tests from the top down, sends the keyboard
// to its focused child and reports the largest exit code among its
// children. Changes to the child list made while the list is being walked
// take effect when the outermost walk ends.

#include <vector>

#include "engine/sound/sound.h"
#include "framework/scene/sprite.h"

class Screen;

// Called once per screen update, before the children.
class ScreenTicker : public RefCounted {
public:
    virtual void Tick() = 0;
};

// Called in every screen update after the children's: BeginPass, Visit for
// every child (active or not), EndPass.
class ChildVisitor : public RefCounted {
public:
    // When the screen starts.
    virtual void Start() {}
    virtual void BeginPass() {}
    virtual void EndPass() {}
    virtual void Visit(Sprite& child) = 0;
};

class Screen : public Sprite {
public:
    Screen(int width, int height, POINT pos);
    ~Screen() override;

    // Moving a screen moves every child by the same amount.
    void SetPos(POINT p) override;
    void MoveBy(POINT delta) override;
    void SetPos(double x, double y) override;
    void MoveBy(double dx, double dy) override;

    // Every child when active.
    void Draw() override;
    bool IsReady() override;
    // (0, 0, application width, application height).
    RECT GetRect() override;
    bool ReadyToLeave() override;
    // The first strictly largest positive code and its child's value; 0
    // with value 0 when no child reports a positive code.
    int GetExitCode(int* value) override;
    void SetPaused(bool paused) override;
    // Starts the music, every child, then every visitor.
    void Start() override;
    void Stop() override;
    // Tickers, active children, then visitors; nothing while paused or inactive.
    void Update() override;
    // The active flag.
    bool HitTest(POINT p) override;

    bool WantsMouse(Cursor& cursor) override;
    bool ReleasesMouse(Cursor& cursor) override;
    void OnMouseEnter(Cursor& cursor) override;
    bool OnMouseMove(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
    void OnRButtonDown(Cursor& cursor) override;
    void OnRButtonUp(Cursor& cursor) override;

    void OnChar(int code) override;
    void OnKeyDown(int virtualKey) override;
    // Losing: the focused child must agree; then there is none.
    bool SetFocus(bool gain) override;
    // The focused child's answer; null without a focused child.
    RefPtr<Sprite> GetFocused() override;
    bool FocusObject(Sprite* target) override;

    RefPtr<Sprite> FindParent(Sprite* element) override;
    RefPtr<Sprite> FindByName(const char* name) override;
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;

    // The child's coordinates are relative to the screen: it is moved by the
    // screen's position, told it was added, and put on top.
    void AddChild(const RefPtr<Sprite>& child);
    void AddOnTop(const RefPtr<Sprite>& child);
    void AddAtBottom(const RefPtr<Sprite>& child);
    // False when the element is not a direct child.
    bool RemoveChild(Sprite* child);
    // Every direct child of that name; true when any was removed.
    bool RemoveByName(const char* name);
    // The element of that name anywhere in the tree, removed when it is a
    // direct child.
    bool RemoveNamedChild(const char* name);
    void RemoveAllChildren();
    void BringToFront(Sprite* child);
    void SendToBack(Sprite* child);
    void SetChildrenActive(bool active);

    // A streamed music (volume 0-100) started with the screen.
    void SetMusic(const char* wavName, int volume, bool loop);
    // The same from the sample cache.
    void SetMusicSound(const char* wavName, int volume, bool loop);
    const RefPtr<Sound>& Music() const { return music_; }

    void AddTicker(RefPtr<ScreenTicker> ticker) { tickers_.push_back(std::move(ticker)); }
    void AddVisitor(RefPtr<ChildVisitor> visitor) { visitors_.push_back(std::move(visitor)); }

    const std::vector<RefPtr<Sprite>>& Children() const { return children_; }
    const RefPtr<Sprite>& Hovered() const { return hovered_; }
    const RefPtr<Sprite>& Focused() const { return focused_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Whether no walk over the children is under way.
    bool AtRest() const { return walk_ == 1; }

protected:
    // Takes one step of the walk counter for its lifetime; the outermost one
    // applies the pending changes when it goes, also when an exception passes.
    class Walk {
    public:
        explicit Walk(Screen& screen);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        Screen& screen_;
    };

    // The child becomes the hovered one: entered, then its cursor picture shown.
    void EnterChild(const RefPtr<Sprite>& child, Cursor& cursor);
    void FlushPendingChanges();

    std::vector<RefPtr<Sprite>> children_;
    std::vector<RefPtr<Sprite>> pendingRemovals_;
    struct PendingAddition {
        RefPtr<Sprite> child;
        bool onTop;
    };
    std::vector<PendingAddition> pendingAdditions_;
    int walk_ = 1;
    RefPtr<Sprite> hovered_;
    RefPtr<Sprite> focused_;
    int width_;
    int height_;
    std::vector<RefPtr<ChildVisitor>> visitors_;
    std::vector<RefPtr<ScreenTicker>> tickers_;
    RefPtr<Sound> music_;
    bool musicLoops_ = false;
};

using ScreenPtr = RefPtr<Screen>;

// The container inside the current screen that directly holds the element
// (the current screen itself for its own children), or null.
RefPtr<Sprite> ParentInCurrentScreen(Sprite* element);
// Removes the element of that name in the current screen from the container
// that holds it; false when there is none.
bool RemoveElementByName(const char* name);
// The element is what its container in the current screen answers as focused.
bool IsFocusedInParent(Sprite* element);
