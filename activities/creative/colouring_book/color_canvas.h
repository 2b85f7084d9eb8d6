#pragma once
// The picture being coloured: a click flood-fills the area bounded by black,
// and every filled area is remembered in the picture's fill list so that the
// colours come back when the picture is shown again.

#include <vector>

#include "engine/pictures/surface_picture.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

struct FillRecord {
    int x = 0;
    int y = 0;
    COLORREF colour = 0;
};

using FillList = std::vector<FillRecord>;

// Flood-fills from each record's point with its colour, in list order.
void ReplayFills(const FillList& fills, SurfacePicture& picture);

// "ColorSprite".
class ColorSprite : public PictureSpriteBase {
  public:
    // fills: the list of the picture, owned by the module; may be null.
    ColorSprite(POINT pos, FillList* fills);

    // Holds the picture, then reapplies the fill list to it.
    void SetPicture(RefPtr<BitmapPicture> picture);
    RefPtr<Picture> GetPicture() override { return picture_; }
    const RefPtr<BitmapPicture>& Canvas() const { return picture_; }

    // Colour 0 paints nothing.
    void SetColour(COLORREF colour) { colour_ = colour; }
    COLORREF Colour() const { return colour_; }

    // Fills the area under the point (picture coordinates) and notes it.
    void FillAt(POINT at, COLORREF colour);
    // Empties the fill list and loads the blank picture again.
    void Clear();

    // When the picture is ready the fills are put back (a restored display
    // brought back the bare picture).
    bool IsReady() override;
    void OnLButtonDown(Cursor& cursor) override;

  private:
    FillList* fills_;
    RefPtr<BitmapPicture> picture_;
    COLORREF colour_ = 0;
};

// The clear button: restores the blank picture of "ColorSprite".
class ColorTool : public Button {
  public:
    explicit ColorTool(POINT pos) : Button(pos) {}
    void OnLButtonDown(Cursor& cursor) override;
};

// At "\TROVIK\COLOR\ClearPos" with the frames "gfx\common\clear".
RefPtr<ColorTool> MakeColorTool(POINT pos);
