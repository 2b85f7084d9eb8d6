#pragma once
// The score screen: a table's rows over a picture, each name in an edit
// field, so that the child who has just made a result types a name into the
// new row. The caller adds the screen to its own screen.

#include "framework/menus/score_table.h"
#include "framework/scene/screen.h"
#include "framework/widgets/edit_field.h"
#include "framework/widgets/score_button.h"
#include "framework/widgets/state_sprite.h"

// Named "ScoreScreen", the application's size; it keeps its table alive.
class ScoreScreen : public Screen {
  public:
    explicit ScoreScreen(RefPtr<ScoreTable> table);
    const RefPtr<ScoreTable>& Table() const { return table_; }

  private:
    RefPtr<ScoreTable> table_;
};

// A row's name. Losing the keyboard writes the shown name into the row.
class ScoreNameField : public EditField {
  public:
    ScoreNameField(POINT pos, COLORREF textColour, RefPtr<ScoreTable> table, int row, bool takeKeyboard);

    // The first update takes the keyboard when asked to.
    void Update() override;
    bool SetFocus(bool gain) override;

    int Row() const { return row_; }
    bool TakesKeyboard() const { return takeKeyboard_; }

  private:
    RefPtr<ScoreTable> table_;
    int row_;
    bool firstUpdate_ = true;
    bool takeKeyboard_;
};

// Pressed, it takes the score screen holding it off the screen that holds that.
class ScoreBackButton : public Button {
  public:
    using Button::Button;
    void OnLButtonDown(Cursor& cursor) override;
};

// "%d" in mode 1, else minutes:seconds:hundredths of the milliseconds
// (minutes modulo 60).
String ScoreText(int score, int mode);

// Badge 1 "latwed", 2 "mistrzd", others none. Back kind 1: the back button
// ends the holding screen with (1, 0); otherwise it closes the score screen.
RefPtr<ScoreScreen> NewScoreScreen(const char* moduleName, RefPtr<ScoreTable> table, COLORREF textColour,
                                   int levelBadge, int newRow, int mode, int backKind);
// The flip puzzle's badges at (524, 18): 1 "blatwed", 2 "latwed", 3 "mistrzd".
RefPtr<ScoreScreen> NewPuzzleScoreScreen(const char* moduleName, RefPtr<ScoreTable> table, COLORREF textColour,
                                         int levelBadge, int newRow, int mode, int backKind);

// The Score button's request over a table: text colour, level badge, new row
// and mode, with a back button that closes the score screen.
class ScoreTableRequest : public ScoreScreenRequest {
  public:
    ScoreTableRequest(String moduleName, RefPtr<ScoreTable> table, COLORREF textColour, int levelBadge, int newRow,
                      int mode);
    RefPtr<Screen> Build() override;
};
