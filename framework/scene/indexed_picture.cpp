/*
 * Shows the frame its clock selects from a shared frame source and passes drawing, hit tests and
 * size to it. The timeline answers come from the clock, not from the shown picture. The animation
 * adds a sound, triggered from Draw when the sequence position changes to the chosen step.
 */
#include "framework/scene/indexed_picture.h"

#include "framework/scene/picture_draw.h"

IndexedPicture::IndexedPicture(RefPtr<FrameSource> frames, RefPtr<TimeBase> clock)
    : frames_(std::move(frames)), clock_(std::move(clock)) {}

int IndexedPicture::CurrentIndex() {
    const int frame = clock_->CurrentFrame();
    // At -1 the last valid index stays, so a finished picture keeps showing its last frame.
    if (frame != -1) lastIndex_ = frame;
    return lastIndex_;
}

void IndexedPicture::Draw(POINT at) {
    if (RefPtr<Picture> frame = Shown()) DrawPicture(*frame, at);
}

COLORREF IndexedPicture::GetPixel(POINT at) {
    RefPtr<Picture> frame = Shown();
    return frame ? PictureHitAt(at, *frame) : 0;
}

bool IndexedPicture::IsTransparentAt(POINT at) {
    RefPtr<Picture> frame = Shown();
    return !frame || IsPictureTransparentAt(at, *frame);
}

void IndexedPicture::Touch() {
    if (RefPtr<Picture> frame = Shown()) frame->Touch();
}

void IndexedPicture::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (RefPtr<Picture> frame = Shown()) frame->GetSize(width, height);
}

bool IndexedPicture::IsReady() {
    RefPtr<Picture> frame = Shown();
    return !frame || frame->IsReady();
}

int IndexedPicture::GetFrameIndex() {
    const int step = clock_->CurrentStep();
    // Without a current step the index is the total: 8 for a clock of 8 steps.
    return step == -1 ? clock_->TotalSteps() : step;
}

void AnimationPicture::SetSound(RefPtr<Sound> sound, int step, bool preload) {
    sound_ = std::move(sound);
    step_ = step;
    if (preload && sound_) sound_->Preload();
}

void AnimationPicture::Draw(POINT at) {
    const int p = clock_->SequencePosition();
    // Only a changed position can trigger the sound: with step 3, draws at 2, 3, 3, 4 play it
    // once.
    if (p != lastStep_) {
        if (p == step_ && sound_) {
            sound_->Stop(0);
            sound_->Play();
        }
        lastStep_ = p;
    }
    IndexedPicture::Draw(at);
}
