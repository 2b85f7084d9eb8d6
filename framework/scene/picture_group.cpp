/*
 * Plays several pictures as one, timed by the entry with the smallest start value. Draw does the
 * scheduling: it reads the master's frame index, starts entries that have become due and draws
 * them. Start only clears the started flags and starts the master, so the others wait for the next
 * Draw that finds them due. Hit tests and frame numbers come from the master alone.
 */
#include "framework/scene/picture_group.h"

#include "engine/config/geometry.h"
#include "framework/scene/picture_draw.h"

PictureGroup::PictureGroup(RefPtr<Picture> picture, int startValue) : bounds_{0, 0, 0, 0} {
    Add(std::move(picture), startValue);
}

void PictureGroup::Add(RefPtr<Picture> picture, int startValue) {
    if (!picture) return;
    UnionRectInPlace(bounds_, PictureRectAroundHotspot(*picture));
    entries_.push_back(Entry{std::move(picture), startValue, false});
}

// Needs at least one entry, which the callers check first. The choice is made on first use and
// then kept, so entries added later do not change it. With starts 5, 3, 3 the second entry wins
// and its start becomes 0.
Picture& PictureGroup::Master() {
    if (master_ < 0) {
        master_ = 0;
        for (std::size_t i = 1; i < entries_.size(); ++i) {
            if (entries_[i].start < entries_[static_cast<std::size_t>(master_)].start) {
                master_ = static_cast<int>(i);
            }
        }
        entries_[static_cast<std::size_t>(master_)].start = 0;
    }
    return *entries_[static_cast<std::size_t>(master_)].picture;
}

void PictureGroup::Draw(POINT at) {
    if (entries_.empty()) return;
    Picture& master = Master();
    const int m = master.GetFrameIndex();
    // An unstarted master never counts as finished. Once it has finished, entries whose start lies
    // beyond its last frame index are let in too.
    const bool done = entries_[static_cast<std::size_t>(master_)].started && master.IsFinished();
    for (Entry& e : entries_) {
        if (!done && e.start > m) continue;
        if (!e.started) {
            e.picture->Start();
            e.started = true;
        }
        DrawPicture(*e.picture, at);
    }
}

COLORREF PictureGroup::GetPixel(POINT at) {
    return entries_.empty() ? 0 : PictureHitAt(at, Master());
}

bool PictureGroup::IsTransparentAt(POINT at) {
    return entries_.empty() || IsPictureTransparentAt(at, Master());
}

void PictureGroup::Touch() {
    for (Entry& e : entries_) e.picture->Touch();
}

void PictureGroup::GetSize(int* width, int* height) {
    *width = bounds_.right - bounds_.left;
    *height = bounds_.bottom - bounds_.top;
}

bool PictureGroup::IsReady() {
    bool ready = true;
    for (Entry& e : entries_) ready = e.picture->IsReady() && ready;
    return ready;
}

void PictureGroup::Start() {
    if (entries_.empty()) return;
    // Cleared flags make Draw start each entry again when it is due.
    for (Entry& e : entries_) e.started = false;
    Master().Start();
    // Marked here so that the next Draw does not start the master a second time.
    entries_[static_cast<std::size_t>(master_)].started = true;
}

bool PictureGroup::IsFinished() {
    for (Entry& e : entries_) {
        // An entry that is still waiting for its start keeps the whole group unfinished.
        if (!e.started || !e.picture->IsFinished()) return false;
    }
    return true;
}

int PictureGroup::GetFrameCount() { return entries_.empty() ? 1 : Master().GetFrameCount(); }

int PictureGroup::GetFrameIndex() { return entries_.empty() ? 0 : Master().GetFrameIndex(); }
