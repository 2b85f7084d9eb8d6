/*
 * Builds the board with its switches, waits for the start broadcast, then adds the pawns and the
 * die and runs the turns by polling. Two flags carry the phase of a turn: both set means a roll is
 * awaited, needMove_ alone means the die is rolling, and neither means the selected pawn is
 * walking. Update moves through these phases by looking at the die and the pawn each frame, and
 * ends in NextTurn or another roll. Landings and finished players are reported from outside
 * through OnPawnLanded and PlayerFinished. StartGame must have run first, since until then there
 * is no die and no current player.
 */
#include "activities/games/board_game/chinol_screen.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

// An empty picture of size 0 by 0 stands in for one that did not load, so the frame lists built
// here get no null frame.
RefPtr<Picture> OrEmpty(RefPtr<Picture> picture) {
    return picture ? picture : RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true));
}

RefPtr<Picture> Keyed(const char* name) { return OrEmpty(LoadKeyedPicture(name, 2, POINT{0, 0})); }

RefPtr<FrameList> ListOf(const RefPtr<Picture>& a, const RefPtr<Picture>& b) {
    auto frames = MakeRef<FrameList>(a);
    frames->Add(b);
    return frames;
}

bool Near(POINT a, POINT b) {
    const long long dx = static_cast<long long>(a.x) - b.x;
    const long long dy = static_cast<long long>(a.y) - b.y;
    const long long d = ChinolScreen::kSamePlaceDistance;
    // Squares are compared, in 64 bits so that distant points cannot overflow. The limit itself is
    // outside: an offset of (5, 6) gives 61 < 64 and is the same place, while (8, 0) gives 64 and
    // is not.
    return dx * dx + dy * dy < d * d;
}

LONG Clamped(long long v) { return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// The sums are made in 64 bits and clamped before narrowing, so extreme coordinates from the
// layout stop at the int limits instead of wrapping.
POINT Shifted(POINT p, long long dx, long long dy) {
    return POINT{Clamped(p.x + dx), Clamped(p.y + dy)};
}

// Where a pawn standing on the field's point is.
POINT FieldPosition(POINT field) {
    return Shifted(field, ChinolPath::kOffsetX, ChinolPath::kOffsetY);
}

// The two frames of player p's pawns, shared by its four pawns.
struct PawnPictures {
    RefPtr<Picture> normal;
    RefPtr<Picture> selected;
};

// With a single brush, one file such as P1 for player 0 is loaded twice, keyed for the normal
// frame and through LoadPicture for the selected one. Otherwise the two frames come from a switch
// set with the prefix P1_, and both are blank if that set is missing.
PawnPictures LoadPawnPictures(int p, bool singleBrush) {
    char name[32];
    if (singleBrush) {
        std::snprintf(name, sizeof name, "gfx\\chinol\\P%d", p + 1);
        return PawnPictures{Keyed(name), OrEmpty(LoadPicture(name, 0))};
    }
    std::snprintf(name, sizeof name, "gfx\\chinol\\P%d_", p + 1);
    const RefPtr<FrameList> frames = LoadSwitchFrames(name, true);
    if (!frames) return PawnPictures{OrEmpty(nullptr), OrEmpty(nullptr)};
    return PawnPictures{OrEmpty(frames->GetFrame(0)), OrEmpty(frames->GetFrame(1))};
}

}  // namespace

