/*
 * Implements the text operations of String and the free helpers around it on top of std::string.
 * Searches report a miss as -1, and edits with a position out of range leave the text unchanged.
 * Number parsing goes through ScanText with scanf-style formats. The Alloc and Concat helpers
 * return new strings, while JoinStrings3 and CopyConcat fill a caller's buffer and report whether
 * everything fitted.
 */
#include "engine/config/strings.h"

#include <cstring>
#include <vector>

#include "platform/crt/scan.h"

String String::StringPrefix(const char* text, int n) {
    if (!text || n <= 0) return String();
    // Stops at n characters or the terminator, whichever comes first, so text needs no terminator
    // within its first n bytes.
    std::size_t len = 0;
    while (len < static_cast<std::size_t>(n) && text[len]) ++len;
    return String(std::string_view(text, len));
}

int String::Find(const char* text) const {
    // An empty string gives -1 even for an empty text, which would otherwise be found at 0.
    if (text_.empty() || !text) return -1;
    const std::size_t p = text_.find(text);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int String::FindChar(char ch, int start) const {
    if (text_.empty() || start < 0) return -1;
    const std::size_t p = text_.find(ch, static_cast<std::size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int String::FindLastChar(char ch, int limit) const {
    if (text_.empty()) return -1;
    // The limit is itself searched, and a negative one means the whole text: in "a.b.c" limit 2
    // finds the dot at 1, limit -1 the one at 3.
    int last = limit < 0 ? Length() - 1 : std::min(limit, Length() - 1);
    for (int i = last; i >= 0; --i)
        if (static_cast<unsigned char>(text_[static_cast<std::size_t>(i)]) ==
            static_cast<unsigned char>(ch))
            return i;
    return -1;
}

void String::ReplaceAll(const char* fromText, const char* toText) {
    // Copies first: either text may be part of this one.
    const std::string from = fromText ? fromText : "";
    const std::string to = toText ? toText : "";
    if (from.empty() || text_.empty()) return;

    // Searching again after each replacement would never end when the new text contains the old,
    // so this case takes one pass: "a" to "aa" turns "ba" into "baa".
    if (to.find(from) != std::string::npos) {
        std::string out;
        std::size_t pos = 0;
        for (std::size_t p; (p = text_.find(from, pos)) != std::string::npos; pos = p + from.size()) {
            out.append(text_, pos, p - pos);
            out += to;
        }
        out.append(text_, pos, std::string::npos);
        text_ = std::move(out);
        return;
    }

    // Occurrences that a replacement makes with its neighbours are replaced
    // too. A growing rewrite is bounded; past the bound one plain pass ends it.
    std::size_t budget = (text_.size() + 16) * 64;
    std::size_t p;
    // Each search restarts at the front: "aa" to "a" takes "aaa" to "aa" and then to "a", where
    // one pass would stop at "aa".
    while ((p = text_.find(from)) != std::string::npos) {
        // Some rewrites never settle: "ab" to "bbaa" takes "abb" to "bbaab" and then "bbabbaa",
        // which holds "abb" again. For those 3 characters the bound is (3 + 16) * 64 = 1216
        // replacements.
        if (budget-- == 0) {
            std::string out;
            std::size_t pos = 0;
            for (; p != std::string::npos; pos = p + from.size(), p = text_.find(from, pos)) {
                out.append(text_, pos, p - pos);
                out += to;
            }
            out.append(text_, pos, std::string::npos);
            text_ = std::move(out);
            return;
        }
        text_.replace(p, from.size(), to);
    }
}

void String::Erase(int pos, int n) {
    if (pos < 0 || n == 0 || pos >= Length()) return;
    // A negative n erases to the end. The sum is made in long long because pos + n could overflow
    // an int.
    if (n < 0 || static_cast<long long>(pos) + n >= Length()) {
        text_.resize(static_cast<std::size_t>(pos));
        return;
    }
    text_.erase(static_cast<std::size_t>(pos), static_cast<std::size_t>(n));
}

void String::Insert(int pos, const char* text) {
    // A position equal to the length is allowed and appends.
    if (pos < 0 || pos > Length() || !text) return;
    text_.insert(static_cast<std::size_t>(pos), text);
}

void String::InsertChar(int pos, char ch) {
    if (pos < 0 || pos > Length()) return;
    text_.insert(text_.begin() + pos, ch);
}

void String::InsertChars(int pos, char ch, int n) {
    if (pos < 0 || pos > Length() || n <= 0) return;
    text_.insert(static_cast<std::size_t>(pos), static_cast<std::size_t>(n), ch);
}

void String::Append(const char* text) {
    if (text) text_ += text;
}

// The %c catches anything left over: "12" converts one item, "12x" converts two and is refused.
bool String::IsWholeInt() const { return ScanText(text_, "%i%c").converted == 1; }

// The target is written only on success.
bool String::IsWholeNumber(double* value) const {
    std::vector<ScanValue> values;
    if (ScanText(text_, "%lf%c", &values).converted != 1) return false;
    if (value) *value = values[0].number;
    return true;
}

// The prefix picks the base, so "0x10" gives 16 and "010" gives 8, where ToInt gives 0 and 10.
// Trailing text is ignored, and 0 may also mean that nothing was converted.
int String::ToIntAuto() const {
    std::vector<ScanValue> values;
    return ScanText(text_, "%i", &values).converted == 1 ? static_cast<int>(values[0].integer) : 0;
}

int String::ToInt() const {
    std::vector<ScanValue> values;
    return ScanText(text_, "%d", &values).converted == 1 ? static_cast<int>(values[0].integer) : 0;
}

String ConcatStrings(const char* a, const char* b) {
    std::string s = a ? a : "";
    if (b) s += b;
    return String(std::move(s));
}

int CompareStrings(const char* held, const char* text) {
    // Null never counts as equal, not even to another null.
    if (!held || !text) return -1;
    return std::strcmp(held, text);
}

int CompareNamesNoCase(const char* held, const char* text) {
    if (!held || !text) return -1;
    for (;; ++held, ++text) {
        int a = static_cast<unsigned char>(*held), b = static_cast<unsigned char>(*text);
        // Folding to lower case also fixes the order: '_' (95) sorts before 'Z', compared as 'z'
        // (122).
        if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
        if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
        if (a != b) return a - b;
        if (a == 0) return 0;
    }
}

String DupString(const char* text) { return String(text); }

// Here n counts a terminator as well: 4 bytes of "abc" give 3 characters, and n = 1 gives an empty
// string.
String CopyBytesOrEmpty(const char* bytes, int n) {
    if (!bytes || n <= 1) return String();
    return String::StringPrefix(bytes, n - 1);
}

String AllocPrefix(const char* text, int n) { return String::StringPrefix(text, n); }

String AllocJoin2(const char* a, int lengthA, const char* b, int lengthB) {
    return AllocJoin3(a, lengthA, b, lengthB, nullptr, 0);
}

String AllocJoin3(const char* a, int lengthA, const char* b, int lengthB, const char* c,
                  int lengthC) {
    std::string s;
    // The length alone decides how much is copied, with no stop at a terminator, so each piece
    // must have that many readable bytes.
    if (a && lengthA > 0) s.append(a, static_cast<std::size_t>(lengthA));
    if (b && lengthB > 0) s.append(b, static_cast<std::size_t>(lengthB));
    if (c && lengthC > 0) s.append(c, static_cast<std::size_t>(lengthC));
    return String(std::move(s));
}

bool JoinStrings3(char* buffer, std::size_t size, const char* a, const char* b, const char* c) {
    if (!buffer || size == 0) return false;
    std::size_t used = 0;
    bool whole = true;
    for (const char* piece : {a, b, c}) {
        if (!piece) continue;
        for (; *piece; ++piece) {
            // One byte is kept for the terminator: size 4 with "ab" and "cd" stores "abc" and
            // returns false. The break leaves only this piece, but later non-empty ones stop here
            // too because used no longer changes.
            if (used + 1 >= size) {
                whole = false;
                break;
            }
            buffer[used++] = *piece;
        }
    }
    buffer[used] = '\0';
    return whole;
}

bool CopyConcat(char* buffer, std::size_t size, const char* a, const char* b) {
    return JoinStrings3(buffer, size, a, b, nullptr);
}
