/*
 * Builds the dress-up screen and runs the dragging of its pieces. SzafaModule::BuildScreen selects
 * the config section and picture folder, creates an item for each variant and kind, adds the
 * figure sprite, and then calls DressFigure to load the pictures. A drag passes through
 * OnLButtonDown, OnMouseMove and OnLButtonUp of one item, and returning_ hands the item over to
 * Update, which glides it home. Items reach their screen through ScreenOf to change the stacking
 * and to send rival variants of the same kind away.
 */
#include "activities/games/dress_up/szafa_screen.h"

#include <cstdio>
#include <cstdlib>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

const char* const kKindPictures[kSzafaKinds] = {"wlosy", "kapelusz", "katana", "rzecz", "buty"};

// Null when the item's parent in the current screen is not a SzafaScreen, so callers test the
// result before using it.
SzafaScreen* ScreenOf(Sprite* item) {
    return dynamic_cast<SzafaScreen*>(ParentInCurrentScreen(item).get());
}

// Fills a format with two numbers: "targetPos_%02d_%02d" with n = 1 and kind = 3 gives
// "targetPos_01_03".
String Key(const char* format, int n, int kind) {
    char key[40];
    std::snprintf(key, sizeof key, format, n, kind);
    return String(key);
}

// The sign of the step from one coordinate to the other, 0 when they are equal.
int Toward(LONG from, LONG to) { return from < to ? 1 : (from > to ? -1 : 0); }

}  // namespace

// Kind 1 of figure 2 in variant 0 gives "02\kapelusz00". The kind indexes the table unchecked, so
// it must lie in 0 to 4.
String SzafaItemPictureName(int kind, int n, int variant) {
    char name[48];
    std::snprintf(name, sizeof name, "%02d\\%s%02d", n, kKindPictures[kind], variant);
    return String(name);
}

std::vector<SzafaPlace> ReadSzafaPlaces(Registry& config, int n) {
    std::vector<SzafaPlace> places(kSzafaVariants * kSzafaKinds);
    for (int k = 0; k < kSzafaKinds; ++k) {
        // The target is read once per kind and shared by its three variants, while the homes are a
        // list with one entry per variant.
        const POINT target = config.GetPoint(Key("targetPos_%02d_%02d", n, k), POINT{0, 0});
        const RegistryValueList homes = config.GetList(Key("startPos_%02d_%02d", n, k));
        for (int v = 0; v < kSzafaVariants; ++v) {
            const size_t at = static_cast<size_t>(v);
            SzafaPlace& place = places[static_cast<size_t>(v * kSzafaKinds + k)];
            // A list shorter than the variants passes a null node for the rest instead of reading
            // past its end.
            place.home = NodeAsPoint(at < homes.size() ? homes[at].get() : nullptr, POINT{0, 0});
            place.target = target;
        }
    }
    return places;
}

SzafaItem::SzafaItem(int variant, int kind, POINT home, POINT target, bool setupMode)
    : PictureSprite(home),
      okSound_(MakeRef<SampleSound>("ok.wav", 100)),
      wrongSound_(MakeRef<SampleSound>("zle.wav", 100)),
      home_(home),
      target_(target),
      variant_(variant),
      kind_(kind),
      setupMode_(setupMode) {
    okSound_->Preload();
    wrongSound_->Preload();
}

// A piece that is gliding home cannot be grabbed, but pressing it still sends the other variants
// of its kind home.
void SzafaItem::OnLButtonDown(Cursor& cursor) {
    SzafaScreen* screen = ScreenOf(this);
    if (!returning_) {
        pressPoint_ = lastPointer_ = cursor.GetPos();
        dragging_ = true;
        if (screen) screen->BringToFront(this);
        if (picture_) picture_->Touch();
    }
    if (screen) screen->SendKindHome(variant_, kind_);
}

bool SzafaItem::OnMouseMove(Cursor& cursor) {
    if (dragging_) {
        const POINT now = cursor.GetPos();
        // Moving by the pointer's change keeps the grip point under the cursor: from (100, 100) to
        // (104, 97) the piece shifts by (4, -3).
        MoveBy(POINT{now.x - lastPointer_.x, now.y - lastPointer_.y});
        lastPointer_ = now;
    }
    return true;
}

void SzafaItem::OnLButtonUp(Cursor& /*cursor*/) {
    const POINT p = GetPos();
    // Both axes must be strictly inside the distance, so 19 pixels off snaps and 20 does not. The
    // subtraction is done in 64 bits so that it cannot overflow.
    if (std::llabs(static_cast<long long>(p.x) - target_.x) < kSzafaSnapDistance &&
        std::llabs(static_cast<long long>(p.y) - target_.y) < kSzafaSnapDistance) {
        // The press brought this piece to the front, so hats and accessories have to be raised
        // over it again.
        if (SzafaScreen* screen = ScreenOf(this)) screen->RaiseTopLayers();
        SetPos(target_);
    } else if (!setupMode_) {
        // In setup mode this is skipped and the piece stays where it was dropped.
        returning_ = true;
    }
    dragging_ = false;
}

