#pragma once
// Paths of pictures and sounds inside the data folder: "gfx\" or "wav\",
// then the current module's folder, then the name; the language variants
// put the language folder in front. Pictures and sounds are tried at the
// module path first, then at the language path.

#include "engine/config/strings.h"

class AssetPaths {
  public:
    // Without one leading and one trailing "\"; an empty name clears it.
    void SetModuleFolder(const String& name);
    String GetModuleFolder() const { return moduleFolder_; }
    void SetLanguage(const String& language) { language_ = language; }
    String GetLanguage() const { return language_; }

    // name itself when it already starts with prefix (compared without
    // regard to case); else prefix, the module folder and name.
    String ModuleDataPath(const String& prefix, const String& name) const;
    // The language folder in front of ModuleDataPath; empty without a language.
    String LanguageDataPath(const String& prefix, const String& name) const;

    String GfxPath(const String& name) const { return ModuleDataPath("gfx\\", name); }
    String WavPath(const String& name) const { return ModuleDataPath("wav\\", name); }
    String GfxLanguagePath(const String& name) const { return LanguageDataPath("gfx\\", name); }
    String WavLanguagePath(const String& name) const { return LanguageDataPath("wav\\", name); }

  private:
    String moduleFolder_;
    String language_;
};

// The paths every module uses. The application points this at the state it
// owns; until then a state of this file serves.
extern AssetPaths* TheAssetPaths;

void SetModuleFolder(const String& name);
String GetModuleFolder();
String GetLanguage();
String ModuleDataPath(const String& prefix, const String& name);
String LanguageDataPath(const String& prefix, const String& name);
String GfxPath(const String& name);
String WavPath(const String& name);
String GfxLanguagePath(const String& name);
String WavLanguagePath(const String& name);
