/*
 * Builds the timetable screen for one plan picture and prints it. Cell positions come from the
 * configuration into x_ and y_, and the same numbers then place the fields, decide which cell a
 * click hits and position the printed texts. PlanField limits what can be typed. Printing does not
 * capture the screen: BuildPlanDib loads the plan picture again and draws the field texts on a
 * copy, and PrintPlan sends the resulting DIB to the printer.
 */
#include "activities/creative/timetable/plan_screen.h"

#include <cstdio>

#include "engine/config/registry.h"
#include "engine/display/dib.h"
#include "engine/display/print_dib.h"
#include "engine/pictures/app_fonts.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/print_dialog.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/fonts/text.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr COLORREF kCaretColour = 10551200;  // 0xA0FFA0
constexpr int kCellWidth = 100;
constexpr int kCellHitHeight = 18;
constexpr int kCellPrintHeight = 50;

String PlanPictureName(int number) {
    char name[40];
    std::snprintf(name, sizeof name, "gfx\\plan\\plan%02d.bmp", number);
    return String(name);
}

}  // namespace

PlanField::PlanField(POINT pos) : EditField(pos, CreateAppFont(0, 15, 0, 0), COLORREF{0}, nullptr, 0, kCaretColour) {
    SetPicture(MakeRef<BlankPicture>(SIZE{kCellWidth, 31}, false));
}

void PlanField::OnChar(int code) {
    // Backspace (8), Enter (13) and Escape (27) go on to EditField even when the field is full;
    // otherwise a field of 12 characters could not be shortened with Backspace.
    const bool editing = code == 8 || code == 13 || code == 27;
    // Other control characters (tab among them) are not text.
    const bool control = (code >= 0 && code < 32) || code == 127;
    if (!editing && (control || GetText().Length() >= kMaxLength)) {
        NoteKey();
        return;
    }
    EditField::OnChar(code);
}

PlanScreen::PlanScreen(int width, int height, int number) : Screen(width, height, POINT{0, 0}), number_(number) {
    SetName("PlanScreen");
}

void PlanScreen::OnLButtonDown(Cursor& cursor) {
    Screen::OnLButtonDown(cursor);
    const POINT p = cursor.GetPos();
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            const int x = x_[static_cast<std::size_t>(i)];
            const int y = y_[static_cast<std::size_t>(j)];
            // Both edges count as inside: with x at 50 the cell takes 50 to 150. Where areas meet
            // or overlap, the lower column wins, then the lower row, because the loop returns at
            // the first hit.
            if (p.x < x || p.x > x + kCellWidth || p.y < y || p.y > y + kCellHitHeight) continue;
            PlanField* field = Field(i, j);
            field->SetActive(true);
            FocusObject(field);
            return;
        }
}

RefPtr<PlanScreen> BuildPlanScreen(Registry& config, int number, int first, int last) {
    auto screen = MakeRef<PlanScreen>(SceneAppWidth(), SceneAppHeight(), number);
    const RegistryValueList xs = config.GetList("\\TROVIK\\PLAN\\PositionsX");
    const RegistryValueList ys = config.GetList("\\TROVIK\\PLAN\\PositionsY");
    for (std::size_t i = 0; i < PlanScreen::kColumns; ++i) screen->x_[i] = ListInt(xs, i);
    for (std::size_t j = 0; j < PlanScreen::kRows; ++j) screen->y_[j] = ListInt(ys, j);
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "gfx\\plan\\back.bmp")) screen->AddChild(back);
    if (RefPtr<PictureSprite> plan = MakePictureSprite(POINT{0, 0}, PlanPictureName(number).c_str())) {
        plan->SetName("PlanSprite");
        screen->AddChild(plan);
    }
    for (int i = 0; i < PlanScreen::kColumns; ++i)
        for (int j = 0; j < PlanScreen::kRows; ++j) {
            auto field = MakeRef<PlanField>(
                POINT{screen->x_[static_cast<std::size_t>(i)], screen->y_[static_cast<std::size_t>(j)]});
            // Same index as in Field(): column 2, row 3 is 2 * 8 + 3 = 19.
            screen->fields_[static_cast<std::size_t>(i * PlanScreen::kRows + j)] = field;
            screen->AddChild(field);
        }
    int mask = kBarHelp | kBarMenu;
    // With a range of 1 to 3, picture 1 gets only Next, 2 gets both and 3 only Prev.
    if (number > first) mask |= kBarPrev;
    if (number < last) mask |= kBarNext;
    AddModuleButtonBar(config, *screen, mask, "plan", 440, nullptr);
    config.SetCurrentSection("\\TROVIK\\PLAN");
    // The dialog's OK button prints this screen; the dialog lives in it, so
    // it holds the screen weakly.
    WeakRef weak = WeakRef::FromObject(screen.get());
    PlanScreen* plan = screen.get();
    AddPrinting(config, *screen, 8400, true, [weak, plan](const PrinterChoice& choice) mutable {
        // plan is a raw pointer and may be used only after the weak reference has shown that the
        // screen still exists.
        if (!weak.Lock()) return;
        HDC printer = CreateChosenPrinterContext(choice);
        // The context may be null here; PrintPlan takes it as it is, and only a real one is
        // deleted.
        PrintPlan(*plan, printer);
        if (printer) DeleteDC(printer);
    });
    screen->SetMusic(ModuleMusicName(config, "PLAN").c_str(), 91, true);
    return screen;
}

