/*
 * Tests a timetable page, a grid of five columns and eight rows of short text cells that can be
 * printed. Build shows the screen for a level number within a first and last level; the tests then
 * send character codes to a cell, press the mouse on it, or draw the whole page into a bitmap.
 * Printing is followed through to a file, whose path the TROVIK_PRINT_TO variable supplies to the
 * printer context. The registration test builds the module from a config list and clears the
 * shared table of makers around it.
 */
#include <cstdlib>
#include <cstring>

#include "activities/creative/timetable/plan_screen.h"
#include "activities/creative/timetable/register.h"
#include "engine/config/registry.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/module_factory.h"
#include "framework/widgets/print_dialog.h"
#include "platform/gdi/gdi_text.h"
#include "platform/print/printer.h"
#include "tests/activities/support/activity_fixture.h"

namespace {

// Five column positions and eight row positions. No other section follows, so the dialog test can
// append keys and have them land in this one.
constexpr char kPositions[] =
    "[\\TROVIK\\PLAN]\nPositionsX = {20, 140, 260, 380, 500}\n"
    "PositionsY = {60, 100, 140, 180, 220, 260, 300, 340}\n";

class PlanTest : public ActivityScene {
  protected:
    void SetUp() override {
        ActivityScene::SetUp();
        // Both pictures are plain white, so any difference between two printed bitmaps comes from
        // the typed text. Only plan02 exists, which suits the default number in Build.
        PutBmp("gfx\\plan\\back.bmp", 640, 480, [](int, int) { return 0xFFFFFFu; });
        PutBmp("gfx\\plan\\plan02.bmp", 640, 480, [](int, int) { return 0xFFFFFFu; });
        for (const char* b : {"gfx\\common\\pom", "gfx\\common\\men", "gfx\\common\\prev", "gfx\\common\\next"})
            PutButton(b);
        Config(kPositions);
    }
    RefPtr<PlanScreen> Build(int number = 2, int first = 1, int last = 3) {
        RefPtr<PlanScreen> screen = BuildPlanScreen(config_, number, first, last);
        Show(RefPtr<Screen>(screen.get()));
        return screen;
    }
    // Sends the text straight to the cell without needing focus. The cast keeps bytes above 127
    // positive; a plain signed char would reach OnChar as a negative code.
    static void Type(PlanField& field, const char* text) {
        for (const char* p = text; *p; ++p) field.OnChar(static_cast<unsigned char>(*p));
    }
};

TEST_F(PlanTest, ScreenHoldsTheCellsInColumns) {
    RefPtr<PlanScreen> screen = Build();
    EXPECT_TRUE(screen->HasName("PlanScreen"));
    // Two children come before the 40 cells, which makes 42. The cells start at index 2 and run
    // down a column, so row 1 of column 0 is at index 3.
    ASSERT_GE(screen->Children().size(), 42u);
    EXPECT_TRUE(screen->Children()[1]->HasName("PlanSprite"));
    EXPECT_EQ(screen->Children()[2].get(), screen->Field(0, 0));
    EXPECT_EQ(screen->Children()[3].get(), screen->Field(0, 1));
    // Column 3 is the fourth x, 380, and row 5 the sixth y, 260.
    EXPECT_EQ(screen->Field(3, 5)->GetPos().x, 380);
    EXPECT_EQ(screen->Field(3, 5)->GetPos().y, 260);
    EXPECT_TRUE(screen->Field(0, 0)->GetText().IsEmpty());
}

TEST_F(PlanTest, FieldsTakeTwelveCharacters) {
    RefPtr<PlanScreen> screen = Build();
    PlanField& field = *screen->Field(1, 2);
    // Code 8 is backspace, which must do nothing in an empty cell.
    field.OnChar(8);
    EXPECT_EQ(field.GetText(), "");
    // These are 13 characters, so the final X no longer fits.
    Type(field, "Matematyka12X");
    EXPECT_EQ(field.GetText(), "Matematyka12");
    field.OnChar(9);
    EXPECT_EQ(field.GetText(), "Matematyka12");
    // Backspace removes the 2 and makes room for one more character, the 3.
    field.OnChar(8);
    Type(field, "3");
    EXPECT_EQ(field.GetText(), "Matematyka13");
}

TEST_F(PlanTest, ControlCharactersAreNotStored) {
    RefPtr<PlanScreen> screen = Build();
    PlanField& field = *screen->Field(0, 1);
    Type(field, "Ab");
    // Backspace, code 8, is left out of the list because it does change the text.
    for (int code : {1, 7, 9, 10, 12, 31, 127}) {
        SCOPED_TRACE(code);
        field.OnChar(code);
        EXPECT_EQ(field.GetText(), "Ab");
    }
    // Letters of the code page above 127 are text.
    field.OnChar(0xB3);
    EXPECT_EQ(field.GetText(), "Ab\xB3");
}

TEST_F(PlanTest, TheModuleBarPlacesItsButtons) {
    struct Case {
        int number;
        std::vector<std::pair<const char*, int>> buttons;  // name and x
        std::vector<const char*> absent;
    };
    // With levels 1 to 3, the first level has no previous button and the last has no next button;
    // the places of the others do not shift.
    const Case cases[] = {
        {2, {{"PrevButton", 20}, {"NextButton", 555}, {"MenuButton", 390}, {"HelpButton", 180}}, {}},
        {1, {{"NextButton", 555}, {"MenuButton", 390}, {"HelpButton", 180}}, {"PrevButton"}},
        {3, {{"PrevButton", 20}, {"MenuButton", 390}, {"HelpButton", 180}}, {"NextButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Build(c.number, 1, 3);
        for (const auto& [name, x] : c.buttons) {
            RefPtr<Sprite> button = Find(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->GetPos().x, x) << name;
            EXPECT_EQ(button->GetPos().y, 440) << name;
        }
        for (const char* name : c.absent) EXPECT_EQ(Find(name), nullptr) << name;
        // Menu leaves the activity with code 2: there is no back button here.
        EXPECT_EQ(Find("BackButton"), nullptr);
    }
}

TEST_F(PlanTest, ClickGivesTheCellTheKeyboard) {
    RefPtr<PlanScreen> screen = Build();
    struct Case {
        POINT at;
        int column, row;
    };
    // The first two points hit a cell near or at its corner. The last two lie 100 to the right and
    // 18 below the corner: (600, 358) belongs to the cell at (500, 340) and (240, 118) to the one
    // at (140, 100).
    const Case cases[] = {{{145, 105}, 1, 1}, {{20, 60}, 0, 0}, {{600, 358}, 4, 7}, {{240, 118}, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        Press(c.at);
        Release(c.at);
        EXPECT_EQ(screen->Focused().get(), screen->Field(c.column, c.row));
    }
    // Between the cells no cell takes the keyboard.
    Press(POINT{130, 90});
    for (int i = 0; i < PlanScreen::kColumns; ++i)
        for (int j = 0; j < PlanScreen::kRows; ++j) EXPECT_NE(screen->Focused().get(), screen->Field(i, j));
}

TEST_F(PlanTest, PrintsThePictureWithTheTexts) {
    RefPtr<PlanScreen> screen = Build();
    HGLOBAL empty = BuildPlanDib(*screen);
    ASSERT_NE(empty, nullptr);
    Type(*screen->Field(2, 3), "Polski");
    HGLOBAL typed = BuildPlanDib(*screen);
    ASSERT_NE(typed, nullptr);
    // Three bytes a pixel over 640 by 440. A row takes 1920 bytes, a multiple of four, so the
    // bitmap has no padding between rows.
    const int size = 640 * 440 * 3;
    EXPECT_NE(std::memcmp(DibBits(GlobalLock(empty)), DibBits(GlobalLock(typed)), static_cast<std::size_t>(size)), 0);
    GlobalUnlock(empty);
    GlobalUnlock(typed);
    // The caller owns the bitmaps that BuildPlanDib returns and has to free them.
    DestroyDib(empty);
    DestroyDib(typed);

    const std::string out = (own_ / "plan.png").string();
    // Must be set before the printer context is created, because that is when the path is taken.
    setenv("TROVIK_PRINT_TO", out.c_str(), 1);
    HDC printer = CreatePrinterDC(DefaultPrintDevice(), A4Page(false));
    ASSERT_NE(printer, nullptr);
    EXPECT_TRUE(PrintPlan(*screen, printer));
    DeleteDC(printer);
    unsetenv("TROVIK_PRINT_TO");
    EXPECT_TRUE(std::filesystem::exists(out));

    // Without its picture there is nothing to print.
    RefPtr<PlanScreen> missing = Build(7, 1, 9);
    EXPECT_EQ(BuildPlanDib(*missing), nullptr);
    EXPECT_FALSE(PrintPlan(*missing, nullptr));
}

TEST_F(PlanTest, APrintThatFailsIsLoggedAndNotReported) {
    RefPtr<PlanScreen> screen = Build();
    const std::string out = (own_ / "no" / "folder" / "plan.png").string();
    setenv("TROVIK_PRINT_TO", out.c_str(), 1);
    HDC printer = CreatePrinterDC(DefaultPrintDevice(), A4Page(false));
    // The context already holds the path, so the variable can go before printing starts.
    unsetenv("TROVIK_PRINT_TO");
    ASSERT_NE(printer, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(PrintPlan(*screen, printer));
    const std::string logged = ::testing::internal::GetCapturedStderr();
    DeleteDC(printer);
    EXPECT_NE(logged.find("was not printed (16)"), std::string::npos) << logged;
    EXPECT_NE(logged.find("cannot write " + out), std::string::npos) << logged;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PlanTest, ThePrintButtonAlwaysAsksAndTheDialogPrintsThisScreen) {
    const std::string out = (own_ / "dialog.png").string();
    setenv("TROVIK_PRINT_TO", out.c_str(), 1);
    // "PrintIconPos" gives the screen its print button, and the dialog comes with it, inactive at
    // first.
    Config(std::string(kPositions) + "PrintIconPos = {580, 10}\nNoPrintAsk = 1\n");
    RefPtr<PlanScreen> screen = Build();
    RefPtr<Sprite> dialog = screen->FindByName("PrintDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->IsActive());
    PrintButton* button = nullptr;
    for (const RefPtr<Sprite>& child : screen->Children())
        if (auto* b = dynamic_cast<PrintButton*>(child.get())) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->PrintsAtOnce());  // "NoPrintAsk" is not for the timetable
    auto* ok = dynamic_cast<PrintOkButton*>(screen->FindByName("PrintDialogOk").get());
    ASSERT_NE(ok, nullptr);
    Type(*screen->Field(0, 0), "Muzyka");
    // Calls the button's action directly, without opening the dialog. The variable stays set until
    // afterwards because the printer context is created inside this call.
    ok->Print();
    unsetenv("TROVIK_PRINT_TO");
    EXPECT_TRUE(std::filesystem::exists(out));
}

TEST_F(PlanTest, ModuleIsRegistered) {
    Config("[\\TROVIK]\nOne = {38, 1, 4}\n");
    // The table of makers is shared by the whole program, so it is emptied before and after to
    // keep this test apart from others.
    TheModuleMakers().Clear();
    RegisterTimetableModules(config_);
    RefPtr<Module> module = BuildModule(config_, config_.GetList("\\TROVIK\\One"));
    Module* inner = module.get();
    // Takes off the waiting wrapper if there is one, so the check holds with or without it.
    if (auto* wait = dynamic_cast<PleaseWaitModule*>(inner)) inner = wait->Wrapped().get();
    auto* plan = dynamic_cast<PlanModule*>(inner);
    ASSERT_NE(plan, nullptr);
    // The second and third entries of {38, 1, 4} are the first and last level.
    EXPECT_EQ(plan->FirstLevel(), 1);
    EXPECT_EQ(plan->LastLevel(), 4);
    TheModuleMakers().Clear();
}

}  // namespace
