/*
 * Renders text once onto a keyed surface and then draws it by blitting that surface. Each change
 * of text goes through Layout, which measures, enlarges the surface if needed and renders from the
 * first character. DrawFrom renders again only when the starting character differs from the one on
 * the surface, which first_ records. The measuring helpers use the screen's device context, so
 * they work without a surface.
 */
#include "engine/pictures/text_picture.h"

#include <algorithm>
#include <utility>

#include "engine/pictures/picture_context.h"
#include "engine/pictures/app_fonts.h"

namespace {

// The screen's device context with a font selected, for measuring.
class MeasuringDC {
public:
    // dc_ must stay declared before old_: members are initialised in declaration order, and
    // selecting the font needs the context.
    explicit MeasuringDC(HFONT font) : dc_(GetDC(nullptr)), old_(SelectObject(dc_, font)) {}
    ~MeasuringDC() {
        if (old_) SelectObject(dc_, old_);
        ReleaseDC(nullptr, dc_);
    }
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace

TextPicture::TextPicture(HFONT font, const char* text, COLORREF colour, UINT format, SIZE wanted)
    : font_(font), text_(text), colour_(colour), format_(format), wanted_(wanted) {
    Layout();
}

TextPicture::TextPicture(HFONT font, String text, COLORREF colour, UINT format, SIZE wanted)
    : font_(font), text_(std::move(text)), colour_(colour), format_(format), wanted_(wanted) {
    Layout();
}

TextPicture::~TextPicture() {
    surface_.Reset();
    // The picture owns its font, so a font handle must not be shared between two pictures.
    DeleteObject(font_);
}

void TextPicture::SetText(const char* text, SIZE wanted) { SetTextString(String(text), wanted); }

void TextPicture::SetTextString(const String& text, SIZE wanted) {
    text_ = text;
    // One coordinate other than -1 is enough to replace both stored values.
    if (wanted.cx != -1 || wanted.cy != -1) wanted_ = wanted;
    Layout();
}

void TextPicture::AppendText(const char* text, SIZE wanted) {
    text_.Append(text ? text : "");
    if (wanted.cx != -1 || wanted.cy != -1) wanted_ = wanted;
    Layout();
}

void TextPicture::Layout() {
    first_ = 0;
    const SIZE measured = MeasureText();
    const int width = std::max(width_, static_cast<int>(measured.cx));
    const int height = std::max(height_, static_cast<int>(measured.cy));
    // Neither extent is ever below the stored one, so the sum grows exactly when one of them does.
    // A 100 by 20 surface with text measuring 80 by 40 becomes 100 by 40, and 140 exceeds 120.
    if (width + height > width_ + height_) ResizeSurface(width, height);
    Render(0);
}

SIZE TextPicture::MeasureText() const {
    // A fixed height skips measuring altogether, and the wanted width is then taken as it is, even
    // when it is 0.
    if (wanted_.cy != 0) return wanted_;
    MeasuringDC dc(font_);
    RECT r{0, 0, wanted_.cx, 0};
    // DT_CALCRECT makes DrawTextExA only extend the rectangle; nothing is drawn on the screen.
    UINT format = format_ | DT_CALCRECT;
    if (wanted_.cx == 0) format |= DT_SINGLELINE;
    DrawTextExA(dc.Get(), text_.c_str(), -1, &r, format, nullptr);
    return SIZE{r.right, r.bottom};
}

void TextPicture::ResizeSurface(int width, int height) {
    surface_.Reset();
    DDSURFACEDESC desc;
    InitSurfaceDesc(&desc, DDSCAPS_OFFSCREENPLAIN);
    desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    Surface made;
    if (FAILED(Surface::Create(&desc, &made, TheDirectDraw(), true))) return;
    surface_ = made;
    surface_.SetColorKey(kKey);
    // The size is recorded only once the new surface exists.
    width_ = width;
    height_ = height;
}

void TextPicture::Render(int first) {
    if (!surface_) return;
    // The fill wipes the previous text, and the transparent background mode set below keeps the
    // key colour between the letters, where the blit shows nothing.
    if (FAILED(surface_.Fill(kKey, nullptr))) return;
    HDC dc = nullptr;
    if (FAILED(surface_->GetDC(&dc)) || !dc) return;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour_);
    HGDIOBJ old = SelectObject(dc, font_);
    // A start past the end is cut to the text's length and draws an empty string.
    const int start = std::clamp(first, 0, text_.Length());
    RECT r{0, 0, width_, height_};
    DrawTextExA(dc, text_.c_str() + start, -1, &r, format_, nullptr);
    if (old) SelectObject(dc, old);
    surface_.ReleaseDC(dc, true);
}

void TextPicture::DrawFrom(POINT at, int first) {
    if (first != first_) {
        Render(first);
        first_ = first;
    }
    DrawEngine* engine = TheDrawEngine();
    if (!surface_ || !engine) return;
    const RECT dest{at.x, at.y, at.x + width_, at.y + height_};
    const RECT src{0, 0, width_, height_};
    engine->QueueBlt(dest, DDBLT_KEYSRC, &surface_, src);
}

void TextPicture::GetSize(int* width, int* height) {
    *width = width_;
    *height = height_;
}

bool TextPicture::IsReady() {
    if (!surface_ || FAILED(surface_->Restore())) return false;
    // Restored memory has lost its contents, so the text is drawn again from the character last
    // shown.
    Render(first_);
    return true;
}

SIZE MeasureTextSpan(const TextPicture& picture, int from, int to) {
    const int length = picture.Text().Length();
    // Both ends are clamped, and to never falls below from: in a text of 5 characters, 2 to 9
    // measures 3 characters and 4 to 1 measures none.
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    MeasuringDC dc(picture.Font());
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc.Get(), picture.Text().c_str() + from, to - from, &size);
    return size;
}

RefPtr<TextPicture> TextDescription::MakePicture() const {
    // The new font passes to the picture, which deletes it.
    HFONT f = CreateAppFont(font != 0 ? 1 : 0, size, 0, 0);
    const char* first = lines.empty() ? "" : lines.front().c_str();
    RefPtr<TextPicture> picture = MakeRef<TextPicture>(f, first, colour, format, wanted);
    for (std::size_t i = 1; i < lines.size(); ++i) picture->AppendText(lines[i].c_str(), SIZE{-1, -1});
    return picture;
}
