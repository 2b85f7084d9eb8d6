/*
 * Checks a scanf-like text scanner through tables of input, format and expected outcome. The cases
 * look at how many conversions succeed, how much input is used up, which values come out, and
 * where scanning stops. A last test counts the conversions in a format without any input.
 */
#include "platform/crt/scan.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

struct ScanCase {
    const char* input;
    const char* format;
    // Successful conversions, without %n; -1 when the input ends before the first one.
    int converted;
    std::size_t consumed;
};

TEST(ScanText, ConversionsAndConsumedLength) {
    // A trailing %c does not skip blanks, so "%i%c" returns 1 just when the number reaches the end
    // of the text: "5 " gives 2. A failed conversion can still use up input, as the lone "-" shows
    // with 0 converted and 1 consumed.
    const ScanCase cases[] = {
        {"42", "%i%c", 1, 2},
        {"0x1F", "%i%c", 1, 4},
        {"017", "%i%c", 1, 3},
        {"  -5", "%i%c", 1, 4},
        {"5 ", "%i%c", 2, 2},
        {"5a", "%i%c", 2, 2},
        {"", "%i%c", -1, 0},
        {"x", "%i", 0, 0},
        {"0x", "%i%c", 2, 2},       // "0" then the 'x'
        {"0x10", "%lf%c", 2, 2},    // no hexadecimal floats
        {"1.5e3", "%lf%c", 1, 5},
        {"1e", "%lf%c", 2, 2},      // an exponent needs digits
        {".5", "%lf%c", 1, 2},
        {"inf", "%lf", 0, 0},
        {"nan", "%lf", 0, 0},
        {"-", "%d", 0, 1},
        {"08", "%i%c", 2, 2},       // octal stops at 8
        {"//note\n", "//%[^\n]\n%n", 1, 7},
        {"// \n", "//%[^\n]\n%n", 1, 4},
        {"//\n", "//%[^\n]\n%n", 0, 2},  // the scan set needs one character
        {"\"a b\" rest", "\"%[^\"]\"%n", 1, 5},
        {"\"\"", "\"%[^\"]\"%n", 0, 1},
        {"abc def", "%s%n", 1, 3},
        {"12ab", "%2c%n", 1, 2},
        {"100%", "%d%%", 1, 4},
    };
    for (const ScanCase& c : cases) {
        const ScanResult r = ScanText(c.input, c.format);
        EXPECT_EQ(r.converted, c.converted) << '"' << c.input << "\" with " << c.format;
        EXPECT_EQ(r.consumed, c.consumed) << '"' << c.input << "\" with " << c.format;
    }
}

// The same digits depend on the conversion: "017" is octal 15 for %i but 17 for %d. Numbers too
// large for the type stop at its limit instead of wrapping.
TEST(ScanText, ValuesAndSaturation) {
    struct {
        const char* input;
        const char* format;
        long long value;
    } cases[] = {
        {"0x1F", "%i", 31},          {"017", "%i", 15},          {"017", "%d", 17},
        {"-0x10", "%i", -16},        {"99999999999", "%i", INT_MAX},
        {"-99999999999", "%d", INT_MIN}, {"99999999999999999999999", "%lld", LLONG_MAX},
    };
    for (const auto& c : cases) {
        std::vector<ScanValue> v;
        ASSERT_EQ(ScanText(c.input, c.format, &v).converted, 1) << c.input;
        EXPECT_EQ(v[0].integer, c.value) << c.input;
    }
    std::vector<ScanValue> v;
    ASSERT_EQ(ScanText("-2.5e1", "%lf", &v).converted, 1);
    EXPECT_DOUBLE_EQ(v[0].number, -25.0);
}

TEST(ScanText, StopsAtTheInputLengthNotAtATerminator) {
    const char text[] = {'1', '2', '3', '4'};  // no terminator
    std::vector<ScanValue> v;
    // The view ends after "12", so a scanner that ran on would give 1234. The %n is carried out
    // but not counted in converted.
    const ScanResult r = ScanText(std::string_view(text, 2), "%d%n", &v);
    EXPECT_EQ(r.converted, 1);
    EXPECT_EQ(v[0].integer, 12);
    EXPECT_TRUE(r.completed);
}

TEST(CountConversions, PercentPairsAndSuppressionCountNothing) {
    EXPECT_EQ(CountConversions("//%[^\n]\n"), 1);
    // Just %d and %s count: %% is a literal and %*d stores nothing.
    EXPECT_EQ(CountConversions("%d %% %*d %s"), 2);
    EXPECT_EQ(CountConversions("abc%"), 0);
    EXPECT_EQ(CountConversions(""), 0);
}

}  // namespace
