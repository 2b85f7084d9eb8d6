#pragma once
// What a sprite can show: a picture is drawn through the draw engine, hit
// tested by its pixels, and restored after its surface was lost. Its second
// interface is the timeline of animated kinds.

#include "engine/config/ref_counted.h"
#include "platform/crt/win_types.h"

class PictureTimeline {
public:
    virtual ~PictureTimeline() = default;
    // Begin playing from the start.
    virtual void Start() {}
    virtual bool IsFinished() { return true; }
    virtual int GetFrameCount() { return 1; }
    virtual int GetFrameIndex() { return 0; }
};

class Picture : public RefCounted, public PictureTimeline {
public:
    // Queues the picture with its top-left corner at the point (screen
    // coordinates).
    virtual void Draw(POINT at) = 0;
    // The colour at a point of the picture (relative to its top-left
    // corner); callers take non-zero as a hit.
    virtual COLORREF GetPixel(POINT /*at*/) { return 0; }
    // Whether the mouse goes through the picture at a point.
    virtual bool IsTransparentAt(POINT /*at*/) { return false; }
    // The point of the picture placed on a sprite's position.
    virtual void GetHotspot(POINT* hotspot) { *hotspot = POINT{0, 0}; }
    // A new content stamp, so that it is drawn again.
    virtual void Touch() {}
    virtual void GetSize(int* width, int* height) = 0;
    // Restores what was lost; whether the picture can be drawn.
    virtual bool IsReady() { return true; }
};
