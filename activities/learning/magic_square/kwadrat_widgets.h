#pragma once
// The elements of the magic square screen: the cells typed into, the check,
// the kind buttons that make a board and the help film.

#include "activities/learning/magic_square/magic_square.h"
#include "framework/modules/module.h"
#include "framework/scene/screen.h"
#include "framework/widgets/check_button.h"
#include "framework/widgets/text_edit.h"

class Registry;

// "Cell": one empty cell of the square; its text is stored in the square
// after every character and key.
class Cell : public TextEdit {
  public:
    Cell(POINT pos, RefPtr<MagicSquare> square, int column, int row);

    // Escape, Enter, Backspace and digits; anything else is ignored.
    void OnChar(int code) override;
    void OnKeyDown(int virtualKey) override;
    // Empties the text and the square's cell.
    void Clear();

    int Column() const { return column_; }
    int Row() const { return row_; }
    String Text();

  private:
    void Store();

    RefPtr<MagicSquare> square_;
    int column_;
    int row_;
};

// "KwadratChecker".
class KwadratChecker : public CheckButton {
  public:
    explicit KwadratChecker(POINT pos) : CheckButton(pos) {}

    // A new board: state 0, not solved. A null square makes a board that is
    // never checked.
    void TakeBoard(RefPtr<MagicSquare> square, RefPtr<Screen> board);
    void OnLButtonDown(Cursor& cursor) override;

    bool Solved() const { return solved_; }
    const RefPtr<MagicSquare>& Square() const { return square_; }

  private:
    RefPtr<MagicSquare> square_;
    RefPtr<Screen> board_;
    bool solved_ = false;
};

// Makes the board of one kind of square: its picture and a cell for every
// number to fill.
class BoardMaker : public RefCounted {
  public:
    BoardMaker(Registry& config, RefPtr<KwadratChecker> checker, const String& picture,
               const String& key)
        : config_(config), checker_(std::move(checker)), picture_(picture), key_(key) {}

    // "KWADRAT".
    RefPtr<Screen> MakeBoard();

  private:
    Registry& config_;
    RefPtr<KwadratChecker> checker_;
    String picture_;
    String key_;
};

class KwadratKindButton : public Button {
  public:
    KwadratKindButton(POINT pos, RefPtr<BoardMaker> maker)
        : Button(pos), maker_(std::move(maker)) {}

    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<BoardMaker> maker_;
};

class KwadratFilmButton : public Button {
  public:
    KwadratFilmButton(POINT pos, RefPtr<ScreenFactory> film)
        : Button(pos), film_(std::move(film)) {}

    void OnLButtonDown(Cursor& cursor) override;

  private:
    RefPtr<ScreenFactory> film_;
};

// "AVHELPSCREEN": the help film, which removes itself when it has ended.
class KwadratHelpScreen : public Screen {
  public:
    KwadratHelpScreen();

    void Update() override;
    const RefPtr<Picture>& Film() const { return film_; }

  private:
    RefPtr<Picture> film_;
};
