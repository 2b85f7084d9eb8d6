/*
 * Builds a screen of pictures stacked downwards and moves each one up by the clock. Start records
 * a piece's position and time, and Update works from both, so Start has to run first. The pieces
 * share one speed, which keeps the stack together, and the last one loaded carries the limit that
 * ends the screen.
 */
#include "framework/modules/scroll_credits.h"

#include <cstdio>

#include "engine/config/asset_paths.h"
#include "engine/config/registry.h"
#include "engine/files/clock.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {
RefPtr<Picture> EmptyPointer() { return MakeRef<BlankPicture>(SIZE{0, 0}, true); }
}  // namespace

void ScrollSprite::Start() {
    start_ = GetPos();
    startTime_ = NowMs();
}

void ScrollSprite::Update() {
    const long long elapsed = static_cast<int>(NowMs() - startTime_);
    // Computed from the start position, not the previous one, so rounding does not add up over
    // uneven frames. From y 600 at speed 50, 2000 ms give 600 - 100 = 500.
    const long long y = start_.y - elapsed * speed_ / 1000;
    SetPos(static_cast<double>(start_.x), static_cast<double>(y));
}

int ScrollSprite::GetExitCode(int* value) {
    if (value) *value = -1;
    return GetPos().y < upperLimit_ ? 1 : 0;
}

RefPtr<Screen> NewScrollScreen(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\SCROLL");
    SetModuleFolder("SCROLL");
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back")) {
        back->SetCursorPicture(EmptyPointer());
        screen->AddChild(back);
    }
    const int count = config.GetInt("CountScreens", 0);
    const int startHeight = config.GetInt("StartHeight", 0);
    const int speed = config.GetInt("ScrollSpeed", 0);
    const int minHeight = config.GetInt("MinHeight", 0);

    RefPtr<ScrollSprite> last;
    int y = startHeight;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "scroll%02d", i);
        RefPtr<BitmapPicture> picture = LoadKeyedPicture(name, 2, POINT{0, 0});
        // A picture that does not load is skipped before y grows, so it leaves no gap. With
        // heights 200 and 150 from 480, the tops are 480 and 680.
        if (!picture) continue;
        int width = 0;
        int height = 0;
        picture->GetSize(&width, &height);
        auto piece = MakeRef<ScrollSprite>(POINT{(SceneAppWidth() - width) / 2, y}, speed);
        piece->SetPicture(picture);
        piece->SetCursorPicture(EmptyPointer());
        screen->AddChild(piece);
        last = piece;
        y += height;
    }
    // Credits without a piece would never end.
    if (!last) return nullptr;
    last->SetUpperLimit(minHeight);
    return screen;
}
