/*
 * Edits the text of a field and draws it in layers: the background picture, the renderer's text,
 * then the caret. Mouse and key handlers change the TextDocument owned by the renderer, and the
 * next draw shows the result, so no text is held here. Each handler first notes the time, from
 * which the caret's blinking is worked out. In a chain, a field handles its own input first and
 * then reports it to the first field; neighbours are reached through weak links, and walks along
 * them are bounded.
 */
#include "framework/widgets/text_edit.h"

#include "engine/display/pixel_packing.h"
#include "engine/files/clock.h"
#include "framework/scene/cursor.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"
#include "framework/widgets/edit_field.h"

namespace {
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkRight = 0x27;
constexpr int kVkDown = 0x28;
constexpr int kVkDelete = 0x2E;

// Far more fields than any chain holds: a chain linked into a ring stops here.
constexpr int kMaxChain = 1000;

// A null picture measures 0 by 0, so a field made without a background gets a zero wrap width and
// a renderer without a surface.
SIZE PictureSize(Picture* picture) {
    int width = 0;
    int height = 0;
    if (picture) picture->GetSize(&width, &height);
    return SIZE{width, height};
}
}  // namespace

TextEdit::TextEdit(POINT pos, RefPtr<Picture> background, int font, int size, int styleFlags,
                   COLORREF colour, int alignment, bool singleLine)
    : PictureSprite(pos) {
    picture_ = std::move(background);
    const SIZE box = PictureSize(picture_.get());
    auto style = MakeRef<TextStyle>(font, size, styleFlags, colour, alignment, 0);
    auto paragraph = MakeRef<Paragraph>(box.cx, style);
    auto document = MakeRef<TextDocument>(singleLine, MakeRef<TextMeasurer>(), paragraph);
    renderer_ = MakeRef<TextRenderer>(document, box.cx, box.cy);
    MakeCaret(style->LineHeight(), PixelColourFromRgb(0, 0, 0));
}

// Document() goes through renderer_, so the renderer must not be null and its document must
// already hold a paragraph, whose style gives the caret height.
TextEdit::TextEdit(POINT pos, RefPtr<TextRenderer> renderer) : PictureSprite(pos), renderer_(std::move(renderer)) {
    keepFocus_ = true;
    MakeCaret(Document().ParagraphAt(0).style_->LineHeight(), PixelColourFromRgb(0, 0, 0));
}

TextEdit::~TextEdit() = default;

RefPtr<TextEdit> TextEdit::TextEditOver(POINT pos, RefPtr<TextRenderer> renderer) {
    return MakeRef<TextEdit>(pos, std::move(renderer));
}

// The colour is a raw pixel value, not a COLORREF. It is kept so that Draw can make the caret
// again at another height in the same colour.
void TextEdit::MakeCaret(int height, DWORD rawColour) {
    caretColour_ = rawColour;
    caret_ = MakeRef<FilledRectPicture>(SIZE{2, height}, rawColour);
}

