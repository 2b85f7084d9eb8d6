/*
 * Reads values out of a text under a scanf-style format. ScanText walks the format and moves one
 * Cursor through the input; ScanInteger and ScanFloat take the numbers from that cursor, and
 * Saturate fits an integer to the size the format names. Results are appended as ScanValue entries
 * instead of being written through pointers, and the ScanResult tells how many conversions
 * succeeded and how far the input was read. CountConversions looks at the format alone.
 */
#include "platform/crt/scan.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// 99 is above each base in use, so the test "value < base" also ends a number at a non-digit.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 99;
}

struct Cursor {
    std::string_view in;
    std::size_t pos = 0;
    bool AtEnd() const { return pos >= in.size(); }
    // Gives '\0' past the end, which a real zero byte in the input also gives; AtEnd and Has tell
    // the two apart.
    char Peek(std::size_t ahead = 0) const {
        return pos + ahead < in.size() ? in[pos + ahead] : '\0';
    }
    bool Has(std::size_t ahead) const { return pos + ahead < in.size(); }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(in[pos])) ++pos;
    }
};

enum class Size { Default, Short, Char, Long, LongLong };

// Clamps to the target size instead of wrapping: "40000" for %hd gives 32767. An unsigned target
// clamps the magnitude first and then negates modulo its range, so "-1" for %u gives 4294967295.
// Long counts as 64 bits here.
long long Saturate(unsigned long long magnitude, bool negative, Size size, bool isUnsigned) {
    long long maxv = INT_MAX, minv = INT_MIN;
    unsigned long long umax = UINT_MAX;
    switch (size) {
        case Size::Char: maxv = SCHAR_MAX; minv = SCHAR_MIN; umax = UCHAR_MAX; break;
        case Size::Short: maxv = SHRT_MAX; minv = SHRT_MIN; umax = USHRT_MAX; break;
        case Size::Long:
        case Size::LongLong: maxv = LLONG_MAX; minv = LLONG_MIN; umax = ULLONG_MAX; break;
        case Size::Default: break;
    }
    if (isUnsigned) {
        if (magnitude > umax) magnitude = umax;
        unsigned long long v = negative ? (umax - magnitude + 1) & umax : magnitude;
        return static_cast<long long>(v);
    }
    if (negative) {
        // Works out the magnitude of minv without negating minv itself, which would overflow for
        // LLONG_MIN.
        const unsigned long long lim = static_cast<unsigned long long>(-(minv + 1)) + 1;
        if (magnitude >= lim) return minv;
        return -static_cast<long long>(magnitude);
    }
    if (magnitude > static_cast<unsigned long long>(maxv)) return maxv;
    return static_cast<long long>(magnitude);
}

// Scans an integer; base 0 means prefix notation. Returns false on a matching failure.
bool ScanInteger(Cursor& c, int base, std::size_t width, unsigned long long& magnitude,
                 bool& negative) {
    std::size_t taken = 0;
    auto room = [&] { return taken < width && !c.AtEnd(); };
    negative = false;
    if (room() && (c.Peek() == '+' || c.Peek() == '-')) {
        negative = c.Peek() == '-';
        ++c.pos;
        ++taken;
    }
    if (base == 0 || base == 16) {
        // The width must hold the prefix and one digit. "0x1F" skips two characters and reads 31,
        // while "0xg" reads just the 0 and stops at the x.
        if (room() && c.Peek() == '0') {
            // "0x" counts as a prefix only when a hexadecimal digit follows.
            if (taken + 2 < width && c.Has(2) && (c.Peek(1) == 'x' || c.Peek(1) == 'X') &&
                DigitValue(c.Peek(2)) < 16) {
                c.pos += 2;
                taken += 2;
                base = 16;
            } else if (base == 0) {
                // The 0 is not skipped but read below as the first digit, so a lone "0" still
                // counts as a number.
                base = 8;
            }
        } else if (base == 0) {
            base = 10;
        }
    }
    magnitude = 0;
    bool overflow = false;
    std::size_t digits = 0;
    while (room() && DigitValue(c.Peek()) < base) {
        const unsigned d = static_cast<unsigned>(DigitValue(c.Peek()));
        // Tests before multiplying, so magnitude cannot wrap. After an overflow the remaining
        // digits are still consumed, which leaves the cursor behind the whole number.
        if (magnitude > (ULLONG_MAX - d) / static_cast<unsigned>(base))
            overflow = true;
        else
            magnitude = magnitude * static_cast<unsigned>(base) + d;
        ++c.pos;
        ++taken;
        ++digits;
    }
    if (overflow) magnitude = ULLONG_MAX;
    return digits > 0;
}

