/*
 * Handles typing into a number square, checking it and replacing it. Cells write their value into
 * a shared MagicSquare as they are edited, so the checker judges the square without reading any
 * text. BoardMaker fills that square from the registry, adds cells for the blanks and hands square
 * and board to the checker. Boards and films are found and removed by their sprite names, so those
 * names must match between the code that sets them and the code that looks them up.
 */
#include "activities/learning/magic_square/kwadrat_widgets.h"

#include <cstdio>

#include "activities/learning/common/mask_drop_sprite.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/scene_host.h"

namespace {

constexpr COLORREF kCellColour = 6616831;  // red 255, green 246, blue 100

String Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return String(text);
}

// Gives null for a null sprite as well as for one that is not a Screen. The pointer is borrowed
// and does not keep the screen alive.
Screen* AsScreen(const RefPtr<Sprite>& sprite) { return dynamic_cast<Screen*>(sprite.get()); }

}  // namespace

Cell::Cell(POINT pos, RefPtr<MagicSquare> square, int column, int row)
    : TextEdit(pos, MakeRef<BlankPicture>(SIZE{50, 50}, false), 0, 40, kTextBold, kCellColour,
               kAlignLeft, true),
      square_(std::move(square)),
      column_(column),
      row_(row) {
    SetName("Cell");
    SetCaretColour(kCellColour);
}

// Only the first paragraph is read, so text in a later one would not count.
String Cell::Text() { return Document().ParagraphAt(0).text_; }

void Cell::OnChar(int code) {
    if (code == 27 || code == 13 || code == 8 || (code >= '0' && code <= '9'))
        TextEdit::OnChar(code);
    Store();
}

// Keys such as Delete send no character message, so the value has to be stored here as well as in
// OnChar.
void Cell::OnKeyDown(int virtualKey) {
    TextEdit::OnKeyDown(virtualKey);
    Store();
}

void Cell::Clear() {
    ClearLinked();
    Store();
}

void Cell::Store() {
    if (!square_) return;
    const String text = Text();
    // Emptied text becomes -1, the square's mark for a blank, while a typed 0 stays a real number.
    square_->Set(column_, row_, text.IsEmpty() ? -1 : text.ToIntAuto());
}

// Clearing solved_ makes the checker answer clicks again after a finished board, and replacing the
// references lets go of the old one.
void KwadratChecker::TakeBoard(RefPtr<MagicSquare> square, RefPtr<Screen> board) {
    square_ = std::move(square);
    board_ = std::move(board);
    SetState(0);
    solved_ = false;
}

void KwadratChecker::OnLButtonDown(Cursor& /*cursor*/) {
    RefPtr<Screen> screen = SceneCurrentScreen();
    if (screen && screen->FindByName("AVHELPSCREEN")) return;
    if (!square_ || !board_ || solved_) return;

    // The cells are collected first because the loop further down removes children, which must not
    // happen while the child list is being walked.
    std::vector<Cell*> cells;
    for (const RefPtr<Sprite>& child : board_->Children())
        if (auto* cell = dynamic_cast<Cell*>(child.get()); cell && cell->HasName("Cell"))
            cells.push_back(cell);

    // One wrong sum empties every typed cell. The given numbers stay, since they have no Cell.
    if (!square_->IsSolved()) {
        for (Cell* cell : cells) cell->Clear();
        AnswerWrong();
        return;
    }
    for (Cell* cell : cells) {
        // The list holds raw pointers and the board may own the last reference, so this one keeps
        // the cell alive while it is removed.
        const RefPtr<Sprite> keep(cell);
        const POINT at = cell->GetPos();
        const String name = Numbered("liczby\\a%02d", square_->At(cell->Column(), cell->Row()));
        board_->RemoveChild(cell);
        // The number picture is placed up and to the left of the cell: a cell at (271, 82) gives
        // (253, 59).
        board_->AddChild(MakeOpenedKeyedSprite(2, POINT{at.x - 18, at.y - 23}, name.c_str(), 5000));
    }
    solved_ = true;
    AnswerRight();
}

RefPtr<Screen> BoardMaker::MakeBoard() {
    auto board = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    board->SetName("KWADRAT");
    board->AddChild(MakePictureSprite(POINT{242, 47}, picture_.c_str()));

    std::vector<int> numbers;
    RefPtr<MagicSquare> square;
    if (ReadSquareKey(config_.GetList(key_), 3, &numbers)) square = MakeRef<MagicSquare>(3);
    // The checker gets the board while it is still without cells. Both sides share the same
    // objects, so the numbers and cells added below reach it too. A null square is passed on as
    // well, which makes the checker ignore clicks.
    if (checker_) checker_->TakeBoard(square, board);
    if (!square) return board;
    for (int i = 0; i < 9; ++i) {
        const int column = i % 3, row = i / 3;
        square->Set(column, row, numbers[static_cast<std::size_t>(i)]);
        // Only blanks get a cell. Index 5, for example, is column 2, row 1, and its cell lies at
        // (459, 174).
        if (numbers[static_cast<std::size_t>(i)] == -1)
            board->AddChild(
                MakeRef<Cell>(POINT{271 + 94 * column, 82 + 92 * row}, square, column, row));
    }
    return board;
}

void KwadratKindButton::OnLButtonDown(Cursor& cursor) {
    if (Screen* container = AsScreen(ParentInCurrentScreen(this))) {
        container->RemoveByName("KWADRAT");
        // Removing the film along with the board also unblocks the checker for the new square.
        container->RemoveByName("AVHELPSCREEN");
        if (maker_) container->AddChild(maker_->MakeBoard());
    }
    Button::OnLButtonDown(cursor);
}

void KwadratFilmButton::OnLButtonDown(Cursor& cursor) {
    if (Screen* container = AsScreen(ParentInCurrentScreen(this))) {
        // A film that is still open is removed first, so repeated clicks restart it instead of
        // stacking screens.
        container->RemoveByName("AVHELPSCREEN");
        if (film_) container->AddChild(film_->CreateScreen());
    }
    Button::OnLButtonDown(cursor);
}

KwadratHelpScreen::KwadratHelpScreen() : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}) {
    SetName("AVHELPSCREEN");
    RefPtr<PictureSprite> movie =
        MakeMovieSprite(POINT{195, 34}, "avi\\kwadrat\\help.av", false, 20000);
    if (movie) {
        film_ = movie->GetPicture();
        AddChild(movie);
    }
}

void KwadratHelpScreen::Update() {
    Screen::Update();
    // A film that failed to load leaves film_ null, so the screen goes away at its first update.
    // The removal may release this object, so nothing may follow it.
    if (!film_ || film_->IsFinished()) RemoveElementByName("AVHELPSCREEN");
}
