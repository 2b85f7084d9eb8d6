/*
 * Builds the level screens of both labyrinth editions and decides what happens when the ball
 * reaches its goal. Each builder turns the level number into a LabBuild of folders, keys and
 * sizes, which AddBoard uses to load the maze and stack its sprites; clock and buttons follow. In
 * the second edition the ball holds a pointer to its screen and may mark it finished, which
 * changes the exit code the screen reports. That edition also reads plain keys from the current
 * registry section, so the section has to be set before they are used.
 */
#include "activities/games/labyrinth/lab_screen.h"

#include <cstdio>
#include <cstdlib>

#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/clock_sprite.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr LabNames kTollwenNames{"TollwenKulaSprite", "TollwenMaskSprite", "TollwenFrameSprite"};

// The overloads cut results longer than 299 characters, and the arguments must match the format in
// type and order.
String Format(const char* format, const char* text, int number) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, format, text, number);
    return String(buffer);
}

String Format(const char* format, const char* text, const char* more) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, format, text, more);
    return String(buffer);
}

String Format(const char* format, const char* text) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, format, text);
    return String(buffer);
}

String Format(const char* format, int number) {
    char buffer[300];
    std::snprintf(buffer, sizeof buffer, format, number);
    return String(buffer);
}

bool IsZero(POINT p) { return p.x == 0 && p.y == 0; }

// Leaves out the previous button on the first level and the next button on the last; a range of
// one level gets neither.
int StepMask(const LabLevel& level) {
    return (level.level > level.firstLevel ? kBarPrev : 0) |
           (level.level < level.lastLevel ? kBarNext : 0);
}

// What differs between the two editions' builds.
struct LabBuild {
    String folder;      // "Lab", "Lab\01", "lab07"
    String figureKeys;  // the section of the figure keys, with its "\"
    String clockKeys;
    int maze = 1;       // the number of the maze files
    int trapezoid = 0;  // the element of the trapezoid lists
    // The key of the floor's corners, over which the ball moves; transUp names those of the walls,
    // by which the figures are placed.
    String transDown;
    String transUp;
    int width = 640;
    int height = 440;
    bool fourDirections = false;
};

void AddFigure(Registry& config, Screen& screen, const LabBuild& build, const LabGrid& grid,
               const LabTrapezoid& walls, LabCell cell, const char* picture, const char* dirKey,
               const char* offsetKey) {
    // The figure stands at its cell's corner on the wall mapping. A level without the letter
    // leaves the cell at (0, 0), so the figure appears in the first cell.
    const POINT at = walls.Map(grid.CellCorner(cell));
    const String name = Format("gfx\\%s\\%s", build.folder.c_str(), picture);
    RefPtr<Picture> figure = MakeLabCharacter(
        name.c_str(), config.GetInt(ConcatStrings(build.figureKeys.c_str(), dirKey), 0), at.x,
        config.GetPoint(ConcatStrings(build.figureKeys.c_str(), offsetKey), POINT{0, 0}));
    if (!figure) return;
    auto sprite = MakeRef<PictureSprite>(at);
    sprite->SetPicture(figure);
    screen.AddChild(sprite);
}

// Makes the ball's list of film entries, two or four, in the order that FilmEntry numbers them.
// The clips share one frame index, so a change of direction keeps the rolling phase. The index
// takes its frame count from the first clip, or 0 when that has no movie.
RefPtr<FrameList> BallFrames(const LabBuild& build, RefPtr<RollFrameIndex>* index) {
    const char* names[] = {"kula", "kula2", "kula3", "kula4"};
    const int count = build.fourDirections ? 4 : 2;
    RefPtr<FrameVideoPicture> clips[4];
    for (int i = 0; i < count; ++i)
        clips[i] = OpenLabClip(Format("avi\\%s\\%s", build.folder.c_str(), names[i]).c_str());
    *index = MakeRef<RollFrameIndex>(clips[0] && clips[0]->Movie() ? clips[0]->Movie()->FrameCount()
                                                                   : 0);
    RefPtr<FrameList> frames;
    for (int i = 0; i < count; ++i) {
        // A clip that fails to open is replaced by an empty picture, which keeps the later entries
        // at their numbers.
        RefPtr<Picture> entry = clips[i] ? MakeBallPicture(clips[i], *index)
                                         : RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true));
        // A FrameList is constructed with its first entry, so only the later ones go through Add.
        if (!frames)
            frames = MakeRef<FrameList>(entry);
        else
            frames->Add(entry);
    }
    return frames;
}

