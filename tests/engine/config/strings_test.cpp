/*
 * Pins down how the string class and its free helpers behave at their limits: positions at and
 * past the end, negative lengths, null texts, and a buffer one byte too small. Tables of inputs
 * and expected results are run in loops, and each row builds a fresh string, so that no row
 * depends on an earlier one.
 */
#include "engine/config/strings.h"

#include <gtest/gtest.h>

namespace {

TEST(String, EraseAndInsertPositions) {
    // A length of -1 erases to the end, and a length that runs past the end is cut to what is
    // there: 4,5 leaves "abcd". A start at the length or below zero changes nothing.
    struct {
        int pos, n;
        const char* expected;
    } erases[] = {
        {2, -1, "ab"}, {6, 1, "abcdef"}, {-1, 2, "abcdef"}, {1, 0, "abcdef"},
        {1, 2, "adef"}, {4, 5, "abcd"},  {0, 6, ""},
    };
    for (const auto& e : erases) {
        String s("abcdef");
        s.Erase(e.pos, e.n);
        EXPECT_EQ(s.Str(), e.expected) << e.pos << "," << e.n;
    }
    // Position 6 equals the length and appends; 7 and -1 lie outside and leave the text alone.
    struct {
        int pos;
        const char* expected;
    } inserts[] = {{6, "abcdefXY"}, {7, "abcdef"}, {0, "XYabcdef"}, {3, "abcXYdef"}, {-1, "abcdef"}};
    for (const auto& i : inserts) {
        String s("abcdef");
        s.Insert(i.pos, "XY");
        EXPECT_EQ(s.Str(), i.expected) << i.pos;
    }
    String s("ab");
    s.InsertChars(1, '-', 3);
    s.InsertChar(s.Length(), '!');
    EXPECT_EQ(s.Str(), "a---b!");
}

TEST(String, Searches) {
    const String s("a\\b\\");
    // The second argument is where the backward search starts: 4 - 2 = 2, so the separator at 3 is
    // never looked at.
    EXPECT_EQ(s.FindLastChar('\\', s.Length() - 2), 1);  // ignores a trailing separator
    EXPECT_EQ(s.FindLastChar('\\'), 3);
    EXPECT_EQ(s.FindChar('\\', 2), 3);
    EXPECT_EQ(s.FindChar('x'), -1);
    EXPECT_EQ(s.Find("b\\"), 2);
    EXPECT_EQ(String().Find(""), -1);
    EXPECT_EQ(String().FindChar('a'), -1);
    EXPECT_EQ(String().FindLastChar('a'), -1);
    EXPECT_EQ(String("x\xB3y").FindLastChar('\xB3'), 1);  // compared as unsigned bytes
}

TEST(String, ReplaceAll) {
    // In the first row "aabb" becomes "aab" and then "aa", because the text is searched again
    // after a replacement. That is only done when the new text does not contain the old one, or it
    // would never end.
    struct {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"aabb", "ab", "a", "aa"},  // a replacement's new occurrences are replaced too
        {"\\TROVIK\\PICT\\X", "\\TROVIK\\PICT", "\\TROVIK\\PICT2", "\\TROVIK\\PICT2\\X"},
        {"aaa", "a", "aa", "aaaaaa"},  // to contains from: one pass, and it ends
        {"abc", "", "x", "abc"},        // empty from: no change
        {"a\\\\b", "\\\\", "//", "a//b"},
        {"xyz", "q", "r", "xyz"},
        {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        String s(c.text);
        s.ReplaceAll(c.from, c.to);
        EXPECT_EQ(s.Str(), c.expected) << c.text << " " << c.from << "->" << c.to;
    }
    // Either text may be part of the held one.
    String self("abab");
    // The text to look for lies in the string's own buffer, so it must stay readable while that
    // buffer is rewritten.
    self.ReplaceAll(self.c_str(), "x");
    EXPECT_EQ(self.Str(), "x");
}

TEST(String, ReplaceAllEndsOnAGrowingRewrite) {
    // "ba" -> "aab" on b...ba would grow to 2^200 characters; it must end, bounded.
    String s(std::string(200, 'b') + "a");
    // Each b that the a passes doubles the number of a's, which gives 2^200 for 200 of them, so a
    // limit has to stop the rewriting.
    s.ReplaceAll("ba", "aab");
    EXPECT_LT(s.Length(), 1 << 20);
    String small("bba");
    small.ReplaceAll("ba", "aab");
    // The short case runs to its end: "bba", "baab", "aabab", "aaaabb".
    EXPECT_EQ(small.Str(), "aaaabb");
}

TEST(String, NumberTests) {
    // ToIntAuto heeds the prefix, so "010" is octal 8 and "0x10" is 16, while ToInt reads decimal
    // digits and stops at the x. Leading blanks are accepted in a whole number, trailing ones are
    // not.
    struct {
        const char* text;
        bool wholeInt;
        bool wholeNumber;
        int toIntAuto;
        int toInt;
    } cases[] = {
        {"12", true, true, 12, 12},       {"0x10", true, false, 16, 0},
        {"010", true, true, 8, 10},       {"  7", true, true, 7, 7},
        {"7 ", false, false, 7, 7},       {"7a", false, false, 7, 7},
        {"", false, false, 0, 0},         {"-2.5", false, true, -2, -2},
        {"1e3", false, true, 1, 1},       {"abc", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        const String s(c.text);
        EXPECT_EQ(s.IsWholeInt(), c.wholeInt) << '"' << c.text << '"';
        EXPECT_EQ(s.IsWholeNumber(), c.wholeNumber) << '"' << c.text << '"';
        EXPECT_EQ(s.ToIntAuto(), c.toIntAuto) << '"' << c.text << '"';
        EXPECT_EQ(s.ToInt(), c.toInt) << '"' << c.text << '"';
    }
    double v = 0;
    EXPECT_TRUE(String("-2.5").IsWholeNumber(&v));
    EXPECT_DOUBLE_EQ(v, -2.5);
}

TEST(StringHelpers, ComparisonsAndJoins) {
    EXPECT_EQ(CompareStrings(nullptr, "a"), -1);
    EXPECT_EQ(CompareNamesNoCase("a", nullptr), -1);
    EXPECT_EQ(CompareNamesNoCase("ClockPos", "CLOCKPOS"), 0);
    EXPECT_NE(CompareNamesNoCase("\xB3", "\xA3"), 0);  // ASCII only
    EXPECT_EQ(ConcatStrings("gfx\\", nullptr).Str(), "gfx\\");
    // Each length cuts its own piece: one character of "ab", nothing from the null, both of "cd".
    EXPECT_EQ(AllocJoin3("ab", 1, nullptr, 0, "cd", 2).Str(), "acd");
    EXPECT_EQ(AllocPrefix("abc", 5).Str(), "abc");
    EXPECT_EQ(String::StringPrefix("abc", 2).Str(), "ab");
    // The size includes the terminator, so 1 leaves no room for text and 3 gives two characters.
    EXPECT_EQ(CopyBytesOrEmpty("abc", 1).Str(), "");
    EXPECT_EQ(CopyBytesOrEmpty("abc", 3).Str(), "ab");

    char buffer[6];
    EXPECT_TRUE(CopyConcat(buffer, sizeof buffer, "ab", "cde"));
    EXPECT_STREQ(buffer, "abcde");
    // "abcdef" needs seven bytes with its terminator and the buffer has six, so the call reports
    // failure but still writes what fits.
    EXPECT_FALSE(JoinStrings3(buffer, sizeof buffer, "ab", "cd", "ef"));
    EXPECT_STREQ(buffer, "abcde");  // cut, still terminated
}

}  // namespace
