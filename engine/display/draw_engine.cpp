/*
 * Collects a frame's blits and fills, compares them with the previous frame's list, and repaints
 * only the rectangles where the two differ. A frame runs BeginFrame, the Queue calls and
 * AddDirtyRect, Flush, then Present. Enqueue marks new or reordered requests dirty, and Flush adds
 * what was drawn before but is not repeated, redraws the merged rectangles into the back surface
 * and keeps the requests for the next comparison. Present reads the dirty rectangles Flush left
 * behind, so BeginFrame must not come between them. Requests hold plain pointers to their sources,
 * which must live until Flush has run.
 */
#include "engine/display/draw_engine.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool RectIsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool RectsOverlap(const RECT& a, const RECT& b) {
    return !RectIsEmpty(a) && !RectIsEmpty(b) && a.left < b.right && b.left < a.right &&
           a.top < b.bottom && b.top < a.bottom;
}

// The inclusive comparisons let neighbours merge: (0, 0, 10, 10) and (10, 0, 20, 10) touch but do
// not overlap.
bool RectsTouch(const RECT& a, const RECT& b) {
    return !(a.left > b.right || a.right < b.left || a.top > b.bottom || a.bottom < b.top);
}

bool RectsEqual(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Rectangles that do not meet come out with crossed edges, so callers test RectIsEmpty or use
// ClipTo, which drops them.
void IntersectRectInPlace(RECT& r, const RECT& bound) {
    r.left = std::max(r.left, bound.left);
    r.top = std::max(r.top, bound.top);
    r.right = std::min(r.right, bound.right);
    r.bottom = std::min(r.bottom, bound.bottom);
}

RECT RectUnion(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Source and destination move pixel for pixel, which presumes an unscaled copy. With dest.left 10,
// bound.left 30 and src.left 0, the source starts at 20. A dest wholly outside ends up empty.
void ClipRectWithSource(RECT& dest, RECT& src, const RECT& bound) {
    if (dest.left < bound.left) {
        src.left += bound.left - dest.left;
        dest.left = bound.left;
    }
    if (dest.top < bound.top) {
        src.top += bound.top - dest.top;
        dest.top = bound.top;
    }
    if (dest.right > bound.right) {
        src.right -= dest.right - bound.right;
        dest.right = bound.right;
    }
    if (dest.bottom > bound.bottom) {
        src.bottom -= dest.bottom - bound.bottom;
        dest.bottom = bound.bottom;
    }
}

HRESULT BlitRequest::Submit(IDirectDrawSurface2* target) const {
    RECT dest = dest_;
    RECT src = src_;
    DDBLTFX fx = fx_;
    return target->Blt(&dest, source_ ? source_->Get() : nullptr, HasSource() ? &src : nullptr,
                       flags_, &fx);
}

HRESULT BlitRequest::SubmitWithRetry(IDirectDrawSurface2* target) const {
    HRESULT hr = Submit(target);
    // Only requests from QueueBltFx set retry_; the sleeps add up to at most 200 ms per request.
    for (int i = 0; retry_ && hr == DDERR_WASSTILLDRAWING && i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        hr = Submit(target);
    }
    return hr;
}

FrameRequest FrameRequest::From(const BlitRequest& r) {
    return FrameRequest{r.key_, r.dest_, r.src_, r.flags_, r.fx_};
}

bool FrameRequest::SameAs(const BlitRequest& r) const {
    return key_ == r.key_ && RectsEqual(dest_, r.dest_) && RectsEqual(src_, r.src_) &&
           flags_ == r.flags_ && fx_ == r.fx_;
}

void FrameRequestLists::Clear() { Replace({}); }

// With A, B drawn last frame and B, A now, B takes entry 1 and raises reached_ to 2. A then finds
// entry 0 below that mark and returns false, so its area is repainted. The entry still counts as
// taken, which keeps Flush from adding it again.
bool FrameRequestLists::TakeSame(const BlitRequest& r) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (taken_[i] || !entries_[i].SameAs(r)) continue;
        taken_[i] = true;
        const bool inOrder = i >= reached_;
        reached_ = std::max(reached_, i + 1);
        return inOrder;
    }
    return false;
}

