#pragma once
// Colouring book screens on the software display: a canvas of two white
// areas split by a black line, and the pictures of both colour choosers.

#include "activities/creative/colouring_book/color_canvas.h"
#include "activities/creative/colouring_book/color_module.h"
#include "tests/activities/support/activity_fixture.h"

class ColourScene : public ActivityScene {
  protected:
    // 100 x 60: white, a black line at x = 50.
    void PutCanvas(int n);
    // The background, canvases 1..3, both choosers, the brush, the buttons.
    void PutBook();
    ColorSprite* Canvas();
    // The canvas pixel at a point of the picture.
    COLORREF CanvasPixel(POINT at);
    // A click at a point of the canvas picture.
    void ClickCanvas(POINT at);
    RefPtr<Screen> ShowPage(int n, FillList* fills, bool newVersion = false);
};
