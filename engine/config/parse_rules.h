#pragma once
// Small grammar rules over a Tokenizer. Parse saves a checkpoint, runs Match
// and commits on success or rewinds on failure; what Match stored (targets,
// store entries) stays either way. Targets belong to whoever made the rule
// and must outlive it.

#include <initializer_list>
#include <vector>

#include "engine/config/ref_counted.h"
#include "engine/config/strings.h"
#include "engine/config/tokenizer.h"

class ParseRule : public RefCounted {
  public:
    virtual bool Match(Tokenizer& tokenizer) = 0;
    bool Parse(Tokenizer& tokenizer);
};

using ParseRulePtr = RefPtr<ParseRule>;

// The next token is exactly word (case-sensitive).
class KeywordRule : public ParseRule {
  public:
    explicit KeywordRule(String word) : word_(std::move(word)) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    String word_;
};

// Takes the next token, whatever it is, into the target; false only at the
// end of the text.
class NameRule : public ParseRule {
  public:
    explicit NameRule(String& target) : target_(target) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    String& target_;
};

// A whole integer in prefix notation (decimal, 0x hexadecimal, leading-zero octal).
class IntRule : public ParseRule {
  public:
    explicit IntRule(int& target) : target_(target) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    int& target_;
};

// The integers 0 and 1, or exactly "true", "on", "false", "off".
class BoolRule : public ParseRule {
  public:
    explicit BoolRule(int& target) : target_(target) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    int& target_;
};

// A token that scans completely as one floating-point number.
class NumberRule : public ParseRule {
  public:
    explicit NumberRule(double& target) : target_(target) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    double& target_;
};

// The child as often as it parses; true when it parsed at least once.
class RepeatRule : public ParseRule {
  public:
    explicit RepeatRule(ParseRulePtr child) : child_(std::move(child)) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    ParseRulePtr child_;
};

// Every child in order.
class SequenceRule : public ParseRule {
  public:
    SequenceRule() = default;
    SequenceRule(std::initializer_list<ParseRulePtr> children) : children_(children) {}
    void Add(ParseRulePtr child) { children_.push_back(std::move(child)); }
    bool Match(Tokenizer& tokenizer) override;

  private:
    std::vector<ParseRulePtr> children_;
};

// The first child that parses, in list order. The first success after a
// failure (or the very first) moves its child to the front of the list.
class ChoiceRule : public ParseRule {
  public:
    ChoiceRule() = default;
    ChoiceRule(std::initializer_list<ParseRulePtr> children) : children_(children) {}
    void Add(ParseRulePtr child) { children_.push_back(std::move(child)); }
    // Drops every child: a grammar whose rules refer back to this one
    // breaks its cycle with this.
    void Clear() { children_.clear(); }
    const std::vector<ParseRulePtr>& Children() const { return children_; }
    bool Match(Tokenizer& tokenizer) override;

  private:
    std::vector<ParseRulePtr> children_;
    bool ordered_ = false;
};

// open, then either close directly or elements separated by separator and
// ended by close.
class ListRule : public ParseRule {
  public:
    ListRule(String open, ParseRulePtr element, String separator, String close)
        : open_(std::move(open)),
          element_(std::move(element)),
          separator_(std::move(separator)),
          close_(std::move(close)) {}
    bool Match(Tokenizer& tokenizer) override;

  private:
    String open_;
    ParseRulePtr element_;
    String separator_;
    String close_;
};
