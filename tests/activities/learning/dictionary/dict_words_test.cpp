/*
 * Checks how the word list of the dictionary is read, first from text in memory and then from
 * files. The parsing tests feed text to the parser and compare number and word pairs; the loading
 * test puts a file system held in memory behind the global one and checks which folder wins. File
 * system and language are global, so that test sets them for each case and resets them afterwards.
 */
#include "activities/learning/dictionary/dict_words.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/config/asset_paths.h"
#include "engine/files/virtual_file_system.h"
#include "tests/support/bytes_stream.h"

namespace {

// Turns the words into plain pairs, which compare with == in the tables below.
std::vector<std::pair<int, std::string>> Parse(const std::string& text) {
    MemoryCharSource source(text.data(), text.size());
    std::vector<std::pair<int, std::string>> out;
    for (const DictWord& w : ParseDictWords(source)) out.emplace_back(w.number, w.word.Str());
    return out;
}

TEST(DictWords, LinesOfNumberAndWord) {
    using Words = std::vector<std::pair<int, std::string>>;
    // Commas and line feeds both end a field, so a pair may span lines: "7,a,8" followed by "b"
    // gives (7, a) and (8, b), while a last 5 with nothing after it is dropped. A number that does
    // not read becomes 0. The text after \xFF is a separate literal because the digit 2 would
    // otherwise be taken into the hexadecimal escape.
    struct Case {
        const char* what;
        std::string text;
        Words expected;
    } cases[] = {
        {"two lines", "1,kot\r\n2,pies\r\n", {{1, "kot"}, {2, "pies"}}},
        {"no last line feed", "3,dom", {{3, "dom"}}},
        {"empty", "", {}},
        {"empty lines are passed over", "\n\n1,kot\n\n\r\n2,pies\n", {{1, "kot"}, {2, "pies"}}},
        {"a number without its word", "1,kot\n5\n", {{1, "kot"}}},
        {"a number that does not read", "x,word\n", {{0, "word"}}},
        {"blanks stay in the word", "12 , m\xB3ot\n", {{12, " m\xB3ot"}}},
        {"pairs across lines", "7,a,8\nb\n", {{7, "a"}, {8, "b"}}},
        {"a 0xFF byte ends the text",
         "1,kot\n\xFF"
         "2,pies\n",
         {{1, "kot"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.text), c.expected);
    }
}

TEST(DictWords, LongTextsAndLinesAreReadWhole) {
    std::string text;
    for (int i = 1; i <= 500; ++i) text += std::to_string(i) + "," + std::string(1500, 'a') + "\n";
    const auto words = Parse(text);
    // Has to stop the test on an empty result, as front() on an empty vector is undefined.
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front().first, 1);
}

// Files by their whole path below the current folder, upper case.
class PathFileSystem : public FileSystem {
  public:
    void Put(const std::string& path, const std::string& text) {
        files_[path] = std::vector<std::uint8_t>(text.begin(), text.end());
    }
    std::unique_ptr<Stream> Open(const char* path, int) override {
        std::string p = path;
        const std::string root = "C:\\WORDS\\";
        // Cuts the current folder off the front, so "C:\WORDS\GFX\DICT\WORDS.TXT" is looked up as
        // "GFX\DICT\WORDS.TXT". The lookup is exact, so keys must be in upper case.
        if (p.rfind(root, 0) == 0) p = p.substr(root.size());
        opened.push_back(p);
        auto it = files_.find(p);
        // Null reports a missing file, which is what lets the loader go on to the language folder.
        if (it == files_.end()) return nullptr;
        return std::make_unique<BytesStream>(it->second);
    }
    std::string CurrentDirectory() override { return "C:\\WORDS\\"; }
    bool IsDirectory(const char*) override { return false; }
    std::vector<std::string> opened;

  private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

TEST(DictWords, TheLanguageFolderIsTheFallback) {
    struct Case {
        const char* what;
        bool main, language;
        std::vector<std::pair<int, std::string>> expected;
    } cases[] = {
        {"both", true, true, {{1, "main"}}},
        {"only the language's", false, true, {{2, "language"}}},
        {"neither", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto disk = std::make_unique<PathFileSystem>();
        PathFileSystem* files = disk.get();
        if (c.main) files->Put("GFX\\DICT\\WORDS.TXT", "1,main\n");
        // The key is in upper case although the language is set as "polish", because paths arrive
        // here in upper case.
        if (c.language) files->Put("POLISH\\GFX\\DICT\\WORDS.TXT", "2,language\n");
        auto vfs = VirtualFileSystem::VirtualFileSystemWithDisk(std::move(disk), nullptr, nullptr);
        SetTheFileSystem(vfs.get());
        TheAssetPaths->SetLanguage("polish");
        std::vector<std::pair<int, std::string>> got;
        for (const DictWord& w : LoadDictWords()) got.emplace_back(w.number, w.word.Str());
        TheAssetPaths->SetLanguage("");
        // The global pointer is cleared before vfs is destroyed at the end of the pass, so it
        // never points to a dead object.
        SetTheFileSystem(nullptr);
        EXPECT_EQ(got, c.expected);
    }
    SetTheFileSystem(nullptr);
    EXPECT_TRUE(LoadDictWords().empty()) << "no file system";
}

}  // namespace
