/*
 * Runs a container of sprites: it passes drawing, updates, input and searches on to its children.
 * Children are kept bottom to top, so drawing goes forward and the mouse search goes backward. A
 * Walk guards loops over the children; changes asked for meanwhile are queued and applied when the
 * outermost walk ends. Mouse events go to the hovered child and keys to the focused one, and a
 * screen can itself be a child, so most calls descend through nested screens.
 */
#include "framework/scene/screen.h"

#include <algorithm>

#include "engine/config/geometry.h"
#include "framework/scene/cursor.h"
#include "framework/scene/scene_host.h"

Screen::Walk::Walk(Screen& screen) : screen_(screen) { --screen_.walk_; }

// Nested walks count 1, 0, -1, 0, 1, so the flush runs only when the outermost one ends. Flushing
// earlier would shift the list under a loop that is still running.
Screen::Walk::~Walk() {
    if (++screen_.walk_ == 1) screen_.FlushPendingChanges();
}

Screen::Screen(int width, int height, POINT pos) : Sprite(pos), width_(width), height_(height) {}

Screen::~Screen() = default;

// Children hold absolute positions, so they move by the difference: from (10, 10) to (30, 15) each
// child moves by (20, 5).
void Screen::SetPos(POINT p) {
    const POINT at = GetPos();
    const POINT delta{p.x - at.x, p.y - at.y};
    {
        Walk walk(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MoveBy(delta);
    }
    Sprite::SetPos(p);
}

void Screen::MoveBy(POINT delta) {
    Sprite::MoveBy(delta);
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MoveBy(delta);
}

void Screen::SetPos(double x, double y) {
    // Taken from the stored doubles before the base class changes them, so fractions of a pixel
    // reach the children too.
    const double dx = x - x_;
    const double dy = y - y_;
    {
        Walk walk(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MoveBy(dx, dy);
    }
    Sprite::SetPos(x, y);
}

void Screen::MoveBy(double dx, double dy) {
    Sprite::MoveBy(dx, dy);
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->MoveBy(dx, dy);
}

void Screen::Draw() {
    if (!active_) return;
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Draw();
}

bool Screen::IsReady() {
    if (!Sprite::IsReady()) return false;
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Stops at the first child that is not ready; the ones after it are not asked in this
        // call.
        if (!children_[i]->IsReady()) return false;
    }
    return true;
}

// The whole application area, whatever the screen's own size and position.
RECT Screen::GetRect() { return RECT{0, 0, SceneAppWidth(), SceneAppHeight()}; }

bool Screen::ReadyToLeave() {
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i]->ReadyToLeave()) return false;
    }
    return true;
}

// The highest positive code wins, and the first child among equals, because the comparison is
// strict. Codes 0, 2, 2 with values 5, 7, 9 give code 2 and value 7. The value pointer may be
// null.
int Screen::GetExitCode(int* value) {
    int best = 0;
    int bestValue = 0;
    {
        Walk walk(*this);
        for (std::size_t i = 0; i < children_.size(); ++i) {
            int childValue = 0;
            const int code = children_[i]->GetExitCode(&childValue);
            if (code > best) {
                best = code;
                bestValue = childValue;
            }
        }
    }
    if (value) *value = bestValue;
    return best;
}

void Screen::SetPaused(bool paused) {
    Sprite::SetPaused(paused);
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SetPaused(paused);
}

void Screen::Start() {
    if (music_) {
        music_->Play();
        if (musicLoops_) music_->SetLoop(0, -1);
    }
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Start();
    // Iterating over a copy lets a visitor change the list from its Start; the counted references
    // keep the copied visitors alive.
    const std::vector<RefPtr<ChildVisitor>> visitors = visitors_;
    for (const auto& v : visitors) v->Start();
}

void Screen::Stop() {
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Stop();
}

// Tickers run first, then the active children, then the visitors, which therefore see the children
// already updated. Visitors are shown inactive children as well. Children added or removed on the
// way take effect when the walk closes at the end.
void Screen::Update() {
    if (paused_ || !active_) return;
    Walk walk(*this);
    // Copied so that a tick may change the list. One removed during this pass still ticks in it.
    const std::vector<RefPtr<ScreenTicker>> tickers = tickers_;
    for (const auto& t : tickers) t->Tick();
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->IsActive()) children_[i]->Update();
    }
    const std::vector<RefPtr<ChildVisitor>> visitors = visitors_;
    for (const auto& v : visitors) {
        v->BeginPass();
        for (std::size_t i = 0; i < children_.size(); ++i) v->Visit(*children_[i]);
        v->EndPass();
    }
}

