/*
 * Builds the two colour choosers and turns presses on them into the canvas's colour. A press
 * handler only stores what was hit: a colour, a quarter or a cell. Tickers on the screen read the
 * stored values, set the states of the sprites and pass the colour on, so a choice takes effect at
 * a tick and not in the press itself. In the free palette, FamilyMatcher sets the pot state from
 * which ShadeSelector works out the shade.
 */
#include "activities/creative/colouring_book/color_palettes.h"

#include <cstdio>
#include <cstdlib>

#include "framework/scene/blank_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"

namespace {

POINT Relative(const Sprite& sprite, Cursor& cursor) {
    const POINT pos = sprite.GetPos();
    const POINT at = cursor.GetPos();
    return POINT{at.x - pos.x, at.y - pos.y};
}

// An index outside the table gives 0, which the canvas takes as no colour.
COLORREF TableEntry(const std::vector<COLORREF>& table, int index) {
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[index] : 0;
}

// The limit is inclusive: 200 matches 190 to 210.
bool Near(int a, int b) { return std::abs(a - b) <= 10; }

RefPtr<Picture> EmptyFrame() { return MakeRef<BlankPicture>(SIZE{0, 0}, true); }

// A picture that does not load still takes up a frame, because frame numbers double as indexes
// into the colours.
RefPtr<Picture> OrEmpty(RefPtr<BitmapPicture> picture) {
    if (picture) return picture;
    return EmptyFrame();
}

}  // namespace

std::vector<COLORREF> ReadColourList(Registry& config, const char* key) {
    std::vector<COLORREF> colours;
    for (const auto& entry : config.GetList(key)) colours.push_back(NodeAsColour(entry.get(), 0));
    return colours;
}

MainPaletteSprite::MainPaletteSprite(POINT pos, RefPtr<BitmapPicture> picture)
    : PictureSprite(pos), palette_(std::move(picture)) {
    picture_ = palette_;
}

void MainPaletteSprite::OnLButtonDown(Cursor& cursor) {
    if (palette_) picked_ = ReadSurfacePixel(Relative(*this, cursor), *palette_);
}

void ColorPot::OnLButtonDown(Cursor& cursor) {
    const POINT p = Relative(*this, cursor);
    // The splits are at x 90 and y 40: a press at (100, 20) gives 0 + 1 = 1, one at (10, 50) gives
    // 2 + 0 = 2.
    quarter_ = (p.y < 40 ? 0 : 2) + (p.x >= 90 ? 1 : 0);
}

void ShadeSprite::OnAdded() {
    colours_.clear();
    if (!frames_) return;
    // A null frame adds a 0 as well, so that colour i belongs to frame i.
    for (int i = 0; i < frames_->Count(); ++i) {
        RefPtr<Picture> frame = frames_->GetFrame(i);
        colours_.push_back(frame ? frame->GetPixel(POINT{60, 60}) : 0);
    }
}

COLORREF ShadeSprite::ColourOf(int frame) const { return TableEntry(colours_, frame); }

void FamilyMatcher::Tick() {
    const COLORREF picked = palette_->Picked();
    // Entry 0 is passed over because pot state 0 means no family. Without a match the pot keeps
    // its state. The pick starts at 250, which is red 250, green 0, blue 0, so a family close to
    // that matches before any press.
    for (size_t i = 1; i < families_.size(); ++i) {
        const COLORREF c = families_[i];
        if (Near(GetRValue(c), GetRValue(picked)) && Near(GetGValue(c), GetGValue(picked)) &&
            Near(GetBValue(c), GetBValue(picked))) {
            pot_->SetStateIfEnabled(static_cast<int>(i));
            return;
        }
    }
}

void ShadeSelector::Tick() {
    if (pot_->Quarter() < 0) return;
    // Family 1 with quarter 0 gives 0 + 4 - 3 = 1, and family 6 with quarter 3 gives 3 + 24 - 3 =
    // 24. State 0 gives -3 to 0, which the test below catches.
    const int shade = pot_->Quarter() + 4 * pot_->GetState() - 3;
    if (shade < 1) {
        // No family yet: no shade and no colour.
        shade_->SetStateIfEnabled(0);
        canvas_->SetColour(0);
        return;
    }
    shade_->SetStateIfEnabled(shade);
    // The state is read back rather than reusing the number asked for, so the colour agrees with
    // the frame that is shown.
    canvas_->SetColour(shade_->ColourOf(shade_->GetState()));
}