HGLOBAL BuildPlanDib(PlanScreen& screen) {
    RefPtr<BitmapPicture> picture = LoadPicture(PlanPictureName(screen.Number()).c_str(), 2);
    if (!picture) return nullptr;
    Surface* surface = picture->GetSurface();
    if (!surface || !*surface) return nullptr;
    HGLOBAL blank = CreateDib(24, 640, 440);
    HBITMAP bitmap = blank ? DibToBitmap(blank, nullptr) : nullptr;
    // The blank DIB is needed only to make the bitmap, so it goes before the result is checked.
    DestroyDib(blank);
    if (!bitmap) return nullptr;
    HDC surfaceDc = nullptr;
    if (SUCCEEDED((*surface)->GetDC(&surfaceDc)) && surfaceDc) {
        if (HDC memory = CreateCompatibleDC(surfaceDc)) {
            HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
            // The bitmap is 440 rows high, so the last 40 of these 480 rows are clipped.
            BitBlt(memory, 0, 0, 640, 480, surfaceDc, 0, 0, SRCCOPY);
            HFONT font = CreateAppFont(0, 15, 0, 0);
            HGDIOBJ oldFont = font ? SelectObject(memory, font) : nullptr;
            for (int i = 0; i < PlanScreen::kColumns; ++i)
                for (int j = 0; j < PlanScreen::kRows; ++j) {
                    const int x = screen.x_[static_cast<std::size_t>(i)];
                    const int y = screen.y_[static_cast<std::size_t>(j)];
                    RECT cell{x, y, x + kCellWidth, y + kCellPrintHeight};
                    const String& text = screen.Field(i, j)->GetText();
                    DrawTextA(memory, text.c_str(), text.Length(), &cell, DT_BOTTOM);
                }
            // GDI objects must be out of the context before they are deleted, and the bitmap also
            // before its bits are read into a DIB, so both old objects go back first.
            if (oldFont) SelectObject(memory, oldFont);
            if (oldBitmap) SelectObject(memory, oldBitmap);
            if (font) DeleteObject(font);
            surface->ReleaseDC(surfaceDc, false);
            surfaceDc = nullptr;
            HGLOBAL page = BitmapToDib(bitmap, nullptr);
            DeleteDC(memory);
            DeleteObject(bitmap);
            return page;
        }
        // Reached when no memory context could be made; the surface's context still has to be
        // given back.
        surface->ReleaseDC(surfaceDc, false);
    }
    DeleteObject(bitmap);
    return nullptr;
}

bool PrintPlan(PlanScreen& screen, HDC printer) {
    HGLOBAL page = BuildPlanDib(screen);
    // PrintDib gives 0 for success. The page belongs to this function and is destroyed whatever
    // the result.
    const bool printed = PrintDib(page, kPrintBestFit, 1, 1, "TROVIK - Kolorowanka", printer) == 0;
    if (page) DestroyDib(page);
    return printed;
}