ChinolScreen::ChinolScreen(const ChinolLayout& layout)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), layout_(layout) {
    SetName("ChinolScreen");
    AddChild(MakePictureSprite(POINT{0, 0}, "gfx\\chinol\\back"));
    AddChild(MakeMenuButton(layout_.exitPos, 1, false, true));
    AddChild(MakeHelpButton(layout_.helpPos, false, "chinol"));
    const RefPtr<Picture> types[] = {Keyed("gfx\\chinol\\pt00"), Keyed("gfx\\chinol\\pt01"),
                                     Keyed("gfx\\chinol\\pt02")};

    auto start = MakeRef<ChinolStartButton>(layout_.startPos);
    start->SetFrameList(LoadButtonFrames("gfx\\chinol\\start", layout_.startButtonKey));
    AddState(*start, MakeRef<SampleSound>("wav\\chinol\\start.wav", 100), 1, -1);
    start->PreloadSounds();
    AddChild(start);
    // The point (0, 0) means the layout has no such button; one coordinate other than zero is
    // enough to show it.
    if (layout_.newGamePos.x != 0 || layout_.newGamePos.y != 0) {
        auto newGame = MakeRef<ChinolNewGameButton>(layout_.newGamePos);
        newGame->SetFrameList(LoadButtonFrames("gfx\\chinol\\nowa", layout_.startButtonKey));
        AddChild(newGame);
    }

    for (int p = 0; p < kChinolPlayers; ++p) {
        const ChinolPlayerLayout& player = layout_.players[static_cast<size_t>(p)];
        // The panels are made now because the type switches need them, but they become children
        // only in StartGame, once it is known who plays.
        infos_[static_cast<size_t>(p)] =
            MakeRef<ChinolPlayerInfo>(player.panel, p, MakeChinolPlayer(layout_, p), layout_);
        // The frame order must match the values of kChinolHuman, kChinolComputer and
        // kChinolNoPlayer. The three pictures are shared, while each switch has a frame list of
        // its own.
        auto frames = MakeRef<FrameList>(types[0]);
        frames->Add(types[1]);
        frames->Add(types[2]);
        AddChild(MakeRef<ChinolPlayerTypeSwitch>(player.typeSwitch, frames,
                                                 infos_[static_cast<size_t>(p)]));
    }
    backFields_ = layout_.backFields;
    moveFields_ = layout_.moveFields;
}

ChinolScreen::~ChinolScreen() = default;

void ChinolScreen::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    Screen::Broadcast(code, payload);
    // Starting after the base call means that the panels, pawns and die added by StartGame do not
    // receive this same broadcast.
    if (code == kStartGameBroadcast) StartGame();
}

void ChinolScreen::StartGame() {
    // One game per screen.
    if (started_) return;
    started_ = true;
    for (int p = 0; p < kChinolPlayers; ++p) {
        const RefPtr<ChinolPlayerInfo>& info = infos_[static_cast<size_t>(p)];
        // A seat without a player gets no panel on the screen and no pawns, and is not counted in
        // activePlayers_, which later decides when the game is over.
        if (info->Type() == kChinolNoPlayer) continue;
        ++activePlayers_;
        AddChild(info);
        const PawnPictures pictures = LoadPawnPictures(p, layout_.singlePawnBrush);
        const ChinolPlayerLayout& player = layout_.players[static_cast<size_t>(p)];
        for (int k = 0; k < kChinolPawns; ++k) {
            const POINT base = player.bases[static_cast<size_t>(k)];
            const POINT home = Shifted(base, layout_.pawnOffset.x, layout_.pawnOffset.y);
            auto pawn = MakeRef<Pionek>(home, info, ListOf(pictures.normal, pictures.selected));
            AddChild(pawn);
            // The first pawn is selected at once, so that the player's first roll has a pawn to
            // move.
            if (k == 0) info->SelectPawn(pawn.get());
        }
    }
    AddChild(MakeRef<Dice>(layout_.dicePos, LoadNumberedFrames("gfx\\chinol\\k000", 1, 6, 1)));
    // With current_ still -1, the search begins at player 0. The die is already a child here, so
    // the next Update can find it.
    NextTurn();
}

void ChinolScreen::NextTurn() {
    // This also covers a start with no players at all: 0 >= 0 returns, and current_ stays -1,
    // which Update checks for.
    if (finishedPlayers_ >= activePlayers_) return;
    if (current_ >= 0) infos_[static_cast<size_t>(current_)]->SetTurn(false);
    int next = current_;
    // Four tries reach the current player again as the last candidate, so one who is left alone
    // keeps getting turns. For example, from player 1 with seat 2 empty and player 3 finished, the
    // search goes 2, 3, 0 and stops at 0.
    for (int tries = 0; tries < kChinolPlayers; ++tries) {
        next = (next + 1) % kChinolPlayers;
        const ChinolPlayerInfo& info = *infos_[static_cast<size_t>(next)];
        if (info.Type() != kChinolNoPlayer && info.FinishedPawns() < kChinolPawns) {
            current_ = next;
            needRoll_ = true;
            needMove_ = true;
            infos_[static_cast<size_t>(current_)]->SetTurn(true);
            return;
        }
    }
}

