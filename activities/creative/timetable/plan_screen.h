#pragma once
// The timetable: a week picture of 5 days by 8 lessons whose cells are
// one-line fields of at most 12 characters, printed with the typed texts.

#include <array>

#include "engine/config/registry_values.h"
#include "engine/display/dib.h"
#include "framework/modules/level_module.h"
#include "framework/scene/screen.h"
#include "framework/widgets/edit_field.h"
#include "platform/gdi/gdi_text.h"

class Registry;

class PlanField : public EditField {
  public:
    static constexpr int kMaxLength = 12;

    explicit PlanField(POINT pos);
    // Tab does nothing; a character past the twelfth is refused.
    void OnChar(int code) override;
};

class PlanScreen : public Screen {
  public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 8;

    PlanScreen(int width, int height, int number);

    // The first cell whose 100 x 18 area holds the point takes the keyboard.
    void OnLButtonDown(Cursor& cursor) override;

    PlanField* Field(int column, int row) { return fields_[static_cast<std::size_t>(column * kRows + row)].get(); }
    int Number() const { return number_; }

    std::array<RefPtr<PlanField>, kColumns * kRows> fields_;
    std::array<int, kColumns> x_{};
    std::array<int, kRows> y_{};

  private:
    int number_;
};

RefPtr<PlanScreen> BuildPlanScreen(Registry& config, int number, int first, int last);

// The timetable picture's upper 440 rows with the cells' texts, as a packed
// DIB (the caller destroys it); null when the picture does not load.
HGLOBAL BuildPlanDib(PlanScreen& screen);
// Prints the page on the printer context (null: none could be made). True
// only when it was printed; a failure is logged.
bool PrintPlan(PlanScreen& screen, HDC printer);

class PlanModule : public LevelModule {
  public:
    PlanModule(Registry& config, int first, int last) : LevelModule(config, first, last), config_(config) {}

  protected:
    RefPtr<Screen> CreateItemScreen() override {
        return BuildPlanScreen(config_, CurrentLevel(), FirstLevel(), LastLevel());
    }

  private:
    Registry& config_;
};
