#pragma once
// The four elements of the web page: background, title and text, picture.

#include "activities/creative/web_page/page_document.h"
#include "engine/pictures/picture.h"
#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/text_edit.h"

// One tile repeated over an area (the display when the picture is made).
class TiledPicture : public Picture {
  public:
    TiledPicture(RefPtr<Picture> tile, int areaWidth, int areaHeight);

    void SetTile(RefPtr<Picture> tile);
    Picture* Tile() { return tile_.get(); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    void Draw(POINT at) override;
    void GetSize(int* width, int* height) override;
    bool IsTransparentAt(POINT at) override;
    COLORREF GetPixel(POINT at) override;

  private:
    RefPtr<Picture> tile_;
    int areaWidth_;
    int areaHeight_;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
    int columns_ = 0;
    int rows_ = 0;
};

class PageBackgroundElement : public PictureSprite, public PageElement {
  public:
    static constexpr const char* kFirstPattern = "gfx\\wwwedit\\patterns\\08";

    PageBackgroundElement();

    // No pattern name means the plain colour (a COLORREF).
    void SetBackground(RefPtr<Picture> tile, const char* patternName, COLORREF colour = 0);
    const String& PatternName() const { return patternName_; }
    COLORREF Colour() const { return colour_; }
    TiledPicture& Tiles() { return *tiled_; }

    RefCounted* CountedObject() override { return this; }
    void WriteBodyAttributes(HtmlFile& file) override;

  private:
    String patternName_;
    COLORREF colour_ = 0;
    RefPtr<TiledPicture> tiled_;
};

// The title or the free text: an editor over a document whose first
// paragraph's style decides how all of it is written.
class PageTextElement : public TextEdit, public PageElement {
  public:
    PageTextElement(POINT pos, RefPtr<TextRenderer> renderer);

    TextStyle& Style() { return *Document().ParagraphAt(0).style_; }

    RefCounted* CountedObject() override { return this; }
    void SetRect(int left, int top, int right, int bottom) override;
    void WriteContent(HtmlFile& file) override;
};

class PagePictureElement : public PictureSprite, public PageElement {
  public:
    PagePictureElement(POINT pos, const char* name);

    // Opens the picture of the name (kind 1); null when it does not open.
    void SetPicture(const char* name);
    const String& FileName() const { return fileName_; }

    RefCounted* CountedObject() override { return this; }
    void SetRect(int left, int top, int right, int bottom) override;
    void WriteContent(HtmlFile& file) override;

  private:
    String fileName_;
};

// A title or text element as the page maker starts it: font 1 at the pixel
// size, black, centred, the text inserted, over a renderer of the size.
RefPtr<PageTextElement> MakePageTextElement(POINT pos, int pixelSize, int width, int height,
                                            bool singleLine, const char* text);
