/*
 * Keeps the letters of the crossword board and reads a level file into word records. Callers ask
 * Fits before Write, because Write overwrites cells without comparing them. The parser and the
 * board apply the same OnBoard test, so a record that is kept can always be written.
 */
#include "activities/games/crossword/cross_level.h"

#include <cctype>

#include "engine/config/tokenizer.h"

namespace {

// A token that begins with a number (after blanks and a sign) gives it;
// any other leaves the value as it was.
template <class T>
void ReadNumber(const Token& token, T& value) {
    const char* p = token.Text().c_str();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '-' || *p == '+') ++p;
    // Only the first digit is checked here; the whole token, sign included, is then converted.
    if (std::isdigit(static_cast<unsigned char>(*p))) value = token.Text().ToIntAuto();
}

bool OnBoard(int column, int row, bool across, int length) {
    if (column < 0 || row < 0 || column >= kCrossBoardSize || row >= kCrossBoardSize) return false;
    if (length < kCrossMinLength || length > kCrossMaxLength) return false;
    // Only the running direction needs the length: a word of 3 fits across from column 12 (12 + 3
    // = 15) but not from 13.
    return (across ? column : row) + length <= kCrossBoardSize;
}

}  // namespace

bool CrossBoard::Fits(int column, int row, bool across, const String& word) const {
    const int length = static_cast<int>(word.Str().size());
    if (!OnBoard(column, row, across, length)) return false;
    for (int k = 0; k < length; ++k) {
        const uint8_t cell = across ? cells[column + k][row] : cells[column][row + k];
        // Compared as unsigned bytes, as Write stores them; where char is signed, a letter above
        // 127 would otherwise never match.
        if (cell != 0 && cell != static_cast<uint8_t>(word[k])) return false;
    }
    return true;
}

void CrossBoard::Write(int column, int row, bool across, const String& word) {
    const int length = static_cast<int>(word.Str().size());
    if (!OnBoard(column, row, across, length)) return;
    for (int k = 0; k < length; ++k)
        (across ? cells[column + k][row] : cells[column][row + k]) = static_cast<uint8_t>(word[k]);
}

CrossBoard& TheCrossBoard() {
    static CrossBoard board;
    return board;
}

CrossLevel ParseCrossLevel(CharSource& source) {
    Tokenizer tokenizer(source);
    tokenizer.AddWhitespaceSeparators();
    CrossLevel level;
    level.music = tokenizer.NextToken().Text();
    ReadNumber(tokenizer.NextToken(), level.successPos.x);
    ReadNumber(tokenizer.NextToken(), level.successPos.y);
    ReadNumber(tokenizer.NextToken(), level.origin.x);
    ReadNumber(tokenizer.NextToken(), level.origin.y);
    // Declared outside the loop, so a number that cannot be read keeps the value of the record
    // before.
    CrossWordRecord record;
    for (;;) {
        const Token column = tokenizer.NextToken();
        // An empty token in the column's place ends the list.
        if (column.Text().IsEmpty()) break;
        ReadNumber(column, record.column);
        ReadNumber(tokenizer.NextToken(), record.row);
        const Token direction = tokenizer.NextToken();
        record.direction = direction.Text().IsEmpty() ? '\0' : direction.Text()[0];
        record.word = tokenizer.NextToken().Text();
        record.base = tokenizer.NextToken().Text();
        ReadNumber(tokenizer.NextToken(), record.pos.x);
        ReadNumber(tokenizer.NextToken(), record.pos.y);
        const int length = static_cast<int>(record.word.Str().size());
        if (OnBoard(record.column, record.row, record.direction == 'H', length)) level.words.push_back(record);
    }
    return level;
}
