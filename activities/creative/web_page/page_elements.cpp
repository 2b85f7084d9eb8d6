/*
 * Provides the page's background, text and picture as sprites that also write themselves into the
 * HTML file. The editing side sets the tile, colour, rectangle or picture name; WritePage later
 * calls WriteBodyAttributes or WriteContent, which turn the current state into tags and copy the
 * needed image files beside the page. The image names in the page are fixed, so each tag matches
 * its copy whatever source was chosen.
 */
#include "activities/creative/web_page/page_elements.h"

#include <cstdio>
#include <optional>

#include "activities/creative/web_page/html_file.h"
#include "engine/files/virtual_file_system.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {

constexpr int kCopyChunk = 32768;
constexpr int kClipParameter = 5000;

// COLORREF keeps red in its lowest byte, while HTML writes red first: 0x00FF8000 gives red 00,
// green 80 and blue FF, so "#0080FF".
int Red(COLORREF c) { return static_cast<int>(c & 0xFF); }
int Green(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

void CopyToPage(HtmlFile& file, const char* name, const char* source) {
    if (VirtualFileSystem* files = TheFileSystem())
        files->Copy((file.PageFolder().Str() + "\\" + name).c_str(), source, kCopyChunk);
}

}  // namespace

TiledPicture::TiledPicture(RefPtr<Picture> tile, int areaWidth, int areaHeight)
    : areaWidth_(areaWidth), areaHeight_(areaHeight) {
    SetTile(std::move(tile));
}

void TiledPicture::SetTile(RefPtr<Picture> tile) {
    tile_ = std::move(tile);
    // Cleared first, so that without a tile GetSize gives 0 by 0 and Draw has nothing to repeat.
    tileWidth_ = tileHeight_ = columns_ = rows_ = 0;
    if (!tile_) return;
    tile_->GetSize(&tileWidth_, &tileHeight_);
    // An empty tile covers nothing (and must not divide).
    if (tileWidth_ <= 0 || tileHeight_ <= 0) {
        tileWidth_ = tileHeight_ = 0;
        return;
    }
    // The extra tile covers the rest that the division drops: 640 over 100 is 6, so 7 columns
    // cover 700. An exact fit gets one too: 640 over 128 gives 6 columns, 768 wide.
    columns_ = areaWidth_ / tileWidth_ + 1;
    rows_ = areaHeight_ / tileHeight_ + 1;
}

void TiledPicture::Draw(POINT at) {
    if (!tile_) return;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            tile_->Draw(POINT{at.x + tileWidth_ * column, at.y + tileHeight_ * row});
}

void TiledPicture::GetSize(int* width, int* height) {
    *width = columns_ * tileWidth_;
    *height = rows_ * tileHeight_;
}

bool TiledPicture::IsTransparentAt(POINT at) {
    if (!tile_ || tileWidth_ == 0) return true;
    // The remainder takes the sign of at.x, so the width is added and the remainder taken again:
    // for a width of 100, -5 becomes 95.
    const int x = ((at.x % tileWidth_) + tileWidth_) % tileWidth_;
    const int y = ((at.y % tileHeight_) + tileHeight_) % tileHeight_;
    return tile_->IsTransparentAt(POINT{x, y});
}

COLORREF TiledPicture::GetPixel(POINT at) {
    if (!tile_ || tileWidth_ == 0) return 0;
    const int x = ((at.x % tileWidth_) + tileWidth_) % tileWidth_;
    const int y = ((at.y % tileHeight_) + tileHeight_) % tileHeight_;
    return tile_->GetPixel(POINT{x, y});
}

PageBackgroundElement::PageBackgroundElement()
    : PictureSprite(POINT{0, 0}), patternName_(kFirstPattern) {
    tiled_ = MakeRef<TiledPicture>(OpenPicture(1, kFirstPattern, kClipParameter), SceneAppWidth(),
                                   SceneAppHeight());
    // The sprite and tiled_ share one picture, so SetBackground only has to change its tile.
    PictureSprite::SetPicture(tiled_);
}

void PageBackgroundElement::SetBackground(RefPtr<Picture> tile, const char* patternName,
                                          COLORREF colour) {
    patternName_.Assign(patternName);
    colour_ = colour;
    tiled_->SetTile(std::move(tile));
}

