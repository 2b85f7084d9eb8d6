/*
 * Shows numbers by setting the states of digit and figure sprites, and composes number pictures
 * from bitmaps. The displays keep references to the sprites they add to a Screen, so later setters
 * change what is already on it. LivesDisplay and ScoreDisplay can take a value before AddTo, which
 * applies it once the sprites exist; EquationDisplay builds its whole row in the constructor.
 * MakeNumberPicture stands apart and returns a new picture on each call.
 */
#include "activities/learning/frog_arithmetic/zaba_displays.h"

#include <cstdio>
#include <string>

#include "engine/config/registry.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"

namespace {

int Width(const RefPtr<StateSprite>& sprite) {
    int w = 0;
    int h = 0;
    sprite->GetSize(&w, &h);
    return w;
}

RefPtr<StateSprite> MakeFramed(POINT pos, RefPtr<FrameList> frames, int state) {
    auto sprite = MakeRef<StateSprite>(pos, false);
    if (frames) sprite->SetFrameList(std::move(frames));
    sprite->SetState(state);
    return sprite;
}

// Each sprite 1 pixel right of the previous one.
void PlaceInRow(Screen& screen, POINT pos, const std::vector<RefPtr<StateSprite>>& sprites) {
    int x = pos.x;
    for (const RefPtr<StateSprite>& sprite : sprites) {
        sprite->SetPos(POINT{x, pos.y});
        screen.AddChild(sprite);
        // The step follows each sprite's own width, so digits and signs of different widths still
        // sit side by side.
        x += Width(sprite) + 1;
    }
}

}  // namespace

RefPtr<FrameList> LoadDigitFrames() {
    return LoadNumberedFrames("gfx\\zaba\\liczby\\cyfra_", 0, 11, 2);
}

void LivesDisplay::AddTo(Screen& screen, POINT pos) {
    // Starts afresh, so a second call does not leave ten sprites in the list.
    sprites_.clear();
    for (int i = 0; i < 5; ++i)
        sprites_.push_back(
            MakeFramed(pos, LoadNumberedFrames("gfx\\zaba\\inne\\ludzik_", 0, 2, 2), 0));
    PlaceInRow(screen, pos, sprites_);
    SetCount(count_);
}

void LivesDisplay::SetCount(int n) {
    // A count outside 0 to 5 is ignored and the old one stays.
    if (n < 0 || n > 5) return;
    count_ = n;
    // With n = 3, sprites 0 to 2 get state 1 and the last two state 0. Before AddTo the list is
    // empty and only count_ changes.
    for (size_t i = 0; i < sprites_.size(); ++i)
        sprites_[i]->SetState(static_cast<int>(i) < n ? 1 : 0);
}

void ScoreDisplay::AddTo(Screen& screen, POINT pos) {
    digits_.clear();
    for (int i = 0; i < 3; ++i) digits_.push_back(MakeFramed(pos, LoadDigitFrames(), 0));
    // Right to left, the units ending at pos.
    int right = pos.x;
    // `right` is the right edge for the next digit. With digits 20 wide and pos.x = 100 they land
    // at x = 80, 59 and 38, leaving a gap of 1 pixel.
    for (int i = 2; i >= 0; --i) {
        const RefPtr<StateSprite>& digit = digits_[static_cast<size_t>(i)];
        digit->SetPos(POINT{right - Width(digit), pos.y});
        screen.AddChild(digit);
        right -= Width(digit) + 1;
    }
    SetValue(value_);
}

void ScoreDisplay::SetValue(int v) {
    value_ = v;
    // Before AddTo there are no digits; the value is kept and shown later.
    if (digits_.size() != 3) return;
    // Three digits show the value modulo 1000.
    const int shown = ((v % 1000) + 1000) % 1000;
    digits_[0]->SetState(shown / 100);
    digits_[1]->SetState((shown % 100) / 10);
    digits_[2]->SetState(shown % 10);
}

