/*
 * Parses configuration text into a Registry with a small grammar built from the general parse
 * rules. Value rules leave their result in the slot of the shared ConfigParseState; the assignment
 * rule moves it into the store, and inside a list CollectRule moves it into that list's collector.
 * Sections and values are written as soon as their statement has matched, so the order of the text
 * decides which section a value lands in. The two loaders only wrap their text in a memory source.
 */
#include "engine/config/config_text.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/config/parse_rules.h"
#include "engine/config/tokenizer.h"
#include "platform/resources/resources.h"

namespace {

constexpr int kStringToken = 1;

// What the rules of one parse share: the value most recently parsed and one
// collector of elements per list being read.
struct ConfigParseState {
    Registry& store;
    // Filled by a value rule that matches and emptied by the rule that takes the value.
    std::unique_ptr<RegistryValue> slot;
    std::vector<RegistryValueList> collectors;
};

class ConfigStringRule : public ParseRule {
  public:
    explicit ConfigStringRule(ConfigParseState& state) : state_(state) {}
    bool Match(Tokenizer& tokenizer) override {
        const Token token = tokenizer.NextToken();
        const std::string_view text = token.Text().View();
        // The length test keeps a lone quote, which is both first and last character, from passing
        // as a string.
        if (token.kind != kStringToken || text.size() < 2 || text.front() != '"' ||
            text.back() != '"') {
            return false;
        }
        String value(text.substr(1, text.size() - 2));
        // The order matters. Double backslashes are parked as "//" first, so that in C:\\new the
        // second backslash and the n are not read as a line break; the last step turns "//" into
        // one backslash, giving C:\new. A "//" written in the text ends up as one backslash as
        // well.
        value.ReplaceAll("\\\\", "//");
        value.ReplaceAll("\\n", "\n");
        value.ReplaceAll("//", "\\");
        state_.slot = std::make_unique<RegistryString>(std::move(value));
        return true;
    }

  private:
    ConfigParseState& state_;
};

class ConfigNumberRule : public NumberRule {
  public:
    // The base receives value_ before it is initialised, which works because it only keeps a
    // reference and writes through it in Match.
    explicit ConfigNumberRule(ConfigParseState& state) : NumberRule(value_), state_(state) {}
    bool Match(Tokenizer& tokenizer) override {
        if (!NumberRule::Match(tokenizer)) return false;
        state_.slot = std::make_unique<RegistryNumber>(value_);
        return true;
    }

  private:
    double value_ = 0;
    ConfigParseState& state_;
};

// Each element that the wrapped value rule produces goes to the innermost
// list's collector.
class CollectRule : public ParseRule {
  public:
    CollectRule(ConfigParseState& state, ParseRulePtr element)
        : state_(state), element_(std::move(element)) {}
    bool Match(Tokenizer& tokenizer) override {
        // An inner list has already removed its own collector by the time its value arrives here,
        // so back() is the list this element belongs to.
        if (!element_->Parse(tokenizer) || !state_.slot || state_.collectors.empty()) return false;
        state_.collectors.back().push_back(
            std::shared_ptr<const RegistryValue>(std::move(state_.slot)));
        return true;
    }

  private:
    ConfigParseState& state_;
    ParseRulePtr element_;
};

class ConfigListRule : public ListRule {
  public:
    ConfigListRule(ConfigParseState& state, ParseRulePtr element)
        : ListRule("{", std::move(element), ",", "}"), state_(state) {}
    bool Match(Tokenizer& tokenizer) override {
        // One collector exists per open list, so the size is the nesting depth: with 256 lists
        // open, the next one fails.
        if (state_.collectors.size() >= static_cast<std::size_t>(kMaxConfigListDepth)) return false;
        // Must come before ListRule::Match, whose element rule appends to this collector.
        state_.collectors.emplace_back();
        const bool matched = ListRule::Match(tokenizer);
        // Taken out and popped on failure too, so that the outer list finds its own collector on
        // top again; the elements of a failed list are dropped.
        RegistryValueList elements = std::move(state_.collectors.back());
        state_.collectors.pop_back();
        if (matched) state_.slot = std::make_unique<RegistryList>(std::move(elements));
        return matched;
    }

