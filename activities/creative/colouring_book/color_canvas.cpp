/*
 * Paints a picture by flood fill and keeps a list of the fills that can be replayed. A click
 * becomes a point in picture coordinates, the fill goes straight onto the picture's surface, and
 * its point and colour go into a list that the caller owns. SetPicture and IsReady run that list
 * again over the picture, while Clear empties the list and reloads the surface.
 */
#include "activities/creative/colouring_book/color_canvas.h"

#include "engine/display/pixel_packing.h"
#include "engine/pictures/flood_fill_surface.h"
#include "engine/pictures/image_loader.h"
#include "engine/sound/sound.h"
#include "framework/scene/cursor.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

void ReplayFills(const FillList& fills, SurfacePicture& picture) {
    for (const FillRecord& record : fills)
        FloodFillSurface(record.colour, POINT{record.x, record.y}, picture);
}

ColorSprite::ColorSprite(POINT pos, FillList* fills) : PictureSpriteBase(pos), fills_(fills) {
    SetName("ColorSprite");
}

void ColorSprite::SetPicture(RefPtr<BitmapPicture> picture) {
    picture_ = std::move(picture);
    if (picture_ && fills_) ReplayFills(*fills_, *picture_);
}

void ColorSprite::FillAt(POINT at, COLORREF colour) {
    if (!picture_) return;
    const COLORREF under = ReadSurfacePixel(at, *picture_);
    // Black is the outline and is never filled; an area that already has the colour needs no work.
    if (under == 0 || under == colour) return;
    // A colour the surface would hold as black would paint an outline that
    // no later fill crosses: it paints nothing, like colour 0.
    if (PixelColourFromRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) == 0) return;
    FloodFillSurface(colour, at, *picture_);
    // A 16-bit surface holds the colour rounded: the records keep what the
    // surface reads back, and an area that already had that colour is no fill.
    const COLORREF held = ReadSurfacePixel(at, *picture_);
    if (held == under || !fills_) return;
    // A record whose point no longer reads back its own colour was painted over, so its slot is
    // reused instead of letting the list grow. Red at (10, 10), then blue at (12, 15) in the same
    // area: the first record now reads blue and becomes (12, 15, blue).
    for (FillRecord& record : *fills_) {
        const COLORREF now = ReadSurfacePixel(POINT{record.x, record.y}, *picture_);
        if (now != record.colour) {
            record = FillRecord{at.x, at.y, now};
            return;
        }
    }
    fills_->push_back(FillRecord{at.x, at.y, held});
}

void ColorSprite::Clear() {
    // The list is emptied even when no picture is held, so a picture set later gets no old fills.
    if (fills_) fills_->clear();
    if (!picture_) return;
    Surface* surface = picture_->GetSurface();
    if (surface && *surface) {
        LoadPictureInto(*surface, picture_->Path().c_str());
        surface->Touch();
    }
}

bool ColorSprite::IsReady() {
    if (!PictureSpriteBase::IsReady()) return false;
    if (picture_ && fills_) ReplayFills(*fills_, *picture_);
    return true;
}

void ColorSprite::OnLButtonDown(Cursor& cursor) {
    if (colour_ == 0) return;
    const POINT pos = GetPos();
    const POINT at = cursor.GetPos();
    FillAt(POINT{at.x - pos.x, at.y - pos.y}, colour_);
}

void ColorTool::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<Screen> screen = SceneCurrentScreen();
    if (!screen) return;
    // The canvas is looked up by name at each press, so the button holds no reference to it and
    // does nothing on a screen without one.
    if (auto* canvas = dynamic_cast<ColorSprite*>(screen->FindByName("ColorSprite").get()))
        canvas->Clear();
}

RefPtr<ColorTool> MakeColorTool(POINT pos) {
    auto tool = MakeRef<ColorTool>(pos);
    tool->SetFrameList(LoadButtonFrames("gfx\\common\\clear", true));
    AddState(*tool, MakeRef<SampleSound>("wav\\common\\repeat.wav", 100), 1, -1);
    tool->PreloadSounds();
    return tool;
}
