#pragma once
// FreeType faces found through fontconfig; private to the fonts library.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

struct FontFile {
    std::string path;
    int index = 0;
    std::string family;  // as fontconfig names it
    int weight = 400;    // Windows scale
    bool italic = false;
};

// The fonts of an installed family (itself or its declared metric-compatible
// family); empty when it is not installed.
std::vector<FontFile> InstalledFamilyFiles(const std::string& family);
// Every installed family name, sorted, without duplicates.
std::vector<std::string> InstalledFamilies();
// The general fallback face, only for drawing when nothing else is there.
bool FallbackFontFile(FontFile& out);

class FontFace {
public:
    FontFace(FT_Face face, const FontFile& file) : face_(face), file_(file) {}
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face Face() const { return face_; }
    const FontFile& File() const { return file_; }
    bool emboldened = false;
    bool slanted = false;

private:
    FT_Face face_;
    FontFile file_;
};

// Null when FreeType cannot open the file.
FontFace* OpenFontFace(const FontFile& file);