EquationDisplay::EquationDisplay(Screen& screen, POINT pos, int mode) {
    char name[64];
    // The mode picks the set of sign pictures: mode 1 gives names beginning with plus_01_.
    std::snprintf(name, sizeof name, "gfx\\zaba\\liczby\\znak\\plus_%02d_", mode);
    std::vector<RefPtr<StateSprite>> row;
    auto digit = [&](int group, int position) {
        // All parts start at pos; PlaceInRow moves them once the row is complete, so the order of
        // the calls below is the order from left to right.
        digits_[group][position] = MakeFramed(pos, LoadDigitFrames(), kZabaBlankDigit);
        row.push_back(digits_[group][position]);
    };
    digit(0, 0);
    digit(0, 1);
    sign_ = MakeFramed(pos, LoadNumberedFrames(name, 0, 3, 2), 2);
    row.push_back(sign_);
    digit(1, 0);
    digit(1, 1);
    equals_ = MakeFramed(pos, LoadNumberedFrames("gfx\\zaba\\liczby\\eq_", 0, 3, 2), 2);
    row.push_back(equals_);
    digit(2, 0);
    digit(2, 1);
    PlaceInRow(screen, pos, row);
}

void EquationDisplay::SetDigit(int group, int position, int frame) {
    // Groups 0 and 1 stand before and after the sign, group 2 after the equals sign; position 0 is
    // the tens digit.
    if (group < 0 || group > 2 || position < 0 || position > 1) return;
    digitFrames_[group][position] = frame;
    digits_[group][position]->SetState(frame);
}

void EquationDisplay::SetSign(int frame) {
    signFrame_ = frame;
    sign_->SetState(frame);
}

void EquationDisplay::SetEquals(int frame) {
    equalsFrame_ = frame;
    equals_->SetState(frame);
}

void EquationDisplay::Blank(int group) {
    SetDigit(group, 0, kZabaBlankDigit);
    SetDigit(group, 1, kZabaBlankDigit);
}

void EquationDisplay::Show(int group, int n) {
    // Two digits: larger values show their last two digits.
    const int shown = ((n % 100) + 100) % 100;
    // A leading zero is blanked but the units always show: 7 gives a blank and 7, 42 gives 4 and
    // 2, 0 gives a blank and 0, 105 gives a blank and 5.
    SetDigit(group, 0, shown / 10 != 0 ? shown / 10 : kZabaBlankDigit);
    SetDigit(group, 1, shown % 10);
}

RefPtr<Picture> MakeNumberPicture(Registry& config, int value, int look) {
    static const char* const kKeys[3] = {"PlatformaWynikowaBaseName", "StatekLewoBaseName",
                                         "StatekPrawoBaseName"};
    static const POINT kTens[3] = {{-5, -30}, {-24, -13}, {-10, -2}};
    static const POINT kUnits2[3] = {{-30, -30}, {-43, -13}, {-30, -2}};
    static const POINT kUnits1[3] = {{-20, -30}, {-33, -13}, {-20, -2}};
    // An unknown look falls back to the first, which keeps the table lookups in range.
    if (look < 0 || look > 2) look = 0;
    const std::string base = config.GetString(kKeys[look], "").Str();
    const POINT key{0, 0};
    auto group = MakeRef<PictureGroup>(
        RefPtr<Picture>(LoadKeyedPicture((base + "podstawa").c_str(), 2, key)), 0);
    auto add = [&](const std::string& name, POINT offset) {
        // A digit picture that cannot be loaded is left out of the group.
        if (RefPtr<BitmapPicture> digit = LoadKeyedPicture(name.c_str(), 2, key))
            group->Add(MakeRef<OffsetPicture>(offset, RefPtr<Picture>(digit)), 0);
    };
    char suffix[16];
    // 100 has a picture of its own, because the remainder below would turn it into 0.
    if (value == 100) {
        add(base + "100", kUnits2[look]);
        return group;
    }
    const int n = value < 0 ? 0 : value % 100;
    std::snprintf(suffix, sizeof suffix, "%02d", n % 10);
    // 37 adds picture 07 at the two-digit units offset, then 03 at the tens offset; 5 adds only
    // 05, at the one-digit offset. Negative values show 0 and 120 shows 20.
    add(base + suffix, n >= 10 ? kUnits2[look] : kUnits1[look]);
    if (n >= 10) {
        std::snprintf(suffix, sizeof suffix, "%02d", n / 10);
        add(base + suffix, kTens[look]);
    }
    return group;
}
