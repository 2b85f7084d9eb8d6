#pragma once
// The board game's paths: every player's pawns walk their own line of
// fields from the start point to the goal. A place on a path is a segment
// and a step: (0, 0) is the start point, (s, j) field j of segment s and
// (segment count, 1) lies past the last field.

#include <vector>

#include "engine/config/ref_counted.h"
#include "platform/crt/win_types.h"

struct ChinolSegment {
    POINT end;
    int fields;
};

class ChinolPlayer : public RefCounted {
  public:
    explicit ChinolPlayer(POINT start) : start_(start) {}

    void AddSegment(POINT end, int fields) { segments_.push_back(ChinolSegment{end, fields}); }

    POINT Start() const { return start_; }
    int SegmentCount() const { return static_cast<int>(segments_.size()); }
    const ChinolSegment& Segment(int index) const { return segments_[static_cast<size_t>(index)]; }
    // The start point for segment 0, else the previous segment's end.
    POINT SegmentStart(int index) const;

  private:
    POINT start_;
    std::vector<ChinolSegment> segments_;
};

class ChinolPath {
  public:
    ChinolPath() = default;
    ChinolPath(const ChinolPlayer* player, int segment, int step)
        : player_(player), segment_(segment), step_(step) {}

    // The last field of the last segment: one step back from past the end.
    static ChinolPath Goal(const ChinolPlayer* player);

    // One field on; past the end stays there.
    void Forward();
    // One field back; before the first field the start point.
    void Back();
    void Advance(int k);
    bool SamePlace(const ChinolPath& other) const {
        return segment_ == other.segment_ && step_ == other.step_;
    }

    // Where a pawn's picture stands on the place.
    POINT Position() const;
    // t (possibly negative) fields on from the place, between fields.
    POINT Interpolate(double t) const;

    const ChinolPlayer* Player() const { return player_; }
    int SegmentIndex() const { return segment_; }
    int Step() const { return step_; }
    bool AtStart() const { return segment_ == 0 && step_ == 0; }
    bool PastEnd() const;

    // The pawn picture's offset from its field's point.
    static constexpr int kOffsetX = -17;
    static constexpr int kOffsetY = -15;

  private:
    const ChinolPlayer* player_ = nullptr;
    int segment_ = 0;
    int step_ = 0;
};
