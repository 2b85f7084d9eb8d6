#pragma once
// Numbered frames, one of them current. Held by counted references through
// the object that implements it.

#include "engine/config/ref_counted.h"
#include "engine/pictures/picture.h"

class FrameSource : public CountedInterface {
public:
    virtual int Count() = 0;
    virtual void SetIndex(int index) = 0;
    virtual int GetIndex() = 0;
    // Null outside 0 .. Count() - 1.
    virtual RefPtr<Picture> GetFrame(int index) = 0;

protected:
    ~FrameSource() = default;
};
