/*
 * Keeps one player's panel: the kind of player, the selected pawn, whose turn it is and how many
 * pawns have finished. The panel's picture shows only during the player's turn, while the count
 * stays visible. A type switch passes its state to the panel on a click, and the start button's
 * broadcast hides the switches once the game begins. Pawns report to PawnFinished when they come
 * to rest on the goal.
 */
#include "activities/games/board_game/chinol_player_info.h"

#include <climits>
#include <cstdio>

#include "activities/games/board_game/chinol_pieces.h"
#include "activities/games/board_game/chinol_screen.h"
#include "engine/pictures/app_fonts.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/indexed_picture.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/scene/time_base.h"

namespace {

RefPtr<Picture> Empty() { return MakeRef<BlankPicture>(SIZE{0, 0}, true); }

RefPtr<Picture> PlayerPicture(int index, bool keyed) {
    char name[32];
    // File numbers start at 1, so player 0 uses sr01.
    std::snprintf(name, sizeof name, "gfx\\chinol\\sr%02d", index + 1);
    RefPtr<Picture> picture;
    if (keyed) {
        picture = OpenKeyedPicture(2, name, POINT{0, 0}, kClipReadAheadMs);
    } else {
        picture = OpenPicture(0, name, kClipReadAheadMs);
    }
    // A picture that cannot be opened becomes an empty one, so the frame lists built from it never
    // hold null.
    return picture ? picture : Empty();
}

// Indexed by the player type, which comes from the type switch's state, so the order here must
// match the order of the switch's frames.
const char* const kTypeSounds[] = {"wav\\chinol\\hum.wav", "wav\\chinol\\comp.wav",
                                   "wav\\chinol\\nopl.wav"};

}  // namespace

// Showing and being active are separate settings, so both are turned off.
void HideSprite(PictureSpriteBase& sprite) {
    sprite.SetShowPicture(false);
    sprite.SetActive(false);
}

ChinolPlayerInfo::ChinolPlayerInfo(POINT pos, int index, RefPtr<ChinolPlayer> player,
                                   const ChinolLayout& layout)
    : PictureSprite(pos), index_(index), player_(std::move(player)) {
    const ChinolPlayerLayout& own = layout.players[static_cast<size_t>(index)];
    RefPtr<Picture> shown = PlayerPicture(index, layout.infoKey);
    if (layout.playerFlash) {
        // Empty first, then the picture, each for 250 ms.
        auto blink = FrameList::FrameListEmpty();
        blink->Add(Empty());
        blink->Add(shown);
        shown =
            MakeRef<IndexedPicture>(RefPtr<FrameSource>(blink), MakeRef<CyclicFrameClock>(2, 4));
    }
    // Frame 0 is empty and frame 1 the picture, blinking or still; SetTurn chooses between them.
    frames_ = MakeRef<FrameList>(Empty());
    frames_->Add(shown);
    countText_ = MakeRef<TextPicture>(CreateAppFont(0, layout.infoFontSize, 700, 0), "0",
                                      own.infoColour, 0u, SIZE{0, 0});
    auto group = MakeRef<PictureGroup>(frames_, 0);
    // The group puts an entry's hotspot on the panel's position.
    const POINT shift{own.infoOffset.x == INT_MIN ? INT_MAX : -own.infoOffset.x,
                      own.infoOffset.y == INT_MIN ? INT_MAX : -own.infoOffset.y};
    // The count is a separate entry of the group, outside frames_, so changing the frame does not
    // hide it.
    group->Add(MakeRef<OffsetPicture>(shift, countText_), 0);
    picture_ = group;
}

ChinolPlayerInfo::~ChinolPlayerInfo() = default;

void ChinolPlayerInfo::SetType(int type) {
    // Any value is stored, but only 0 to 2 have a sound to play.
    type_ = type;
    if (type < 0 || type > 2) return;
    typeSound_ = MakeRef<SampleSound>(kTypeSounds[type], 100);
    typeSound_->Play();
}

// The selection is a weak reference, so it does not keep a pawn alive after it has left the board;
// callers must expect null.
RefPtr<Pionek> ChinolPlayerInfo::SelectedPawn() { return selected_.LockRef<Pionek>(); }

void ChinolPlayerInfo::SetTurn(bool on) {
    choosing_ = on;
    const RefPtr<Pionek> pawn = SelectedPawn();
    if (on) {
        if (auto* holder = dynamic_cast<Screen*>(ParentInCurrentScreen(this).get()))
            holder->BringToFront(this);
        frames_->SetIndex(1);
        picture_->Touch();
        // The selection outlasts the turn: only the highlight is removed at its end, and the same
        // pawn is lit again when the next turn begins.
        if (pawn) pawn->SetStateIfEnabled(1);
    } else {
        frames_->SetIndex(0);
        if (pawn) pawn->SetState(0);
    }
}

void ChinolPlayerInfo::SelectPawn(Pionek* pawn) {
    // The old pawn is unlit before the new one is lit, so choosing the same pawn twice leaves it
    // lit.
    if (const RefPtr<Pionek> previous = SelectedPawn()) previous->SetStateIfEnabled(0);
    selected_ = WeakRef::FromObject(pawn);
    // Outside the player's turn the choice is only remembered, and SetTurn lights the pawn later.
    if (pawn && choosing_) pawn->SetStateIfEnabled(1);
}

void ChinolPlayerInfo::PawnFinished(Pionek* pawn) {
    ++finished_;
    const RefPtr<ChinolScreen> screen = FindChinolScreen();
    // Tested for equality after the increment, so the screen hears of it once, at the fourth pawn.
    if (finished_ == kChinolPawns && screen) screen->PlayerFinished(this);
    char count[16];
    std::snprintf(count, sizeof count, "%d", finished_);
    countText_->SetText(count, SIZE{0, 0});
    // The finishing pawn leaves the board; after the last one nothing is selected.
    Pionek* next = nullptr;
    if (screen) {
        for (const RefPtr<Sprite>& child : screen->Children()) {
            auto* own = child->HasName("Pionek") ? dynamic_cast<Pionek*>(child.get()) : nullptr;
            // The finishing pawn is still among the screen's children, as its Update removes it
            // only after this call, so it has to be left out by hand. The first other pawn of this
            // player becomes the selection.
            if (own && own != pawn && own->Info() == this) {
                next = own;
                break;
            }
        }
    }
    SelectPawn(next);
}

ChinolPlayerTypeSwitch::ChinolPlayerTypeSwitch(POINT pos, RefPtr<FrameList> frames,
                                               RefPtr<ChinolPlayerInfo> panel)
    : SwitchButton(pos, true), panel_(std::move(panel)) {
    SetFrameList(std::move(frames));
}

void ChinolPlayerTypeSwitch::OnLButtonDown(Cursor& cursor) {
    SwitchButton::OnLButtonDown(cursor);
    // Read after the base class has handled the click, so the panel gets the state the click left
    // behind.
    if (panel_) panel_->SetType(GetState());
}

void ChinolPlayerTypeSwitch::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    SwitchButton::Broadcast(code, payload);
    if (code == ChinolScreen::kStartGameBroadcast) HideSprite(*this);
}

void ChinolStartButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    // The broadcast goes through the whole screen, so this button needs no links to the type
    // switches; it hides itself separately below.
    if (RefPtr<Screen> screen = SceneCurrentScreen())
        screen->Broadcast(ChinolScreen::kStartGameBroadcast, nullptr);
    HideSprite(*this);
}
