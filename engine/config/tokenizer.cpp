/*
 * Turns characters into tokens one line at a time: NextToken replays a kept token or calls
 * ScanToken, which has FillLine skip separators and fetch lines until some text is left.
 * Recognisers are tried at the current position; where none matches, the text up to the next match
 * or the line's end becomes a word of kind 0. position_ indexes the current line only, so no token
 * spans two lines.
 */
#include "engine/config/tokenizer.h"

#include <algorithm>
#include <cstring>

#include "platform/crt/scan.h"

// A last line without a line feed still counts: the end value sets ended_, the line is returned,
// and the next call gives false.
bool LineReader::ReadLine() {
    line_.clear();
    length_ = 0;
    if (ended_) return false;
    while (line_.size() < kMaxLine) {
        const int c = source_.GetChar();
        if (c == source_.EndValue()) {
            ended_ = true;
            break;
        }
        line_.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    if (line_.empty()) return false;
    // A zero byte hides the rest of its line. One at the start gives an empty Line() with a true
    // result, which FillLine passes over.
    const std::size_t nul = line_.find('\0');
    length_ = nul == std::string::npos ? line_.size() : nul;
    ++lines_;
    return true;
}

std::size_t LiteralRecognizer::Match(std::string_view text) const {
    const std::string_view literal = text_.View();
    // The first byte decides most tries; it is checked before the rest.
    if (literal.empty() || text.empty() || text[0] != literal[0] || !text.starts_with(literal))
        return 0;
    return literal.size();
}

PatternRecognizer::PatternRecognizer(int kind, const char* pattern)
    : Recognizer(kind),
      pattern_(std::string(pattern) + "%n"),
      conversions_(CountConversions(pattern)) {
    // A leading blank cannot serve as lead_, since in a scan pattern it also matches no blank at
    // all.
    const char first = pattern[0];
    if (first != '\0' && first != '%' && !std::strchr(" \t\n\v\f\r", first)) lead_ = first;
}

std::size_t PatternRecognizer::Match(std::string_view text) const {
    if (lead_ && (text.empty() || text[0] != lead_)) return 0;
    const ScanResult r = ScanText(text, pattern_.c_str());
    return r.completed && r.converted == conversions_ ? r.consumed : 0;
}

Tokenizer::Tokenizer(CharSource& source)
    : reader_(source), empty_(MakeRef<StringToken>(String())) {}

Tokenizer::~Tokenizer() = default;

void Tokenizer::AddRecognizer(std::unique_ptr<Recognizer> recognizer) {
    for (int c = 0; c < 256; ++c) {
        if (recognizer->MayStartWith(static_cast<unsigned char>(c)))
            mayStart_.set(static_cast<std::size_t>(c));
    }
    recognizers_.push_back(recognizer.get());
    owned_.push_back(std::move(recognizer));
}

void Tokenizer::AddLiteral(const String& text, int kind) {
    AddRecognizer(std::make_unique<LiteralRecognizer>(kind, text));
}

// A separator goes into both lists: recognizers_ lets it end a word, separators_ lets it be
// skipped.
void Tokenizer::AddSeparatorRecognizer(std::unique_ptr<Recognizer> recognizer) {
    separators_.push_back(recognizer.get());
    AddRecognizer(std::move(recognizer));
}

void Tokenizer::AddSeparator(const String& text) {
    AddSeparatorRecognizer(std::make_unique<LiteralRecognizer>(0, text));
}

void Tokenizer::AddWhitespaceSeparators() {
    for (const char* s : {" ", "\t", "\r", "\n"}) AddSeparator(s);
}

Tokenizer::Match Tokenizer::MatchRecognizers(std::vector<Recognizer*>& list,
                                             std::string_view text) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::size_t length = (*it)->Match(text);
        if (length == 0) continue;
        // Taken before the rotation, which can put another recogniser at it: when C of {A, B, C}
        // matches, the list becomes {C, A, B}.
        const Match m{length, (*it)->Kind()};
        std::rotate(list.begin(), it, it + 1);
        return m;
    }
    return {};
}

void Tokenizer::SkipSeparators() {
    const std::string_view line = reader_.Line();
    while (position_ < line.size() && MayMatchAt(line.substr(position_))) {
        const Match m = MatchRecognizers(recognizers_, line.substr(position_));
        if (m.length == 0) break;
        const Match separator = MatchRecognizers(separators_, line.substr(position_, m.length));
        if (separator.length == 0) break;
        position_ += separator.length;
    }
}

bool Tokenizer::FillLine() {
    for (;;) {
        SkipSeparators();
        if (position_ < reader_.Line().size()) return true;
        // position_ is reset only after a successful read. At the end Line() is empty, so further
        // calls give the end token again.
        if (!reader_.ReadLine()) return false;
        position_ = 0;
    }
}

Token Tokenizer::MakeToken(std::string_view text, int kind) const {
    return Token{MakeRef<StringToken>(String(text)), kind};
}

Token Tokenizer::ScanToken() {
    if (!FillLine()) return Token{empty_, -1};
    const std::string_view line = reader_.Line();
    const Match here = MayMatchAt(line.substr(position_))
                           ? MatchRecognizers(recognizers_, line.substr(position_))
                           : Match{};
    if (here.length > 0) {
        const std::size_t start = position_;
        position_ += here.length;
        return MakeToken(line.substr(start, here.length), here.kind);
    }
    // Nothing matched at position_, so the word has at least one character. With a literal = and
    // the text ab=1, end stops at 2 and the word is ab.
    std::size_t end = position_ + 1;
    while (end < line.size() && (!MayMatchAt(line.substr(end)) ||
                                 MatchRecognizers(recognizers_, line.substr(end)).length == 0)) {
        ++end;
    }
    const std::size_t start = position_;
    position_ = end;
    return MakeToken(line.substr(start, end - start), 0);
}

Token Tokenizer::NextToken() {
    if (readIndex_ < store_.size()) return store_[readIndex_++];
    Token token = ScanToken();
    if (!checkpoints_.empty()) {
        store_.push_back(token);
        ++readIndex_;
    }
    return token;
}

// The tokens stay in store_: after a checkpoint at 0 and reads of A and B, both are replayed
// before scanning resumes.
void Tokenizer::Rewind() {
    if (checkpoints_.empty()) return;
    readIndex_ = checkpoints_.back();
    checkpoints_.pop_back();
}

void Tokenizer::Commit() {
    if (checkpoints_.empty()) return;
    checkpoints_.pop_back();
    // An outer checkpoint may still rewind into store_, so it is emptied only when the last one
    // closes.
    if (checkpoints_.empty()) {
        store_.clear();
        readIndex_ = 0;
    }
}