RefPtr<Picture> FinishPicture(const LabBuild& build) {
    auto film =
        MakeRef<ClockedVideoPicture>(Format("avi\\%s\\finish", build.folder.c_str()).c_str(), false,
                                     false, SurfacePicture::kOpaque, kClipReadAheadMs);
    if (film->Movie()) film->Prepare();
    auto group = MakeRef<PictureGroup>(film, 0);
    // The border is added after the film, shifted by (10, 10); without its bitmap the film stands
    // alone.
    if (RefPtr<BitmapPicture> frame = LoadKeyedPicture(
            Format("gfx\\%s\\frame.bmp", build.folder.c_str()).c_str(), 2, POINT{0, 0}))
        group->Add(MakeRef<OffsetPicture>(POINT{10, 10}, frame), 0);
    return group;
}

// The pictures, board, ball, mask, figures, frame and clock of a level.
void AddBoard(Registry& config, Screen& screen, const LabBuild& build, const LabNames& names,
              TollwenLabScreen* tollwen) {
    // Children added later are drawn above earlier ones, so the background and maze come first.
    const char* folder = build.folder.c_str();
    if (RefPtr<PictureSprite> back =
            MakePictureSprite(POINT{0, 440}, Format("gfx\\%s\\back.bmp", folder).c_str()))
        screen.AddChild(back);
    if (RefPtr<PictureSprite> maze = MakePictureSprite(
            POINT{0, 0}, Format("gfx\\%s\\lab%02d.bmp", folder, build.maze).c_str()))
        screen.AddChild(maze);

    RefPtr<LabGrid> grid = LoadLabLevel(Format("gfx\\%s\\lab%02d.txt", folder, build.maze).c_str(),
                                        build.width, build.height);
    // Without a level file the maze is only a picture.
    if (!grid) return;
    RefPtr<LabTrapezoid> floor = ReadLabTrapezoid(config, build.transDown.c_str(), build.trapezoid,
                                                  build.width, build.height);
    // Two mappings of the same flat board: the mask needs both, the ball only the floor and the
    // figures only the walls.
    RefPtr<LabTrapezoid> walls =
        ReadLabTrapezoid(config, build.transUp.c_str(), build.trapezoid, build.width, build.height);

    RefPtr<SurfacePicture> maskPicture = LoadKeyedPicture(
        Format("gfx\\%s\\mask%02d.bmp", folder, build.maze).c_str(), 0, POINT{0, 0});
    auto mask = MakeRef<MaskSprite>(maskPicture, floor, walls, grid, names);

    RefPtr<RollFrameIndex> index;
    RefPtr<FrameList> frames = BallFrames(build, &index);
    auto sound = MakeRef<SampleSound>(Format("wav\\%s\\kula.wav", folder).c_str(), 100);
    RefPtr<KulaSprite> ball = tollwen
                                  ? RefPtr<KulaSprite>(MakeRef<TollwenKulaSprite>(
                                        config, grid, floor, frames, index, sound, tollwen))
                                  : MakeRef<KulaSprite>(grid, floor, frames, index, sound, names);
    ball->Place();
    // The first edition covers the ball cell by cell; the second draws the
    // whole mask over it.
    if (tollwen) {
        screen.AddChild(ball);
        screen.AddChild(mask);
    } else {
        screen.AddChild(mask);
        screen.AddChild(ball);
    }

    AddFigure(config, screen, build, *grid, *walls, grid->Gerda(), "gerda.bmp", "SrcDir",
              "SrcOffset");
    AddFigure(config, screen, build, *grid, *walls, grid->Kai(), "kai.bmp", "DestDir",
              "DestOffset");

    // Added after the ball and figures so that it covers them once shown; until then it is hidden.
    auto frame = MakeRef<FrameSprite>(POINT{180, 100}, FinishPicture(build), names);
    ShowLabSprite(frame.get(), false);
    screen.AddChild(frame);
}

