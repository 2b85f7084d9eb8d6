/*
 * Builds the dictionary's word list in two steps: LoadDictWords finds and opens the text, and
 * ParseDictWords cuts it into tokens and pairs them up.
 */
#include "activities/learning/dictionary/dict_words.h"

#include <memory>

#include "engine/config/asset_paths.h"
#include "engine/config/tokenizer.h"
#include "engine/files/virtual_file_system.h"

std::vector<DictWord> ParseDictWords(CharSource& source) {
    Tokenizer tokens(source);
    tokens.AddSeparator("\n");
    tokens.AddSeparator(",");
    tokens.AddSeparator("\r");
    std::vector<DictWord> words;
    for (;;) {
        // Pairs are counted by token, not by line: "12,kot,dom" gives 12 with "kot", then takes
        // "dom" as the next number.
        const Token number = tokens.NextToken();
        if (number.Text().IsEmpty()) break;
        const Token word = tokens.NextToken();
        if (word.Text().IsEmpty()) break;
        words.push_back(DictWord{number.Text().ToInt(), word.Text()});
    }
    return words;
}

std::vector<DictWord> LoadDictWords() {
    VirtualFileSystem* files = TheFileSystem();
    if (!files) return {};
    std::unique_ptr<Stream> stream = files->OpenRead("gfx\\dict\\words.txt", kOpenRead);
    if (!stream) {
        // The language's folder is tried only when the first path does not open.
        const String fallback = GfxLanguagePath("dict\\words.txt");
        if (!fallback.IsEmpty()) stream = files->OpenRead(fallback.c_str(), kOpenRead);
    }
    if (!stream) return {};
    StreamCharSource source(*stream);
    return ParseDictWords(source);
}
