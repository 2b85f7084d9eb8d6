/*
 * Checks that a 640 x 480 picture is scaled in proportion to the largest centred size, and that
 * window points map back through the same rectangle to picture pixels.
 */
#include "platform/ddraw/presentation.h"

#include <gtest/gtest.h>

namespace {

TEST(Presentation, PicturesFitTheDesktopCentredInProportion) {
    struct Case {
        int sw, sh, dw, dh;
        PictureFit fit;
    };
    // The tighter side sets the scale: at 1920 x 1080 the height allows 1080 * 640 / 480 = 1440
    // columns, which leaves bars of (1920 - 1440) / 2 = 240. An empty desktop must give an empty
    // rectangle.
    const Case cases[] = {
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}},
        {640, 480, 1280, 1024, {0, 32, 1280, 960}},
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {640, 480, 1024, 768, {0, 0, 1024, 768}},
        {640, 480, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureFit f = FitPicture(c.sw, c.sh, c.dw, c.dh);
        EXPECT_EQ(f.x, c.fit.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(f.y, c.fit.y);
        EXPECT_EQ(f.width, c.fit.width);
        EXPECT_EQ(f.height, c.fit.height);
    }
}

TEST(Presentation, WindowPointsMapBackIntoThePicture) {
    const PictureFit fit = FitPicture(640, 480, 1920, 1080);
    struct Case {
        POINT window, picture;
    };
    // Points in the bars clamp to the nearest picture edge, and fractions are dropped: x 242 gives
    // (242 - 240) * 640 / 1440 = 0.89, so 0, while 243 gives 1.33, so 1.
    const Case cases[] = {
        {{240, 0}, {0, 0}},   {{1679, 1079}, {639, 479}}, {{960, 540}, {320, 240}},
        {{0, 500}, {0, 222}}, {{1919, -5}, {639, 0}},     {{242, 2}, {0, 0}},
        {{243, 3}, {1, 1}},
    };
    for (const Case& c : cases) {
        const POINT p = MapToPicture(fit, 640, 480, c.window);
        EXPECT_EQ(p.x, c.picture.x) << c.window.x << "," << c.window.y;
        EXPECT_EQ(p.y, c.picture.y) << c.window.x << "," << c.window.y;
    }
    // Without a full-screen window points stay as they are.
    const POINT same = MapWindowToScreen(nullptr, POINT{17, 23});
    EXPECT_EQ(same.x, 17);
    EXPECT_EQ(same.y, 23);
}

}  // namespace
