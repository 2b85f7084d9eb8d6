/*
 * Builds the program's pointer from the configuration and draws it over the screen.
 * MakeProgramCursor returns either a cursor with one exchangeable picture or one with a numbered
 * list of shapes, whose numbers follow from the order in which they are added. Draw, run once per
 * frame, also ends the shapes that play only once. Pictures that could not be loaded are replaced
 * by blank ones, so the numbering holds.
 */
#include "framework/app/program_cursor.h"

#include <algorithm>
#include <cstdio>

#include "framework/app/program_access.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_factory.h"
#include "platform/user/user.h"

namespace {

// Shows one exchangeable picture and offers it as a one-frame source.
class CursorPicture : public Picture, public FrameSource {
public:
    // May hold null. An empty holder then acts as a finished, ready, fully transparent picture of
    // size 0 by 0, so callers need no null test.
    explicit CursorPicture(RefPtr<Picture> held) : held_(std::move(held)) {}
    void Hold(RefPtr<Picture> picture) { held_ = std::move(picture); }

    void Draw(POINT at) override {
        if (held_) held_->Draw(at);
    }
    COLORREF GetPixel(POINT at) override { return held_ ? held_->GetPixel(at) : 0; }
    bool IsTransparentAt(POINT at) override { return !held_ || held_->IsTransparentAt(at); }
    void GetHotspot(POINT* hotspot) override {
        if (held_) {
            held_->GetHotspot(hotspot);
        } else {
            *hotspot = POINT{0, 0};
        }
    }
    void Touch() override {
        if (held_) held_->Touch();
    }
    void GetSize(int* width, int* height) override {
        if (held_) {
            held_->GetSize(width, height);
        } else {
            *width = *height = 0;
        }
    }
    bool IsReady() override { return !held_ || held_->IsReady(); }
    void Start() override {
        if (held_) held_->Start();
    }
    bool IsFinished() override { return !held_ || held_->IsFinished(); }
    int GetFrameCount() override { return held_ ? held_->GetFrameCount() : 1; }
    int GetFrameIndex() override { return held_ ? held_->GetFrameIndex() : 0; }

    int Count() override { return 1; }
    void SetIndex(int) override {}
    int GetIndex() override { return 0; }
    RefPtr<Picture> GetFrame(int index) override { return index == 0 ? held_ : nullptr; }
    RefCounted* CountedObject() override { return this; }

private:
    RefPtr<Picture> held_;
};

// The zero-sized blank keeps the place of a missing picture in the shape list; leaving it out
// would shift the numbers of all later shapes.
RefPtr<Picture> OrNothing(RefPtr<Picture> picture) {
    if (picture) return picture;
    return MakeRef<BlankPicture>(SIZE{0, 0}, true);
}

RefPtr<Picture> Offset(POINT offset, RefPtr<Picture> picture) {
    return MakeRef<OffsetPicture>(offset, OrNothing(std::move(picture)));
}

RefPtr<Picture> Bitmap(const char* name, POINT key) {
    return RefPtr<Picture>(LoadKeyedPicture(name, 2, key));
}

RefPtr<Picture> Clip(const char* name, bool loop) {
    RefPtr<ClockedVideoPicture> clip = OpenNamedClip(name, loop, 1, POINT{0, 0}, kClipReadAheadMs);
    if (!clip) return nullptr;
    // Started here, so a clip is already running when it joins the list.
    clip->Start();
    return RefPtr<Picture>(clip);
}

}  // namespace

// SetCursorPos takes desktop coordinates, so the window origin is added: with the client area at
// (100, 50), a warp to (320, 240) puts the system pointer at (420, 290). Reading x_ and y_ back
// after MoveTo keeps both pointers on the same spot.
void ProgramCursor::WarpTo(POINT windowPoint) {
    MoveTo(windowPoint);
    const POINT origin = WindowOriginOnScreen();
    SetCursorPos(x_ + origin.x, y_ + origin.y);
}

void ProgramCursor::Draw() {
    RefPtr<Picture> picture = GetPicture();
    if (!picture) return;
    // Checked before the hidden test, so a clip that has ended gives way even while the cursor is
    // not drawn.
    if (PassesWhenFinished(GetShape()) && picture->IsFinished()) SetShape(0);
    if (!hidden_) DrawPicture(*picture, POINT{x_, y_});
}