void PageBackgroundElement::WriteBodyAttributes(HtmlFile& file) {
    // A pattern name wins over the colour; the colour is written only when the name is empty.
    if (!patternName_.IsEmpty()) {
        file.Write(" BACKGROUND=\"tlo.gif\"");
        CopyToPage(file, "tlo.gif", (patternName_.Str() + ".gif").c_str());
        return;
    }
    char text[40];
    std::snprintf(text, sizeof text, " BGCOLOR=\"#%02X%02X%02X\"", Red(colour_), Green(colour_),
                  Blue(colour_));
    file.Write(text);
}

PageTextElement::PageTextElement(POINT pos, RefPtr<TextRenderer> renderer)
    : TextEdit(pos, std::move(renderer)) {
    int width = 0;
    int height = 0;
    Renderer().GetSize(&width, &height);
    PictureSprite::SetPicture(MakeRef<BlankPicture>(SIZE{width, height}, false));
}

void PageTextElement::SetRect(int left, int top, int right, int bottom) {
    SetPos(POINT{left, top});
    // The text surface and the blank picture get the same size and must change together: 10, 20,
    // 110, 60 gives 100 by 40 at 10, 20.
    Renderer().ResizeSurface(right - left, bottom - top);
    PictureSprite::SetPicture(MakeRef<BlankPicture>(SIZE{right - left, bottom - top}, false));
}

void PageTextElement::WriteContent(HtmlFile& file) {
    static const char* const kAlign[] = {"LEFT", "CENTER", "RIGHT", "JUSTIFY"};
    const TextStyle& style = Style();
    // An alignment outside 0 to 3 falls back to LEFT, which keeps the index inside kAlign.
    const int align = style.alignment_ >= 0 && style.alignment_ <= 3 ? style.alignment_ : 0;
    char tag[64];
    std::snprintf(tag, sizeof tag, "P ALIGN=%s", kAlign[align]);
    HtmlScope paragraph(file, tag);
    std::snprintf(tag, sizeof tag, "FONT SIZE=%d COLOR=\"#%02X%02X%02X\"",
                  FontSizeToHtmlSize(style.size_), Red(style.colour_), Green(style.colour_),
                  Blue(style.colour_));
    HtmlScope font(file, tag);
    std::optional<HtmlScope> bold;
    std::optional<HtmlScope> italic;
    if (style.styleFlags_ & kTextBold) bold.emplace(file, "B");
    if (style.styleFlags_ & kTextItalic) italic.emplace(file, "I");
    TextDocument& document = Document();
    for (int i = 0; i < document.ParagraphCount(); ++i) {
        // What the child typed must not become markup of the page.
        file.WriteEscaped(document.ParagraphAt(i).text_.c_str());
        file.Write("<BR>");
        file.NewLine();
    }
    // Italic was opened last, so it closes first; the font and paragraph scopes follow when the
    // function returns.
    italic.reset();
    bold.reset();
}

PagePictureElement::PagePictureElement(POINT pos, const char* name) : PictureSprite(pos) {
    SetPicture(name);
}

void PagePictureElement::SetPicture(const char* name) {
    fileName_.Assign(name);
    // Qualified because this class's own SetPicture takes a name and hides the one that takes a
    // picture.
    PictureSprite::SetPicture(OpenPicture(1, fileName_.c_str(), kClipParameter));
}

// Only the corner counts; the picture keeps its own size.
void PagePictureElement::SetRect(int left, int top, int, int) { SetPos(POINT{left, top}); }

void PagePictureElement::WriteContent(HtmlFile& file) {
    // Without a picture there is no size to give and nothing to copy.
    if (!picture_) return;
    int width = 0;
    int height = 0;
    picture_->GetSize(&width, &height);
    HtmlScope centre(file, "CENTER");
    CopyToPage(file, "obrazek.jpg", fileName_.c_str());
    char text[80];
    std::snprintf(text, sizeof text, "<IMG SRC=\"obrazek.jpg\" WIDTH=%d HEIGHT=%d>", width, height);
    file.Write(text);
    file.NewLine();
}

// The text goes into the document before the renderer and the element are built on it; the
// paragraph and the renderer get the same width.
RefPtr<PageTextElement> MakePageTextElement(POINT pos, int pixelSize, int width, int height,
                                            bool singleLine, const char* text) {
    auto style = MakeRef<TextStyle>(1, pixelSize, 0, COLORREF{0}, kAlignCentre, 0);
    auto paragraph = MakeRef<Paragraph>(width, style);
    auto document = MakeRef<TextDocument>(singleLine, MakeRef<TextMeasurer>(), paragraph);
    document->InsertString(text);
    auto renderer = MakeRef<TextRenderer>(document, width, height);
    return MakeRef<PageTextElement>(pos, renderer);
}
