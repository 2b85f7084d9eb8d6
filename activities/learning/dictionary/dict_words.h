#pragma once
// The picture dictionary's word list: lines of an entry number, a comma and
// the word ("12,kot"), in file order.

#include <vector>

#include "engine/config/char_source.h"
#include "engine/config/strings.h"

struct DictWord {
    int number = 0;
    String word;
};

// Tokens separated by line feeds, commas and carriage returns, taken in
// pairs (number, word) until the text ends; a number that does not read is 0.
// A number without its word is dropped.
std::vector<DictWord> ParseDictWords(CharSource& source);

// "gfx\dict\words.txt" through the program's file system, else "dict\words.txt"
// under the language's "gfx" folder; empty when neither opens.
std::vector<DictWord> LoadDictWords();
