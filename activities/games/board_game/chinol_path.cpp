/*
 * Moves a place along a player's segments and turns places into picture positions. Forward and
 * Back do the single steps, and Advance, Goal and Interpolate are built on them, so the rules for
 * crossing segments live in those two alone. A path keeps a plain pointer to its player, which
 * must outlive it; a null player acts as a path without segments.
 */
#include "activities/games/board_game/chinol_path.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

LONG ClampToLong(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

POINT WithOffset(POINT p) {
    return POINT{ClampToLong(static_cast<long long>(p.x) + ChinolPath::kOffsetX),
                 ClampToLong(static_cast<long long>(p.y) + ChinolPath::kOffsetY)};
}

}  // namespace

// The index may be at most the segment count; nothing checks it here.
POINT ChinolPlayer::SegmentStart(int index) const {
    return index <= 0 ? start_ : segments_[static_cast<size_t>(index - 1)].end;
}

ChinolPath ChinolPath::Goal(const ChinolPlayer* player) {
    // With segments of 5 and 3 fields this starts at (2, 1) and steps back to (1, 3). Without any
    // fields the goal is the start point (0, 0).
    ChinolPath goal(player, player ? player->SegmentCount() : 0, 1);
    goal.Back();
    return goal;
}

bool ChinolPath::PastEnd() const {
    const int count = player_ ? player_->SegmentCount() : 0;
    return segment_ >= count;
}

void ChinolPath::Forward() {
    const int count = player_ ? player_->SegmentCount() : 0;
    if (segment_ >= count) {
        segment_ = count;
        step_ = 1;
        return;
    }
    ++step_;
    // With 5 fields in segment 0, (0, 5) becomes (0, 6) and then (1, 1). The loop also skips
    // segments that have no fields.
    while (segment_ < count && step_ > player_->Segment(segment_).fields) {
        ++segment_;
        step_ = 1;
    }
}

void ChinolPath::Back() {
    const int count = player_ ? player_->SegmentCount() : 0;
    if (segment_ >= count) {
        segment_ = count;
        step_ = 1;
    }
    --step_;
    // From (1, 1) the step falls to 0 and becomes the last field of segment 0. An empty segment
    // gives step 0 again, so the loop goes on to the one before.
    while (step_ < 1) {
        --segment_;
        if (segment_ < 0) {
            segment_ = 0;
            step_ = 0;
            return;
        }
        step_ = player_->Segment(segment_).fields;
    }
}

void ChinolPath::Advance(int k) {
    // Past the end and at the start further steps change nothing, so a
    // long move stops as soon as it gets there.
    if (k > 0) {
        for (int i = 0; i < k && !PastEnd(); ++i) Forward();
    } else {
        // Widened before the negation, since -INT_MIN does not fit an int.
        for (long long i = 0; i < -static_cast<long long>(k) && !AtStart(); ++i) Back();
    }
}

POINT ChinolPath::Position() const {
    if (!player_) return WithOffset(POINT{0, 0});
    const int count = player_->SegmentCount();
    if (AtStart() || count == 0 || segment_ < 0) return WithOffset(player_->Start());
    // Past the last field (only ever touched between fields) the goal's point.
    if (segment_ >= count) return WithOffset(player_->Segment(count - 1).end);
    const POINT s = player_->SegmentStart(segment_);
    const ChinolSegment& segment = player_->Segment(segment_);
    if (segment.fields <= 0) return WithOffset(segment.end);
    const long long n = segment.fields;
    // Multiplied before dividing, so the last step lands exactly on the segment's end: from 100 to
    // 160 in 3 fields, step 2 gives 140, then 123 with the offset.
    const long long x = s.x + (static_cast<long long>(segment.end.x) - s.x) * step_ / n;
    const long long y = s.y + (static_cast<long long>(segment.end.y) - s.y) * step_ / n;
    return POINT{ClampToLong(x + kOffsetX), ClampToLong(y + kOffsetY)};
}

POINT ChinolPath::Interpolate(double t) const {
    // Rounding down keeps the fraction from 0 to below 1 for backward moves too: t = -0.25 from
    // field 3 gives k = -1 and f = 0.75, three quarters of the way from field 2 to field 3.
    const double floored = std::floor(t);
    const int k = static_cast<int>(
        std::clamp(floored, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
    ChinolPath a = *this;
    a.Advance(k);
    ChinolPath b = a;
    b.Forward();
    const POINT pa = a.Position();
    const POINT pb = b.Position();
    const double f = t - floored;
    return POINT{
        ClampToLong(static_cast<long long>(pa.x + (static_cast<double>(pb.x) - pa.x) * f)),
        ClampToLong(static_cast<long long>(pa.y + (static_cast<double>(pb.y) - pa.y) * f))};
}