  private:
    ConfigParseState& state_;
};

class ConfigSectionRule : public SequenceRule {
  public:
    explicit ConfigSectionRule(ConfigParseState& state)
        : SequenceRule{MakeRef<KeywordRule>("["), MakeRef<NameRule>(name_),
                       MakeRef<KeywordRule>("]")},
          state_(state) {}
    bool Match(Tokenizer& tokenizer) override {
        // The store is touched only after the closing bracket has matched, so an incomplete
        // section line leaves it unchanged.
        if (!SequenceRule::Match(tokenizer)) return false;
        state_.store.AddConfigSection(name_);
        state_.store.SetCurrentSection(name_);
        return true;
    }

  private:
    String name_;
    ConfigParseState& state_;
};

class ConfigAssignmentRule : public SequenceRule {
  public:
    ConfigAssignmentRule(ConfigParseState& state, ParseRulePtr value)
        : SequenceRule{MakeRef<NameRule>(name_), MakeRef<KeywordRule>("="), std::move(value)},
          state_(state) {}
    bool Match(Tokenizer& tokenizer) override {
        if (!SequenceRule::Match(tokenizer)) return false;
        // The slot is left null, so a value cannot be stored a second time by a later statement.
        state_.store.SetValue(name_, std::move(state_.slot));
        return true;
    }

  private:
    String name_;
    ConfigParseState& state_;
};

// The rules of one parse. Lists hold values that may be lists, so the value
// choice refers to itself through the list rule; the destructor breaks that
// cycle so that every rule is freed.
class ConfigGrammar {
  public:
    // value_ has to exist, still empty, before the list rule is built, because the list's elements
    // refer back to it.
    explicit ConfigGrammar(ConfigParseState& state) : value_(MakeRef<ChoiceRule>()) {
        value_->Add(MakeRef<ConfigStringRule>(state));
        value_->Add(MakeRef<ConfigNumberRule>(state));
        value_->Add(MakeRef<ConfigListRule>(state, MakeRef<CollectRule>(state, value_)));
        auto statement = MakeRef<ChoiceRule>();
        statement->Add(MakeRef<ConfigSectionRule>(state));
        statement->Add(MakeRef<ConfigAssignmentRule>(state, value_));
        file_ = MakeRef<RepeatRule>(statement);
    }
    ConfigGrammar(const ConfigGrammar&) = delete;
    ConfigGrammar& operator=(const ConfigGrammar&) = delete;
    // Without this, value_, the list rule and its CollectRule would keep each other alive through
    // their references.
    ~ConfigGrammar() { value_->Clear(); }

    ParseRule& File() { return *file_; }

  private:
    RefPtr<ChoiceRule> value_;
    ParseRulePtr file_;
};

void AddConfigTokens(Tokenizer& tokenizer) {
    tokenizer.AddWhitespaceSeparators();
    tokenizer.AddSeparatorRecognizer(std::make_unique<PatternRecognizer>(0, "//%[^\n]\n"));
    // Strings get a kind of their own, so that ConfigStringRule can tell them from other tokens;
    // the rest share kind 0.
    tokenizer.AddRecognizer(std::make_unique<PatternRecognizer>(kStringToken, "\"%[^\"]\""));
    // As literals these split the text even without spaces: a={1,2} gives seven tokens.
    for (const char* literal : {"[", "]", "{", "}", "=", ","}) tokenizer.AddLiteral(literal, 0);
}

}  // namespace

void ParseConfigText(Registry& store, CharSource& source) {
    // A copy, since each section statement in the text changes the store's current section.
    const String savedSection = store.CurrentSection();
    {
        Tokenizer tokenizer(source);
        AddConfigTokens(tokenizer);
        // Declared before the grammar, whose rules hold references to it, and so destroyed after
        // it.
        ConfigParseState state{store, nullptr, {}};
        ConfigGrammar grammar(state);
        // Match rather than Parse: a checkpoint around the whole file would
        // keep every token of the text until the end. Each statement still
        // parses under its own checkpoint, and no statement reads ahead of
        // what it consumes, so the store ends up the same.
        grammar.File().Match(tokenizer);
    }
    store.RestoreCurrentSection(savedSection);
}

void ParseConfigString(Registry& store, const char* text) {
    if (!text) return;
    MemoryCharSource source(text, std::strlen(text));
    ParseConfigText(store, source);
}

bool LoadConfigResourceText(Registry& store, LPCSTR name, WORD language) {
    DWORD size = 0;
    const void* data = LoadResourceData("REGISTRY", name, language, &size);
    if (!data) return false;
    // Read in place up to the resource's size, so the data needs no terminating zero.
    MemoryCharSource source(data, size);
    ParseConfigText(store, source);
    return true;
}
