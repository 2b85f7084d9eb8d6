/*
 * Stores a square grid in one flat vector, row after row, and tests it by comparing each row, each
 * column and the second diagonal with the main diagonal. The key reader supplies starting numbers
 * in that same order.
 */
#include "activities/learning/magic_square/magic_square.h"

MagicSquare::MagicSquare(int side)
    : side_(side), cells_(static_cast<std::size_t>(side * side), -1) {}

// The caller must keep both arguments in range, as only Set checks them. With side 3, column 2 of
// row 1 is index 5.
int MagicSquare::At(int column, int row) const {
    return cells_[static_cast<std::size_t>(row * side_ + column)];
}

void MagicSquare::Set(int column, int row, int value) {
    if (column < 0 || row < 0 || column >= side_ || row >= side_) return;
    cells_[static_cast<std::size_t>(row * side_ + column)] = value;
}

bool MagicSquare::IsSolved() const {
    // Wide sums: typed numbers may be as large as an int holds.
    long long diagonal = 0, other = 0;
    for (int i = 0; i < side_; ++i) {
        diagonal += At(i, i);
        other += At(side_ - 1 - i, i);
    }
    if (other != diagonal) return false;
    for (int i = 0; i < side_; ++i) {
        long long row = 0, column = 0;
        for (int j = 0; j < side_; ++j) {
            row += At(j, i);
            column += At(i, j);
        }
        if (row != diagonal || column != diagonal) return false;
    }
    return true;
}

// The result is collected in a local vector, so a failure halfway leaves the caller's numbers
// untouched. Items beyond side x side are ignored.
bool ReadSquareKey(const RegistryValueList& key, int side, std::vector<int>* numbers) {
    const std::size_t count = static_cast<std::size_t>(side * side);
    if (key.size() < count) return false;
    std::vector<int> read;
    for (std::size_t i = 0; i < count; ++i) {
        if (!key[i] || key[i]->Type() != RegistryValue::kNumber) return false;
        read.push_back(NodeAsInt(key[i].get(), -1));
    }
    *numbers = std::move(read);
    return true;
}
