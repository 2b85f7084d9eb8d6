/*
 * Reads a labyrinth level from text into a grid of letters and converts between cells, flat board
 * points and screen points. LoadLabLevel opens the file and ParseLabLevel checks the sizes before
 * feeding the words to AddRow. The grid knows only the flat board; a LabTrapezoid takes board
 * points to the screen and back. The arithmetic is in integers and the divisions truncate, so a
 * round trip may be off by a little.
 */
#include "activities/games/labyrinth/lab_grid.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/config/registry_values.h"
#include "engine/config/tokenizer.h"
#include "engine/files/virtual_file_system.h"

LabGrid::LabGrid(int columns, int rows, int width, int height)
    : columns_(columns),
      rows_(rows),
      width_(width),
      height_(height),
      cells_(static_cast<size_t>(columns) * static_cast<size_t>(rows), ' ') {}

void LabGrid::AddRow(const std::string& word) {
    if (stored_ >= rows_) return;
    const int row = stored_++;
    for (int c = 0; c < columns_ && c < static_cast<int>(word.size()); ++c) {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        const char letter = static_cast<char>(
            std::tolower(static_cast<unsigned char>(word[static_cast<size_t>(c)])));
        cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] =
            letter;
        if (letter == 'g') gerda_ = LabCell{c, row};
        if (letter == 'k') kai_ = LabCell{c, row};
        if (letter == 's') start_ = LabCell{c, row};
    }
}

char LabGrid::CellAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                  static_cast<size_t>(column)];
}

// With 10 columns over a width of 640, x = 130 gives 1300 / 640 = column 2. The right edge, x =
// 640, gives column 10, for which CellAt returns 0.
LabCell LabGrid::CellOf(POINT board) const {
    // 64-bit products: a far-away point must not overflow.
    return LabCell{static_cast<int>(static_cast<long long>(columns_) * board.x / width_),
                   static_cast<int>(static_cast<long long>(rows_) * board.y / height_)};
}

POINT LabGrid::CellCentre(LabCell cell) const {
    // Doubling avoids a half: column 2 of 10 over 640 gives 5 * 640 / 20 = 160, the middle of 128
    // to 192.
    return POINT{static_cast<LONG>((2LL * cell.column + 1) * width_ / (2LL * columns_)),
                 static_cast<LONG>((2LL * cell.row + 1) * height_ / (2LL * rows_))};
}

POINT LabGrid::CellCorner(LabCell cell) const {
    return POINT{static_cast<LONG>(static_cast<long long>(width_) * cell.column / columns_),
                 static_cast<LONG>(static_cast<long long>(height_) * cell.row / rows_)};
}

RefPtr<LabGrid> ParseLabLevel(CharSource& source, int width, int height) {
    // Both sizes are divisors in CellOf, so zero must be refused here.
    if (width <= 0 || height <= 0) return nullptr;
    Tokenizer tokens(source);
    tokens.AddWhitespaceSeparators();
    const String columnsText = tokens.NextToken().Text();
    const String rowsText = tokens.NextToken().Text();
    if (!columnsText.IsWholeInt() || !rowsText.IsWholeInt()) return nullptr;
    const int columns = columnsText.ToIntAuto();
    const int rows = rowsText.ToIntAuto();
    // Dividing avoids an overflowing product, and rows is already known to be positive. With 300
    // rows the limit is 65536 / 300 = 218 columns.
    if (columns <= 0 || rows <= 0 || columns > kLabMaxCells / rows) return nullptr;
    auto grid = MakeRef<LabGrid>(columns, rows, width, height);
    for (;;) {
        const Token word = tokens.NextToken();
        if (word.Text().IsEmpty()) break;
        grid->AddRow(word.Text().Str());
    }
    return grid;
}

RefPtr<LabGrid> LoadLabLevel(const char* name, int width, int height) {
    VirtualFileSystem* files = TheFileSystem();
    if (!files) return nullptr;
    std::unique_ptr<Stream> stream = files->OpenRead(name, kOpenRead);
    if (!stream) return nullptr;
    StreamCharSource source(*stream);
    return ParseLabLevel(source, width, height);
}

LabTrapezoid::LabTrapezoid(const POINT (&corners)[4], int width, int height)
    : p_{corners[0], corners[1], corners[2], corners[3]}, width_(width), height_(height) {}

// Finds the points at x / width along the top and bottom edges, then goes y / height of the way
// between them. With corners (100,0), (500,0), (0,400), (600,400) and a 640 by 440 board,
// (320,220) gives 300 on both edges and so (300,200).
POINT LabTrapezoid::Map(POINT board) const {
    if (width_ == 0 || height_ == 0) return p_[0];
    const long long x = board.x;
    const long long y = board.y;
    const long long ax = p_[0].x + (p_[1].x - p_[0].x) * x / width_;
    const long long ay = p_[0].y + (p_[1].y - p_[0].y) * x / width_;
    const long long bx = p_[2].x + (p_[3].x - p_[2].x) * x / width_;
    const long long by = p_[2].y + (p_[3].y - p_[2].y) * x / width_;
    return POINT{static_cast<LONG>(ax + (bx - ax) * y / height_),
                 static_cast<LONG>(ay + (by - ay) * y / height_)};
}

// Reverses Map by finding the left and right edges at the point's height. In the same example
// (300,200) has its edges at 50 and 550, so x = 250 * 640 / 500 = 320 and y = 220. The board point
// is written only on success.
bool LabTrapezoid::Unmap(POINT screen, POINT* board) const {
    const long long t = screen.y - p_[0].y;
    const long long h = p_[2].y - p_[0].y;
    if (h == 0) return false;
    const long long left = p_[0].x + (p_[2].x - p_[0].x) * t / h;
    const long long right = p_[1].x + (p_[3].x - p_[1].x) * t / h;
    if (right == left) return false;
    const long long y = height_ * t / h;
    const long long x = (screen.x - left) * width_ / (right - left);
    // Far outside the board any cell is outside the grid.
    constexpr long long kFar = 1 << 24;
    board->x = static_cast<LONG>(std::clamp(x, -kFar, kFar));
    board->y = static_cast<LONG>(std::clamp(y, -kFar, kFar));
    return true;
}

RefPtr<LabTrapezoid> ReadLabTrapezoid(Registry& config, const char* key, int index, int width,
                                      int height) {
    const RegistryValueList list = config.GetList(key);
    // A negative index leaves the list empty, so the corners are all (0, 0): Map then gives (0, 0)
    // and Unmap returns false.
    const RegistryValueList corners =
        index < 0 ? RegistryValueList{} : ListList(list, static_cast<size_t>(index));
    POINT p[4];
    for (int i = 0; i < 4; ++i) p[i] = ListPoint(corners, i, POINT{0, 0});
    return MakeRef<LabTrapezoid>(p, width, height);
}
