/*
 * Opens resource containers, either mapped from a file or already in memory, and looks up
 * resources and strings in them. Both ways of opening fill the same entry list through
 * ParseResourceContainer. FindResourceInModule then gathers the entries that match type and name
 * and picks one by language, and LoadModuleString builds on it. FreeLibrary ends a module, and
 * with it the entries whose pointers were handed out.
 */
#include "platform/loader/loader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crt/codepage.h"
#include "platform/files/paths.h"
#include "platform/kernel/kernel_object.h"

// The module owns its mapping and unmaps it on destruction, so copying is disabled to prevent a
// second munmap. Bytes given to OpenResourceModule stay with the caller, and mapping is then null.
struct ResourceModule {
    // A mapped file, or nothing for a table in memory.
    void* mapping = nullptr;
    std::size_t mapping_size = 0;
    std::vector<ResourceEntry> entries;

    ResourceModule() = default;
    ResourceModule(const ResourceModule&) = delete;
    ResourceModule& operator=(const ResourceModule&) = delete;
    ~ResourceModule() {
        if (mapping) munmap(mapping, mapping_size);
    }
};

namespace {

// An integer id passed in place of a pointer becomes its "#" form, so id 6 and the text "#6" find
// the same entries.
std::string Spelling(LPCSTR p) {
    if (IS_INTRESOURCE(p)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(p));
    return p;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNoCaseCp1250(a, b) == 0;
}

// The Linux file a Windows path names; a name ending in ".exe" is found
// without it first, as program files are kept.
bool FindFile(std::string_view windowsPath, std::string* linuxPath) {
    std::vector<std::string> tries;
    const std::string full = FullWindowsPath(windowsPath);
    // The length test keeps a bare ".exe" from being cut to nothing. For "c:\a\b.exe" the tries
    // are "c:\a\b", then the full name.
    if (full.size() > 4 && SameName(std::string_view(full).substr(full.size() - 4), ".exe"))
        tries.push_back(full.substr(0, full.size() - 4));
    tries.push_back(full);
    for (const std::string& t : tries) {
        ResolvedPath resolved;
        if (!t.empty() && ResolvePath(t, PathUse::kExisting, resolved) && resolved.kind != 1) {
            *linuxPath = resolved.linux_path;
            return true;
        }
    }
    return false;
}

std::string_view LocaleName() {
    // The first variable that is set and not empty wins, the order in which setlocale consults
    // them for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

}  // namespace

HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE, DWORD flags) {
    if (!fileName || !*fileName || !(flags & LOAD_LIBRARY_AS_DATAFILE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string path;
    if (!FindFile(fileName, &path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    struct stat info {};
    void* mapping = MAP_FAILED;
    // Opening a directory read-only succeeds and mapping zero bytes fails, so both are ruled out
    // here; mapping then stays MAP_FAILED and is reported as a bad format.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        mapping =
            mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (mapping == MAP_FAILED) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    auto* module = new ResourceModule;
    // Handed over before parsing, so that deleting the module on failure also unmaps the file.
    module->mapping = mapping;
    module->mapping_size = static_cast<std::size_t>(info.st_size);
    const std::span<const std::uint8_t> image(static_cast<const std::uint8_t*>(mapping),
                                              module->mapping_size);
    if (!ParseResourceContainer(FindResourceContainer(image), &module->entries)) {
        delete module;
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    return module;
}

HMODULE OpenResourceModule(std::span<const std::uint8_t> container) {
    auto* module = new ResourceModule;
    if (!ParseResourceContainer(container, &module->entries)) {
        delete module;
        return nullptr;
    }
    return module;
}

BOOL FreeLibrary(HMODULE module) {
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete module;
    return TRUE;
}

WORD GetUserDefaultUILanguage() {
    const std::string_view locale = LocaleName();
    // The character after "pl" must end the language code: "pl" and "pl_PL.UTF-8" match, "pls"
    // does not.
    if (locale.size() >= 2 && (locale[0] == 'p' || locale[0] == 'P') &&
        (locale[1] == 'l' || locale[1] == 'L') &&
        (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@'))
        return MAKELANGID(LANG_POLISH, SUBLANG_DEFAULT);
    return MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
}

const ResourceEntry* FindResourceInModule(HMODULE module, LPCSTR type, LPCSTR name, WORD language) {
    if (!module || !type || !name) return nullptr;
    const std::string t = Spelling(type), n = Spelling(name);
    std::vector<const ResourceEntry*> found;
    for (const ResourceEntry& e : module->entries)
        if (SameName(e.type, t) && SameName(e.name, n)) found.push_back(&e);
    if (found.empty()) return nullptr;

    auto exact = [&](WORD wanted) -> const ResourceEntry* {
        for (const ResourceEntry* e : found)
            if (e->language == wanted) return e;
        return nullptr;
    };
    // Only the low ten bits count: 0x0415 has primary language 0x15 and is specific, while 0x0400
    // has 0 and takes the neutral path below.
    if (PRIMARYLANGID(language) != LANG_NEUTRAL) {
        if (const ResourceEntry* e = exact(language)) return e;
        return exact(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    }
    const WORD user = GetUserDefaultUILanguage();
    if (const ResourceEntry* e = exact(user)) return e;
    // Accepts another regional variant: for a user language of 0x0409, an entry in 0x0809 shares
    // primary language 0x09.
    for (const ResourceEntry* e : found)
        if (PRIMARYLANGID(e->language) == PRIMARYLANGID(user)) return e;
    if (const ResourceEntry* e = exact(MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))) return e;
    if (const ResourceEntry* e = exact(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT))) return e;
    // The first match in table order, so a resource that exists in some language is still found.
    return found.front();
}

bool LoadModuleString(HMODULE module, UINT id, WORD language, std::string* text) {
    // A larger id would be truncated by the WORD cast: 0x10001 would look up string 1.
    if (id > 0xFFFF) return false;
    const ResourceEntry* e = FindResourceInModule(
        module, kStringResourceType, MAKEINTRESOURCEA(static_cast<WORD>(id)), language);
    if (!e) return false;
    // The length comes from the entry, as the data has no terminating zero. On failure text is
    // left unchanged.
    text->assign(reinterpret_cast<const char*>(e->data.data()), e->data.size());
    return true;
}