bool ScanFloat(Cursor& c, std::size_t width, double& value) {
    const std::size_t start = c.pos;
    std::size_t taken = 0;
    auto room = [&] { return taken < width && !c.AtEnd(); };
    if (room() && (c.Peek() == '+' || c.Peek() == '-')) {
        ++c.pos;
        ++taken;
    }
    // Counts digits on both sides of the point, so "5." and ".5" are numbers and "." is not.
    std::size_t mantissa = 0;
    while (room() && c.Peek() >= '0' && c.Peek() <= '9') {
        ++c.pos;
        ++taken;
        ++mantissa;
    }
    if (room() && c.Peek() == '.') {
        ++c.pos;
        ++taken;
        while (room() && c.Peek() >= '0' && c.Peek() <= '9') {
            ++c.pos;
            ++taken;
            ++mantissa;
        }
    }
    if (mantissa == 0) return false;
    // An exponent is taken only when digits follow it.
    if (room() && (c.Peek() == 'e' || c.Peek() == 'E')) {
        // k looks ahead without moving the cursor: in "2e+5" it reaches 2 and the exponent is
        // taken, while "2e+" is read as 2 and leaves "e+" in the input.
        std::size_t k = 1;
        if (taken + k < width && c.Has(k) && (c.Peek(k) == '+' || c.Peek(k) == '-')) ++k;
        if (taken + k < width && c.Has(k) && c.Peek(k) >= '0' && c.Peek(k) <= '9') {
            c.pos += k;
            taken += k;
            while (room() && c.Peek() >= '0' && c.Peek() <= '9') {
                ++c.pos;
                ++taken;
            }
        }
    }
    // The input view need not be zero-terminated, which strtod requires, hence the copy.
    const std::string text(c.in.substr(start, c.pos - start));
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

}  // namespace

// Suppressed conversions and %% do not count, but %n does, since ScanText stores a value for it
// too: "%d %*s %n" gives 2.
int CountConversions(const char* format) {
    int n = 0;
    if (!format) return 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        const char next = p[1];
        if (next == '\0') break;
        if (next == '%') {
            ++p;
            continue;
        }
        if (next != '*') ++n;
    }
    return n;
}

