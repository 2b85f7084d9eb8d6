/*
 * Runs single parse rules over short texts and checks three things: whether the rule matched, what
 * it wrote to its target, and which token comes next. The next token shows how much a match
 * consumed and that a failure gave its tokens back. Rules keep references to the variables they
 * fill, so those have to outlive them.
 */
#include "engine/config/parse_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/config/char_source.h"

namespace {

struct Text {
    explicit Text(std::string s)
        : bytes(std::move(s)), source(bytes.data(), bytes.size()), tokenizer(source) {
        tokenizer.AddWhitespaceSeparators();
        // As literals, braces and commas become tokens of their own, so "{1,2}" splits without any
        // spaces.
        for (const char* l : {"{", "}", ","}) tokenizer.AddLiteral(l, 0);
    }
    // The declaration order matters: members are built in this order, source takes the buffer of
    // bytes, and tokenizer takes source.
    std::string bytes;
    MemoryCharSource source;
    Tokenizer tokenizer;
};

// The rule on the text, and the token that follows what it consumed.
template <class Rule>
std::pair<bool, std::string> ParseOn(Rule& rule, const std::string& text) {
    // Each call gets a new tokenizer, but the rule is the caller's and carries its state from one
    // call to the next.
    Text t(text);
    const bool ok = rule.Parse(t.tokenizer);
    return {ok, t.tokenizer.NextToken().Text().Str()};
}

TEST(ParseRules, KeywordAndNameRules) {
    // The match is case-sensitive, so "begin" fails below and is still the next token.
    KeywordRule keyword("Begin");
    EXPECT_EQ(ParseOn(keyword, "Begin x"), std::make_pair(true, std::string("x")));
    // A failed rule gives its tokens back.
    EXPECT_EQ(ParseOn(keyword, "begin x"), std::make_pair(false, std::string("begin")));

    String name;
    NameRule nameRule(name);
    EXPECT_EQ(ParseOn(nameRule, "{ x"), std::make_pair(true, std::string("x")));
    EXPECT_EQ(name, "{");
    // Blank text fails the rule but still empties name, which held "{" until now. The number rules
    // below leave their targets alone on failure.
    EXPECT_FALSE(ParseOn(nameRule, "  \n ").first);
    EXPECT_TRUE(name.IsEmpty());
}

TEST(ParseRules, IntBoolAndNumberRulesTakeOnlyWholeTokens) {
    // IntRule follows C prefixes, so 0x10 is 16 and 010 is 8. NumberRule is decimal: it reads 010
    // as 10 and refuses 0x10. BoolRule takes only 0, 1 and the four lowercase words, so 2 and
    // "True" fail.
    const struct {
        const char* text;
        bool isInt;
        int intValue;
        bool isBool;
        int boolValue;
        bool isNumber;
        double number;
    } cases[] = {
        {"12", true, 12, false, 0, true, 12},   {"0x10", true, 16, false, 0, false, 0},
        {"010", true, 8, false, 0, true, 10},   {"-3", true, -3, false, 0, true, -3},
        {"0", true, 0, true, 0, true, 0},       {"1", true, 1, true, 1, true, 1},
        {"2", true, 2, false, 0, true, 2},      {"12a", false, 0, false, 0, false, 0},
        {"1.5", false, 0, false, 0, true, 1.5}, {"-2.5e2", false, 0, false, 0, true, -250},
        {".", false, 0, false, 0, false, 0},    {"true", false, 0, true, 1, false, 0},
        {"on", false, 0, true, 1, false, 0},    {"false", false, 0, true, 0, false, 0},
        {"off", false, 0, true, 0, false, 0},   {"True", false, 0, false, 0, false, 0},
        {"ON", false, 0, false, 0, false, 0},   {"inf", false, 0, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // -99 is not an expected value in any row, so a write by a failed rule would show.
        int i = -99, b = -99;
        double d = -99;
        IntRule intRule(i);
        BoolRule boolRule(b);
        NumberRule numberRule(d);
        EXPECT_EQ(ParseOn(intRule, c.text).first, c.isInt);
        EXPECT_EQ(ParseOn(boolRule, c.text).first, c.isBool);
        EXPECT_EQ(ParseOn(numberRule, c.text).first, c.isNumber);
        // Targets change only on success.
        EXPECT_EQ(i, c.isInt ? c.intValue : -99);
        EXPECT_EQ(b, c.isBool ? c.boolValue : -99);
        EXPECT_DOUBLE_EQ(d, c.isNumber ? c.number : -99);
    }
}

TEST(ParseRules, RepeatAndSequenceGiveBackWhatAFailedTryConsumed) {
    auto pair = MakeRef<SequenceRule>(
        std::initializer_list<ParseRulePtr>{MakeRef<KeywordRule>("a"), MakeRef<KeywordRule>("b")});
    RepeatRule repeat(pair);
    {
        // The third "a" starts a pair that fails at "c": it is given back
        // while an outer checkpoint is open...
        Text t("a b a b a c");
        // The checkpoint is left open on purpose, so that the repeat's own one is not the
        // outermost.
        t.tokenizer.SaveCheckpoint();
        EXPECT_TRUE(repeat.Parse(t.tokenizer));
        EXPECT_EQ(t.tokenizer.NextToken().Text(), "a");
    }
    // ...and dropped with the rest of the read-ahead when the outermost commits.
    EXPECT_EQ(ParseOn(repeat, "a b a b a c d"), std::make_pair(true, std::string("d")));
    // No complete pair at all is a failure: the repeat needs at least one match.
    EXPECT_EQ(ParseOn(repeat, "c"), std::make_pair(false, std::string("c")));
    EXPECT_EQ(ParseOn(*pair, "a c"), std::make_pair(false, std::string("a")));
}

TEST(ParseRules, ChoiceMovesItsFirstSuccessAfterAFailureToTheFront) {
    int i = 0;
    String name;
    auto keyword = MakeRef<KeywordRule>("k");
    auto integer = MakeRef<IntRule>(i);
    ChoiceRule choice{keyword, integer};
    auto order = [&] {
        std::string o;
        for (const ParseRulePtr& c : choice.Children()) o += c == ParseRulePtr(keyword) ? "K" : "I";
        return o;
    };
    // Trace: "5" fails as keyword and matches as integer, which moves to the front. "k" then
    // matches from second place without moving. "x" fails both, so the next "k" moves the keyword
    // forward, and "6" matches from second place with no move.
    Text t("5 k x k 6");
    EXPECT_TRUE(choice.Parse(t.tokenizer));  // the very first success moves
    EXPECT_EQ(order(), "IK");
    EXPECT_TRUE(choice.Parse(t.tokenizer));  // later successes do not
    EXPECT_EQ(order(), "IK");
    EXPECT_FALSE(choice.Parse(t.tokenizer));  // a failure re-arms the move
    // The failed choice gave "x" back, so it has to be read here or the next Parse would meet it
    // again.
    EXPECT_EQ(t.tokenizer.NextToken().Text(), "x");
    EXPECT_TRUE(choice.Parse(t.tokenizer));
    EXPECT_EQ(order(), "KI");
    EXPECT_TRUE(choice.Parse(t.tokenizer));
    EXPECT_EQ(order(), "KI");
    EXPECT_EQ(i, 6);
}

TEST(ParseRules, ListsNeedTheirCloseAndNoTrailingSeparator) {
    int last = 0;
    ListRule list("{", MakeRef<IntRule>(last), ",", "}");
    // A failed list returns its tokens but does not undo what its elements wrote: "{1,2,}" fails
    // at the closing brace, "{" is the next token again, yet last stays 2.
    const struct {
        const char* text;
        bool ok;
        int last;
        const char* next;  // success leaves the text after the list; failure gives it all back
    } cases[] = {
        {"{} x", true, 0, "x"},      {"{ 1 } x", true, 1, "x"},  {"{1,2,3} x", true, 3, "x"},
        {"{1,2,} x", false, 2, "{"}, {"{1 2} x", false, 1, "{"}, {"{1,2 x", false, 2, "{"},
        {"1,2} x", false, 0, "1"},   {"{,} x", false, 0, "{"},   {"{", false, 0, "{"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // All rows share one rule and one target, so last is reset or a row would see the previous
        // row's number.
        last = 0;
        const auto [ok, next] = ParseOn(list, c.text);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(next, c.next);
    }
}

}  // namespace
