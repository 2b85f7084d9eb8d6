/*
 * Checks the colouring book from a single canvas up to the modules the factory builds, reading
 * results from canvas pixels, fill records and sprite states. Canvas tests use LoneCanvas, while
 * page tests write the config section first and then call ShowPage, which builds the whole screen.
 * A click on a chooser reaches the canvas colour only through Frame, so Frame runs before that
 * colour is checked. Fill lists are handed in by pointer, which lets several screens in a row work
 * on the same one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/creative/colouring_book/color_palettes.h"
#include "activities/creative/colouring_book/register.h"
#include "engine/config/config_text.h"
#include "engine/pictures/image_loader.h"
#include "framework/menus/level_menu.h"
#include "framework/menus/menu_registration.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "tests/activities/creative/colouring_book/colour_fixture.h"

namespace {

// The first two points share the area left of the black line at x = 50, kRight is in the other
// area and kLine is on the line itself.
constexpr POINT kLeft{10, 10};
constexpr POINT kLeftElsewhere{40, 50};
constexpr POINT kRight{80, 30};
constexpr POINT kLine{50, 20};

class ColouringBookTest : public ColourScene {
  protected:
    void SetUp() override {
        ColourScene::SetUp();
        PutBook();
    }
    // A canvas of picture 1 with its own fill list, shown alone.
    ColorSprite& LoneCanvas(FillList& fills) {
        auto screen = MakeRef<Screen>(640, 480, POINT{0, 0});
        // The canvas is not at the origin, so a click must be shifted by its position: kLeft is
        // clicked at {31, 29}.
        auto canvas = MakeRef<ColorSprite>(POINT{21, 19}, &fills);
        canvas->SetPicture(LoadBitmapPicture("gfx\\color\\01.bmp", true, 0, false));
        screen->AddChild(canvas);
        Show(screen);
        return *canvas;
    }
    // Returns the first child of type T in child order, or null. The pointer does not own the
    // sprite and is good only while the shown screen holds it.
    template <class T>
    T* First() {
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            if (auto* sprite = dynamic_cast<T*>(child.get())) return sprite;
        return nullptr;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const RefPtr<Sprite>& child : host_.screen_->Children())
            if (child->GetName()) out.push_back(child->GetName());
        return out;
    }
    bool Has(const char* name) { return Find(name) != nullptr; }
};

TEST_F(ColouringBookTest, AFillRecordsEachAreaOnceWithItsLatestColourAndPoint) {
    FillList fills;
    ColorSprite& canvas = LoneCanvas(fills);
    // Colours are read back from the canvas and compared with each other, because the display
    // format may not keep an RGB value exactly.
    const COLORREF white = CanvasPixel(kLeft);

    // The outline and the picture's outside paint nothing.
    canvas.FillAt(kLine, RGB(200, 0, 0));
    canvas.FillAt(POINT{500, 500}, RGB(200, 0, 0));
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(CanvasPixel(kLeft), white);

    canvas.FillAt(kLeft, RGB(200, 0, 0));
    ASSERT_EQ(fills.size(), 1u);
    const COLORREF red = CanvasPixel(kLeftElsewhere);
    EXPECT_NE(red, white);
    // The record is compared with the pixel as shown, not with the RGB(200, 0, 0) that was asked
    // for.
    EXPECT_EQ(fills[0].colour, red);
    EXPECT_EQ(CanvasPixel(kRight), white);  // the line bounds the fill

    // The same colour again: nothing.
    canvas.FillAt(kLeftElsewhere, RGB(200, 0, 0));
    EXPECT_EQ(fills.size(), 1u);

    canvas.FillAt(kRight, RGB(0, 0, 200));
    ASSERT_EQ(fills.size(), 2u);

    // Another colour into the first area: its record changes, nothing is added.
    canvas.FillAt(kLeftElsewhere, RGB(0, 200, 0));
    ASSERT_EQ(fills.size(), 2u);
    // The record is found by its area, not its point: made at {10, 10}, it now holds {40, 50} and
    // still stands before the record of the right area.
    EXPECT_EQ(fills[0].x, kLeftElsewhere.x);
    EXPECT_EQ(fills[0].y, kLeftElsewhere.y);
    EXPECT_EQ(fills[0].colour, CanvasPixel(kLeft));
    EXPECT_NE(fills[0].colour, red);
    EXPECT_EQ(fills[1].colour, CanvasPixel(kRight));
}

TEST_F(ColouringBookTest, AColourShownAsBlackPaintsNoOutline) {
    FillList fills;
    ColorSprite& canvas = LoneCanvas(fills);
    const COLORREF white = CanvasPixel(kLeft);
    // Below the display format's smallest steps: black on the screen.
    for (COLORREF dark : {RGB(1, 2, 3), RGB(7, 3, 7)}) {
        SCOPED_TRACE(dark);
        // Both colours would read back as 0, the value of the outline. An area filled with that
        // would count as outline itself and take no further colour.
        canvas.FillAt(kLeft, dark);
        EXPECT_TRUE(fills.empty());
        EXPECT_EQ(CanvasPixel(kLeftElsewhere), white);
    }
    // The area still takes a real colour, and the darkest that shows.
    canvas.FillAt(kLeft, RGB(0, 0, 8));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_NE(CanvasPixel(kLeftElsewhere), 0u);
    canvas.FillAt(kLeft, RGB(200, 0, 0));
    // Still one record, since the second colour went into the same area.
    EXPECT_EQ(fills.size(), 1u);
    EXPECT_NE(CanvasPixel(kLeftElsewhere), CanvasPixel(kRight));
}

TEST_F(ColouringBookTest, ClicksPaintWithTheCurrentColourOnly) {
    FillList fills;
    ColorSprite& canvas = LoneCanvas(fills);
    ClickCanvas(kLeft);
    EXPECT_TRUE(fills.empty());  // colour 0 paints nothing
    canvas.SetColour(RGB(200, 0, 0));
    ClickCanvas(kLeft);
    EXPECT_EQ(fills.size(), 1u);
}

TEST_F(ColouringBookTest, ReadinessAndClearBringTheFillsBackOrDropThem) {
    FillList fills;
    ColorSprite& canvas = LoneCanvas(fills);
    canvas.FillAt(kLeft, RGB(200, 0, 0));
    const COLORREF red = CanvasPixel(kLeft);
    const COLORREF white = CanvasPixel(kRight);

    // A restored display brings back the bare picture; readiness repaints.
    Surface& surface = *canvas.Canvas()->GetSurface();
    // Loads the file straight into the surface without telling the canvas: the painted pixels are
    // lost while the records in fills stay.
    ASSERT_EQ(LoadPictureInto(surface, canvas.Canvas()->Path().c_str()), 0);
    EXPECT_EQ(CanvasPixel(kLeft), white);
    // IsReady is more than a query: it paints the recorded fills again, so the pixel has to be
    // read after it.
    EXPECT_TRUE(canvas.IsReady());
    EXPECT_EQ(CanvasPixel(kLeft), red);

    // Clear has to empty the list as well as the picture, or the next readiness check would paint
    // the old fills back.
    canvas.Clear();
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(CanvasPixel(kLeft), white);
}

TEST_F(ColouringBookTest, APictureShownAgainKeepsItsFillsAsHistorySays) {
    struct Case {
        const char* name;
        int history;
        size_t recordsOnReturn;
        bool firstFillShown;
    };
    // With History = 0 a page paints its records on opening and then empties the list. The second
    // opening shows the left fill but drops its record, so the third finds only the right one,
    // shows it and leaves 0 records. With History = 1 both records stay, which gives 2.
    const Case cases[] = {
        {"history kept", 1, 2, true},
        {"only the last visit", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_.Clear();
        Config("[\\TROVIK\\COLOR]\nHistory = " + std::to_string(c.history) + "\n");
        FillList fills;
        ShowPage(1, &fills);
        const COLORREF white = CanvasPixel(kLeft);
        Canvas()->FillAt(kLeft, RGB(200, 0, 0));
        // A page can be shown without a fill list; here it only takes the place of page 1.
        ShowPage(2, nullptr);
        ShowPage(1, &fills);
        EXPECT_NE(CanvasPixel(kLeft), white);  // the last visit's fill is back
        Canvas()->FillAt(kRight, RGB(0, 0, 200));
        ShowPage(1, &fills);
        EXPECT_EQ(fills.size(), c.recordsOnReturn);
        EXPECT_EQ(CanvasPixel(kLeft) != white, c.firstFillShown);
        EXPECT_NE(CanvasPixel(kRight), white);
    }
}

TEST_F(ColouringBookTest, TheScreenHoldsItsElementsAndBars) {
    struct Case {
        const char* name;
        int n;
        bool newVersion;
        std::string settings;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // ShowPage uses the range 1 to 3, so page 1 has no previous button and page 3 no next one.
    const Case cases[] = {
        {"first picture, plain bar", 1, false, "", {"ColorSprite", "NextButton", "MenuButton", "HelpButton"},
         {"PrevButton", "BackButton", "PrintDialog"}},
        {"middle picture, module bar", 2, true, "History = 1\n",
         {"PrevButton", "NextButton", "BackButton"}, {}},
        {"last picture", 3, false, "", {"PrevButton"}, {"NextButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_.Clear();
        Config("[\\TROVIK\\COLOR]\n" + c.settings);
        ASSERT_NE(ShowPage(c.n, nullptr, c.newVersion), nullptr);
        for (const std::string& name : c.present) EXPECT_TRUE(Has(name.c_str())) << name;
        for (const std::string& name : c.absent) EXPECT_FALSE(Has(name.c_str())) << name;
        // The clear tool depends on the History setting, so the expected answer is taken from the
        // settings text of the case.
        EXPECT_EQ(First<ColorTool>() != nullptr, c.settings.find("History") != std::string::npos);
    }
    // The screen's relative keys now resolve in the book's section.
    config_.SetInt("\\TROVIK\\COLOR\\Probe", 7);
    EXPECT_EQ(config_.GetInt("Probe", 0), 7);

    // The background is required: without it no screen is built. It is removed last because the
    // pages above need it.
    std::filesystem::remove(own_ / "gfx" / "color" / "back.bmp");
    EXPECT_EQ(BuildColorScreen(config_, ColorPage{1, 1, 3, false}, nullptr), nullptr);
}

TEST_F(ColouringBookTest, TheClearButtonRestoresTheBlankPicture) {
    Config("[\\TROVIK\\COLOR]\nHistory = 1\nClearPos = {482, 426}\n");
    FillList fills;
    ShowPage(1, &fills);
    const COLORREF white = CanvasPixel(kLeft);
    Canvas()->FillAt(kLeft, RGB(200, 0, 0));
    // ClearPos is the button's top left corner, so 5 pixels further in each direction is a point
    // on the button.
    Click(POINT{482 + 5, 426 + 5});
    EXPECT_TRUE(fills.empty());
    EXPECT_EQ(CanvasPixel(kLeft), white);
}

TEST_F(ColouringBookTest, TheFreePaletteChoosesAFamilyAndItsShade) {
    Config("[\\TROVIK\\COLOR]\nColors = {{0, 0, 0}, {10, 200, 10}, {245, 0, 0}, {250, 0, 0}}\n");
    FillList fills;
    ShowPage(1, &fills);
    auto* palette = First<MainPaletteSprite>();
    auto* pot = First<ColorPot>();
    auto* shade = First<ShadeSprite>();
    ASSERT_TRUE(palette && pot && shade);
    EXPECT_EQ(pot->GetState(), 0);

    // The picked colour: the palette's pixel under the pointer.
    Click(POINT{9 + 20, 335 + 20});
    const COLORREF picked = palette->Picked();
    // The red half is written as 248, and the bound leaves room for what the display format makes
    // of it. Any red from 240 to 255 is within 10 of both 245 and 250, so the choice between
    // entries 2 and 3 is tested either way.
    EXPECT_GE(GetRValue(picked), 240);
    EXPECT_EQ(GetBValue(picked), 0);
    Frame();
    // Entries 2 and 3 both lie within 10: the lower one wins.
    EXPECT_EQ(pot->GetState(), 2);
    EXPECT_EQ(shade->GetState(), 5);  // shade 1 of family 2
    EXPECT_EQ(Canvas()->Colour(), shade->ColourOf(5));
    // Family 2, shade 1 has red 8 * (4 * 2 + 1) = 72, and dividing by 8 gives 9 whatever the
    // lowest three bits are.
    EXPECT_EQ(GetRValue(Canvas()->Colour()) / 8, 9);

    struct Quarter {
        POINT at;
        int quarter;
    };
    // The pot is 180 by 80 with its corner at {433, 345}. The right half adds 1 and the lower half
    // 2, split at {90, 40}: {89, 39} is still quarter 0 and {90, 40} already quarter 3. A point of
    // quarter 3 must stay last, because the shade check after the loop depends on it.
    for (const Quarter& q : {Quarter{{10, 10}, 0}, Quarter{{100, 10}, 1}, Quarter{{10, 50}, 2},
                             Quarter{{120, 70}, 3}, Quarter{{89, 39}, 0}, Quarter{{90, 40}, 3}}) {
        Click(POINT{433 + q.at.x, 345 + q.at.y});
        EXPECT_EQ(pot->Quarter(), q.quarter) << q.at.x << "," << q.at.y;
        EXPECT_EQ(pot->GetState(), 2);  // the click leaves the family alone
    }
    Frame();
    // The shade state is quarter + 4 * family - 3: quarter 3 of family 2 gives 8, where quarter 0
    // gave 5.
    EXPECT_EQ(shade->GetState(), 3 + 8 - 3);

    // A colour of no family keeps the pot's state.
    Click(POINT{9 + 80, 335 + 20});
    Frame();
    EXPECT_EQ(pot->GetState(), 2);
}

TEST_F(ColouringBookTest, BeforeAnyFamilyTheCanvasPaintsNothing) {
    Config("[\\TROVIK\\COLOR]\nColors = {{0, 0, 0}, {10, 200, 10}}\n");
    FillList fills;
    ShowPage(1, &fills);
    First<ColorPot>();
    Frame();
    // State 0 means that no family is chosen. It passes down the line: pot 0 gives shade 0, shade
    // 0 gives colour 0, and the canvas paints nothing with colour 0.
    EXPECT_EQ(First<ColorPot>()->GetState(), 0);
    EXPECT_EQ(First<ShadeSprite>()->GetState(), 0);
    EXPECT_EQ(Canvas()->Colour(), 0u);
    ClickCanvas(kLeft);
    EXPECT_TRUE(fills.empty());
}

TEST_F(ColouringBookTest, TheFixedPanelSelectsRowByRow) {
    Config("[\\TROVIK\\COLOR]\nVersion2 = 1\nPalPos = {300, 100}\nFinalCPos = {400, 100}\n"
           "Colors2 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}}\n");
    ShowPage(1, nullptr);
    auto* panel = First<ColorPalettePanel>();
    auto* final = First<FinalColorSprite>();
    ASSERT_TRUE(panel && final);
    // Version2 = 1 puts the fixed panel in place of the free palette, so the two choosers are not
    // on one screen.
    EXPECT_EQ(First<MainPaletteSprite>(), nullptr);

    // The brush is the pointer over the canvas and the panel, hot spot (30, 15).
    auto* brush = dynamic_cast<OffsetPicture*>(Canvas()->GetCursorPicture().get());
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->Offset().x, 30);
    EXPECT_EQ(brush->Offset().y, 15);
    EXPECT_EQ(panel->GetCursorPicture().get(), Canvas()->GetCursorPicture().get());

    Frame();
    // Before any click cell 0 is selected, so the canvas starts with the first entry of Colors2.
    EXPECT_EQ(Canvas()->Colour(), RGB(1, 2, 3));
    struct Cell {
        POINT at;
        int index;
        COLORREF colour;
    };
    // Cells are 10 by 10 pixels, four to a row, so the index is 4 * (y / 10) + x / 10: {25, 45}
    // gives 4 * 4 + 2 = 18. Colors2 has five entries, so index 4 is the last with a colour and
    // those after it give 0.
    const Cell cells[] = {
        {{15, 5}, 1, RGB(4, 5, 6)},
        {{5, 15}, 4, RGB(13, 14, 15)},
        {{39, 99}, 39, 0},  // past the end of the table: no colour
        {{25, 45}, 18, 0},
    };
    for (const Cell& c : cells) {
        Click(POINT{300 + c.at.x, 100 + c.at.y});
        Frame();
        EXPECT_EQ(panel->Index(), c.index);
        EXPECT_EQ(final->GetState(), c.index);
        EXPECT_EQ(Canvas()->Colour(), c.colour);
    }
}

class ColorModulesTest : public ColouringBookTest {
  protected:
    // Parses the list in a registry of its own, which keeps the key L out of config_. The first
    // number is the module id and the others are its parameters.
    RefPtr<Module> Build(const std::string& list) {
        Registry store;
        ParseConfigString(store, ("L = " + list).c_str());
        return BuildModule(config_, store.GetList("\\L"));
    }
    void TearDown() override {
        // The table of makers is shared by the whole program, so it is emptied here to keep these
        // registrations out of later tests.
        TheModuleMakers().Clear();
        ColouringBookTest::TearDown();
    }
};

TEST_F(ColorModulesTest, TheFactoryBuildsTheColorModuleForItsIds) {
    RegisterColouringBookModules(config_);
    RegisterMenuModules();
    RefPtr<Module> built = Build("{7, 2, 5}");
    auto* plain = dynamic_cast<ColorModule*>(built.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->FirstLevel(), 2);
    EXPECT_EQ(plain->LastLevel(), 5);
    // Both ends of the range 2 to 5 have a fill list, while the numbers just outside it give null.
    EXPECT_NE(plain->Fills(2), nullptr);
    EXPECT_NE(plain->Fills(5), nullptr);
    EXPECT_EQ(plain->Fills(6), nullptr);
    EXPECT_EQ(plain->Fills(1), nullptr);

    for (const char* list : {"{14, 1, 3}", "{53, 1, 3, 2}"}) {
        SCOPED_TRACE(list);
        RefPtr<Module> menuBuilt = Build(list);
        ASSERT_NE(menuBuilt, nullptr);
        // These ids build three layers, opened one at a time: the wait module, the level menu in
        // it and the colouring module inside that.
        auto* wait = dynamic_cast<PleaseWaitModule*>(menuBuilt.get());
        ASSERT_NE(wait, nullptr);
        auto* menu = dynamic_cast<LevelMenuBase*>(wait->Wrapped().get());
        ASSERT_NE(menu, nullptr);
        EXPECT_NE(dynamic_cast<ColorModule*>(menu->Inner().get()), nullptr);
    }
}

TEST_F(ColorModulesTest, TheStartValueChoosesThePictureAndTheBar) {
    Config("[\\TROVIK]\nPLEASEWAIT = 1\n");
    auto module = MakeRef<ColorModule>(config_, 1, 3);
    module->Start(MakeLevelWord(1, true, true, 3));
    EXPECT_TRUE(module->NewVersion());
    // The level in the start value counts from 0, so 1 on top of a first picture of 1 gives
    // picture 2.
    EXPECT_EQ(module->CurrentLevel(), 2);
    RefPtr<Screen> screen = module->CreateScreen();
    ASSERT_NE(screen, nullptr);
    Show(screen);
    EXPECT_TRUE(Has("BackButton"));

    // The module's fill lists live across its screens.
    Canvas()->FillAt(kLeft, RGB(200, 0, 0));
    // The list belongs to the module, so a fill made on the screen must turn up in it under the
    // number of the picture shown.
    EXPECT_EQ(module->Fills(2)->size(), 1u);
    // A second Start on the same module must replace the flag of the first, not keep it.
    module->Start(MakeLevelWord(1, false, false, 0));
    EXPECT_FALSE(module->NewVersion());
}

}  // namespace
