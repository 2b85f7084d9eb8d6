#pragma once
// The word-wrapping text field children type in: a document of paragraphs
// drawn by a renderer, a caret, single-line mode for answer fields, and
// chains of fields that the caret runs through.

#include "framework/widgets/picture_sprite.h"
#include "framework/widgets/text_renderer.h"

class FilledRectPicture;

class TextEdit : public PictureSprite {
public:
    // Shows the background picture; the text wraps at its width and the
    // renderer takes its size. Style: see TextStyle (line gap 0).
    TextEdit(POINT pos, RefPtr<Picture> background, int font, int size, int styleFlags,
             COLORREF colour, int alignment, bool singleLine);
    // Over an existing renderer, without a background; it keeps the focus.
    TextEdit(POINT pos, RefPtr<TextRenderer> renderer);
    ~TextEdit() override;
    static RefPtr<TextEdit> TextEditOver(POINT pos, RefPtr<TextRenderer> renderer);

    // A GDI colour (red in the low byte).
    void SetCaretColour(COLORREF colour);

    void Draw() override;
    // Also restores the renderer's surface when it was lost.
    bool IsReady() override;
    bool ReadyToLeave() override { return true; }
    // The caret goes to the first line, at the column nearest the click.
    void OnLButtonDown(Cursor& cursor) override;
    void OnChar(int code) override;
    void OnKeyDown(int virtualKey) override;
    // A keep-focus field refuses to lose the focus while it is active.
    bool SetFocus(bool gain) override;

    // Chains: every character and key typed goes up to the first field.
    void OnCharLinked(int code);
    void OnKeyDownLinked(int virtualKey);
    virtual void OnChainChar(int /*code*/) {}
    virtual void OnChainKey(int /*virtualKey*/) {}
    void SetPreviousField(TextEdit* field);
    void SetNextField(TextEdit* field);
    RefPtr<TextEdit> PreviousField();
    RefPtr<TextEdit> NextField();
    void FocusNextField();
    void FocusPreviousField();
    // Clears this field and every following one.
    void ClearLinked();
    // The first paragraph's text of this field and the following ones.
    String CollectLinkedText();

    TextRenderer& Renderer() { return *renderer_; }
    TextDocument& Document() { return renderer_->Document(); }
    FilledRectPicture* Caret() { return caret_.get(); }
    bool KeepsFocus() const { return keepFocus_; }
    void SetKeepFocus(bool keep) { keepFocus_ = keep; }
    // Shown for 150 ms after the last key or click, then blinking.
    bool CaretVisible() const;
    // The caret's top-left corner on the screen.
    POINT CaretScreenPoint();

protected:
    void NoteKey();
    void MakeCaret(int height, DWORD rawColour);

    RefPtr<TextRenderer> renderer_;
    RefPtr<FilledRectPicture> caret_;
    DWORD caretColour_ = 0;
    bool keepFocus_ = false;
    DWORD lastKeyTime_ = 0;
    WeakRef previous_;
    WeakRef next_;
};

// A field of a chain: the keyboard goes through the chain.
class ChainedTextEdit : public TextEdit {
public:
    using TextEdit::TextEdit;

    void OnChar(int code) override { OnCharLinked(code); }
    void OnKeyDown(int virtualKey) override { OnKeyDownLinked(virtualKey); }
};
