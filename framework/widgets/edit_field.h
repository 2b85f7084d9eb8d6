#pragma once
// The one-line edit field: a text picture scrolled so that the caret stays
// inside the field's box (the sprite's own picture, usually an invisible
// area), a blinking caret, and Enter and Escape to give the keyboard up.

#include "framework/widgets/picture_sprite.h"
#include "platform/gdi/gdi_text.h"

class TextPicture;
class FilledRectPicture;

class EditField : public PictureSprite {
public:
    // Takes the font over. The caret colour is a GDI colour (red in the low
    // byte). A null text starts empty.
    EditField(POINT pos, HFONT font, COLORREF textColour, const char* text, UINT format,
              COLORREF caretColour);
    ~EditField() override;

    // Lays the text out in the box's size; the caret stays inside the text.
    void SetText(const char* text);
    // Empty, caret and first shown character at 0, the flags cleared.
    void ClearText();
    const String& GetText() const;

    void Draw() override;
    bool IsReady() override;
    void OnChar(int code) override;
    void OnKeyDown(int virtualKey) override;
    // Always agrees; gaining clears the entered and escaped flags.
    bool SetFocus(bool gain) override;

    // Enter and Escape; nothing by default.
    virtual void OnEnter() {}
    virtual void OnEscape() {}

    // Moves the first shown character until the text up to the caret fits
    // the box with 2 pixels to spare.
    void ScrollToFit();

    int CursorIndex() const { return cursor_; }
    int FirstShown() const { return first_; }
    bool IsFocused() const { return focused_; }
    bool WasEntered() const { return entered_; }
    bool WasEscaped() const { return escaped_; }
    TextPicture& Text() { return *text_; }
    // Shown for 150 ms after the last key, then blinking every 400 ms.
    bool CaretVisible() const;

    static constexpr int kCaretWidth = 2;

protected:
    void NoteKey();
    int BoxWidth();

    RefPtr<TextPicture> text_;
    RefPtr<FilledRectPicture> caret_;
    int first_ = 0;
    int cursor_ = 0;
    bool focused_ = false;
    bool entered_ = false;
    bool escaped_ = false;
    DWORD lastKeyTime_ = 0;
};

// The caret rule of both edit fields: visible for 150 ms after the last key
// and afterwards while (now / 400) is odd.
bool CaretBlinkVisible(DWORD now, DWORD lastKeyTime);
