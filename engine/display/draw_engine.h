#pragma once
// The per-frame queue of blit requests. A frame's requests are compared with
// the previous frame's; only the rectangles that changed are repainted into
// the back surface and copied to the primary surface.

#include <cstdint>
#include <vector>

#include "engine/display/surface.h"
#include "platform/ddraw/ddraw.h"

// Rectangles have exclusive right and bottom edges.
bool RectIsEmpty(const RECT& r);
// Both non-empty and sharing at least one pixel.
bool RectsOverlap(const RECT& a, const RECT& b);
// Overlapping or sharing an edge (or a corner).
bool RectsTouch(const RECT& a, const RECT& b);
bool RectsEqual(const RECT& a, const RECT& b);
void IntersectRectInPlace(RECT& r, const RECT& bound);
// The smallest rectangle holding both.
RECT RectUnion(const RECT& a, const RECT& b);
// Clips dest to bound and moves src's edges by the same amounts.
void ClipRectWithSource(RECT& dest, RECT& src, const RECT& bound);

// A source rectangle with this left edge means "no source" (fills).
constexpr LONG kNoSourceEdge = 0xFFFF;

struct BlitRequest {
    // The source's stamp when queued, or the fill colour.
    std::uint32_t key_ = 0;
    RECT dest_;
    RECT src_ = {kNoSourceEdge, kNoSourceEdge, kNoSourceEdge, kNoSourceEdge};
    // Null for fills; points at the picture's record.
    const Surface* source_ = nullptr;
    DWORD flags_ = DDBLT_WAIT;
    DDBLTFX fx_;
    // Retry while the device reports it is still drawing.
    bool retry_ = false;

    bool HasSource() const { return src_.left != kNoSourceEdge; }
    HRESULT Submit(IDirectDrawSurface2* target) const;
    // Submit; on DDERR_WASSTILLDRAWING with retry_ up to 40 more tries 5 ms apart.
    HRESULT SubmitWithRetry(IDirectDrawSurface2* target) const;
};

// What was drawn last frame, in drawing order.
struct FrameRequest {
    std::uint32_t key_ = 0;
    RECT dest_;
    RECT src_;
    DWORD flags_ = 0;
    DDBLTFX fx_;

    static FrameRequest From(const BlitRequest& r);
    // Same key, rectangles, flags and effects: the same pixels at the same place.
    bool SameAs(const BlitRequest& r) const;
};

class FrameRequestLists {
  public:
    void Clear();
    // Takes the first entry not taken yet that is the same as the request.
    // False when there is none, or when that entry was drawn below one taken
    // before it: the order changed, and with it what shows where they overlap.
    bool TakeSame(const BlitRequest& r);
    bool Taken(std::size_t i) const { return taken_[i]; }
    // The next frame's entries, none taken.
    void Replace(std::vector<FrameRequest> entries);
    const std::vector<FrameRequest>& Entries() const { return entries_; }

  private:
    std::vector<FrameRequest> entries_;
    std::vector<bool> taken_;
    // One past the highest entry taken this frame.
    std::size_t reached_ = 0;
};

// The frame's changed rectangles. When it would overflow, the whole bound
// (the screen) becomes the one dirty rectangle for the rest of the frame.
class DirtyRegion {
  public:
    static constexpr int kCapacity = 5000;

    void Clear();
    void SetBound(const RECT& bound) { bound_ = bound; }
    void Add(const RECT& r);
    // Unites touching rectangles, pass after pass, until a pass merges nothing.
    void MergeOverlaps();
    // Intersects every rectangle with the bound; empty ones go.
    void ClipTo(const RECT& bound);

    int Count() const { return static_cast<int>(rects_.size()); }
    const RECT& operator[](int i) const { return rects_[static_cast<std::size_t>(i)]; }
    const std::vector<RECT>& Rects() const { return rects_; }
    bool IsFull() const { return full_; }

  private:
    std::vector<RECT> rects_;
    RECT bound_;
    bool full_ = false;
};

class DrawEngine {
  public:
    DrawEngine() = default;
    DrawEngine(const DrawEngine&) = delete;
    DrawEngine& operator=(const DrawEngine&) = delete;

    // The surfaces drawn into (the records stay the caller's) and the screen
    // size; requests are clipped to (0, 0, width, height).
    void SetSurfaces(const Surface* primary, const Surface* back, int width, int height);
    // Prepares last frame's list; the program uses one.
    void InitFrameLists(int count);

    void BeginFrame();
    // flags: 0 or DDBLT_KEYSRC; DDBLT_WAIT is added.
    void QueueBlt(const RECT& dest, DWORD flags, const Surface* source, const RECT& src);
    // With effects (DDBLT_DDFX and the mirror bits); retries while busy.
    void QueueBltFx(const RECT& dest, DWORD flags, const Surface* source, const RECT& src,
                    const DDBLTFX& fx);
    void QueueFill(const RECT& dest, DWORD colour);
    // Forces a repaint of the part of the rectangle on the screen.
    void AddDirtyRect(const RECT& r);
    // The next frame repaints everything it queues.
    void ForgetFrames();
    // Repaints the dirty rectangles into the back surface.
    void Flush();
    // Copies the dirty rectangles to the primary surface, moved by the
    // client origin; 0 or the first failing result.
    HRESULT Present(POINT clientOrigin);

    // The surface repainted into; null before SetSurfaces.
    const Surface* BackSurface() const { return back_; }
    const DirtyRegion& Dirty() const { return dirty_; }
    const std::vector<BlitRequest>& Requests() const { return requests_; }
    const FrameRequestLists& LastFrame() const { return lastFrame_; }

  private:
    void Enqueue(const BlitRequest& r);
    void RedrawRect(const RECT& dirty);
    RECT ScreenRect() const { return RECT{0, 0, width_, height_}; }

    const Surface* primary_ = nullptr;
    const Surface* back_ = nullptr;
    LONG width_ = 0;
    LONG height_ = 0;
    std::vector<BlitRequest> requests_;
    std::vector<BlitRequest> scratch_;
    FrameRequestLists lastFrame_;
    DirtyRegion dirty_;
};
