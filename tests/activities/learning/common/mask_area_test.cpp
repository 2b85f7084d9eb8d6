/*
 * Checks how a coloured mask picture divides the screen into drop areas and how an element dragged
 * over it comes to rest. SetUp paints one mask and places it at kMaskPos; Element adds a draggable
 * box that shares it, and the tests move that box with mouse events and look up its corners with
 * AreaAt. A drop outside the areas sends the box home, while one across an edge shifts it. The
 * last test covers removal of a nested element by name and does not use the mask.
 */
#include "activities/learning/common/mask_area.h"

#include "activities/learning/common/mask_drop_sprite.h"
#include "framework/scene/picture_factory.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// RGB keeps red in the low byte, while the painting function below returns 0xRRGGBB, so kRed is
// 0x0000FF and matches a pixel painted 0xFF0000.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr POINT kMaskPos{100, 50};

class MaskAreaTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // 200 x 100: red on the left, blue on the right, a black band at the
        // bottom and a four-pixel green strip inside the blue.
        PutPicture("gfx\\mask", 200, 100, [](int x, int y) -> uint32_t {
            if (y >= 80) return 0;
            if (x >= 150 && x < 154) return 0x00FF00;
            return x < 100 ? 0xFF0000 : 0x0000FF;
        });
        mask_ = MakeRef<MaskArea>(LoadBitmapPicture("mask", true, 0, false), kMaskPos);
    }
    RefPtr<MaskDropSprite> Element(POINT at) {
        auto element = MakeRef<MaskDropSprite>(at, mask_);
        element->SetPicture(MakeRef<BoxPicture>(10, 10, 0x100));
        CurrentScreen().AddChild(element);
        return element;
    }
    // The corners lie 10 pixels from the position, one past the last pixel of the 10 x 10 box,
    // which makes this slightly stricter than the box itself.
    bool AllCornersIn(PictureSpriteBase& e, COLORREF area) {
        const POINT p = e.GetPos();
        for (POINT c : {p, POINT{p.x + 10, p.y}, POINT{p.x, p.y + 10}, POINT{p.x + 10, p.y + 10}})
            if (mask_->AreaAt(c) != area) return false;
        return true;
    }
    RefPtr<MaskArea> mask_;
};

TEST_F(MaskAreaTest, ColoursNameAreasAndBlackOrOutsideIsNone) {
    struct Case {
        POINT at;
        COLORREF area;
    };
    // With the mask at (100, 50), red covers x 100 to 199, blue starts at 200 and the black band
    // at y 130. The points sit on both sides of these edges and just outside the picture.
    const Case cases[] = {
        {{100, 50}, kRed}, {{199, 129}, kRed},  {{200, 50}, kBlue}, {{299, 129}, kBlue},
        {{120, 130}, 0},   {{300, 60}, 0},      {{99, 60}, 0},      {{150, 49}, 0},
        {{150, 150}, 0},   {{251, 60}, kGreen},
    };
    for (const Case& c : cases) EXPECT_EQ(mask_->AreaAt(c.at), c.area) << c.at.x << "," << c.at.y;
    MaskArea none(nullptr, kMaskPos);
    EXPECT_EQ(none.AreaAt(POINT{120, 60}), 0u);
}

TEST_F(MaskAreaTest, DraggingFollowsTheMouseAndKeepsIt) {
    auto e = Element(POINT{20, 20});
    MoveMouse(POINT{25, 25});
    CurrentScreen().OnLButtonDown(cursor_);
    EXPECT_TRUE(e->Dragging());
    EXPECT_FALSE(e->ReleasesMouse(cursor_));
    MoveMouse(POINT{65, 45});
    // The box was grabbed 5 pixels from its corner and keeps that offset: a mouse at (65, 45) puts
    // it at (60, 40), still left of the mask.
    EXPECT_EQ(e->GetPos().x, 60);
    EXPECT_EQ(e->GetPos().y, 40);
    CurrentScreen().OnLButtonUp(cursor_);
    // Dropped outside every area: back home.
    EXPECT_FALSE(e->Dragging());
    EXPECT_TRUE(e->ReleasesMouse(cursor_));
    EXPECT_EQ(e->GetPos().x, 20);
    EXPECT_EQ(e->GetPos().y, 20);
}

TEST_F(MaskAreaTest, ADropAcrossAnEdgeIsNudgedInside) {
    struct Case {
        const char* name;
        POINT to;  // the mouse at the drop; the element is grabbed at its top-left corner + (5, 5)
        COLORREF area;
    };
    // The first drop puts the box at (192, 55), so its right corners at x 202 fall in blue; it has
    // to move left by at least 3 pixels.
    const Case cases[] = {
        {"right edge of red", {197, 60}, kRed},
        {"left edge of red", {102, 100}, kRed},
        {"bottom edge over black", {230, 77}, kBlue},
        {"right edge of the mask", {297, 55}, kBlue},
    };
    for (const Case& c : cases) {
        auto e = Element(POINT{20, 20});
        Drag(POINT{25, 25}, c.to);
        EXPECT_TRUE(AllCornersIn(*e, c.area))
            << c.name << " at " << e->GetPos().x << "," << e->GetPos().y;
        EXPECT_LE(std::abs(e->GetPos().x - (c.to.x - 5)), 12) << c.name;
        EXPECT_LE(std::abs(e->GetPos().y - (c.to.y - 5)), 12) << c.name;
        // The next box starts at the same home position, so this one must be gone before the next
        // grab.
        CurrentScreen().RemoveChild(e.get());
    }
}

TEST_F(MaskAreaTest, AnAreaTooSmallStopsTheNudgeWithinItsSteps) {
    auto e = Element(POINT{20, 20});
    Drag(POINT{25, 25}, POINT{152, 60});
    EXPECT_FALSE(AllCornersIn(*e, kGreen));
    // The drop less the grab offset of 5 is (147, 55); the box may end up to 60 pixels from there
    // on each axis.
    EXPECT_LE(std::abs(e->GetPos().x - 147), 60);
    EXPECT_LE(std::abs(e->GetPos().y - 55), 60);
    EXPECT_FALSE(e->Dragging());
}

TEST_F(MaskAreaTest, RemovingFromTheCurrentScreenFindsNestedElements) {
    auto group = MakeRef<Screen>(640, 480, POINT{0, 0});
    auto e = Element(POINT{0, 0});
    // Element adds the box to the current screen itself; it is taken out so that it hangs solely
    // inside the group.
    CurrentScreen().RemoveChild(e.get());
    e->SetName("Inner");
    group->AddChild(e);
    CurrentScreen().AddChild(group);
    EXPECT_TRUE(RemoveElementByName("Inner"));
    EXPECT_TRUE(group->Children().empty());
    EXPECT_FALSE(RemoveElementByName("Inner"));
}

}  // namespace
