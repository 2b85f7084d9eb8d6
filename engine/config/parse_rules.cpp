/*
 * Matches grammar rules against the tokenizer's tokens. Parse wraps a rule's Match in a
 * checkpoint, so a failed rule gives its tokens back and another can try the same text; Match
 * alone may leave tokens consumed. Compound rules therefore run their children through Parse. Leaf
 * rules write what they read into a target.
 */
#include "engine/config/parse_rules.h"

#include <algorithm>

bool ParseRule::Parse(Tokenizer& tokenizer) {
    tokenizer.SaveCheckpoint();
    const bool matched = Match(tokenizer);
    if (matched) {
        tokenizer.Commit();
    } else {
        tokenizer.Rewind();
    }
    return matched;
}

bool KeywordRule::Match(Tokenizer& tokenizer) { return tokenizer.NextToken().Text() == word_; }

bool NameRule::Match(Tokenizer& tokenizer) {
    // The target is overwritten even when the match fails.
    target_ = tokenizer.NextToken().Text();
    return !target_.IsEmpty();
}

bool IntRule::Match(Tokenizer& tokenizer) {
    const Token token = tokenizer.NextToken();
    const String& text = token.Text();
    if (!text.IsWholeInt()) return false;
    target_ = text.ToIntAuto();
    return true;
}

bool BoolRule::Match(Tokenizer& tokenizer) {
    const Token token = tokenizer.NextToken();
    const String& text = token.Text();
    if (text.IsWholeInt()) {
        const int v = text.ToIntAuto();
        if (v != 0 && v != 1) return false;
        target_ = v;
        return true;
    }
    if (text == "true" || text == "on") {
        target_ = 1;
        return true;
    }
    if (text == "false" || text == "off") {
        target_ = 0;
        return true;
    }
    return false;
}

bool NumberRule::Match(Tokenizer& tokenizer) {
    double value = 0;
    if (!tokenizer.NextToken().Text().IsWholeNumber(&value)) return false;
    target_ = value;
    return true;
}

// Fails when the child never matched. A child that matches without consuming a token would loop
// forever.
bool RepeatRule::Match(Tokenizer& tokenizer) {
    bool any = false;
    while (child_->Parse(tokenizer)) any = true;
    return any;
}

bool SequenceRule::Match(Tokenizer& tokenizer) {
    for (const ParseRulePtr& child : children_) {
        if (!child->Parse(tokenizer)) return false;
    }
    return true;
}

bool ChoiceRule::Match(Tokenizer& tokenizer) {
    // A child may parse this rule again (nested lists) and reorder the list
    // meanwhile: walk a copy, and move the winner by identity.
    const std::vector<ParseRulePtr> children = children_;
    for (const ParseRulePtr& child : children) {
        if (!child->Parse(tokenizer)) continue;
        // The first success after a failure moves the winner to the front: A, B, C becomes C, A, B
        // if C matched. The order then stays until no child matches.
        if (!ordered_) {
            auto it = std::find(children_.begin(), children_.end(), child);
            if (it != children_.end()) std::rotate(children_.begin(), it, it + 1);
            ordered_ = true;
        }
        return true;
    }
    ordered_ = false;
    return false;
}

bool ListRule::Match(Tokenizer& tokenizer) {
    if (tokenizer.NextToken().Text() != open_) return false;
    // The failed element has given its token back, so the closing mark can be read here: "{}" is a
    // valid empty list.
    if (!element_->Parse(tokenizer)) return tokenizer.NextToken().Text() == close_;
    for (;;) {
        const Token token = tokenizer.NextToken();
        if (token.Text() == close_) return true;
        if (token.Text() != separator_) return false;
        // After a separator an element must follow, so "{1,}" fails.
        if (!element_->Parse(tokenizer)) return false;
    }
}
