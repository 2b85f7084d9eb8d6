/*
 * Finds font files through fontconfig and opens them with FreeType. All of it shares one
 * FontSystem, whose mutex guards both libraries' state: public functions take the lock, and
 * helpers named Locked expect it held, since locking again would deadlock. A lookup yields
 * FontFile records, one of which OpenFontFace turns into a FontFace. UseFontFolders changes what
 * later lookups see, while open faces keep working because they hold no part of the configuration.
 */
#include "platform/fonts/font_face.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/crt/codepage.h"

namespace {

struct FontSystem {
    std::mutex mutex;
    FT_Library library = nullptr;
    FcConfig* config = nullptr;  // never freed at exit: faces may outlive statics
};

// Made on first use and never deleted, so a face destroyed during exit still finds the mutex. If
// FreeType fails to start, library stays null and OpenFontFace gives null.
FontSystem& TheFonts() {
    static FontSystem* fonts = [] {
        auto* f = new FontSystem;
        FT_Init_FreeType(&f->library);
        return f;
    }();
    return *fonts;
}

// A null config means the system's set is not loaded yet; the first lookup loads it, which scans
// the installed fonts.
FcConfig* ConfigLocked(FontSystem& f) {
    if (!f.config) f.config = FcInitLoadConfigAndFonts();
    return f.config;
}

struct Alias {
    const char* family;
    const char* compatible;
};
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// Rounds down to the nearest step of the Windows scale: a fontconfig weight between demibold and
// bold gives 600.
int WindowsWeight(int fcWeight) {
    if (fcWeight >= FC_WEIGHT_BLACK) return 900;
    if (fcWeight >= FC_WEIGHT_EXTRABOLD) return 800;
    if (fcWeight >= FC_WEIGHT_BOLD) return 700;
    if (fcWeight >= FC_WEIGHT_DEMIBOLD) return 600;
    if (fcWeight >= FC_WEIGHT_MEDIUM) return 500;
    if (fcWeight >= FC_WEIGHT_REGULAR) return 400;
    if (fcWeight >= FC_WEIGHT_LIGHT) return 300;
    if (fcWeight >= FC_WEIGHT_EXTRALIGHT) return 200;
    return 100;
}

// The strings belong to the pattern, so they are copied before the caller destroys it. A missing
// property leaves the default: index 0, regular weight, upright.
FontFile FileOf(FcPattern* p) {
    FontFile f;
    FcChar8* s = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &s) == FcResultMatch) f.path = reinterpret_cast<char*>(s);
    if (FcPatternGetString(p, FC_FAMILY, 0, &s) == FcResultMatch) f.family = reinterpret_cast<char*>(s);
    FcPatternGetInteger(p, FC_INDEX, 0, &f.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    f.weight = WindowsWeight(weight);
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    // Oblique faces count as italic too.
    f.italic = slant != FC_SLANT_ROMAN;
    return f;
}

// Only scalable fonts: the program's text is always drawn from outlines.
std::vector<FontFile> FamilyFilesLocked(FontSystem& f, const std::string& family) {
    std::vector<FontFile> files;
    if (family.empty()) return files;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The listing returns only the properties named here, so whatever FileOf reads must be in this
    // set; without FC_SLANT every file would seem upright.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(ConfigLocked(f), pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FontFile file = FileOf(set->fonts[i]);
            if (!file.path.empty()) files.push_back(file);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // A stable order, so that the same face is chosen on every run.
    std::sort(files.begin(), files.end(), [](const FontFile& a, const FontFile& b) {
        // Faces in one collection file share a path, so the index decides between them. BestFile
        // keeps the first of equals, which makes this order matter.
        return a.path != b.path ? a.path < b.path : a.index < b.index;
    });
    return files;
}

}  // namespace

void UseFontFolders(const std::vector<std::string>& folders) {
    FontSystem& f = TheFonts();
    std::lock_guard lock(f.mutex);
    if (f.config) FcConfigDestroy(f.config);
    f.config = nullptr;
    if (folders.empty()) return;
    // A new configuration holds no fonts, so only those from the folders added below are found.
    f.config = FcConfigCreate();
    for (const std::string& dir : folders)
        FcConfigAppFontAddDir(f.config, reinterpret_cast<const FcChar8*>(dir.c_str()));
}

std::vector<FontFile> InstalledFamilyFiles(const std::string& family) {
    FontSystem& f = TheFonts();
    std::lock_guard lock(f.mutex);
    std::vector<FontFile> files = FamilyFilesLocked(f, family);
    if (!files.empty()) return files;
    // Tried only after the family itself gave nothing, so a real Arial wins over its substitute.
    // Files found this way carry the substitute's family name, which FontObject::FamilyName then
    // reports.
    for (const Alias& a : kAliases) {
        if (CompareNoCaseCp1250(family, a.family) == 0) return FamilyFilesLocked(f, a.compatible);
    }
    return files;
}

std::vector<std::string> InstalledFamilies() {
    FontSystem& f = TheFonts();
    std::lock_guard lock(f.mutex);
    std::vector<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(ConfigLocked(f), pattern, objects);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* s = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &s) == FcResultMatch)
                names.emplace_back(reinterpret_cast<char*>(s));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(names.begin(), names.end());
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool FallbackFontFile(FontFile& out) {
    FontSystem& f = TheFonts();
    std::lock_guard lock(f.mutex);
    FcConfig* config = ConfigLocked(f);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Fontconfig needs both substitutions before FcFontMatch: the first applies the configured
    // rules, the second fills in defaults for what the pattern leaves open.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool found = false;
    if (match) {
        // Written even when the match has no path and false is returned; with no match, the
        // caller's value stays as it was.
        out = FileOf(match);
        found = !out.path.empty();
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

FontFace::~FontFace() {
    // Opening and closing faces changes the shared FreeType library, which needs one lock around
    // both.
    std::lock_guard lock(TheFonts().mutex);
    FT_Done_Face(face_);
}

FontFace* OpenFontFace(const FontFile& file) {
    FontSystem& f = TheFonts();
    std::lock_guard lock(f.mutex);
    if (!f.library) return nullptr;
    FT_Face face = nullptr;
    // The index picks one face out of a collection file.
    if (FT_New_Face(f.library, file.path.c_str(), file.index, &face) != 0) return nullptr;
    // Bitmap-only faces are refused, as the metrics are computed from scalable font units.
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    // GlyphOf looks characters up by Unicode code point, so the Unicode map is selected here.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // The caller owns the result; CreateFontIndirectA hands it to the font's unique_ptr.
    return new FontFace(face, file);
}
