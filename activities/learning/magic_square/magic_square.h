#pragma once
// The magic square the child fills in: n x n numbers in row order, -1 for
// an empty cell. It is right when both diagonals, every row and every
// column have the same sum.

#include <vector>

#include "engine/config/ref_counted.h"
#include "engine/config/registry_values.h"

class MagicSquare : public RefCounted {
  public:
    explicit MagicSquare(int side = 3);

    int Side() const { return side_; }
    int At(int column, int row) const;
    void Set(int column, int row, int value);
    // Sums of cells as numbers, an empty one counting as -1; whether the
    // cells are filled or differ is not tested.
    bool IsSolved() const;

  private:
    int side_;
    std::vector<int> cells_;
};

// The side x side numbers of a kind's key in row order, or false (and
// nothing) when the key does not hold that many numbers.
bool ReadSquareKey(const RegistryValueList& key, int side, std::vector<int>* numbers);