void ChinolScreen::Update() {
    Screen::Update();
    if (paused_ || !active_) return;
    // The die exists only after the start, so failing to find it keeps the turn logic idle during
    // the set-up.
    const RefPtr<Sprite> found = FindByName("Dice");
    auto* dice = dynamic_cast<Dice*>(found.get());
    if (!dice || finishedPlayers_ >= activePlayers_ || current_ < 0) return;
    ChinolPlayerInfo& info = *infos_[static_cast<size_t>(current_)];
    // The value -1 stands for a die still in motion.
    const int v = dice->IsRolling() ? -1 : dice->Value();
    if (needRoll_) {
        // A roll is noticed by the die being in motion, whoever set it off. The computer's own
        // roll below therefore leaves needRoll_ set until a later frame sees the die rolling.
        if (v == -1) {
            needRoll_ = false;
        } else if (info.Type() == kChinolComputer) {
            dice->Roll();
        }
    } else if (needMove_) {
        if (v != -1) {
            // Without a selected pawn the roll is still used up, and the next frame passes
            // straight to the end of the turn.
            if (const RefPtr<Pionek> pawn = info.SelectedPawn()) pawn->StartMove(v, true);
            lastRoll_ = v;
            needMove_ = false;
        }
    } else {
        const RefPtr<Pionek> pawn = info.SelectedPawn();
        if (!pawn || pawn->MoveSteps() == 0) {
            // A six keeps the same player: both flags are set again and NextTurn is not called.
            if (lastRoll_ == 6) {
                needRoll_ = true;
                needMove_ = true;
            } else {
                NextTurn();
            }
        }
    }
}

void ChinolScreen::OnPawnLanded(Pionek* pawn) {
    // The extra reference keeps the pawn alive until the end, whatever the calls below release.
    const RefPtr<Pionek> keep(pawn);
    const POINT at = pawn->GetPos();
    // Looping over a copy stays valid even if sending a pawn home changes children_.
    const std::vector<RefPtr<Sprite>> children = children_;
    for (const RefPtr<Sprite>& child : children) {
        if (child.get() == pawn || !child->HasName("Pionek")) continue;
        auto* other = dynamic_cast<Pionek*>(child.get());
        // Only the place is compared here, not the owner of the other pawn.
        if (other && Near(other->GetPos(), at)) other->SendHome();
    }
    for (const POINT& field : backFields_) {
        // Pawns stand at an offset from the field's point, so the field is shifted in the same way
        // before comparing. A back field ends the landing, and move fields are then not looked at.
        if (Near(at, FieldPosition(field))) {
            pawn->SendHome();
            return;
        }
    }
    // The last matching entry wins; starting only that move keeps the pawn
    // from being brought to the front twice in one walk.
    const ChinolMoveField* move = nullptr;
    for (const ChinolMoveField& field : moveFields_) {
        if (Near(at, FieldPosition(field.at))) move = &field;
    }
    if (move) pawn->FollowMoveField(move->steps);
}

void ChinolScreen::PlayerFinished(ChinolPlayerInfo* info) {
    static const char* const kFirst[] = {"wav\\chinol\\bw.wav", "wav\\chinol\\rw.wav",
                                         "wav\\chinol\\yw.wav", "wav\\chinol\\gw.wav"};
    static const char* const kLater[] = {"wav\\chinol\\bf.wav", "wav\\chinol\\rf.wav",
                                         "wav\\chinol\\yf.wav", "wav\\chinol\\gf.wav"};
    const int index = info ? info->Index() : -1;
    if (index >= 0 && index < kChinolPlayers) {
        // The count is read before it is raised below, so only the first player to finish gets a
        // sound from kFirst. Keeping the sound in a member lets it outlive this call while it
        // plays.
        finishSound_ =
            MakeRef<SampleSound>(finishedPlayers_ == 0 ? kFirst[index] : kLater[index], 100);
        finishSound_->Play();
    }
    // Counted even when info is null or its index is out of range; only the sound is left out
    // then.
    ++finishedPlayers_;
}

RefPtr<ChinolScreen> FindChinolScreen() {
    const RefPtr<Screen> current = SceneCurrentScreen();
    if (!current) return nullptr;
    const RefPtr<Sprite> found = current->FindByName("ChinolScreen");
    return RefPtr<ChinolScreen>(dynamic_cast<ChinolScreen*>(found.get()));
}

RefPtr<Screen> CreateChinolScreen(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\CHINOL\\");
    SetModuleFolder("chinol");
    auto screen = MakeRef<ChinolScreen>(ReadChinolLayout(config));
    AddHelpOverlay(*screen, "chinol");
    return screen;
}
