/*
 * Turns backslash keys into sections and values and reads or writes them there. A lookup makes the
 * key absolute, splits it at its last backslash into section path and value name, and walks the
 * tree from the root. The typed getters hand what Find returns, null included, to the NodeAs
 * conversions. Find tries the override root first, while SetValue goes straight to the main tree
 * and drops the value if the section is missing. FindSectionPath remembers one section, so code
 * that deletes sections must also reset that pointer, as Clear does.
 */
#include "engine/config/registry.h"

#include <algorithm>

namespace {

bool SameName(const String& held, std::string_view name) {
    const std::string_view h = held.View();
    // The size test must come first: std::equal reads as many characters from name as h has.
    return h.size() == name.size() &&
           std::equal(h.begin(), h.end(), name.begin(), [](char a, char b) {
               auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
               };
               return lower(a) == lower(b);
           });
}

// A function-local static is built on first use, so registering works even during another file's
// static initialisation.
std::function<void()>& PathSubstitutionClearer() {
    static std::function<void()> clearer;
    return clearer;
}

// Splits an absolute key at its last backslash.
void SplitKey(std::string_view key, std::string_view* path, std::string_view* name) {
    const std::size_t slash = key.rfind('\\');
    if (slash == std::string_view::npos) {
        *path = {};
        *name = key;
    } else {
        *path = key.substr(0, slash);
        *name = key.substr(slash + 1);
    }
}

}  // namespace

RegistrySection* RegistrySection::FindChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (SameName(child->Name(), name)) return child.get();
    }
    return nullptr;
}

