#pragma once
// A picture shifted by an offset: the wrapped picture's point (offset)
// lands on the draw point.

#include "engine/pictures/picture.h"

class OffsetPicture : public Picture {
public:
    OffsetPicture(POINT offset, RefPtr<Picture> picture);

    void Draw(POINT at) override { picture_->Draw(at); }
    COLORREF GetPixel(POINT at) override { return picture_->GetPixel(at); }
    bool IsTransparentAt(POINT at) override { return picture_->IsTransparentAt(at); }
    // The wrapped hotspot plus the offset.
    void GetHotspot(POINT* hotspot) override;
    void Touch() override { picture_->Touch(); }
    void GetSize(int* width, int* height) override { picture_->GetSize(width, height); }
    bool IsReady() override { return picture_->IsReady(); }

    void Start() override { picture_->Start(); }
    bool IsFinished() override { return picture_->IsFinished(); }
    int GetFrameCount() override { return picture_->GetFrameCount(); }
    int GetFrameIndex() override { return picture_->GetFrameIndex(); }

    const RefPtr<Picture>& Wrapped() const { return picture_; }
    POINT Offset() const { return offset_; }

private:
    RefPtr<Picture> picture_;
    POINT offset_;
};
