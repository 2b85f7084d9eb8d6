/*
 * Builds the two kinds of picture-comparing screen from level numbers and registry settings. Each
 * builder works out the file names and lets AddPictures place the shared sprites, then adds its
 * own buttons and the music. One counter is shared by both clickable pictures, so a hit in either
 * one changes the same count. The second kind of screen also gives the counter a pointer back to
 * itself, and the flag set through it changes what GetExitCode reports.
 */
#include "activities/games/spot_difference/pict_screen.h"

#include <cstdio>

#include "activities/games/spot_difference/pict_hit_counter.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/clock_sprite.h"
#include "framework/widgets/common_buttons.h"

namespace {

struct PictNames {
    String back;
    String mask;
    String apple;
    String left;
    String right;
};

// snprintf cuts the text at 63 characters, so long names end early instead of overrunning the
// buffer.
String Format(const char* format, int a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return String(text);
}

String Format(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return String(text);
}

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

// A step button appears only when there is a level on that side: at level 1 of 1 to 5 the mask is
// kBarNext alone, and with a single level it is 0.
int StepMask(const PictLevel& level) {
    return (level.level > level.firstLevel ? kBarPrev : 0) |
           (level.level < level.lastLevel ? kBarNext : 0);
}

void AddBar(Registry& config, Screen& screen, const PictLevel& level) {
    if (level.levelMenu) {
        AddModuleButtonBar(config, screen, StepMask(level) | 0x1C, "pict", 430, nullptr);
    } else {
        AddButtonBar(config, screen, StepMask(level) | 0x0C, "pict", 430);
    }
}

// Every step shared by the two editions, up to the buttons.
RefPtr<PictHitCounter> AddPictures(Registry& config, Screen& screen, const PictLevel& level,
                                   const PictNames& names, const char* counterKey) {
    if (auto back = MakePictureSprite(POINT{0, 0}, names.back.c_str())) screen.AddChild(back);
    // Set before counterKey is read, because that key may come without a path.
    config.SetCurrentSection("\\TROVIK\\PICT\\");

    const RegistryValueList diffs = config.GetList("\\TROVIK\\PICT\\Diffs");
    // Levels count from 1 and the list from 0, so level 3 reads entry 2. Level 0 wraps to a huge
    // index, fails the size test and gives 0 differences, as does a level past the end.
    const size_t index = static_cast<size_t>(level.level - 1);
    const int differences = index < diffs.size() ? NodeAsInt(diffs[index].get(), 0) : 0;
    const int maxWrongHits = config.GetInt("\\TROVIK\\PICT\\MaxWrongHits", 0);
    const POINT counterPos = config.GetPoint(counterKey, POINT{318, 438});
    auto counter =
        MakeRef<PictHitCounter>(config, counterPos, names.mask.c_str(), differences, maxWrongHits);
    counter->Refresh();
    screen.AddChild(counter);

    // The count also fixes the column's height: with three apples they stand at y 280, 320 and
    // 360.
    for (int i = 0; i < maxWrongHits; ++i)
        screen.AddChild(MakeApple(names.apple.c_str(), i, maxWrongHits));

    // A picture that fails to load is left out, and the screen is still built with the other one.
    if (RefPtr<BitmapPicture> left = LoadPicture(names.left.c_str(), 0))
        screen.AddChild(MakeRef<PictClickArea>(POINT{66, 54}, left, counter));
    if (RefPtr<BitmapPicture> right = LoadPicture(names.right.c_str(), 0))
        screen.AddChild(MakeRef<PictClickArea>(POINT{325, 54}, right, counter));

    const POINT clockPos = config.GetPoint("\\TROVIK\\PICT\\ClockPos", POINT{0, 0});
    // The point (0, 0) stands for no clock, so a clock cannot be placed exactly in that corner.
    if (!IsZero(clockPos))
        screen.AddChild(
            MakeRef<ClockSprite>(clockPos, config.GetInt("\\TROVIK\\PICT\\ClockHi", 0) != 0));
    return counter;
}

void SetPictMusic(Registry& config, Screen& screen) {
    screen.SetMusic(ModuleMusicName(config, "PICT").c_str(), 93, true);
}

}  // namespace

