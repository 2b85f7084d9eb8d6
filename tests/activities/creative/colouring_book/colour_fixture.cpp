/*
 * Writes the small pictures the colouring book tests need and turns points of the canvas picture
 * into pixel reads and clicks. PutBook has to run before ShowPage, because the screen is built
 * from those files. The canvas helpers look the sprite up on each call, so they work on the page
 * shown last.
 */
#include "tests/activities/creative/colouring_book/colour_fixture.h"

#include <cstdio>
#include <stdexcept>

void ColourScene::PutCanvas(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "gfx\\color\\%02d.bmp", n);
    PutBmp(name, 100, 60, [](int x, int) { return x == 50 ? 0x000000u : 0xFFFFFFu; });
}

void ColourScene::PutBook() {
    PutPicture("gfx\\color\\back.bmp", 64, 48);
    for (int n = 1; n <= 3; ++n) PutCanvas(n);
    // Free palette: red on the left half, blue on the right, the key green.
    PutBmp("gfx\\color\\mainpal.bmp", 100, 40, [](int x, int y) {
        if (x == 0 && y == 0) return 0x00FF00u;
        return x < 50 ? 0xF80000u : 0x0000F8u;
    });
    for (int i = 0; i < 6; ++i) PutPicture("gfx\\color\\k-" + std::to_string(i) + ".bmp", 180, 80);
    int family = 0;
    for (const char* f : {"b", "cz", "n", "r", "z", "zl"}) {
        ++family;
        for (int k = 1; k <= 4; ++k) {
            // Shade k of family f: red 8 * (4 f + k) at (60, 60).
            const uint32_t red = static_cast<uint32_t>(8 * (4 * family + k)) << 16;
            PutBmp(std::string("gfx\\color\\") + f + std::to_string(k) + ".bmp", 80, 80,
                   [red](int x, int y) { return x == 0 && y == 0 ? 0x00FF00u : red; });
        }
    }
    PutBmp("gfx\\color\\pal.bmp", 40, 100, [](int x, int y) {
        return x == 0 && y == 0 ? 0x00FF00u : 0x808080u;
    });
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 4; ++c)
            PutPicture("gfx\\color\\" + std::to_string(r) + "-" + std::to_string(c) + ".bmp", 30, 30);
    PutPicture("gfx\\color\\cbrush.bmp", 40, 40);
    PutButton("gfx\\common\\clear");
}

ColorSprite* ColourScene::Canvas() {
    auto* canvas = dynamic_cast<ColorSprite*>(Find("ColorSprite").get());
    // Throwing here lets callers use the result without a null check.
    if (!canvas) throw std::runtime_error("no canvas");
    return canvas;
}

COLORREF ColourScene::CanvasPixel(POINT at) { return ReadSurfacePixel(at, *Canvas()->Canvas()); }

void ColourScene::ClickCanvas(POINT at) {
    const POINT pos = Canvas()->GetPos();
    Click(POINT{pos.x + at.x, pos.y + at.y});
}

RefPtr<Screen> ColourScene::ShowPage(int n, FillList* fills, bool newVersion) {
    RefPtr<Screen> screen = BuildColorScreen(config_, ColorPage{n, 1, 3, newVersion}, fills);
    // A null screen is not shown but still returned, so a test can check for it.
    if (screen) Show(screen);
    return screen;
}