void AddClock(Registry& config, Screen& screen, const String& keys) {
    const POINT clockPos = config.GetPoint(ConcatStrings(keys.c_str(), "ClockPos"), POINT{0, 0});
    // A position of (0, 0), which is also what a missing key reads as, means that the level has no
    // clock.
    if (!IsZero(clockPos))
        screen.AddChild(MakeRef<ClockSprite>(
            clockPos, config.GetInt(ConcatStrings(keys.c_str(), "ClockHi"), 0) != 0));
}

// Adds the step buttons that the level allows to a fixed set of bits. With a level menu the module
// bar is used, and its set has the additional bit 0x10.
void AddBar(Registry& config, Screen& screen, const LabLevel& level, int y) {
    if (level.levelMenu)
        AddModuleButtonBar(config, screen, StepMask(level) | 0x1C, "lab", y, nullptr);
    else
        AddButtonBar(config, screen, StepMask(level) | 0x0C, "lab", y);
}

}  // namespace

// Builds a level of the first edition. Level 3 uses lab03.bmp, lab03.txt and mask03.bmp from the
// folder "Lab". With the Ambrin key set, the folder becomes "lab03" and the figure keys move to
// that section, while corners, clock and music keep to LAB.
RefPtr<Screen> BuildLabScreen(Registry& config, const LabLevel& level) {
    const int n = level.level;
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    config.SetCurrentSection("\\TROVIK\\LAB\\");
    LabBuild build;
    build.folder = config.GetInt("\\TROVIK\\Ambrin", 0) != 0 ? Format("lab%02d", n) : String("Lab");
    build.figureKeys = Format("\\TROVIK\\%s\\", build.folder.c_str());
    build.maze = n;
    // Levels count from 1 but list elements from 0, so level 1 reads element 0.
    build.trapezoid = n - 1;
    build.transDown = "\\TROVIK\\LAB\\TransDown";
    build.transUp = "\\TROVIK\\LAB\\TransUp";
    AddBoard(config, *screen, build, LabNames{}, nullptr);
    AddClock(config, *screen, "\\TROVIK\\LAB\\");
    AddBar(config, *screen, level, 440);
    AddHelpOverlay(*screen, "lab");
    screen->SetMusic(ModuleMusicName(config, "LAB").c_str(), 93, true);
    return screen;
}

TollwenLabScreen::TollwenLabScreen(Registry& config)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), config_(config) {}

// A finished screen reports code 2 with value 13, whatever the base class would say. Otherwise the
// base's value is dropped for 0, and NormalExit turns a nonzero code into 2; a zero code stays
// zero.
int TollwenLabScreen::GetExitCode(int* value) {
    if (finished_) {
        *value = 13;
        return 2;
    }
    int ignored = 0;
    int code = Screen::GetExitCode(&ignored);
    if (code != 0 && config_.GetInt("\\TROVIK\\LAB\\NormalExit", 0) != 0) code = 2;
    *value = 0;
    return code;
}

TollwenKulaSprite::TollwenKulaSprite(Registry& config, RefPtr<LabGrid> grid,
                                     RefPtr<LabTrapezoid> floor, RefPtr<FrameList> frames,
                                     RefPtr<RollFrameIndex> index, RefPtr<Sound> rollSound,
                                     TollwenLabScreen* screen)
    : KulaSprite(std::move(grid), std::move(floor), std::move(frames), std::move(index),
                 std::move(rollSound), kTollwenNames),
      config_(config),
      screen_(screen) {}

