#pragma once
// A line-based token stream with backtracking. Recognisers find literals
// and scanf-style patterns; text between their matches forms plain words.
// Checkpoints let grammar rules rewind: while one is open every token read
// is kept so that it can be read again.

#include <bitset>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/config/char_source.h"
#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"

// Reads a source line by line, each line with its line feed. A line holds at
// most kMaxLine characters: the rest of a longer line is read as the next
// line, so nothing is lost and nothing overruns. The text of a line ends at
// a zero byte, as a zero-terminated line would.
class LineReader {
  public:
    static constexpr std::size_t kMaxLine = 1023;

    explicit LineReader(CharSource& source) : source_(source) {}

    // False when no character was left.
    bool ReadLine();
    std::string_view Line() const { return std::string_view(line_).substr(0, length_); }
    bool AtEnd() const { return ended_; }
    int LineCount() const { return lines_; }

  private:
    CharSource& source_;
    std::string line_;
    std::size_t length_ = 0;
    bool ended_ = false;
    int lines_ = 0;
};

class StringToken : public RefCounted {
  public:
    explicit StringToken(String text) : text_(std::move(text)) {}
    const String& Text() const { return text_; }

  private:
    String text_;
};

// A token and its kind; the end of the text is the empty token with kind -1.
struct Token {
    RefPtr<StringToken> token;
    int kind = -1;

    const String& Text() const { return token ? token->Text() : NoText(); }

  private:
    static const String& NoText() {
        static const String empty;
        return empty;
    }
};

class Recognizer {
  public:
    explicit Recognizer(int kind) : kind_(kind) {}
    virtual ~Recognizer() = default;
    int Kind() const { return kind_; }
    // Length of the match at the start of text; 0 when there is none.
    virtual std::size_t Match(std::string_view text) const = 0;
    // False when no match can start with the byte c.
    virtual bool MayStartWith(unsigned char /*c*/) const { return true; }

  private:
    int kind_;
};

// The literal text itself, compared byte for byte.
class LiteralRecognizer : public Recognizer {
  public:
    LiteralRecognizer(int kind, String text) : Recognizer(kind), text_(std::move(text)) {}
    std::size_t Match(std::string_view text) const override;
    bool MayStartWith(unsigned char c) const override {
        return !text_.IsEmpty() && static_cast<unsigned char>(text_[0]) == c;
    }

  private:
    String text_;
};

// Whatever a scan with the pattern consumes when it converts every item the
// pattern asks for and reaches its end. Values are not kept.
class PatternRecognizer : public Recognizer {
  public:
    PatternRecognizer(int kind, const char* pattern);
    std::size_t Match(std::string_view text) const override;
    bool MayStartWith(unsigned char c) const override {
        return !lead_ || static_cast<unsigned char>(lead_) == c;
    }

  private:
    std::string pattern_;
    int conversions_;
    // A pattern that starts with an ordinary character can only match text
    // that starts with it; checked first to keep word scanning cheap.
    char lead_ = 0;
};

class Tokenizer {
  public:
    // The source belongs to the caller and must outlive the tokenizer.
    explicit Tokenizer(CharSource& source);
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;
    ~Tokenizer();

    void AddRecognizer(std::unique_ptr<Recognizer> recognizer);
    void AddLiteral(const String& text, int kind);
    // Text a separator matches ends words and is skipped between tokens.
    void AddSeparatorRecognizer(std::unique_ptr<Recognizer> recognizer);
    void AddSeparator(const String& text);
    // Space, tab, carriage return and line feed.
    void AddWhitespaceSeparators();

    Token NextToken();

    void SaveCheckpoint() { checkpoints_.push_back(readIndex_); }
    // Back to the newest checkpoint, which is dropped.
    void Rewind();
    // Drops the newest checkpoint; with none left the kept tokens go,
    // including any read ahead and not consumed.
    void Commit();

    const LineReader& Reader() const { return reader_; }

  private:
    struct Match {
        std::size_t length = 0;
        int kind = -1;
    };
    // The first recogniser of list that matches at the start of text wins and
    // moves to the front of list.
    static Match MatchRecognizers(std::vector<Recognizer*>& list, std::string_view text);
    // True when some recogniser may match at the start of text. Positions
    // where none can are passed over without trying them one by one.
    bool MayMatchAt(std::string_view text) const {
        return !text.empty() && mayStart_[static_cast<unsigned char>(text[0])];
    }
    bool FillLine();
    void SkipSeparators();
    Token ScanToken();
    Token MakeToken(std::string_view text, int kind) const;

    LineReader reader_;
    std::vector<std::unique_ptr<Recognizer>> owned_;
    std::vector<Recognizer*> recognizers_;
    std::vector<Recognizer*> separators_;
    std::bitset<256> mayStart_;
    std::size_t position_ = 0;
    std::vector<std::size_t> checkpoints_;
    std::vector<Token> store_;
    std::size_t readIndex_ = 0;
    RefPtr<StringToken> empty_;
};
