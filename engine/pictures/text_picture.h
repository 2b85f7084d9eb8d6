#pragma once
// Text drawn with GDI onto a surface keyed to the raw value 48, so that only
// the letters show. The surface grows with the text and never shrinks.

#include <vector>

#include "engine/config/strings.h"
#include "engine/display/surface.h"
#include "engine/pictures/picture.h"
#include "platform/gdi/gdi_text.h"

class TextPicture : public Picture {
public:
    // The raw value the surface is cleared to and keyed with.
    static constexpr DWORD kKey = 48;

    // Takes the font over; a wanted height of 0 measures the text (on one
    // line when the wanted width is 0 too).
    TextPicture(HFONT font, const char* text, COLORREF colour, UINT format, SIZE wanted);
    TextPicture(HFONT font, String text, COLORREF colour, UINT format, SIZE wanted);
    ~TextPicture() override;

    // A wanted size of (-1, -1) keeps the stored one.
    void SetText(const char* text, SIZE wanted);
    void SetTextString(const String& text, SIZE wanted);
    void AppendText(const char* text, SIZE wanted);

    void Draw(POINT at) override { DrawFrom(at, 0); }
    // Shows the text from its character `first` on.
    void DrawFrom(POINT at, int first);
    void GetSize(int* width, int* height) override;
    // Restores the surface and renders the text again.
    bool IsReady() override;

    HFONT Font() const { return font_; }
    const String& Text() const { return text_; }
    int FirstShown() const { return first_; }
    // Null when no surface could be made.
    Surface* GetSurface() { return surface_ ? &surface_ : nullptr; }

private:
    void Layout();
    SIZE MeasureText() const;
    void ResizeSurface(int width, int height);
    void Render(int first);

    HFONT font_;
    String text_;
    COLORREF colour_;
    UINT format_;
    SIZE wanted_;
    int width_ = 0;
    int height_ = 0;
    Surface surface_;
    int first_ = 0;
};

// The size of the characters from..to-1 of the picture's text in its font.
SIZE MeasureTextSpan(const TextPicture& picture, int from, int to);

// A text item of the splash sequences: the first line makes the picture, the
// others are appended as they are.
struct TextDescription {
    int font = 0;  // non-zero: font 1
    int size = 0;
    COLORREF colour = 0;
    UINT format = 0;
    SIZE wanted{0, 0};
    std::vector<String> lines;

    RefPtr<TextPicture> MakePicture() const;
};