void ColorPalettePanel::OnLButtonDown(Cursor& cursor) {
    int width = 0, height = 0;
    GetSize(&width, &height);
    // Both sizes are divisors below, so an empty panel must stop here.
    if (width <= 0 || height <= 0) return;
    const POINT p = Relative(*this, cursor);
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return;
    // The bounds test above keeps the row in 0..9 and the column in 0..3. In a panel of 200 by
    // 300, the point (120, 95) gives row 950 / 300 = 3 and column 480 / 200 = 2, so cell 14.
    index_ = ((p.y * 10) / height) * 4 + (p.x * 4) / width;
}

void FinalColorSprite::OnAdded() { colours_ = ReadColourList(config_, "\\TROVIK\\COLOR\\Colors2"); }

COLORREF FinalColorSprite::ColourOf(int frame) const { return TableEntry(colours_, frame); }

void PanelSelector::Tick() {
    if (panel_->Index() < 0) return;
    final_->SetStateIfEnabled(panel_->Index());
    canvas_->SetColour(final_->ColourOf(final_->GetState()));
}

void AddFreePalette(Registry& config, Screen& screen, const RefPtr<ColorSprite>& canvas) {
    auto palette = MakeRef<MainPaletteSprite>(
        POINT{9, 335}, LoadKeyedPicture("gfx\\color\\mainpal.bmp", 2, POINT{0, 0}));
    screen.AddChild(palette);

    auto pot = MakeRef<ColorPot>(POINT{433, 345});
    RefPtr<FrameList> potFrames = FrameList::FrameListEmpty();
    // The empty frame takes state 0, so k-0 to k-5 become states 1 to 6.
    potFrames->Add(EmptyFrame());
    char name[64];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "gfx\\color\\k-%d.bmp", i);
        potFrames->Add(OrEmpty(LoadKeyedPicture(name, 2, POINT{0, 0})));
    }
    pot->SetFrameList(potFrames);
    screen.AddChild(pot);

    auto shade = MakeRef<ShadeSprite>(POINT{470, 195});
    RefPtr<FrameList> shadeFrames = FrameList::FrameListEmpty();
    shadeFrames->Add(EmptyFrame());
    // The order of the names fixes the family numbers and must agree with the pot's frames and the
    // list "Colors". "n2" is shade 2 of family 3, frame 4 * 2 + 2 = 10.
    for (const char* family : {"b", "cz", "n", "r", "z", "zl"}) {
        for (int k = 1; k <= 4; ++k) {
            std::snprintf(name, sizeof name, "gfx\\color\\%s%d.bmp", family, k);
            shadeFrames->Add(OrEmpty(LoadKeyedPicture(name, 2, POINT{0, 0})));
        }
    }
    // The frames must be set before the sprite is added, since OnAdded samples their colours.
    shade->SetFrameList(shadeFrames);
    screen.AddChild(shade);

    screen.AddTicker(
        MakeRef<FamilyMatcher>(palette, pot, ReadColourList(config, "\\TROVIK\\COLOR\\Colors")));
    screen.AddTicker(MakeRef<ShadeSelector>(pot, shade, canvas));
}

void AddFixedPanel(Registry& config, Screen& screen, const RefPtr<ColorSprite>& canvas) {
    auto panel = MakeRef<ColorPalettePanel>(config.GetPoint("\\TROVIK\\COLOR\\PalPos", POINT{0, 0}));
    panel->SetPicture(LoadKeyedPicture("gfx\\color\\pal.bmp", 2, POINT{0, 0}));
    screen.AddChild(panel);

    auto final =
        MakeRef<FinalColorSprite>(config.GetPoint("\\TROVIK\\COLOR\\FinalCPos", POINT{0, 0}), config);
    RefPtr<FrameList> frames = FrameList::FrameListEmpty();
    char name[64];
    // Frames follow the panel's cells row by row with no empty frame in front: row 4, column 3 is
    // frame 14, the same as its cell index.
    for (int r = 1; r <= 10; ++r) {
        for (int c = 1; c <= 4; ++c) {
            std::snprintf(name, sizeof name, "gfx\\color\\%d-%d", r, c);
            frames->Add(OrEmpty(LoadPicture(name, 0)));
        }
    }
    final->SetFrameList(frames);
    screen.AddChild(final);
    screen.AddTicker(MakeRef<PanelSelector>(panel, final, canvas));

    // Canvas and panel share one cursor picture; if the brush does not open, neither gets a new
    // cursor.
    if (RefPtr<SurfacePicture> brush =
            OpenKeyedPicture(0, "gfx\\color\\cbrush", POINT{0, 0}, kClipReadAheadMs)) {
        auto cursor = MakeRef<OffsetPicture>(POINT{30, 15}, brush);
        canvas->SetCursorPicture(cursor);
        panel->SetCursorPicture(cursor);
    }
}
