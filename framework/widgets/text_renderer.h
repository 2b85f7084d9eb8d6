#pragma once
// Draws a text document with GDI onto an offscreen surface keyed to the raw
// value 48, rendered anew at every draw.

#include "engine/display/surface.h"
#include "engine/pictures/picture.h"
#include "framework/widgets/text_document.h"

class TextRenderer : public Picture {
public:
    static constexpr DWORD kKey = 48;

    TextRenderer(RefPtr<TextDocument> document, int width, int height);

    void Draw(POINT at) override;
    void GetSize(int* width, int* height) override;
    // Restores a lost surface; the content is drawn at every draw anyway.
    bool IsReady() override;

    // A new surface of that size (the size is kept also when none could be
    // made); every paragraph takes the width and is laid out again.
    void ResizeSurface(int width, int height);
    // The document's lines that fit whole, onto the surface.
    void Render();

    TextDocument& Document() { return *document_; }
    const RefPtr<TextDocument>& DocumentRef() const { return document_; }
    // Null when no surface could be made.
    Surface* GetSurface() { return surface_ ? &surface_ : nullptr; }

private:
    RefPtr<TextDocument> document_;
    int width_ = 0;
    int height_ = 0;
    Surface surface_;
};
