#pragma once
// The two ways of choosing a colour. The free palette: a picked colour
// selects one of six colour families, of which the pot chooses one of four
// shades. The fixed panel: 4 columns by 10 rows of colours.

#include <vector>

#include "activities/creative/colouring_book/color_canvas.h"
#include "engine/config/registry.h"
#include "framework/scene/screen.h"

// The colours of a configuration list, one per entry ({R, G, B}, else 0).
std::vector<COLORREF> ReadColourList(Registry& config, const char* key);

// "gfx\color\mainpal.bmp": a press picks the colour under the pointer.
class MainPaletteSprite : public PictureSprite {
  public:
    MainPaletteSprite(POINT pos, RefPtr<BitmapPicture> picture);
    COLORREF Picked() const { return picked_; }
    void SetPicked(COLORREF colour) { picked_ = colour; }
    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<BitmapPicture> palette_;
    COLORREF picked_ = 250;
};

// State: the colour family 1..6 (0 before any); the quarter: the shade 0..3.
class ColorPot : public StateSprite {
  public:
    explicit ColorPot(POINT pos) : StateSprite(pos, false) {}
    int Quarter() const { return quarter_; }
    // Upper left 0, upper right 1, lower left 2, lower right 3.
    void OnLButtonDown(Cursor& cursor) override;

  private:
    int quarter_ = 0;
};

// Shade k of family f is frame 4 (f - 1) + k; each frame's colour is its
// pixel at (60, 60), read when the sprite is added.
class ShadeSprite : public StateSprite {
  public:
    explicit ShadeSprite(POINT pos) : StateSprite(pos, false) {}
    void OnAdded() override;
    // The colour of the frame; 0 outside the table.
    COLORREF ColourOf(int frame) const;

  private:
    std::vector<COLORREF> colours_;
};

// The family of the picked colour: the first entry within 10 in every channel.
class FamilyMatcher : public ScreenTicker {
  public:
    FamilyMatcher(RefPtr<MainPaletteSprite> palette, RefPtr<ColorPot> pot,
                  std::vector<COLORREF> families)
        : palette_(std::move(palette)), pot_(std::move(pot)), families_(std::move(families)) {}
    void Tick() override;

  private:
    RefPtr<MainPaletteSprite> palette_;
    RefPtr<ColorPot> pot_;
    std::vector<COLORREF> families_;
};

// The pot's shade of its family becomes the canvas colour; before any family
// is matched the canvas paints nothing.
class ShadeSelector : public ScreenTicker {
  public:
    ShadeSelector(RefPtr<ColorPot> pot, RefPtr<ShadeSprite> shade, RefPtr<ColorSprite> canvas)
        : pot_(std::move(pot)), shade_(std::move(shade)), canvas_(std::move(canvas)) {}
    void Tick() override;

  private:
    RefPtr<ColorPot> pot_;
    RefPtr<ShadeSprite> shade_;
    RefPtr<ColorSprite> canvas_;
};

// "gfx\color\pal.bmp": a press selects the cell, row by row over 4 columns
// and 10 rows.
class ColorPalettePanel : public PictureSprite {
  public:
    explicit ColorPalettePanel(POINT pos) : PictureSprite(pos) {}
    int Index() const { return index_; }
    void OnLButtonDown(Cursor& cursor) override;

  private:
    int index_ = 0;
};

// The 40 pictures of the panel's colours and their colours from "Colors2".
class FinalColorSprite : public StateSprite {
  public:
    FinalColorSprite(POINT pos, Registry& config) : StateSprite(pos, false), config_(config) {}
    void OnAdded() override;
    COLORREF ColourOf(int frame) const;

  private:
    Registry& config_;
    std::vector<COLORREF> colours_;
};

// The panel's cell is shown and becomes the canvas colour.
class PanelSelector : public ScreenTicker {
  public:
    PanelSelector(RefPtr<ColorPalettePanel> panel, RefPtr<FinalColorSprite> final,
                  RefPtr<ColorSprite> canvas)
        : panel_(std::move(panel)), final_(std::move(final)), canvas_(std::move(canvas)) {}
    void Tick() override;

  private:
    RefPtr<ColorPalettePanel> panel_;
    RefPtr<FinalColorSprite> final_;
    RefPtr<ColorSprite> canvas_;
};

// The free palette's sprites with their tickers, added to the screen.
void AddFreePalette(Registry& config, Screen& screen, const RefPtr<ColorSprite>& canvas);
// The fixed panel's sprites, its ticker and the brush cursor.
void AddFixedPanel(Registry& config, Screen& screen, const RefPtr<ColorSprite>& canvas);
