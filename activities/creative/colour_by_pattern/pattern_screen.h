#pragma once
// Colour by pattern: the child copies a coloured model onto a white copy.
// A click with the colour the area has in the model fills every area of
// that colour; wrong clicks count down from 30, and at 0 the picture starts
// again.

#include <string>
#include <vector>

#include "activities/creative/colour_by_pattern/pattern_level.h"
#include "engine/config/registry.h"
#include "engine/pictures/surface_picture.h"
#include "engine/sound/sound.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/state_sprite.h"

constexpr int kPatternCounterStart = 30;

// The number of wrong clicks left, drawn from the digit pictures.
class WzoryKoloryCounter : public PictureSprite {
  public:
    explicit WzoryKoloryCounter(POINT pos);
    int Value() const { return value_; }
    void SetValue(int value) { value_ = value; }
    // Builds the picture of the value.
    void Redraw();

  private:
    int value_ = kPatternCounterStart;
};

// The palette; a click on a colour other than its background chooses it and
// fills the indicator with it.
class WzoryKoloryPalette : public PictureSprite {
  public:
    WzoryKoloryPalette(POINT pos, RefPtr<BitmapPicture> picture);
    void SetIndicator(RefPtr<PictureSprite> indicator, RefPtr<BitmapPicture> picture);
    COLORREF Chosen() const { return chosen_; }
    void SetChosen(COLORREF colour) { chosen_ = colour; }
    void PickColour(POINT at);
    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<BitmapPicture> palette_;
    RefPtr<PictureSprite> indicator_;
    RefPtr<BitmapPicture> indicatorPicture_;
    COLORREF chosen_ = RGB(1, 1, 1);
};

class WzoryKoloryScreen : public Screen {
  public:
    explicit WzoryKoloryScreen(Registry& config);
    // Finished: 2 with value 13. Else the children's code with value 0,
    // made 2 by "NormalExit".
    int GetExitCode(int* value) override;
    bool Finished() const { return finished_; }
    void SetFinished() { finished_ = true; }

  private:
    Registry& config_;
    bool finished_ = false;
};

// "MarquelColorSprite": the white picture.
class WzoryKoloryColorSprite : public PictureSpriteBase {
  public:
    WzoryKoloryColorSprite(Registry& config, POINT pos, int n, RefPtr<BitmapPicture> picture,
                           std::vector<PatternArea> areas);

    void SetParts(RefPtr<WzoryKoloryPalette> palette, RefPtr<PictureSprite> mask,
                  RefPtr<PictureSprite> pattern, RefPtr<WzoryKoloryCounter> counter);

    RefPtr<Picture> GetPicture() override { return picture_; }
    void OnLButtonDown(Cursor& cursor) override;
    // Stops the picture's song.
    void Stop() override;

    // A click at a point of the white picture.
    void ColourClick(POINT at);
    // Everything white again, the counter at 30.
    void ResetPicture();

    const std::vector<PatternArea>& Areas() const { return areas_; }
    int Done() const { return done_; }

  private:
    COLORREF MaskPixel(POINT at);
    void RecordArea(POINT at);
    void CompletionTest();
    void Finish();

    Registry& config_;
    int n_;
    RefPtr<BitmapPicture> picture_;
    RefPtr<WzoryKoloryPalette> palette_;
    RefPtr<PictureSprite> mask_;
    RefPtr<PictureSprite> pattern_;
    RefPtr<WzoryKoloryCounter> counter_;
    RefPtr<Sound> wrong_;
    RefPtr<Sound> finished_;
    RefPtr<Sound> ranOut_;
    RefPtr<Sound> filled_;
    RefPtr<Sound> song_;
    std::vector<PatternArea> areas_;
    int done_ = 0;
};

class WzoryKoloryClearButton : public Button {
  public:
    explicit WzoryKoloryClearButton(POINT pos);
    void OnLButtonDown(Cursor& cursor) override;
};

// Where the authoring dumps "dataNN.out" go; empty (the default) is the
// program's state folder, where the fixed path "\dataNN.out" leads.
void SetPatternDumpFolder(const std::string& folder);

struct PatternPage {
    int n = 1;
    int first = 1;
    int last = 1;
};

RefPtr<Screen> BuildWzoryKoloryScreen(Registry& config, const PatternPage& page);
