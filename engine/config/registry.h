#pragma once
// The configuration store: a tree of sections holding named values, reached
// by backslash keys such as "\TROVIK\ANIMKI\ClockPos". Keys without a leading
// backslash are relative to the current section. Getters never fail: a
// missing key or a value of another kind gives the caller's default, and
// every result is the caller's own copy.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/config/registry_values.h"
#include "engine/config/strings.h"

// Names compare without regard to ASCII case; lookups take the first match
// in vector order.
class RegistrySection : public RegistryNode {
  public:
    RegistrySection() = default;
    explicit RegistrySection(String name) : RegistryNode(std::move(name)) {}

    RegistrySection* FindChild(std::string_view name) const;
    // Walks a backslash path one name at a time; an empty path, or a leading
    // backslash, starts at this section.
    RegistrySection* FindPath(std::string_view path);
    const RegistryValue* FindValue(std::string_view name) const;

    RegistrySection* AddChild(String name);
    void AddValue(std::shared_ptr<RegistryValue> value);
    // Puts value in the place of the value of the same name; false when
    // there is none.
    bool ReplaceValue(std::shared_ptr<RegistryValue> value);

    const std::vector<std::unique_ptr<RegistrySection>>& Children() const { return children_; }
    const std::vector<std::shared_ptr<RegistryValue>>& Values() const { return values_; }

  protected:
    void RemoveAll();

  private:
    std::vector<std::unique_ptr<RegistrySection>> children_;
    std::vector<std::shared_ptr<RegistryValue>> values_;
};

// ClearAliases also drops the file system's path substitutions; the file
// system registers what does that (the store does not know the file system).
void SetPathSubstitutionClearer(std::function<void()> clearer);

// The store is the root section, whose name is empty.
class Registry : public RegistrySection {
  public:
    Registry();

    // The absolute form of key: a relative key gets the current section in
    // front, then every alias pair in the order added replaces its "from"
    // text by its "to" text (case-sensitive).
    String ResolveConfigKey(const String& key) const;

    // An absolute path ending in "\".
    void SetCurrentSection(const String& path);
    const String& CurrentSection() const { return currentSection_; }
    // Puts back a section CurrentSection gave, as it was: setting it again
    // would apply the aliases a second time.
    void RestoreCurrentSection(const String& saved) { currentSection_ = saved; }

    // The section that holds the key's value, and the value's name; null
    // when the section is missing. Never creates a section.
    RegistrySection* FindSection(const String& key, String* valueName);
    // The value of the key, looked up first under the override root.
    const RegistryValue* Find(const String& key);

    // The store owns the node afterwards; a value of the same name is
    // replaced. Under a missing section the node is dropped.
    void SetValue(const String& key, std::unique_ptr<RegistryValue> node);
    void SetInt(const String& key, int value);

    // Adds the empty section path names when it is missing and its parent
    // exists; true when it added one.
    bool AddConfigSection(const String& path);

    void AddConfigAlias(const String& from, const String& to);
    void ClearAliases();
    const std::vector<std::pair<String, String>>& Aliases() const { return aliases_; }

    // Keys are looked up first under "\" + root; empty means no override.
    void SetOverrideRoot(const String& root) { overrideRoot_ = root; }
    const String& OverrideRoot() const { return overrideRoot_; }

    // Deletes every section and value and empties the current section.
    void Clear();

    String GetString(const String& key, const char* defaultText);
    int GetInt(const String& key, int defaultValue);
    double GetDouble(const String& key, double defaultValue);
    RegistryValueList GetList(const String& key, const RegistryValueList& defaultList = {});
    Point GetPoint(const String& key, Point defaultPoint);
    COLORREF GetColour(const String& key, COLORREF defaultColour);

  private:
    // FindPath from the root, remembering the last section found: sections
    // are only ever added (until Clear), so a remembered one stays right,
    // and a text fills one section with many keys in a row.
    RegistrySection* FindSectionPath(std::string_view path);

    String currentSection_;
    std::string lastPath_;
    RegistrySection* lastSection_ = nullptr;
    std::vector<std::pair<String, String>> aliases_;
    String overrideRoot_;
};