bool Screen::HitTest(POINT) { return active_; }

namespace {

// Inactive children are never hit, and the child's own hit test runs only for points inside its
// rectangle.
bool IsUnder(Sprite& child, POINT p) {
    return child.IsActive() && PointInRectHalfOpen(p, child.GetRect()) && child.HitTest(p);
}

}  // namespace

bool Screen::WantsMouse(Cursor& cursor) {
    if (!active_) return false;
    Walk walk(*this);
    const POINT p = cursor.GetPos();
    // Counts down from the size and uses i - 1, because an unsigned index cannot go below 0 to end
    // the loop.
    for (std::size_t i = children_.size(); i > 0; --i) {
        Sprite& child = *children_[i - 1];
        if (IsUnder(child, p) && child.WantsMouse(cursor)) return true;
    }
    return false;
}

// A nested holder can refuse through this call, and the refusal travels up through each enclosing
// screen.
bool Screen::ReleasesMouse(Cursor& cursor) { return !hovered_ || hovered_->ReleasesMouse(cursor); }

void Screen::EnterChild(const RefPtr<Sprite>& child, Cursor& cursor) {
    // Set before the callback, so that code run by OnMouseEnter already finds this child hovered.
    hovered_ = child;
    child->OnMouseEnter(cursor);
    if (child->GetCursorPicture()) cursor.SetPicture(child->GetCursorPicture());
}

// Only the topmost willing child under the cursor is entered. If it is already the hovered one,
// nothing is called.
void Screen::OnMouseEnter(Cursor& cursor) {
    Walk walk(*this);
    const POINT p = cursor.GetPos();
    for (std::size_t i = children_.size(); i > 0; --i) {
        const RefPtr<Sprite> child = children_[i - 1];
        if (!IsUnder(*child, p) || !child->WantsMouse(cursor)) continue;
        if (child != hovered_) {
            if (hovered_) {
                // Taken out of hovered_ first, so the child being left is no longer the hovered
                // one during its callback, and the local reference keeps it alive.
                RefPtr<Sprite> old = std::move(hovered_);
                old->OnMouseLeave(cursor);
            }
            EnterChild(child, cursor);
        }
        return;
    }
}

namespace {

bool MoveOver(Sprite& child, Cursor& cursor) {
    if (child.GetCursorPicture()) cursor.SetPicture(child.GetCursorPicture());
    return child.OnMouseMove(cursor);
}

}  // namespace

// A hovered child that refuses to release the mouse gets the move even when the cursor is outside
// it. Otherwise the search runs from the top down and the first taker ends it. A hovered child
// that answers false gives the mouse up: a willing child below may take it, and if none does, it
// is left.
bool Screen::OnMouseMove(Cursor& cursor) {
    if (hovered_ && !hovered_->ReleasesMouse(cursor)) {
        const RefPtr<Sprite> holder = hovered_;
        return MoveOver(*holder, cursor);
    }
    Walk walk(*this);
    const POINT p = cursor.GetPos();
    for (std::size_t i = children_.size(); i > 0; --i) {
        const RefPtr<Sprite> child = children_[i - 1];
        if (!IsUnder(*child, p)) continue;
        // Reached only when no child above the hovered one wanted the mouse.
        if (child == hovered_) {
            if (MoveOver(*child, cursor)) return true;
        } else if (child->WantsMouse(cursor)) {
            if (hovered_) {
                RefPtr<Sprite> old = std::move(hovered_);
                old->OnMouseLeave(cursor);
            }
            EnterChild(child, cursor);
            return true;
        }
    }
    if (hovered_) {
        RefPtr<Sprite> old = std::move(hovered_);
        old->OnMouseLeave(cursor);
    }
    return false;
}

void Screen::OnMouseLeave(Cursor& cursor) {
    if (!hovered_) return;
    RefPtr<Sprite> old = std::move(hovered_);
    old->OnMouseLeave(cursor);
}

void Screen::OnLButtonDown(Cursor& cursor) {
    // The press handler may change hovered_ or drop the child; this copy keeps the same sprite for
    // the focus steps below.
    const RefPtr<Sprite> pressed = hovered_;
    if (!pressed) {
        // A press on empty space clears the focus, unless the holder refuses.
        if (focused_ && focused_->SetFocus(false)) focused_ = nullptr;
        return;
    }
    pressed->OnLButtonDown(cursor);
    // Compared after the press handler, which may itself have moved the focus.
    if (focused_ == pressed) return;
    if (focused_) {
        // A refusal leaves the focus where it is, although the pressed child has already had its
        // click.
        if (!focused_->SetFocus(false)) return;
        focused_ = nullptr;
    }
    if (pressed->SetFocus(true)) focused_ = pressed;
}