// The registry is kept by reference and read again in GetExitCode, so it must outlive the screen.
TollwenPictScreen::TollwenPictScreen(Registry& config)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), config_(config) {}

int TollwenPictScreen::GetExitCode(int* value) {
    if (finished_) {
        *value = 13;
        return 2;
    }
    // The value from the base class is dropped: on this path the caller gets 0, and only the code
    // counts.
    int ignored = 0;
    int code = Screen::GetExitCode(&ignored);
    if (code != 0 && config_.GetInt("\\TROVIK\\PICT\\NormalExit", 0) != 0) code = 2;
    *value = 0;
    return code;
}

RefPtr<Screen> BuildPictScreen(Registry& config, const PictLevel& level) {
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    const int n = level.level;
    // Level 7 takes 07.bmp and 07A.bmp as the pair and 07-M.bmp as the mask; the background and
    // the apple are the same for every level.
    const PictNames names{"gfx\\pict\\back", Format("gfx\\pict\\%02d-M.bmp", n), "gfx\\pict\\japko",
                          Format("gfx\\pict\\%02d.bmp", n), Format("gfx\\pict\\%02dA.bmp", n)};
    AddPictures(config, *screen, level, names, "\\TROVIK\\PICT\\HitCounterPos");

    if (config.GetInt("SingleButtonDescritpion", 0) != 0) {
        // The exit button's code depends on the UP setting, while the other builder below uses 2
        // in every case.
        const int code = config.GetInt("UP", 0) != 0 ? 2 : 3;
        screen->AddChild(
            MakeMenuButton(config.GetPoint("ExitButtonPos", POINT{401, 413}), code, false, true));
        screen->AddChild(
            MakeHelpButton(config.GetPoint("HelpButtonPos", POINT{300, 413}), true, "Pict"));
        if (n > level.firstLevel)
            screen->AddChild(
                MakePrevButton(config.GetPoint("PrevButtonPos", POINT{200, 413}), "pict"));
        if (n < level.lastLevel)
            screen->AddChild(
                MakeNextButton(config.GetPoint("NextButtonPos", POINT{400, 413}), "pict"));
    }
    // Added whether or not the single buttons above were; in BuildTollwenPictScreen the bar is the
    // alternative to them.
    AddBar(config, *screen, level);
    SetPictMusic(config, *screen);
    return screen;
}

RefPtr<Screen> BuildTollwenPictScreen(Registry& config, const PictLevel& level) {
    auto screen = MakeRef<TollwenPictScreen>(config);
    const int b = level.level - 1;
    // Folders count from 0 and pictures from 1: level 10 gives set 0, picture 10, and level 11
    // gives set 1, picture 1.
    const int set = b / 10;
    const int picture = b % 10 + 1;
    const PictNames names{
        Format("gfx\\pict\\%02d\\back", set), Format("gfx\\pict\\%02d\\%02d-M.bmp", set, picture),
        Format("gfx\\pict\\%02d\\japko", set), Format("gfx\\pict\\%02d\\%02d.bmp", set, picture),
        Format("gfx\\pict\\%02d\\%02dA.bmp", set, picture)};
    RefPtr<PictHitCounter> counter = AddPictures(config, *screen, level, names, "CounterHitPos");
    // A plain pointer is passed here, as the screen already holds the counter as its child.
    counter->SetFinishScreen(screen.get());

    if (config.GetInt("SingleButtonDescription", 0) != 0) {
        screen->AddChild(
            MakeHelpButton(config.GetPoint("HelpButtonPos", POINT{300, 413}), true, "Pict"));
        screen->AddChild(
            MakeMenuButton(config.GetPoint("ExitButtonPos", POINT{400, 413}), 2, false, true));
    } else {
        AddBar(config, *screen, level);
    }
    SetPictMusic(config, *screen);
    return screen;
}