// Picks the entry of BallFrames for a direction. With two films, 1 is horizontal and 0 vertical,
// and equal sizes count as vertical. With four, (5, -2) gives 1, (-5, 2) gives 3, (0, 5) gives 0
// and (0, -5) gives 2.
int TollwenKulaSprite::FilmEntry(POINT v) {
    const bool horizontal =
        std::abs(static_cast<long long>(v.y)) < std::abs(static_cast<long long>(v.x));
    // This key also sets the number of films in BuildTollwenLabScreen. The two readings have to
    // agree, or entry 2 or 3 would be asked of a list of two.
    if (config_.GetInt("4Directions", 0) == 0) return horizontal ? 1 : 0;
    if (horizontal) return v.x < 1 ? 3 : 1;
    return v.y < 1 ? 2 : 0;
}

bool TollwenKulaSprite::CheckGoal() {
    // AddRow stores letters in lower case, so a 'K' in the level file matches as well.
    if (grid_->CellAt(Cell()) != 'k') return false;
    // While goal_ is unset, FrameAtEnd chooses between ending the screen through its exit code and
    // showing the finish film here. The result is true on the goal cell either way.
    if (!goal_) {
        if (config_.GetInt("FrameAtEnd", 0) != 0) {
            // The screen holding the ball outlives it.
            if (screen_) screen_->SetFinished(true);
        } else {
            ShowFinishFrame();
        }
    }
    return true;
}

RefPtr<Screen> BuildTollwenLabScreen(Registry& config, const LabLevel& level) {
    const int n = level.level;
    // Levels come in sets of five: level 13 is set 2, maze 3, and so uses section LAB02 and
    // lab03.bmp. Mazes run from 0 to 4, so the number serves directly as the list element.
    const int set = n / 5;
    const int maze = n % 5;
    auto screen = MakeRef<TollwenLabScreen>(config);
    const String section = Format("\\TROVIK\\LAB%02d\\", set);
    // Must come before the plain keys below, such as LabWidth and 4Directions, which are read from
    // the current section; the ball goes on reading from it later.
    config.SetCurrentSection(section);

    LabBuild build;
    build.folder =
        config.GetInt("\\TROVIK\\Ambrin", 0) != 0 ? Format("lab%02d", n) : Format("Lab\\%02d", set);
    build.figureKeys = section;
    build.maze = maze;
    build.trapezoid = maze;
    build.transDown = ConcatStrings(section.c_str(), "TransDown");
    build.transUp = ConcatStrings(section.c_str(), "TransUp");
    // A missing width or height reads as 0, which ParseLabLevel refuses, so the level would show
    // its pictures without ball or figures.
    build.width = config.GetInt("LabWidth", 0);
    build.height = config.GetInt("LabHeight", 0);
    build.fourDirections = config.GetInt("4Directions", 0) != 0;
    AddBoard(config, *screen, build, kTollwenNames, screen.get());
    AddClock(config, *screen, section);

    const int y = config.GetInt("BasePos", 440);
    // This layout has just a help and an exit button at positions of their own, so there are no
    // step buttons and BasePos has no effect.
    if (config.GetInt("SingleButtonDescritpion", 0) != 0) {
        screen->AddChild(MakeHelpButton(config.GetPoint("HelpButtonPos", POINT{300, 413}), true,
                                        Format("lab\\%02d", set).c_str()));
        screen->AddChild(
            MakeMenuButton(config.GetPoint("ExitButtonPos", POINT{400, 413}), 2, false, true));
    } else {
        AddBar(config, *screen, level, y);
    }
    screen->SetMusic(ModuleMusicName(config, "LAB").c_str(), 93, true);
    return screen;
}
