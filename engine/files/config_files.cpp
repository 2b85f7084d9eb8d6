/*
 * Links configuration code to TheFileSystem, which is fetched on each call and may be null, so a
 * missing file system gives false rather than a fault.
 */
#include "engine/files/config_files.h"

#include "engine/config/asset_paths.h"
#include "engine/config/char_source.h"
#include "engine/config/config_text.h"
#include "engine/files/virtual_file_system.h"
#include "platform/resources/resources.h"

bool LoadConfigResource(Registry& store, LPCSTR name, bool fromFile, WORD language) {
    if (!fromFile) return LoadConfigResourceText(store, name, language);
    VirtualFileSystem* fs = TheFileSystem();
    // An integer resource id posing as a name is no text to open, so it is refused here.
    if (!fs || !name || IS_INTRESOURCE(name)) return false;
    std::unique_ptr<Stream> stream = fs->OpenRead(name, kOpenRead);
    if (!stream) return false;
    StreamCharSource source(*stream);
    ParseConfigText(store, source);
    return true;
}

bool GfxFileExists(const String& name) {
    VirtualFileSystem* fs = TheFileSystem();
    if (!fs) return false;
    if (fs->Exists(GfxPath(name).c_str())) return true;
    const String languagePath = GfxLanguagePath(name);
    return !languagePath.IsEmpty() && fs->Exists(languagePath.c_str());
}

void InstallPathSubstitutionClearer() {
    SetPathSubstitutionClearer([] {
        // Looked up when the clearer runs, so it may be installed before a file system exists.
        if (VirtualFileSystem* fs = TheFileSystem()) fs->ClearPathSubstitutions();
    });
}