void Screen::OnLButtonUp(Cursor& cursor) {
    // The local reference keeps the child alive if its handler removes it or changes the hover.
    if (const RefPtr<Sprite> h = hovered_) h->OnLButtonUp(cursor);
}

void Screen::OnRButtonDown(Cursor& cursor) {
    if (const RefPtr<Sprite> h = hovered_) h->OnRButtonDown(cursor);
}

void Screen::OnRButtonUp(Cursor& cursor) {
    if (const RefPtr<Sprite> h = hovered_) h->OnRButtonUp(cursor);
}

void Screen::OnChar(int code) {
    if (const RefPtr<Sprite> f = focused_) f->OnChar(code);
}

void Screen::OnKeyDown(int virtualKey) {
    if (const RefPtr<Sprite> f = focused_) f->OnKeyDown(virtualKey);
}

// Gaining focus succeeds without choosing a child. Losing it needs the focused child's consent,
// and a refusal is passed up.
bool Screen::SetFocus(bool gain) {
    if (gain || !focused_) return true;
    if (!focused_->SetFocus(false)) return false;
    focused_ = nullptr;
    return true;
}

// Follows the focus down through nested screens, so the answer is the innermost holder and not the
// child screen containing it.
RefPtr<Sprite> Screen::GetFocused() {
    const RefPtr<Sprite> f = focused_;
    return f ? f->GetFocused() : RefPtr<Sprite>();
}

bool Screen::FocusObject(Sprite* target) {
    if (GetFocused().get() == target) return true;
    // Clearing the focus leaves it with a holder that refuses to let go (an
    // answer field until its answer is given); another element takes it all
    // the same.
    if (focused_) {
        if (!focused_->SetFocus(false) && target == nullptr) return false;
        focused_ = nullptr;
    }
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i]->FocusObject(target)) {
            // Holds the direct child on the way to the target. Each nested screen does the same,
            // which gives the chain that GetFocused and the key events follow.
            focused_ = children_[i];
            return true;
        }
    }
    return false;
}

// All direct children are compared before any nested screen is searched. The answer is the screen
// that holds the element, or null.
RefPtr<Sprite> Screen::FindParent(Sprite* element) {
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == element) return RefPtr<Sprite>(this);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (RefPtr<Sprite> found = children_[i]->FindParent(element)) return found;
    }
    return nullptr;
}

// The screen itself is tested first, then each child's whole subtree from the bottom child up; the
// first match wins.
RefPtr<Sprite> Screen::FindByName(const char* name) {
    if (HasName(name)) return RefPtr<Sprite>(this);
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (RefPtr<Sprite> found = children_[i]->FindByName(name)) return found;
    }
    return nullptr;
}

void Screen::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Broadcast(code, payload);
}

// Turns a position relative to the screen into an absolute one: a child at (10, 10) in a screen at
// (100, 50) ends at (110, 60). AddOnTop does not shift, so restacking a child leaves its position
// alone.
void Screen::AddChild(const RefPtr<Sprite>& child) {
    if (!child) return;
    child->MoveBy(GetPos());
    child->OnAdded();
    AddOnTop(child);
}

void Screen::AddOnTop(const RefPtr<Sprite>& child) {
    if (!child) return;
    if (AtRest()) {
        children_.push_back(child);
    } else {
        pendingAdditions_.push_back({child, true});
    }
}

void Screen::AddAtBottom(const RefPtr<Sprite>& child) {
    if (!child) return;
    if (AtRest()) {
        children_.insert(children_.begin(), child);
    } else {
        pendingAdditions_.push_back({child, false});
    }
}

// Searches direct children only. During a walk it answers true while the child is still in the
// list, and the removal follows at the flush. Asking twice in one walk queues it twice, and the
// second finds nothing to erase.
bool Screen::RemoveChild(Sprite* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const RefPtr<Sprite>& c) { return c.get() == child; });
    if (!child || it == children_.end()) return false;
    if (AtRest()) {
        // The child may hold the last count of something the erase frees;
        // keep it until the list is consistent again.
        const RefPtr<Sprite> keep = *it;
        children_.erase(it);
    } else {
        pendingRemovals_.push_back(*it);
    }
    return true;
}

