/*
 * Builds the data paths from a prefix, the current module folder and a name, with the language
 * folder in front for the variants. The free functions at the end pass each call to the object
 * that TheAssetPaths points at, so the folders set there shape all later paths.
 */
#include "engine/config/asset_paths.h"

#include "platform/crt/codepage.h"

namespace {
AssetPaths defaultPaths;
}  // namespace

AssetPaths* TheAssetPaths = &defaultPaths;

void AssetPaths::SetModuleFolder(const String& name) {
    // Only a view into name; nothing is copied until the trimmed part is stored. "\Town\" becomes
    // "Town", and a lone "\" becomes empty.
    std::string_view folder = name.View();
    if (folder.starts_with('\\')) folder.remove_prefix(1);
    if (folder.ends_with('\\')) folder.remove_suffix(1);
    moduleFolder_ = String(folder);
}

String AssetPaths::ModuleDataPath(const String& prefix, const String& name) const {
    // Compares only as much of name as it has: a short name is no match.
    if (name.Length() >= prefix.Length() &&
        CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, name.c_str(), prefix.Length(),
                       prefix.c_str(), prefix.Length()) == CSTR_EQUAL) {
        return name;
    }
    // With "gfx\", module folder "Town" and "a.bmp" this gives "gfx\Town\a.bmp"; without a module
    // folder, "gfx\a.bmp".
    std::string path = prefix.Str();
    if (!moduleFolder_.IsEmpty()) {
        path += moduleFolder_.Str();
        if (path.back() != '\\') path += '\\';
    }
    path += name.Str();
    return String(std::move(path));
}

String AssetPaths::LanguageDataPath(const String& prefix, const String& name) const {
    if (language_.IsEmpty()) return String();
    return String(language_.Str() + "\\" + ModuleDataPath(prefix, name).Str());
}

// The pointer is read at each call, so a newly installed object takes effect at once, with its own
// folders.
void SetModuleFolder(const String& name) { TheAssetPaths->SetModuleFolder(name); }
String GetModuleFolder() { return TheAssetPaths->GetModuleFolder(); }
String GetLanguage() { return TheAssetPaths->GetLanguage(); }
String ModuleDataPath(const String& prefix, const String& name) {
    return TheAssetPaths->ModuleDataPath(prefix, name);
}
String LanguageDataPath(const String& prefix, const String& name) {
    return TheAssetPaths->LanguageDataPath(prefix, name);
}
String GfxPath(const String& name) { return TheAssetPaths->GfxPath(name); }
String WavPath(const String& name) { return TheAssetPaths->WavPath(name); }
String GfxLanguagePath(const String& name) { return TheAssetPaths->GfxLanguagePath(name); }
String WavLanguagePath(const String& name) { return TheAssetPaths->WavLanguagePath(name); }