void TextEdit::SetCaretColour(COLORREF colour) {
    MakeCaret(Document().ParagraphAt(0).style_->LineHeight(),
              PixelColourFromRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

void TextEdit::NoteKey() { lastKeyTime_ = NowMs(); }

bool TextEdit::CaretVisible() const { return CaretBlinkVisible(NowMs(), lastKeyTime_); }

// The document gives the caret relative to the field: with the field at (100, 50) and the caret at
// (12, 20), the result is (112, 70).
POINT TextEdit::CaretScreenPoint() {
    const POINT pos = GetPos();
    const POINT caret = Document().CaretPoint();
    return POINT{pos.x + caret.x, pos.y + caret.y};
}

void TextEdit::Draw() {
    PictureSprite::Draw();
    if (!showPicture_) return;
    const POINT pos = GetPos();
    DrawPicture(*renderer_, pos);
    if (!IsActive() || !CaretVisible()) return;
    // A keep-focus field shows its caret even when its parent has the focus elsewhere; other
    // fields need the parent's focus.
    if (!keepFocus_ && !IsFocusedInParent(this)) return;
    const int height = Document().CaretParagraph().style_->size_;
    // The caret follows the text size of the paragraph it stands in. It is made again only when
    // its size differs, for instance when a 2 by 20 caret enters a paragraph of size 24.
    if (PictureSize(caret_.get()).cx != 2 || PictureSize(caret_.get()).cy != height) MakeCaret(height, caretColour_);
    DrawPicture(*caret_, CaretScreenPoint());
}

bool TextEdit::IsReady() {
    // Asked before the && so that the renderer gets its chance to restore its surface even when
    // the background is not ready.
    const bool renderer = renderer_->IsReady();
    return PictureSprite::IsReady() && renderer;
}

void TextEdit::OnLButtonDown(Cursor& cursor) {
    NoteKey();
    TextDocument& document = Document();
    // Only the horizontal position counts, taken relative to the field: a click at x 130 in a
    // field at x 100 looks for the column nearest 30.
    const int column = document.ParagraphAt(0).NearestColumn(0, cursor.x_ - GetPos().x);
    document.SetCaret(0, 0, column);
}

// Backspace (8), tab (9) and escape (27) are handled here; tab becomes four spaces and escape asks
// the screen to drop the focus. Every other code, carriage return included, is narrowed to a char
// and left to the document.
void TextEdit::OnChar(int code) {
    NoteKey();
    TextDocument& document = Document();
    switch (code) {
        case 8:
            document.DeleteBeforeCaret();
            break;
        case 9:
            document.InsertString("    ");
            break;
        case 27:
            if (RefPtr<Screen> screen = SceneCurrentScreen()) screen->FocusObject(nullptr);
            break;
        default:
            document.InsertChar(static_cast<char>(code));
            break;
    }
}

void TextEdit::OnKeyDown(int virtualKey) {
    NoteKey();
    TextDocument& document = Document();
    switch (virtualKey) {
        case kVkEnd: document.CaretEnd(); break;
        case kVkHome: document.CaretHome(); break;
        case kVkLeft: document.CaretLeft(); break;
        case kVkUp: document.CaretUp(); break;
        case kVkRight: document.CaretRight(); break;
        case kVkDown: document.CaretDown(); break;
        case kVkDelete: document.DeleteAtCaret(); break;
        default: break;
    }
}

// The answer is false only when an active keep-focus field is asked to give the focus up; gaining
// it is always accepted.
bool TextEdit::SetFocus(bool gain) { return gain || !keepFocus_ || !IsActive(); }

// Sets one direction only: joining two fields takes this call on the second and SetNextField on
// the first. The links are weak, so neighbours pointing at each other do not keep each other
// alive.
void TextEdit::SetPreviousField(TextEdit* field) { previous_ = WeakRef::FromObject(field); }

void TextEdit::SetNextField(TextEdit* field) { next_ = WeakRef::FromObject(field); }

RefPtr<TextEdit> TextEdit::PreviousField() {
    return RefPtr<TextEdit>(dynamic_cast<TextEdit*>(previous_.Lock()));
}

RefPtr<TextEdit> TextEdit::NextField() { return RefPtr<TextEdit>(dynamic_cast<TextEdit*>(next_.Lock())); }

namespace {
// Walks back until there is no previous field, so a field without one is its own first. In a ring
// A, B, C entered at B, the walk goes to A, then C, and stops there because B comes next. A ring
// that does not contain the starting field ends at kMaxChain.
RefPtr<TextEdit> FirstOfChain(TextEdit* field) {
    RefPtr<TextEdit> first(field);
    for (int i = 0; i < kMaxChain; ++i) {
        RefPtr<TextEdit> previous = first->PreviousField();
        if (!previous || previous.get() == field) break;
        first = previous;
    }
    return first;
}
}  // namespace

void TextEdit::OnCharLinked(int code) {
    // Holds the field for the whole call, since the chain's handler may drop the last other
    // reference to it.
    RefPtr<TextEdit> self(this);
    // The qualified name matters: ChainedTextEdit overrides OnChar to call this method, so a
    // virtual call would recurse without end.
    TextEdit::OnChar(code);
    FirstOfChain(this)->OnChainChar(code);
}

void TextEdit::OnKeyDownLinked(int virtualKey) {
    RefPtr<TextEdit> self(this);
    TextDocument& document = Document();
    // The caret position is saved before the key is handled, because the only sign that the caret
    // was already at the edge is that none of these three values changed. Left at the very start
    // of the text then moves the focus to the previous field, and right at the very end to the
    // next.
    const int paragraph = document.caretParagraph_;
    const int line = document.caretLine_;
    const int column = document.caretColumn_;
    TextEdit::OnKeyDown(virtualKey);
    const bool moved = document.caretParagraph_ != paragraph || document.caretLine_ != line ||
                       document.caretColumn_ != column;
    if (!moved && virtualKey == kVkLeft) FocusPreviousField();
    if (!moved && virtualKey == kVkRight) FocusNextField();
    // Reported even after the focus has moved on, and to the first field of this field's chain.
    FirstOfChain(this)->OnChainKey(virtualKey);
}

namespace {
// Without a target, as at either end of a chain, or without a parent in the current screen, the
// focus stays where it is.
void FocusInContainer(TextEdit* from, const RefPtr<TextEdit>& target) {
    if (!target) return;
    if (RefPtr<Sprite> container = ParentInCurrentScreen(from)) container->FocusObject(target.get());
}
}  // namespace

void TextEdit::FocusNextField() { FocusInContainer(this, NextField()); }

void TextEdit::FocusPreviousField() { FocusInContainer(this, PreviousField()); }

void TextEdit::ClearLinked() {
    RefPtr<TextEdit> field(this);
    for (int i = 0; field && i < kMaxChain; ++i) {
        field->Document().Clear();
        field = field->NextField();
        // Ends a ring that leads back to the start; the count in the loop ends one that does not.
        if (field.get() == this) break;
    }
}

String TextEdit::CollectLinkedText() {
    String text;
    RefPtr<TextEdit> field(this);
    for (int i = 0; field && i < kMaxChain; ++i) {
        // The texts are joined without a separator: fields holding 12 and 34 give 1234.
        text.Append(field->Document().ParagraphAt(0).text_.c_str());
        field = field->NextField();
        if (field.get() == this) break;
    }
    return text;
}
