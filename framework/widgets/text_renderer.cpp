/*
 * Turns a text document into a picture by writing it with GDI onto an offscreen surface and
 * queuing a blit of that surface. Render first fills the surface with the colour key, so whatever
 * the text leaves untouched is skipped by the keyed blit and the background shows through. Draw
 * calls Render each time, so edits to the document need no notice. Without a surface both do
 * nothing, while the size and the document's layout width are still kept.
 */
#include "framework/widgets/text_renderer.h"

#include "engine/pictures/picture_context.h"

TextRenderer::TextRenderer(RefPtr<TextDocument> document, int width, int height)
    : document_(std::move(document)) {
    ResizeSurface(width, height);
}

void TextRenderer::ResizeSurface(int width, int height) {
    surface_.Reset();
    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    Surface made;
    // A width or height of zero or less, or a failed creation, leaves surface_ empty, as it was
    // reset above.
    if (width > 0 && height > 0 && SUCCEEDED(Surface::Create(&desc, &made, TheDirectDraw(), true))) {
        surface_ = made;
        surface_.SetColorKey(kKey);
    }
    width_ = width;
    height_ = height;
    document_->SetWidth(width);
}

void TextRenderer::Render() {
    if (!surface_) return;
    if (FAILED(surface_.Fill(kKey, nullptr))) return;
    HDC dc = nullptr;
    if (FAILED(surface_->GetDC(&dc)) || !dc) return;
    SetBkMode(dc, TRANSPARENT);
    int y = 0;
    int remaining = height_;
    std::vector<int> advances;
    // A device context without a font of its own keeps the last one
    // selected, so the fonts go only after the context is given back.
    std::vector<HFONT> fonts;
    for (int i = 0; i < document_->ParagraphCount(); ++i) {
        const Paragraph& p = document_->ParagraphAt(i);
        const int lineHeight = p.style_->LineHeight();
        HFONT font = p.style_->CreateFont();
        fonts.push_back(font);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, p.style_->colour_);
        for (const TextLine& line : p.lines_) {
            // A line that does not fit whole is left out. The break ends only this paragraph, so a
            // later one with smaller lines may still be drawn: at height 50, two lines of 20 leave
            // 10, enough for a line of 10.
            if (remaining < lineHeight) break;
            const int n = line.Count();
            advances.resize(static_cast<std::size_t>(n));
            // A line of n characters needs n + 1 positions, the last being its end. Positions 0,
            // 7, 15 give advances 7 and 8, so GDI puts each character where the layout put it,
            // which keeps the caret and the text in step.
            for (int k = 0; k < n; ++k)
                advances[static_cast<std::size_t>(k)] =
                    line.positions_[static_cast<std::size_t>(k + 1)] - line.positions_[static_cast<std::size_t>(k)];
            if (n > 0)
                ExtTextOutA(dc, line.positions_.front(), y, 0, nullptr, p.text_.c_str() + line.first_,
                            static_cast<UINT>(n), advances.data());
            y += lineHeight;
            remaining -= lineHeight;
        }
        if (old) SelectObject(dc, old);
    }
    surface_.ReleaseDC(dc, true);
    for (HFONT font : fonts) DeleteObject(font);
}

void TextRenderer::Draw(POINT at) {
    Render();
    DrawEngine* engine = TheDrawEngine();
    if (!surface_ || !engine) return;
    const RECT dest{at.x, at.y, at.x + width_, at.y + height_};
    const RECT src{0, 0, width_, height_};
    engine->QueueBlt(dest, DDBLT_KEYSRC, &surface_, src);
}

void TextRenderer::GetSize(int* width, int* height) {
    *width = width_;
    *height = height_;
}

bool TextRenderer::IsReady() {
    if (surface_ && surface_.IsLost()) surface_->Restore();
    return true;
}
