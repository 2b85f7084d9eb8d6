/*
 * Serves the Win32 resource calls from one table, parsed from the program's built-in container on
 * first use. An HRSRC is a pointer to a table element and an HGLOBAL is a pointer to the
 * resource's bytes, so there is nothing to release. The module argument does not select anything;
 * enumeration merely passes it on to the callback.
 */
#include "platform/resources/resources.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/crt/codepage.h"
#include "platform/resources/program_resources.h"
#include "platform/resources/resource_container.h"

struct ResourceInfo {
    ResourceEntry entry;
};

namespace {

const std::vector<ResourceInfo>& ProgramResources() {
    // The table is never changed after this initialisation, which keeps the element pointers given
    // out as HRSRC valid. If parsing fails, it is empty and every lookup finds nothing.
    static const std::vector<ResourceInfo> table = [] {
        std::vector<ResourceEntry> entries;
        ParseResourceContainer(ProgramResourceContainer(), &entries);
        std::vector<ResourceInfo> infos;
        for (const ResourceEntry& e : entries) infos.push_back({e});
        return infos;
    }();
    return table;
}

// A name or type as it is written in the container.
std::string Spelling(LPCSTR p) {
    // Must come before p is used as text, since an id is no readable address. Id 16 becomes "#16",
    // the form stored in the container.
    if (IS_INTRESOURCE(p)) {
        std::string s = "#";
        s += std::to_string(reinterpret_cast<std::uintptr_t>(p));
        return s;
    }
    return p;
}

bool SameName(std::string_view stored, const std::string& wanted) {
    return CompareNoCaseCp1250(stored, wanted) == 0;
}

// "#<decimal>" names an integer id.
bool IntegerId(std::string_view name, WORD* id) {
    if (name.size() < 2 || name[0] != '#') return false;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), value);
    // The whole rest must be a number that fits a WORD: "#16" gives 16, while "#16a" and "#70000"
    // count as ordinary names.
    if (ec != std::errc() || end != name.data() + name.size() || value > 0xFFFF) return false;
    *id = static_cast<WORD>(value);
    return true;
}

}  // namespace

HRSRC FindResourceExA(HMODULE, LPCSTR type, LPCSTR name, WORD language) {
    // Null would otherwise pass as integer id 0 and be spelled "#0".
    if (!type || !name) return nullptr;
    const std::string t = Spelling(type), n = Spelling(name);
    const ResourceInfo* neutral = nullptr;
    for (const ResourceInfo& r : ProgramResources()) {
        if (!SameName(r.entry.type, t) || !SameName(r.entry.name, n)) continue;
        // An exact language match wins at once, wherever it stands; a neutral entry is only
        // remembered until the table has been searched.
        if (r.entry.language == language) return &r;
        if (!neutral && r.entry.language == LANG_NEUTRAL) neutral = &r;
    }
    return neutral;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    return resource ? resource->entry.data.data() : nullptr;
}

// Resource data is read-only; the Win32 signature hands it out writable.
LPVOID LockResource(HGLOBAL data) { return const_cast<void*>(data); }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource ? static_cast<DWORD>(resource->entry.data.size()) : 0;
}

BOOL EnumResourceNamesA(HMODULE module, LPCSTR type, ENUMRESNAMEPROCA callback, LPARAM param) {
    if (!type || !callback) return FALSE;
    const std::string t = Spelling(type);
    bool any = false;
    // Pass 0 reports the text names and pass 1 the integer ids, which gives the promised order
    // without sorting.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ResourceInfo& r : ProgramResources()) {
            if (!SameName(r.entry.type, t)) continue;
            WORD id = 0;
            const bool numeric = IntegerId(r.entry.name, &id);
            if (numeric != (pass == 1)) continue;
            any = true;
            // A writable, zero-terminated copy for the callback; it is gone after the call, so a
            // callback that keeps the name must copy it.
            std::string name(r.entry.name);
            LPSTR arg = numeric ? const_cast<LPSTR>(MAKEINTRESOURCEA(id)) : name.data();
            // Stopping early still counts as success.
            if (!callback(module, type, arg, param)) return TRUE;
        }
    }
    return any ? TRUE : FALSE;
}

const void* LoadResourceData(LPCSTR type, LPCSTR name, WORD language, DWORD* size) {
    HRSRC found = FindResourceExA(nullptr, type, name, language);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (size) *size = data ? SizeofResource(nullptr, found) : 0;
    return data;
}