// holder_ is built from the member standard_, because the parameter has been moved from by then;
// this relies on standard_ being declared first.
PictureCursor::PictureCursor(int width, int height, RefPtr<Picture> standard)
    : ProgramCursor(width, height), standard_(std::move(standard)), holder_(MakeRef<CursorPicture>(standard_)) {}

RefPtr<Picture> PictureCursor::GetPicture() { return holder_; }

void PictureCursor::SetPicture(const RefPtr<Picture>& picture) {
    static_cast<CursorPicture*>(holder_.get())->Hold(picture);
}

// Frame 0 is read through shapes_, as the parameter is already moved from. Keeping it in standard_
// preserves the default picture after SetPicture replaces frame 0.
MultiCursor::MultiCursor(int width, int height, RefPtr<FrameList> shapes, std::vector<int> passing)
    : ProgramCursor(width, height),
      shapes_(std::move(shapes)),
      standard_(shapes_->GetFrame(0)),
      passing_(std::move(passing)) {}

bool MultiCursor::PassesWhenFinished(int shape) const {
    return std::find(passing_.begin(), passing_.end(), shape) != passing_.end();
}

void MultiCursor::SetPicture(const RefPtr<Picture>& picture) { shapes_->SetFrame(0, picture); }

RefPtr<ProgramCursor> MakeProgramCursor(Registry& config, int width, int height) {
    const POINT key = config.GetPoint("\\TROVIK\\CursorKeyPos", Point{0, 0});
    const POINT active = config.GetPoint("\\TROVIK\\CursorActiveOffset", Point{26, 21});
    RefPtr<Picture> arrow = Offset(active, Bitmap("gfx\\cursor.bmp", key));
    if (config.GetInt("\\TROVIK\\SingleCursor", 0)) {
        return MakeRef<PictureCursor>(width, height, arrow);
    }

    const bool scenes = config.GetInt("\\TROVIK\\ScenCursor", 0) != 0;
    RefPtr<FrameList> shapes(new FrameList(arrow));
    // Shape 1 exists in both cases, as a second arrow if need be, so the clips below start at
    // shape 2.
    shapes->Add(scenes ? Offset(active, Bitmap("gfx\\cursor2.bmp", key)) : arrow);
    shapes->Add(Offset(POINT{38, 25}, Clip("avi\\common\\cursor02.av", true)));
    shapes->Add(Offset(POINT{38, 20}, Clip("avi\\common\\cursor03.av", false)));
    shapes->Add(Offset(POINT{38, 16}, Clip("avi\\common\\cursor04.av", false)));
    // Shapes 3 and 4 are the clips opened without looping; the looping shape 2 stays selected.
    // These numbers must follow any change in the order above.
    std::vector<int> passing = {3, 4};
    if (scenes) {
        shapes->Add(Offset(POINT{38, 16}, Clip("avi\\common\\cursor05.av", false)));
        shapes->Add(Offset(POINT{38, 16}, Clip("avi\\common\\cursor06.av", false)));
        passing.insert(passing.end(), {5, 6});
    }
    const int notes = config.GetInt("\\TROVIK\\NUTY\\Cursor", 0);
    // The first of these is shape 5, or 7 when the two extra clips were added. With 4 of them and
    // no extra clips they take shapes 5 to 8, and the colour cursors start at 9.
    for (int i = 0; i < notes; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "gfx\\common\\nuta_kursor_%02d.bmp", i);
        shapes->Add(Offset(POINT{12, 27}, Bitmap(name, key)));
    }
    if (config.GetInt("\\TROVIK\\MIX\\Cursor", 0)) {
        for (int i = 0; i < config.GetInt("\\TROVIK\\MIX\\ColoursCount", 0); ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "gfx\\kursor%02d_00.bmp", i);
            shapes->Add(OrNothing(RefPtr<Picture>(OpenKeyedPicture(1, name, POINT{0, 0}, kClipReadAheadMs))));
        }
    }
    return MakeRef<MultiCursor>(width, height, shapes, std::move(passing));
}
