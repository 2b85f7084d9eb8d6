#pragma once
// The frames of a frame-addressable film, and the pictures that play them.

#include "engine/video/video_picture.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/indexed_picture.h"

class ClipFrames : public RefCounted, public FrameSource {
  public:
    explicit ClipFrames(RefPtr<FrameVideoPicture> clip) : clip_(std::move(clip)) {}

    int Count() override;
    void SetIndex(int index) override;
    int GetIndex() override { return index_; }
    RefPtr<Picture> GetFrame(int index) override;
    RefCounted* CountedObject() override { return this; }

  private:
    RefPtr<FrameVideoPicture> clip_;
    int index_ = 0;
};

// The film opened frame by frame, prepared and keyed from its pixel at
// (0, 0); null when it does not open.
RefPtr<FrameVideoPicture> OpenKeyedClip(const char* name);
// The clip played once at 12 frames per second, holding its last frame.
RefPtr<IndexedPicture> PlayOnce(const RefPtr<FrameVideoPicture>& clip);
// The clip's first frame, still.
RefPtr<IndexedPicture> FirstFrameOf(const RefPtr<FrameVideoPicture>& clip);
