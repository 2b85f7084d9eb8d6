#pragma once
// The program's own text type and the zero-terminated string helpers. Text is
// single-byte Windows-1250; an empty text and a null one behave the same.

#include <cstddef>
#include <string>
#include <string_view>

class String {
public:
    String() = default;
    String(const char* text) : text_(text ? text : "") {}
    String(std::string_view text) : text_(text) {}
    String(std::string text) : text_(std::move(text)) {}

    // The first n characters of text (all of it when shorter).
    static String StringPrefix(const char* text, int n);

    // Never null: an empty text gives "".
    const char* c_str() const { return text_.c_str(); }
    // Null for an empty text, as callers of the zero-terminated form expect.
    const char* CStrOrNull() const { return text_.empty() ? nullptr : text_.c_str(); }
    std::string_view View() const { return text_; }
    const std::string& Str() const { return text_; }
    int Length() const { return static_cast<int>(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    char operator[](int i) const { return text_[static_cast<std::size_t>(i)]; }

    void Assign(const char* text) { text_ = text ? text : ""; }
    void Clear() { text_.clear(); }

    // Index of the first occurrence of text, or -1; an empty held text finds nothing.
    int Find(const char* text) const;
    // Index of the first ch at or after start, or -1.
    int FindChar(char ch, int start = 0) const;
    // Index of the last ch among indices 0..limit (limit -1: the whole text), or -1.
    int FindLastChar(char ch, int limit = -1) const;

    // Replaces every occurrence of from by to, rescanning from the start after
    // each replacement. When to contains from (rescanning would never end) it
    // makes one left-to-right pass instead; an empty from changes nothing.
    void ReplaceAll(const char* from, const char* to);

    // pos -1 or n 0: nothing; pos at or past the end: nothing; n -1 or a range
    // reaching the end cuts the text at pos; else removes n characters at pos.
    void Erase(int pos, int n);
    // A position past the end changes nothing; the length itself appends.
    void Insert(int pos, const char* text);
    void InsertChar(int pos, char ch);
    void InsertChars(int pos, char ch, int n);
    void Append(const char* text);
    void Append(char ch) { text_.push_back(ch); }

    // One integer in prefix notation (decimal, 0x hexadecimal, leading-zero
    // octal) with nothing after it; leading blanks are allowed, trailing not.
    bool IsWholeInt() const;
    // The same for one floating-point number; the value goes to value when given.
    bool IsWholeNumber(double* value = nullptr) const;
    // The leading integer in prefix notation, or 0.
    int ToIntAuto() const;
    // The leading decimal integer, or 0.
    int ToInt() const;

    friend bool operator==(const String& a, const String& b) { return a.text_ == b.text_; }
    friend bool operator==(const String& a, const char* b) { return a.text_ == (b ? b : ""); }

private:
    std::string text_;
};

String ConcatStrings(const char* a, const char* b);

// strcmp, respectively ASCII stricmp, of a held text with a text; -1 when either is null.
int CompareStrings(const char* held, const char* text);
int CompareNamesNoCase(const char* held, const char* text);

// Zero-terminated helpers; the results are owned texts.
String DupString(const char* text);
// A block of n bytes whose last is the terminator: n = 1 gives an empty text.
String CopyBytesOrEmpty(const char* bytes, int n);
String AllocPrefix(const char* text, int n);
// Concatenations of pieces of given lengths; a null piece must come with length 0.
String AllocJoin2(const char* a, int lengthA, const char* b, int lengthB);
String AllocJoin3(const char* a, int lengthA, const char* b, int lengthB, const char* c,
                  int lengthC);
// Copies a then b into a caller's buffer of the given size. The result is
// always terminated; false when it had to be cut to fit.
bool CopyConcat(char* buffer, std::size_t size, const char* a, const char* b);
bool JoinStrings3(char* buffer, std::size_t size, const char* a, const char* b, const char* c);
