/*
 * Keeps pictures in numbered entries and passes drawing, hit tests and timeline calls to the
 * current one. Drawing and pixel tests go through the hotspot-aware helpers, while the size and
 * the ready test cover the whole list. An empty list has no current frame, so it draws nothing and
 * reports itself transparent, ready and finished.
 */
#include "framework/scene/frame_list.h"

#include <algorithm>

#include "framework/scene/picture_draw.h"

FrameList::FrameList(RefPtr<Picture> first) {
    if (first) {
        Add(std::move(first));
        SetIndex(0);
    }
}

RefPtr<FrameList> FrameList::FrameListEmpty() { return RefPtr<FrameList>(new FrameList()); }

// Width and height grow separately: frames of 40 x 10 and 20 x 30 give a list of 40 x 30.
void FrameList::Grow(Picture& picture) {
    int w = 0;
    int h = 0;
    picture.GetSize(&w, &h);
    width_ = std::max(width_, w);
    height_ = std::max(height_, h);
}

void FrameList::Add(RefPtr<Picture> picture) {
    if (!picture) return;
    Grow(*picture);
    entries_.push_back(Entry{std::move(picture), 0, false});
}

// A null picture or an index outside the list changes nothing. Replacing the current frame does
// not start the new picture; SetIndex or Start does that.
void FrameList::SetFrame(int index, RefPtr<Picture> picture) {
    if (!picture || index < 0 || index >= Count()) return;
    Grow(*picture);
    entries_[static_cast<std::size_t>(index)] = Entry{std::move(picture), 0, false};
}

RefPtr<Picture> FrameList::GetFrame(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    return entries_[static_cast<std::size_t>(index)].picture;
}

// Selecting the index that is already current still calls Start on its picture.
void FrameList::SetIndex(int index) {
    if (index < 0 || index >= Count()) return;
    index_ = index;
    Entry& e = entries_[static_cast<std::size_t>(index)];
    e.picture->Start();
    e.started = true;
}

void FrameList::Draw(POINT at) {
    if (RefPtr<Picture> frame = Current()) DrawPicture(*frame, at);
}

COLORREF FrameList::GetPixel(POINT at) {
    RefPtr<Picture> frame = Current();
    return frame ? PictureHitAt(at, *frame) : 0;
}

bool FrameList::IsTransparentAt(POINT at) {
    RefPtr<Picture> frame = Current();
    return !frame || IsPictureTransparentAt(at, *frame);
}

void FrameList::Touch() {
    if (RefPtr<Picture> frame = Current()) frame->Touch();
}

void FrameList::GetSize(int* width, int* height) {
    *width = width_;
    *height = height_;
}

bool FrameList::IsReady() {
    bool ready = true;
    // Every frame restores its surface, also after one failed.
    for (const Entry& e : entries_) ready = e.picture->IsReady() && ready;
    return ready;
}

void FrameList::Start() {
    if (RefPtr<Picture> frame = Current()) frame->Start();
}

bool FrameList::IsFinished() {
    RefPtr<Picture> frame = Current();
    return !frame || frame->IsFinished();
}

int FrameList::GetFrameCount() {
    RefPtr<Picture> frame = Current();
    return frame ? frame->GetFrameCount() : 1;
}

int FrameList::GetFrameIndex() {
    RefPtr<Picture> frame = Current();
    return frame ? frame->GetFrameIndex() : 0;
}