// The three members change together: taken_ must stay as long as entries_ for Taken(i) to be
// valid.
void FrameRequestLists::Replace(std::vector<FrameRequest> entries) {
    entries_ = std::move(entries);
    taken_.assign(entries_.size(), false);
    reached_ = 0;
}

void DirtyRegion::Clear() {
    rects_.clear();
    full_ = false;
}

void DirtyRegion::Add(const RECT& r) {
    if (full_) return;
    // The 5001st rectangle replaces the whole list with the bound; full_ then turns later
    // additions into no-ops until Clear.
    if (Count() >= kCapacity) {
        rects_.assign(1, bound_);
        full_ = true;
        return;
    }
    rects_.push_back(r);
}

// Survivors are compacted to the front in place. A union can grow until it touches a rectangle
// kept earlier, which is why one pass is not enough. Afterwards no two rectangles share a pixel,
// so nothing is redrawn or copied twice.
void DirtyRegion::MergeOverlaps() {
    for (bool merged = true; merged;) {
        merged = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            const RECT r = rects_[i];
            bool united = false;
            for (std::size_t j = 0; j < kept; ++j) {
                if (RectsTouch(rects_[j], r)) {
                    rects_[j] = RectUnion(rects_[j], r);
                    united = merged = true;
                    break;
                }
            }
            if (!united) rects_[kept++] = r;
        }
        rects_.resize(kept);
    }
}

void DirtyRegion::ClipTo(const RECT& bound) {
    for (RECT& r : rects_) IntersectRectInPlace(r, bound);
    rects_.erase(std::remove_if(rects_.begin(), rects_.end(), RectIsEmpty), rects_.end());
}

void DrawEngine::SetSurfaces(const Surface* primary, const Surface* back, int width, int height) {
    primary_ = primary;
    back_ = back;
    width_ = width;
    height_ = height;
    // ScreenRect reads width_ and height_, so the bound is set after them.
    dirty_.SetBound(ScreenRect());
}

void DrawEngine::InitFrameLists(int) { lastFrame_.Clear(); }

void DrawEngine::BeginFrame() {
    dirty_.Clear();
    requests_.clear();
}

void DrawEngine::QueueBlt(const RECT& dest, DWORD flags, const Surface* source, const RECT& src) {
    BlitRequest r;
    // The stamp stands for the source's pixels: a picture touched since last frame gets another
    // key and no longer matches its old entry, even at the same place.
    r.key_ = source ? source->Stamp() : 0;
    r.dest_ = dest;
    r.src_ = src;
    r.source_ = source;
    r.flags_ = flags | DDBLT_WAIT;
    Enqueue(r);
}

void DrawEngine::QueueBltFx(const RECT& dest, DWORD flags, const Surface* source, const RECT& src,
                            const DDBLTFX& fx) {
    BlitRequest r;
    r.key_ = source ? source->Stamp() : 0;
    r.dest_ = dest;
    r.src_ = src;
    r.source_ = source;
    r.flags_ = flags | DDBLT_WAIT;
    r.fx_ = fx;
    r.retry_ = true;
    Enqueue(r);
}

void DrawEngine::QueueFill(const RECT& dest, DWORD colour) {
    BlitRequest r;
    // A fill has no stamp, so its colour serves as key; src_ keeps the edge value that marks it as
    // sourceless.
    r.key_ = colour;
    r.dest_ = dest;
    r.flags_ = DDBLT_WAIT | DDBLT_COLORFILL;
    r.fx_.dwFillColor = colour;
    Enqueue(r);
}

void DrawEngine::AddDirtyRect(const RECT& r) {
    if (RectsOverlap(r, ScreenRect())) dirty_.Add(r);
}

