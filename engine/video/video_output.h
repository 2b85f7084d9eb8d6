#pragma once
// The surface a video decoder writes its frames into.

#include <cstdint>

#include "engine/display/surface.h"
#include "engine/pictures/dib_header.h"

class VideoOutput {
public:
    // Holds a reference on the interface; system memory is asked for the
    // surface with the wish.
    VideoOutput(IDirectDraw2* directDraw, bool systemMemory);
    virtual ~VideoOutput();
    VideoOutput(const VideoOutput&) = delete;
    VideoOutput& operator=(const VideoOutput&) = delete;

    // Compressed surface formats the output could take frames in; this one
    // offers none, so frames always go through RGB rows.
    virtual int FourCCCandidates(const DWORD** codes) {
        *codes = nullptr;
        return 0;
    }
    // An off-screen surface of the display's format, cleared to 0. Its
    // description is `candidate` rewritten as a top-down header with the
    // surface's masks; its pitch goes to `pitch`.
    virtual bool CreateRgbSurface(int width, int height, const DibHeader& candidate,
                                  DibHeader* surfaceFormat, int* pitch);
    virtual HDC GetDC();
    virtual void ReleaseDC(HDC dc);
    // The surface's memory, or null.
    virtual void* Lock();
    virtual void Unlock(void* memory);

    Surface* GetSurface() { return &surface_; }

private:
    IDirectDraw2* directDraw_;
    bool systemMemory_;
    Surface surface_;
};
