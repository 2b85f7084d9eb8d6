#pragma once
// Pictures that start one after another, keyed to a master: an entry is
// started and drawn once the master's frame index reaches its start value,
// or once the master has finished.

#include <vector>

#include "engine/pictures/picture.h"

class PictureGroup : public Picture {
public:
    PictureGroup(RefPtr<Picture> picture, int startValue);
    void Add(RefPtr<Picture> picture, int startValue);

    // Every due entry at the point (its hotspot on the point), in entry order.
    void Draw(POINT at) override;
    // The master's.
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override;
    // The size of the union of the entries' rectangles.
    void GetSize(int* width, int* height) override;
    bool IsReady() override;

    void Start() override;
    bool IsFinished() override;
    int GetFrameCount() override;
    int GetFrameIndex() override;

    int Count() const { return static_cast<int>(entries_.size()); }

private:
    // The entry with the smallest start value (the first of equal ones);
    // its start value becomes 0.
    Picture& Master();

    struct Entry {
        RefPtr<Picture> picture;
        int start = 0;
        bool started = false;
    };
    std::vector<Entry> entries_;
    RECT bounds_;
    int master_ = -1;
};
