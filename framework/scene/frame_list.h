#pragma once
// A picture that shows one of its numbered frames. Each frame keeps its own
// hotspot; the list's size is the largest frame's.

#include <vector>

#include "framework/scene/frame_source.h"

class FrameList : public Picture, public FrameSource {
public:
    // Frame 0 is selected (and started).
    explicit FrameList(RefPtr<Picture> first);
    // A list without frames; frames are added with Add.
    static RefPtr<FrameList> FrameListEmpty();

    void Add(RefPtr<Picture> picture);

    // The current frame, through the hotspot-aware picture functions.
    void Draw(POINT at) override;
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override;
    void GetSize(int* width, int* height) override;
    // Every frame is ready.
    bool IsReady() override;

    // The current frame's timeline.
    void Start() override;
    bool IsFinished() override;
    int GetFrameCount() override;
    int GetFrameIndex() override;

    int Count() override { return static_cast<int>(entries_.size()); }
    // Makes the frame current and starts its timeline; an index outside the
    // list is ignored.
    void SetIndex(int index) override;
    int GetIndex() override { return index_; }
    RefPtr<Picture> GetFrame(int index) override;

    // The current frame, or null.
    RefPtr<Picture> Current() { return GetFrame(index_); }
    // Replaces a frame (the largest size only grows).
    void SetFrame(int index, RefPtr<Picture> picture);

    RefCounted* CountedObject() override { return this; }

private:
    FrameList() = default;
    void Grow(Picture& picture);

    struct Entry {
        RefPtr<Picture> picture;
        int start = 0;
        bool started = false;
    };
    std::vector<Entry> entries_;
    int index_ = 0;
    int width_ = 0;
    int height_ = 0;
};