// Values stored before a failure stay in the vector. Input "12 ab" under "%d %d" stores 12 and
// ends with converted 1 and consumed 3; an empty input gives converted -1. The vector may be null
// when only the result matters.
ScanResult ScanText(std::string_view input, const char* format, std::vector<ScanValue>* values) {
    ScanResult r;
    Cursor c{input};
    if (!format) return r;
    const char* f = format;
    bool anyConversion = false;
    // The input ran out. That is -1 only while no conversion has succeeded, and a suppressed one
    // counts as success here.
    auto inputFailure = [&] {
        if (!anyConversion) r.converted = -1;
        r.consumed = c.pos;
        return r;
    };
    auto matchFailure = [&] {
        r.consumed = c.pos;
        return r;
    };

    while (*f) {
        // White space in the format matches a run of any length, even none, so it cannot fail at
        // the end of the input.
        if (IsSpace(*f)) {
            while (IsSpace(*f)) ++f;
            c.SkipSpace();
            continue;
        }
        if (*f != '%') {
            if (c.AtEnd()) return inputFailure();
            if (c.Peek() != *f) return matchFailure();
            ++c.pos;
            ++f;
            continue;
        }
        ++f;
        if (*f == '%') {
            c.SkipSpace();
            if (c.AtEnd()) return inputFailure();
            if (c.Peek() != '%') return matchFailure();
            ++c.pos;
            ++f;
            continue;
        }
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        std::size_t width = 0;
        while (*f >= '0' && *f <= '9') width = width * 10 + static_cast<std::size_t>(*f++ - '0');
        Size size = Size::Default;
        bool longFloat = false;
        for (;;) {
            // Doubling a letter changes the size again: h is short and hh char, l and ll are both
            // 64 bits. For floats only longFloat matters.
            if (*f == 'h') {
                size = size == Size::Short ? Size::Char : Size::Short;
                ++f;
            } else if (*f == 'l') {
                size = size == Size::Long ? Size::LongLong : Size::Long;
                longFloat = true;
                ++f;
            } else if (*f == 'L' || *f == 'q' || *f == 'j' || *f == 'z' || *f == 't') {
                size = Size::LongLong;
                longFloat = true;
                ++f;
            } else {
                break;
            }
        }
        const char conv = *f;
        if (conv == '\0') break;
        ++f;
        const std::size_t limit = width ? width : static_cast<std::size_t>(-1);
        ScanValue v;
        v.conversion = conv;

        switch (conv) {
            case 'n':
                // Stores the count so far; never counted as a conversion.
                if (values && !suppress) {
                    ScanValue nv;
                    nv.conversion = 'n';
                    nv.integer = static_cast<long long>(c.pos);
                    values->push_back(nv);
                }
                // Goes on with the outer loop, past the counting below, so %n neither raises
                // converted nor turns a later -1 into 0.
                continue;
            case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': {
                c.SkipSpace();
                if (c.AtEnd()) return inputFailure();
                const int base = conv == 'd' || conv == 'u' ? 10
                               : conv == 'i'                ? 0
                               : conv == 'o'                ? 8
                                                            : 16;
                unsigned long long mag = 0;
                bool neg = false;
                if (!ScanInteger(c, base, limit, mag, neg)) return matchFailure();
                v.integer = Saturate(mag, neg, size, conv != 'd' && conv != 'i');
                break;
            }
            case 'f': case 'e': case 'g': case 'E': case 'G': case 'a': case 'A': {
                c.SkipSpace();
                if (c.AtEnd()) return inputFailure();
                double d = 0;
                if (!ScanFloat(c, limit, d)) return matchFailure();
                // Without a length letter the value is rounded to float precision, as a float
                // target would hold it.
                v.number = longFloat ? d : static_cast<double>(static_cast<float>(d));
                break;
            }
            case 's': {
                c.SkipSpace();
                if (c.AtEnd()) return inputFailure();
                const std::size_t start = c.pos;
                while (!c.AtEnd() && !IsSpace(c.Peek()) && c.pos - start < limit) ++c.pos;
                v.text = input.substr(start, c.pos - start);
                break;
            }
            case 'c': {
                // White space is not skipped for %c, and exactly n characters are needed. A
                // shorter rest is consumed and reported as input failure.
                const std::size_t n = width ? width : 1;
                if (c.AtEnd()) return inputFailure();
                if (c.pos + n > input.size()) {
                    c.pos = input.size();
                    return inputFailure();
                }
                v.text = input.substr(c.pos, n);
                c.pos += n;
                break;
            }
            case '[': {
                bool negate = false;
                if (*f == '^') {
                    negate = true;
                    ++f;
                }
                bool set[256] = {};
                const char* begin = f;
                // A ']' in first place, also after '^', is a member of the set and not its end.
                if (*f == ']') {
                    set[static_cast<unsigned char>(']')] = true;
                    ++f;
                }
                while (*f && *f != ']') {
                    // A '-' between two characters makes a range, so "a-f" adds six; before the
                    // closing ']' it stands for itself. A descending range adds nothing.
                    if (f[1] == '-' && f[2] && f[2] != ']' && f != begin - 1) {
                        const unsigned char lo = static_cast<unsigned char>(f[0]);
                        const unsigned char hi = static_cast<unsigned char>(f[2]);
                        for (unsigned x = lo; x <= hi; ++x) set[x] = true;
                        f += 3;
                    } else {
                        set[static_cast<unsigned char>(*f)] = true;
                        ++f;
                    }
                }
                if (*f == ']') ++f;
                if (c.AtEnd()) return inputFailure();
                const std::size_t start = c.pos;
                // Stops at the first character whose membership equals negate: a non-member for a
                // plain set, a member for one with '^'.
                while (!c.AtEnd() && c.pos - start < limit &&
                       set[static_cast<unsigned char>(c.Peek())] != negate)
                    ++c.pos;
                if (c.pos == start) return matchFailure();
                v.text = input.substr(start, c.pos - start);
                break;
            }
            default:
                return matchFailure();
        }
        anyConversion = true;
        if (!suppress) {
            ++r.converted;
            if (values) values->push_back(v);
        }
    }
    r.consumed = c.pos;
    // A failed match or exhausted input returns earlier, so completed tells a caller that the
    // format was worked through.
    r.completed = true;
    return r;
}
