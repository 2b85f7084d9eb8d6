#pragma once
// The program's pointer kinds: one fixed picture, or a list of numbered
// shapes that activities select, some of them short clips that fall back to
// shape 0 when they end.

#include <vector>

#include "engine/config/registry.h"
#include "framework/scene/cursor.h"
#include "framework/scene/frame_list.h"

class ProgramCursor : public Cursor {
public:
    using Cursor::Cursor;

    // Moves the cursor and the system pointer (window coordinates).
    void WarpTo(POINT windowPoint);
    // After the screen, every frame: a clip shape that has played once falls
    // back to shape 0, then the picture is drawn with its hotspot on the
    // position. Every other shape stays until someone changes it.
    void Draw();

protected:
    // The shape is a clip played once, which ends its selection.
    virtual bool PassesWhenFinished(int) const { return false; }
};

class PictureCursor : public ProgramCursor {
public:
    PictureCursor(int width, int height, RefPtr<Picture> standard);

    RefPtr<Picture> GetPicture() override;
    RefPtr<Picture> GetDefaultPicture() override { return standard_; }
    void SetPicture(const RefPtr<Picture>& picture) override;

private:
    RefPtr<Picture> standard_;
    RefPtr<Picture> holder_;
};

class MultiCursor : public ProgramCursor {
public:
    // Shape 0 of the list is the default picture; the passing shapes are the
    // clips that fall back to shape 0 once they have played.
    MultiCursor(int width, int height, RefPtr<FrameList> shapes, std::vector<int> passing = {});

    RefPtr<Picture> GetPicture() override { return shapes_; }
    RefPtr<Picture> GetDefaultPicture() override { return standard_; }
    // Replaces shape 0 only.
    void SetPicture(const RefPtr<Picture>& picture) override;

    const RefPtr<FrameList>& Shapes() const { return shapes_; }

protected:
    bool PassesWhenFinished(int shape) const override;

private:
    RefPtr<FrameList> shapes_;
    RefPtr<Picture> standard_;
    std::vector<int> passing_;
};

// The cursor the configuration asks for ("\TROVIK\SingleCursor" and the
// shape keys), clamped to the application's size.
RefPtr<ProgramCursor> MakeProgramCursor(Registry& config, int width, int height);