// Each axis stops on its own, so the path is diagonal first and then straight. From (13, 11) to
// home (10, 10) it passes (12, 10) and (11, 10); the call after arrival clears returning_.
void SzafaItem::Update() {
    if (!returning_) return;
    const POINT p = GetPos();
    if (p.x == home_.x && p.y == home_.y) {
        returning_ = false;
        return;
    }
    MoveBy(POINT{Toward(p.x, home_.x), Toward(p.y, home_.y)});
}

SzafaScreen::SzafaScreen(bool oldControlMode, bool normalExit)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}),
      intro_(MakeRef<SampleSound>("wav\\szafa\\szafa.wav", 100)),
      oldControlMode_(oldControlMode),
      normalExit_(normalExit) {
    intro_->Preload();
}

SzafaScreen::~SzafaScreen() = default;

// Only a nonzero code is turned into 2, so a zero code passes through unchanged. Outside the old
// control mode value is written without a test and must not be null.
int SzafaScreen::GetExitCode(int* value) {
    if (oldControlMode_) return Screen::GetExitCode(value);
    int ignored = 0;
    int code = Screen::GetExitCode(&ignored);
    if (code != 0 && normalExit_) code = 2;
    *value = 0;
    return code;
}

void SzafaScreen::Start() {
    Screen::Start();
    intro_->Play();
}

// The item is kept both as a child and in items_, which the loops over pieces use. Null is
// ignored.
void SzafaScreen::AddItem(const RefPtr<SzafaItem>& item) {
    if (!item) return;
    items_.push_back(item);
    AddChild(item);
}

void SzafaScreen::SetFigureSprite(const RefPtr<PictureSprite>& sprite) {
    figure_ = sprite;
    AddChild(sprite);
}

// Works only on what has been added so far, so it has to run after AddItem and SetFigureSprite; a
// piece added later has no picture until the next call.
void SzafaScreen::DressFigure(int n) {
    n_ = n;
    for (const RefPtr<SzafaItem>& item : items_) {
        const String name = SzafaItemPictureName(item->Kind(), n, item->Variant());
        item->SetPicture(LoadKeyedPicture(name.c_str(), 2, POINT{0, 0}));
    }
    if (figure_) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d\\ludek", n);
        figure_->SetPicture(LoadKeyedPicture(name, 2, POINT{0, 0}));
    }
}

// Pieces already at home are marked too, which is harmless because their next Update clears the
// mark.
void SzafaScreen::SendKindHome(int variant, int kind) {
    for (const RefPtr<SzafaItem>& item : items_) {
        if (item->Kind() == kind && item->Variant() != variant) item->StartReturning();
    }
}

void SzafaScreen::RaiseTopLayers() {
    for (const RefPtr<SzafaItem>& item : items_) {
        if (item->Kind() == kSzafaHat || item->Kind() == kSzafaAccessory) BringToFront(item.get());
    }
}

SzafaModule::SzafaModule(Registry& config, const String& name, int n)
    : ScreenModule(name), config_(config), n_(n) {}

RefPtr<Screen> SzafaModule::BuildScreen() {
    // The section is chosen before the first read because the keys below are given without a path.
    config_.SetCurrentSection("\\TROVIK\\SZAFA\\");
    SetModuleFolder("SZAFA");
    auto screen = MakeRef<SzafaScreen>(config_.GetInt("OldControlMode", 0) != 0,
                                       config_.GetInt("NormalExit", 0) != 0);
    screen->AddChild(MakePictureSprite(POINT{0, 0}, "back"));
    const bool setupMode = config_.GetInt("SetupMode", 0) != 0;
    const std::vector<SzafaPlace> places = ReadSzafaPlaces(config_, n_);
    for (int v = 0; v < kSzafaVariants; ++v) {
        for (int k = 0; k < kSzafaKinds; ++k) {
            const SzafaPlace& place = places[static_cast<size_t>(v * kSzafaKinds + k)];
            screen->AddItem(MakeRef<SzafaItem>(v, k, place.home, place.target, setupMode));
        }
    }
    screen->SetFigureSprite(MakeRef<PictureSprite>(config_.GetPoint("LudekPos", POINT{0, 0})));
    screen->AddChild(
        MakeMenuButton(config_.GetPoint("ExitButtonPos", POINT{420, 420}), 1, false, true));
    screen->AddChild(
        MakeHelpButton(config_.GetPoint("HelpButtonPos", POINT{200, 423}), false, "szafa"));
    // Items and figure are all in place by now, so this one call gives each its picture.
    screen->DressFigure(n_);
    // The wardrobe clip is optional: without it the screen is built with no wardrobe sprite.
    if (RefPtr<ClockedVideoPicture> film =
            OpenNamedClip("gfx\\szafa\\szafa.av", false, 2, POINT{0, 0}, kClipReadAheadMs)) {
        film->Start();
        // The clip's own corner pixel supplies its transparent colour.
        SetColorKeyFromPixel(POINT{0, 0}, *film);
        auto wardrobe = MakeRef<PictureSprite>(POINT{225, 2});
        wardrobe->SetPicture(film);
        screen->AddChild(wardrobe);
    }
    const String music = ModuleMusicName(config_, "SZAFA");
    if (!music.IsEmpty()) screen->SetMusic(music.c_str(), 93, true);
    return screen;
}
