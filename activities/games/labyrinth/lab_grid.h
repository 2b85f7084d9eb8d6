#pragma once
// The labyrinth's board: a grid of letters over a flat rectangle, and the
// four-corner mappings from that rectangle to the screen.

#include <string>
#include <vector>

#include "engine/config/char_source.h"
#include "engine/config/ref_counted.h"
#include "engine/config/registry.h"

struct LabCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const LabCell&, const LabCell&) = default;
};

class LabGrid : public RefCounted {
  public:
    LabGrid(int columns, int rows, int width, int height);

    // The first `columns` letters of the word, lower-cased, as the next row;
    // a shorter word leaves the rest of the row free, rows past the last are
    // ignored. Remembers the last 'g', 'k' and 's' met.
    void AddRow(const std::string& word);
    // The letter, 0 outside the grid.
    char CellAt(int column, int row) const;
    char CellAt(LabCell cell) const { return CellAt(cell.column, cell.row); }
    bool Contains(LabCell cell) const {
        return cell.column >= 0 && cell.row >= 0 && cell.column < columns_ && cell.row < rows_;
    }

    LabCell CellOf(POINT board) const;
    POINT CellCentre(LabCell cell) const;
    POINT CellCorner(LabCell cell) const;

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int RowsStored() const { return stored_; }
    LabCell Kai() const { return kai_; }
    LabCell Gerda() const { return gerda_; }
    LabCell Start() const { return start_; }

  private:
    int columns_;
    int rows_;
    int width_;
    int height_;
    std::vector<char> cells_;
    int stored_ = 0;
    LabCell kai_;
    LabCell gerda_;
    LabCell start_;
};

// Grids larger than this many cells are refused.
constexpr int kLabMaxCells = 1 << 16;

// Columns, rows, then one word per row; null when the sizes are not positive
// numbers or the grid would be too large. Width and height must be positive.
RefPtr<LabGrid> ParseLabLevel(CharSource& source, int width, int height);
// The level file through the program's file system; null when it is missing.
RefPtr<LabGrid> LoadLabLevel(const char* name, int width, int height);

class LabTrapezoid : public RefCounted {
  public:
    // P0 .. P3: the screen points of the board's (0, 0), (W, 0), (0, H), (W, H).
    LabTrapezoid(const POINT (&corners)[4], int width, int height);

    POINT Map(POINT board) const;
    // For trapezoids with horizontal top and bottom edges; false for a point
    // the trapezoid cannot unmap (a flat trapezoid).
    bool Unmap(POINT screen, POINT* board) const;

    const POINT& Corner(int i) const { return p_[i]; }

  private:
    POINT p_[4];
    int width_;
    int height_;
};

// Element `index` of the list at the key: four points; a missing list, entry
// or point reads as (0, 0).
RefPtr<LabTrapezoid> ReadLabTrapezoid(Registry& config, const char* key, int index, int width,
                                      int height);