bool Screen::RemoveByName(const char* name) {
    // Collected first, because RemoveChild may erase from the list and break a loop running over
    // it.
    std::vector<RefPtr<Sprite>> named;
    for (const auto& c : children_) {
        if (c->HasName(name)) named.push_back(c);
    }
    bool any = false;
    // RemoveChild stands left of the || so that it runs for each match, not just the first.
    for (const auto& c : named) any = RemoveChild(c.get()) || any;
    return any;
}

bool Screen::RemoveNamedChild(const char* name) {
    const RefPtr<Sprite> found = FindByName(name);
    // The name may be found deeper down or on the screen itself, but only a direct child is
    // removed; otherwise the answer is false.
    return found && RemoveChild(found.get());
}

void Screen::RemoveAllChildren() {
    if (AtRest()) {
        // The children are released when this local goes out of scope, after the list has been
        // emptied.
        const std::vector<RefPtr<Sprite>> gone = std::move(children_);
        children_.clear();
    } else {
        pendingRemovals_.insert(pendingRemovals_.end(), children_.begin(), children_.end());
    }
}

void Screen::BringToFront(Sprite* child) {
    // Removal may drop the list's reference, so this one carries the child over to the new place.
    // During a walk both steps are queued.
    const RefPtr<Sprite> keep(child);
    if (RemoveChild(child)) AddOnTop(keep);
}

void Screen::SendToBack(Sprite* child) {
    const RefPtr<Sprite> keep(child);
    if (RemoveChild(child)) AddAtBottom(keep);
}

void Screen::SetChildrenActive(bool active) {
    Walk walk(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SetActive(active);
}

void Screen::FlushPendingChanges() {
    // Taken into locals so that the queues are empty while the changes are applied.
    std::vector<RefPtr<Sprite>> removals = std::move(pendingRemovals_);
    std::vector<PendingAddition> additions = std::move(pendingAdditions_);
    pendingRemovals_.clear();
    pendingAdditions_.clear();
    // Removals must come first, because find stops at the first match. With children A, B and B
    // sent to the back, adding first gives B, A, B, and the erase would then take the new entry
    // and undo the move.
    for (const auto& r : removals) {
        auto it = std::find(children_.begin(), children_.end(), r);
        if (it != children_.end()) children_.erase(it);
    }
    for (std::size_t i = 0; i < additions.size(); ++i) {
        PendingAddition& a = additions[i];
        // A child moved twice in one walk (BringToFront twice) lands once,
        // where the last move put it.
        const bool movedAgain = std::any_of(additions.begin() + static_cast<std::ptrdiff_t>(i) + 1, additions.end(),
                                            [&](const PendingAddition& later) { return later.child == a.child; });
        if (movedAgain) continue;
        if (a.onTop) {
            children_.push_back(std::move(a.child));
        } else {
            // Each goes below the one before: A and then B sent to the back end as B, A.
            children_.insert(children_.begin(), std::move(a.child));
        }
    }
}

// Only creates the sound; Start plays it and applies the loop setting.
void Screen::SetMusic(const char* wavName, int volume, bool loop) {
    music_ = RefPtr<Sound>(new StreamSound(wavName, volume));
    musicLoops_ = loop;
}

void Screen::SetMusicSound(const char* wavName, int volume, bool loop) {
    music_ = RefPtr<Sound>(new SampleSound(wavName, volume));
    musicLoops_ = loop;
}

RefPtr<Sprite> ParentInCurrentScreen(Sprite* element) {
    const RefPtr<Screen> screen = SceneCurrentScreen();
    return screen ? screen->FindParent(element) : RefPtr<Sprite>();
}

bool RemoveElementByName(const char* name) {
    const RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen || !name) return false;
    const RefPtr<Sprite> element = screen->FindByName(name);
    // The current screen can match the name itself but has no parent here to be removed from.
    if (!element || element.get() == screen.get()) return false;
    const RefPtr<Sprite> parent = screen->FindParent(element.get());
    // Only a Screen can remove children, and the holder may be a nested one, so the parent's type
    // is checked first.
    auto* holder = dynamic_cast<Screen*>(parent.get());
    return holder && holder->RemoveChild(element.get());
}

bool IsFocusedInParent(Sprite* element) {
    const RefPtr<Sprite> parent = ParentInCurrentScreen(element);
    // GetFocused gives the innermost holder, so a nested screen does not count as focused when one
    // of its children has the focus.
    return parent && element && parent->GetFocused().get() == element;
}