void DrawEngine::ForgetFrames() { lastFrame_.Clear(); }

void DrawEngine::Enqueue(const BlitRequest& r) {
    // Requests that are empty or wholly off the screen never reach the list. A picture that has
    // just left the screen is therefore not taken, and Flush repaints its old place.
    if (!RectsOverlap(r.dest_, ScreenRect())) return;
    if (!lastFrame_.TakeSame(r)) dirty_.Add(r.dest_);
    requests_.push_back(r);
}

void DrawEngine::Flush() {
    // What was drawn last frame and not again the same way is repainted.
    const std::vector<FrameRequest>& previous = lastFrame_.Entries();
    // This must finish before Replace below, which overwrites the list and its taken marks.
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (!lastFrame_.Taken(i)) dirty_.Add(previous[i].dest_);
    dirty_.MergeOverlaps();
    if (dirty_.Count() > 0) {
        dirty_.ClipTo(ScreenRect());
        for (const RECT& r : dirty_.Rects()) RedrawRect(r);
    }
    std::vector<FrameRequest> last;
    last.reserve(requests_.size());
    for (const BlitRequest& r : requests_) last.push_back(FrameRequest::From(r));
    lastFrame_.Replace(std::move(last));
}

// Walks the requests from the topmost down so that it can stop at the first one hiding the rest,
// then submits the collected pieces in reverse, which restores the drawing order.
void DrawEngine::RedrawRect(const RECT& dirty) {
    if (!back_ || !back_->Get()) return;
    scratch_.clear();
    for (std::size_t i = requests_.size(); i-- > 0;) {
        const BlitRequest& whole = requests_[i];
        // Clipping works on a copy, because the same request may be cut again for another dirty
        // rectangle and is later recorded whole.
        BlitRequest c = whole;
        if (c.HasSource()) {
            ClipRectWithSource(c.dest_, c.src_, dirty);
        } else {
            IntersectRectInPlace(c.dest_, dirty);
        }
        if (RectIsEmpty(c.dest_)) continue;
        if ((c.flags_ & DDBLT_DDFX) && c.HasSource()) {
            // A mirrored copy shows the clipped span from the other end of the source.
            const RECT& u = whole.src_;
            if (c.fx_.dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) {
                // For a source spanning 0 to 100 clipped to 0 to 30, the mirrored piece is 70 to
                // 100. The new left edge waits in a local because the right edge still needs the
                // old one.
                const LONG left = u.left + u.right - c.src_.right;
                c.src_.right = u.left + u.right - c.src_.left;
                c.src_.left = left;
            }
            if (c.fx_.dwDDFX & DDBLTFX_MIRRORUPDOWN) {
                const LONG top = u.top + u.bottom - c.src_.bottom;
                c.src_.bottom = u.top + u.bottom - c.src_.top;
                c.src_.top = top;
            }
        }
        scratch_.push_back(c);
        // An opaque request covering the whole rectangle hides everything below.
        if (!(c.flags_ & DDBLT_KEYSRC) && RectsEqual(c.dest_, dirty)) break;
    }
    for (std::size_t k = scratch_.size(); k-- > 0;) scratch_[k].SubmitWithRetry(back_->Get());
}

HRESULT DrawEngine::Present(POINT clientOrigin) {
    if (!primary_ || !back_ || !primary_->Get() || !back_->Get()) return DDERR_GENERIC;
    for (const RECT& r : dirty_.Rects()) {
        // Dirty rectangles are in back surface coordinates; only the destination moves by the
        // client origin, the source stays.
        RECT dest{r.left + clientOrigin.x, r.top + clientOrigin.y, r.right + clientOrigin.x,
                  r.bottom + clientOrigin.y};
        RECT src = r;
        const HRESULT hr = primary_->Get()->Blt(&dest, back_->Get(), &src, DDBLT_WAIT, nullptr);
        if (FAILED(hr)) return hr;
    }
    return DD_OK;
}
