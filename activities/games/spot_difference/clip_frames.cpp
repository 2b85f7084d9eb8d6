/*
 * Adapts a film to the frame interface that clocked pictures use, and builds a playing and a still
 * picture from it. Both can share one film, because each request for a frame first moves the film
 * there.
 */
#include "activities/games/spot_difference/clip_frames.h"

#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/picture_factory.h"

int ClipFrames::Count() { return clip_->Movie() ? clip_->Movie()->FrameCount() : 0; }

void ClipFrames::SetIndex(int index) {
    if (index < 0 || index >= Count()) return;
    index_ = index;
    clip_->ShowFrame(index);
}

// Each call returns the same picture object, so a frame obtained earlier shows the latest one too.
// index_ stays as it was.
RefPtr<Picture> ClipFrames::GetFrame(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    clip_->ShowFrame(index);
    return clip_;
}

RefPtr<FrameVideoPicture> OpenKeyedClip(const char* name) {
    auto clip = MakeRef<FrameVideoPicture>(name, false, SurfacePicture::kKeyed, kClipReadAheadMs);
    if (!clip->Movie()) return nullptr;
    clip->Prepare();
    SetColorKeyFromPixel(POINT{0, 0}, *clip);
    return clip;
}

RefPtr<IndexedPicture> PlayOnce(const RefPtr<FrameVideoPicture>& clip) {
    auto frames = MakeRef<ClipFrames>(clip);
    auto clock = MakeRef<FrameClock>(12, 1, true);
    // Both ends are included: a film of 24 frames runs from 0 to 23.
    clock->AddFrameRange(0, frames->Count() - 1);
    return MakeRef<IndexedPicture>(frames, clock);
}

RefPtr<IndexedPicture> FirstFrameOf(const RefPtr<FrameVideoPicture>& clip) {
    auto clock = MakeRef<FrameClock>(12, 1, true);
    clock->AddFrame(0);
    return MakeRef<IndexedPicture>(MakeRef<ClipFrames>(clip), clock);
}