RegistrySection* RegistrySection::FindPath(std::string_view path) {
    if (path.empty()) return this;
    RegistrySection* section = this;
    std::size_t start = path[0] == '\\' ? 1 : 0;
    // Walked in a loop: a key may hold any number of names.
    while (section) {
        // For "\TROVIK\ANIMKI" start is 1 and slash is 7, giving the 6 characters of TROVIK; the
        // next round starts at 8, finds no backslash and takes the rest.
        const std::size_t slash = path.find('\\', start);
        const std::size_t length = slash == std::string_view::npos ? path.npos : slash - start;
        section = section->FindChild(path.substr(start, length));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return section;
}

const RegistryValue* RegistrySection::FindValue(std::string_view name) const {
    for (const auto& value : values_) {
        if (SameName(value->Name(), name)) return value.get();
    }
    return nullptr;
}

// Children are held by unique_ptr, so this pointer and the remembered section stay valid when the
// vector grows.
RegistrySection* RegistrySection::AddChild(String name) {
    children_.push_back(std::make_unique<RegistrySection>(std::move(name)));
    return children_.back().get();
}

void RegistrySection::AddValue(std::shared_ptr<RegistryValue> value) {
    values_.push_back(std::move(value));
}

// The new value keeps the old one's position but brings its own spelling of the name. The old
// value is freed here unless someone else shares it.
bool RegistrySection::ReplaceValue(std::shared_ptr<RegistryValue> value) {
    for (auto& held : values_) {
        if (SameName(held->Name(), value->Name().View())) {
            held = std::move(value);
            return true;
        }
    }
    return false;
}

void RegistrySection::RemoveAll() {
    children_.clear();
    values_.clear();
}

void SetPathSubstitutionClearer(std::function<void()> clearer) {
    PathSubstitutionClearer() = std::move(clearer);
}

Registry::Registry() : currentSection_("\\") {}

String Registry::ResolveConfigKey(const String& key) const {
    String resolved = !key.IsEmpty() && key[0] == '\\'
                          ? key
                          : ConcatStrings(currentSection_.c_str(), key.c_str());
    // Each pair works on the result of the one before: with "\A" to "\B" and then "\B" to "\C",
    // "\A\x" ends as "\C\x". Matching is on text, not whole names, so "\A" also matches the start
    // of "\AB".
    for (const auto& [from, to] : aliases_) resolved.ReplaceAll(from.c_str(), to.c_str());
    return resolved;
}

void Registry::SetCurrentSection(const String& path) {
    String section = ResolveConfigKey(path);
    // Relative keys are simply appended to the section, so without the closing backslash "\GAME"
    // and "Pos" would join as "\GAMEPos".
    if (section.IsEmpty() || section[section.Length() - 1] != '\\') section.Append('\\');
    currentSection_ = std::move(section);
}

RegistrySection* Registry::FindSectionPath(std::string_view path) {
    if (lastSection_ && path == lastPath_) return lastSection_;
    RegistrySection* section = FindPath(path);
    // A miss is not remembered, since the section may be added later.
    if (section) {
        lastPath_ = path;
        lastSection_ = section;
    }
    return section;
}

RegistrySection* Registry::FindSection(const String& key, String* valueName) {
    const String resolved = ResolveConfigKey(key);
    std::string_view path, name;
    // Both views point into resolved, so the name is copied into a String before it leaves this
    // function.
    SplitKey(resolved.View(), &path, &name);
    RegistrySection* section = FindSectionPath(path);
    if (section && valueName) *valueName = String(name);
    return section;
}

// The result still belongs to the store; replacing that value or calling Clear may free it.
const RegistryValue* Registry::Find(const String& key) {
    if (!overrideRoot_.IsEmpty()) {
        const String resolved = ResolveConfigKey(key);
        std::string_view path, name;
        SplitKey(resolved.View(), &path, &name);
        // With root "MOD" and key "\TROVIK\Pos" this is "\MOD\TROVIK". A section or value missing
        // there falls through to the ordinary lookup.
        const std::string overridePath = "\\" + overrideRoot_.Str() + std::string(path);
        if (RegistrySection* section = FindPath(overridePath)) {
            if (const RegistryValue* value = section->FindValue(name)) return value;
        }
    }
    String name;
    RegistrySection* section = FindSection(key, &name);
    return section ? section->FindValue(name.View()) : nullptr;
}

void Registry::SetValue(const String& key, std::unique_ptr<RegistryValue> node) {
    if (!node) return;
    String name;
    RegistrySection* section = FindSection(key, &name);
    if (!section) return;
    // The name must be set before ReplaceValue, which compares by it.
    node->SetName(std::move(name));
    std::shared_ptr<RegistryValue> value(std::move(node));
    // ReplaceValue gets a copy of the pointer, so value is still set for AddValue when nothing
    // matched.
    if (!section->ReplaceValue(value)) section->AddValue(std::move(value));
}

void Registry::SetInt(const String& key, int value) {
    SetValue(key, std::make_unique<RegistryNumber>(static_cast<double>(value)));
}

bool Registry::AddConfigSection(const String& path) {
    String name;
    RegistrySection* parent = FindSection(path, &name);
    if (!parent || parent->FindChild(name.View())) return false;
    parent->AddChild(std::move(name));
    return true;
}

void Registry::AddConfigAlias(const String& from, const String& to) {
    aliases_.emplace_back(from, to);
}

void Registry::ClearAliases() {
    aliases_.clear();
    if (PathSubstitutionClearer()) PathSubstitutionClearer()();
}

// Aliases and the override root stay. The remembered section has just been freed and must be
// forgotten. With an empty current section, a plain name resolves to itself and is looked up in
// the root.
void Registry::Clear() {
    RemoveAll();
    lastSection_ = nullptr;
    lastPath_.clear();
    currentSection_.Clear();
}

String Registry::GetString(const String& key, const char* defaultText) {
    return NodeAsString(Find(key), defaultText);
}

int Registry::GetInt(const String& key, int defaultValue) {
    return NodeAsInt(Find(key), defaultValue);
}

double Registry::GetDouble(const String& key, double defaultValue) {
    return NodeAsDouble(Find(key), defaultValue);
}

RegistryValueList Registry::GetList(const String& key, const RegistryValueList& defaultList) {
    return NodeAsList(Find(key), defaultList);
}

Point Registry::GetPoint(const String& key, Point defaultPoint) {
    return NodeAsPoint(Find(key), defaultPoint);
}

COLORREF Registry::GetColour(const String& key, COLORREF defaultColour) {
    return NodeAsColour(Find(key), defaultColour);
}
