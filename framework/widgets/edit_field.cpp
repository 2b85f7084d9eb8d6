/*
 * Keeps one line of editable text with two indexes into it: the caret and the first shown
 * character. A key that edits works on a copy of the text and hands it to SetText, which lays it
 * out again and clamps both indexes; ScrollToFit then brings the caret back into the box. Drawing
 * starts at the first shown character and measures from there to place the caret. Once a key
 * handler returns, 0 <= first_ <= cursor_ <= text length holds.
 */
#include "framework/widgets/edit_field.h"

#include <algorithm>

#include "engine/display/pixel_packing.h"
#include "engine/files/clock.h"
#include "engine/pictures/text_picture.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/picture_draw.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/screen.h"

namespace {
constexpr int kVkLeft = 0x25;
constexpr int kVkRight = 0x27;
constexpr int kVkDelete = 0x2E;
}  // namespace

bool CaretBlinkVisible(DWORD now, DWORD lastKeyTime) {
    // The unsigned difference stays right when the millisecond counter wraps. Later, a now of 1000
    // gives 2 and hides the caret, while 1200 gives 3 and shows it until 1599.
    if (now - lastKeyTime < 150) return true;
    return (now / 400) % 2 == 1;
}

EditField::EditField(POINT pos, HFONT font, COLORREF textColour, const char* text, UINT format,
                     COLORREF caretColour)
    : PictureSprite(pos) {
    // The placeholder letter gives the caret a text height even when the starting text is empty.
    text_ = MakeRef<TextPicture>(font, "I", textColour, format, SIZE{0, 0});
    int width = 0;
    int height = 0;
    text_->GetSize(&width, &height);
    caret_ = MakeRef<FilledRectPicture>(
        SIZE{kCaretWidth, height},
        PixelColourFromRgb(GetRValue(caretColour), GetGValue(caretColour), GetBValue(caretColour)));
    SetText(text ? text : "");
}

EditField::~EditField() = default;

const String& EditField::GetText() const { return text_->Text(); }

int EditField::BoxWidth() {
    if (!picture_) return 0;
    int width = 0;
    int height = 0;
    picture_->GetSize(&width, &height);
    return width;
}

void EditField::SetText(const char* text) {
    SIZE box{0, 0};
    if (picture_) {
        int width = 0;
        int height = 0;
        picture_->GetSize(&width, &height);
        box = SIZE{width, height};
    }
    text_->SetTextString(String(text), box);
    const int length = text_->Text().Length();
    // The caret goes first because it is the upper bound of first_: cutting 8 characters to 3 with
    // the caret at 6 and first_ at 4 leaves both at 3.
    cursor_ = std::clamp(cursor_, 0, length);
    first_ = std::clamp(first_, 0, cursor_);
}

void EditField::ClearText() {
    entered_ = false;
    escaped_ = false;
    cursor_ = 0;
    first_ = 0;
    SetText("");
}

void EditField::NoteKey() { lastKeyTime_ = NowMs(); }

bool EditField::CaretVisible() const { return CaretBlinkVisible(NowMs(), lastKeyTime_); }

void EditField::Draw() {
    const POINT pos = GetPos();
    if (picture_) DrawPicture(*picture_, pos);
    if (!showPicture_) return;
    text_->DrawFrom(pos, first_);
    if (focused_ && CaretVisible()) {
        const SIZE span = MeasureTextSpan(*text_, first_, cursor_);
        DrawPicture(*caret_, POINT{pos.x + span.cx, pos.y});
    }
}

bool EditField::IsReady() {
    if (!PictureSprite::IsReady()) return false;
    return text_->IsReady() && caret_->IsReady();
}

void EditField::OnChar(int code) {
    NoteKey();
    String text = text_->Text();
    switch (code) {
        case 8:
            if (cursor_ > 0) {
                text.Erase(cursor_ - 1, 1);
                --cursor_;
            }
            break;
        case 9:
            text.InsertChars(cursor_, ' ', 4);
            cursor_ += 4;
            break;
        case 13:
        case 27: {
            // The flag is set before the hook, so an override already sees it, and it outlives the
            // loss of focus below.
            if (code == 13) {
                entered_ = true;
                OnEnter();
            } else {
                escaped_ = true;
                OnEscape();
            }
            if (RefPtr<Screen> screen = SceneCurrentScreen()) screen->FocusObject(nullptr);
            break;
        }
        default:
            text.InsertChar(cursor_, static_cast<char>(code));
            ++cursor_;
            break;
    }
    SetText(text.c_str());
    ScrollToFit();
}

void EditField::OnKeyDown(int virtualKey) {
    NoteKey();
    const int length = text_->Text().Length();
    switch (virtualKey) {
        case kVkLeft:
            if (cursor_ > 0) --cursor_;
            break;
        case kVkRight:
            if (cursor_ < length) ++cursor_;
            break;
        case kVkDelete:
            if (cursor_ < length) {
                String text = text_->Text();
                text.Erase(cursor_, 1);
                SetText(text.c_str());
            }
            break;
        default:
            break;
    }
    ScrollToFit();
}

bool EditField::SetFocus(bool gain) {
    focused_ = gain;
    if (gain) {
        entered_ = false;
        escaped_ = false;
    }
    return true;
}

void EditField::ScrollToFit() {
    if (first_ >= cursor_) {
        first_ = cursor_;
        return;
    }
    // With characters 10 pixels wide, a box of 50 and the caret at 6, first_ stops at 2: 40 + 2
    // fits, 50 + 2 does not. Without a picture the box is 0 and first_ runs up to the caret.
    const int box = BoxWidth();
    while (first_ < cursor_ && MeasureTextSpan(*text_, first_, cursor_).cx + 2 > box) ++first_;
}
