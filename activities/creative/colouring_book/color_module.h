#pragma once
// The colouring book: one picture of first..last at a time. The fills of
// every picture live as long as the module.

#include <vector>

#include "activities/creative/colouring_book/color_canvas.h"
#include "framework/modules/level_module.h"

class ColorModule : public LevelModule {
  public:
    ColorModule(Registry& config, int first, int last);

    // Bit 17 chooses the bar with the back button; bits 0-15 the picture.
    void Start(int value) override;
    bool NewVersion() const { return newVersion_; }
    // The fill list of picture n; null outside first..last.
    FillList* Fills(int n);

  protected:
    RefPtr<Screen> CreateItemScreen() override;

  private:
    std::vector<FillList> fillLists_;
    bool newVersion_ = false;
};

struct ColorPage {
    int n = 1;
    int first = 1;
    int last = 1;
    bool newVersion = false;
};

// The screen of picture n; null without "gfx\color\back".
RefPtr<Screen> BuildColorScreen(Registry& config, const ColorPage& page, FillList* fills);
