/*
 * Follows text from a character source to lines and to tokens, with memory as the usual input and
 * a small stream class for the stream source. Tokenizer tests register separators and recognizers
 * first and then pull tokens, comparing the text and kind of each: -1 marks the end, 0 a word that
 * no recognizer claimed, and other numbers come from the recognizers. Checkpoint tests pull tokens
 * one by one instead, because the point between two tokens at which a save, rewind or commit
 * happens decides what comes next.
 */
#include "engine/config/tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/config/char_source.h"
#include "engine/files/stream.h"

namespace {

// "text/kind" for every token up to the end of the text.
std::vector<std::string> Drain(Tokenizer& t) {
    std::vector<std::string> out;
    // The bound keeps a tokenizer that never reports the end from hanging the test run.
    for (int guard = 0; guard < 10000; ++guard) {
        const Token tok = t.NextToken();
        if (tok.kind == -1) break;
        out.push_back(tok.Text().Str() + "/" + std::to_string(tok.kind));
    }
    return out;
}

struct Text {
    explicit Text(std::string s)
        : bytes(std::move(s)), source(bytes.data(), bytes.size()), tokenizer(source) {}
    // The order of these members matters: they are built from top to bottom, source points into
    // bytes, and tokenizer refers to source. A copy of the struct would still point into the
    // original, so it is used in place.
    std::string bytes;
    MemoryCharSource source;
    Tokenizer tokenizer;
};

using Tokens = std::vector<std::string>;

TEST(LineReader, LinesKeepTheirEndingsAndAreCounted) {
    const std::string text = "one\r\ntwo\n\nlast";
    MemoryCharSource source(text.data(), text.size());
    LineReader reader(source);
    std::vector<std::string> lines;
    while (reader.ReadLine()) lines.emplace_back(reader.Line());
    EXPECT_EQ(lines, (std::vector<std::string>{"one\r\n", "two\n", "\n", "last"}));
    EXPECT_EQ(reader.LineCount(), 4);
    // The last line has no line feed and is still delivered and counted; only the next read fails.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.ReadLine());
}

TEST(LineReader, AByte0xFFEndsAMemoryTextAndAZeroEndsItsLine) {
    // The literal is in two parts because a hex escape takes every hex digit that follows, and c
    // and d are hex digits.
    const std::string text = std::string(
        "ab\xff"
        "cd\n",
        6);
    MemoryCharSource source(text.data(), text.size());
    LineReader reader(source);
    ASSERT_TRUE(reader.ReadLine());
    EXPECT_EQ(reader.Line(), "ab");
    EXPECT_FALSE(reader.ReadLine());

    // The length 9 is given because a string built from the bare literal would stop at the zero.
    const std::string withZero = std::string("ab\0cd\nef\n", 9);
    MemoryCharSource source2(withZero.data(), withZero.size());
    LineReader reader2(source2);
    ASSERT_TRUE(reader2.ReadLine());
    EXPECT_EQ(reader2.Line(), "ab");
    // The rest of the first line, "cd", is dropped along with its line feed, so reading goes on at
    // "ef".
    ASSERT_TRUE(reader2.ReadLine());
    EXPECT_EQ(reader2.Line(), "ef\n");
}

TEST(LineReader, ALongLineContinuesAsTheNextLine) {
    const std::string text = std::string(2500, 'x') + "\n";
    MemoryCharSource source(text.data(), text.size());
    LineReader reader(source);
    std::vector<std::size_t> sizes;
    while (reader.ReadLine()) sizes.push_back(reader.Line().size());
    // A piece holds at most 1023 characters. The text has 2501 with its line feed, and 2501 - 2 *
    // 1023 = 455.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1023, 1023, 455}));
}

// A stream that hands out data through ReadByte alone. The block reading calls are stubs that
// finish at once with zero bytes, so this class suits only code that reads byte by byte.
class ByteStream : public Stream {
  public:
    explicit ByteStream(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    uint32_t AlignToSector(uint32_t pos) override { return pos; }
    void StartRead(void*, uint32_t) override {}
    bool IsReadDone() override { return true; }
    bool FinishRead(uint32_t& bytes, bool) override {
        bytes = 0;
        return true;
    }
    uint32_t SectorSize() override { return 512; }
    int ReadByte() override {
        // Without the unsigned cast a byte 0xFF could come out as -1 and look like the end of the
        // stream.
        return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : -1;
    }

  private:
    std::string bytes_;
    std::size_t at_ = 0;
};

TEST(CharSources, AStreamGivesBytesUnsignedAndEndsOnlyAtItsEnd) {
    ByteStream stream("a\xff");
    StreamCharSource source(stream);
    EXPECT_EQ(source.GetChar(), 'a');
    EXPECT_EQ(source.GetChar(), 0xFF);
    // Both bytes have been read, yet the end is not known until a further read fails. A loop must
    // therefore test the value it got, not AtEnd beforehand.
    EXPECT_FALSE(source.AtEnd());
    EXPECT_EQ(source.GetChar(), source.EndValue());
    EXPECT_TRUE(source.AtEnd());

    const char bytes[] = {'a', '\xff'};
    MemoryCharSource memory(bytes, sizeof bytes);
    EXPECT_EQ(memory.GetChar(), 'a');
    // The memory source gives the same byte as -1, so it cannot carry 0xFF as data, which the
    // stream source can.
    EXPECT_EQ(memory.GetChar(), -1);
    EXPECT_TRUE(memory.AtEnd());
    EXPECT_EQ(memory.GetChar(), -1);
}

TEST(Tokenizer, WordsEndWhereARecognizerMatchesAndSeparatorsAreSkipped) {
    Text t("  alpha=beta,{gamma}\r\n\tdelta  \n");
    t.tokenizer.AddWhitespaceSeparators();
    for (const char* s : {"=", ",", "{", "}"}) t.tokenizer.AddLiteral(s, 3);
    // A word runs until some recognizer or separator matches, so "alpha" ends at "=" without a
    // blank between them. Separators end words too but give no token of their own.
    EXPECT_EQ(Drain(t.tokenizer),
              (Tokens{"alpha/0", "=/3", "beta/0", ",/3", "{/3", "gamma/0", "}/3", "delta/0"}));
    // The end stays the end.
    const Token end = t.tokenizer.NextToken();
    EXPECT_EQ(end.kind, -1);
    EXPECT_TRUE(end.Text().IsEmpty());
}

TEST(Tokenizer, WithoutSeparatorsBlanksBelongToWords) {
    Text t("a b;c");
    t.tokenizer.AddLiteral(";", 1);
    EXPECT_EQ(Drain(t.tokenizer), (Tokens{"a b/0", ";/1", "c/0"}));
}

TEST(Tokenizer, PatternsMatchOnlyWhenTheWholePatternIsMet) {
    Text t("\"one two\" \"open\n x //note\n y //\n");
    t.tokenizer.AddWhitespaceSeparators();
    // As in scanf, a bracket set needs at least one character, which is why "//" right before a
    // line feed is not a comment. Registered as a separator, a comment that does match is
    // swallowed.
    t.tokenizer.AddSeparatorRecognizer(std::make_unique<PatternRecognizer>(0, "//%[^\n]\n"));
    t.tokenizer.AddRecognizer(std::make_unique<PatternRecognizer>(1, "\"%[^\"]\""));
    // An unclosed quote is no string and a bare "//" no comment: both stay in words.
    EXPECT_EQ(Drain(t.tokenizer), (Tokens{"\"one two\"/1", "\"open/0", "x/0", "y/0", "///0"}));
}

TEST(Tokenizer, PatternsWithoutConversionsAndWithSeveral) {
    // The length is that of the whole match, or 0 when any part fails: "%d,%d" on "1," gives 0
    // although the first number was read. A conversion with a star stores nothing but its
    // characters still count.
    const struct {
        const char* pattern;
        const char* text;
        std::size_t length;
    } cases[] = {
        {"ab", "abc", 2},  {"ab", "a", 0},       {"%d", "12x", 2},
        {"%d", "x", 0},    {"%d,%d", "1,2;", 3}, {"%d,%d", "1,", 0},
        {"%%%d", "%5", 2}, {"%*d:%d", "1:2", 3}, {"%*d:", "7:", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.text);
        EXPECT_EQ(PatternRecognizer(0, c.pattern).Match(c.text), c.length);
    }
}

TEST(Tokenizer, TheRecognizerThatMatchedLastWinsATie) {
    // Both match at "abc": the literal "ab" is first in the list at the start.
    Text t("abc xyz abc");
    t.tokenizer.AddWhitespaceSeparators();
    t.tokenizer.AddLiteral("ab", 1);
    t.tokenizer.AddRecognizer(std::make_unique<PatternRecognizer>(2, "%[a-z]"));
    // "xyz" only the pattern matches; it moves to the front and then wins "abc" too.
    EXPECT_EQ(Drain(t.tokenizer), (Tokens{"ab/1", "c/2", "xyz/2", "abc/2"}));
}

TEST(Tokenizer, RewindReplaysAndCommitDropsReadAhead) {
    Text t("a b c d e");
    t.tokenizer.AddWhitespaceSeparators();
    Tokenizer& tk = t.tokenizer;

    tk.SaveCheckpoint();
    EXPECT_EQ(tk.NextToken().Text(), "a");
    tk.SaveCheckpoint();
    EXPECT_EQ(tk.NextToken().Text(), "b");
    EXPECT_EQ(tk.NextToken().Text(), "c");
    // Rewind goes back to the newest checkpoint, before "b", and uses it up. The three saves in
    // this test are thus balanced by two rewinds and one commit.
    tk.Rewind();
    EXPECT_EQ(tk.NextToken().Text(), "b");
    EXPECT_EQ(tk.NextToken().Text(), "c");
    tk.SaveCheckpoint();
    EXPECT_EQ(tk.NextToken().Text(), "d");
    tk.Rewind();
    // Only "a" to "c" consumed when the last checkpoint commits: "d" was read
    // ahead and is dropped, so scanning goes on with "e".
    tk.Commit();
    EXPECT_EQ(tk.NextToken().Text(), "e");
    EXPECT_EQ(tk.NextToken().kind, -1);
}

TEST(Tokenizer, CommitWithCheckpointsLeftKeepsTokensForReplay) {
    Text t("a b c");
    t.tokenizer.AddWhitespaceSeparators();
    Tokenizer& tk = t.tokenizer;
    tk.SaveCheckpoint();
    tk.SaveCheckpoint();
    EXPECT_EQ(tk.NextToken().Text(), "a");
    EXPECT_EQ(tk.NextToken().Text(), "b");
    // Two checkpoints were saved at the same place. This commit gives up the inner one only, so
    // both tokens must be kept for the rewind to the outer one.
    tk.Commit();
    tk.Rewind();
    EXPECT_EQ(tk.NextToken().Text(), "a");
    EXPECT_EQ(tk.NextToken().Text(), "b");
    EXPECT_EQ(tk.NextToken().Text(), "c");
    // Unbalanced calls change nothing.
    tk.Commit();
    tk.Commit();
    tk.Rewind();
    EXPECT_EQ(tk.NextToken().kind, -1);
}

TEST(Tokenizer, TokensOutliveTheTokenizer) {
    Token kept;
    {
        Text t("word");
        // The bytes, the source and the tokenizer all die at the end of this scope, so a token
        // must not point into any of them.
        kept = t.tokenizer.NextToken();
    }
    EXPECT_EQ(kept.Text(), "word");
}

}  // namespace
