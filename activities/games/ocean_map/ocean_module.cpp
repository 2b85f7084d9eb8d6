/*
 * Builds the screen of one ocean level from its map file and its registry section. The star,
 * number, treasure and voice are made first because the figure takes them in its constructor.
 * Buoys and fog cells then go both to the screen, as children, and to the figure, which runs the
 * game on them. The opening clue and the first reveal come last, since they need the buoys, the
 * cells and the start position.
 */
#include "activities/games/ocean_map/ocean_module.h"

#include <cstdio>

#include "activities/games/ocean_map/ocean_map_file.h"
#include "activities/games/ocean_map/ocean_screen.h"
#include "engine/config/asset_paths.h"
#include "engine/config/random.h"
#include "engine/config/registry.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr int kFogFrames = 12;

// Names longer than 63 characters are cut.
String Formatted(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return String(name);
}

RefPtr<Picture> OrBlank(RefPtr<Picture> picture) {
    return picture ? picture : RefPtr<Picture>(MakeRef<BlankPicture>(SIZE{0, 0}, true));
}

// Prepared so that it plays from its start, keyed from its first pixel.
RefPtr<Picture> PreparedClip(const char* name) {
    RefPtr<ClockedVideoPicture> clip = OpenNamedClip(name, false, 2, POINT{0, 0}, kClipReadAheadMs);
    if (!clip) return nullptr;
    clip->Prepare();
    SetColorKeyFromPixel(POINT{0, 0}, *clip);
    return clip;
}

RefPtr<StateSprite> NumberedStates(POINT pos, const char* name, int count) {
    auto sprite = MakeRef<StateSprite>(pos, false);
    sprite->SetFrameList(LoadNumberedFrames(name, 0, count, 2));
    sprite->SetState(0);
    return sprite;
}

}  // namespace

RefPtr<Screen> OceanModule::BuildLevelScreen() {
    const int level = CurrentLevel();
    OceanMap map;
    // The map is read before the registry section changes, so a missing file leaves the
    // configuration as it was.
    if (!LoadOceanMap(Formatted("gfx\\ocean\\ocean%02d.txt", level).c_str(), map)) return nullptr;

    Registry& config = Config();
    // The settings read below by bare name, such as "SkarbPos" and "Boje", belong to this section;
    // level 3 uses "\TROVIK\OCEAN03\".
    config.SetCurrentSection(Formatted("\\TROVIK\\OCEAN%02d\\", level));
    SetModuleFolder("OCEAN");
    const bool setupMode = config.GetInt("SetupMode", 0) != 0;
    auto screen = MakeRef<OceanScreen>(config.GetInt("NormalExit", 0) != 0);

    if (RefPtr<PictureSprite> back =
            MakePictureSprite(POINT{0, 0}, Formatted("back%02d.bmp", level).c_str()))
        screen->AddChild(back);

    auto voice = MakeRef<OceanVoice>();
    screen->AddChild(voice);

    const POINT treasureCell = config.GetPoint("SkarbPos", POINT{0, 0});
    auto treasure = MakeRef<OceanTreasure>(treasureCell.x, treasureCell.y, RandomInt(2) + 1);
    // State 0 is the still picture and state 1 the film that OceanTreasure::Find switches to.
    // OrBlank keeps the film at index 1 even when the picture does not load.
    RefPtr<FrameList> treasureFrames = FrameList::FrameListEmpty();
    treasureFrames->Add(OrBlank(LoadKeyedPicture("skarb.bmp", 2, POINT{0, 0})));
    treasureFrames->Add(OrBlank(PreparedClip("gfx\\ocean\\skarb.av")));
    treasure->SetFrameList(treasureFrames);
    treasure->SetState(0);
    treasure->SetOwner(screen.get());
    screen->AddChild(treasure);

    auto clear = MakeRef<OceanClearButton>(POINT{276, 415});
    clear->SetFrameList(LoadButtonFrames("clear", true));
    AddState(*clear, MakeRef<SampleSound>("wav\\common\\clear.wav", 100), 1, -1);
    clear->PreloadSounds();
    screen->AddChild(clear);

    RefPtr<StateSprite> number =
        NumberedStates(config.GetPoint("liczbaPos", POINT{0, 0}), "liczba\\", 9);
    screen->AddChild(number);
    RefPtr<StateSprite> star =
        NumberedStates(config.GetPoint("gwiazdaPos", POINT{0, 0}), "gwiazda\\", 5);
    screen->AddChild(star);

    auto figure = MakeRef<OceanFigure>(star, number, treasure, voice);
    screen->SetFigure(figure);
    // Lets the clear button call Restart on the same figure that the screen steers.
    clear->SetFigure(figure);

    const RegistryValueList buoys = config.GetList("Boje");
    // The order of the list is the order in which the buoys must be reached.
    for (size_t i = 0; i < buoys.size(); ++i) {
        const RegistryValueList entry = NodeAsList(buoys[i].get(), {});
        // Entries may be short: a value past the end is passed as null with 0 as the fallback, so
        // an entry of (4, 7) means column 4, row 7, count 0 and direction 0.
        auto at = [&entry](size_t k) {
            return NodeAsInt(k < entry.size() ? entry[k].get() : nullptr, 0);
        };
        // The count and direction describe the way to this buoy. They are shown while the figure
        // stands on the one before it.
        auto buoy = MakeRef<OceanBuoy>(static_cast<int>(i), at(0), at(1), at(2), at(3));
        buoy->SetFrameList(LoadNumberedFrames("boja\\boja", 0, 3, 2));
        // The first buoy counts as reached from the beginning, so ShowInitialClue finds it and
        // shows the clue for the second.
        if (i == 0)
            buoy->MarkReached();
        else
            buoy->SetState(0);
        screen->AddChild(buoy);
        figure->AddBuoy(buoy);
    }

    RefPtr<FrameList> walking = FrameList::FrameListEmpty();
    // The order must match the frames that OceanFigure::Move picks: 0 down, 1 up, 2 left, 3 right.
    // A clip that does not open leaves an empty picture so the others keep their index.
    for (int i = 0; i < 4; ++i)
        walking->Add(OrBlank(PreparedClip(Formatted("gfx\\ocean\\ludek\\%02d.av", i).c_str())));
    figure->SetFrameList(walking);

    screen->AddChild(MakeMenuButton(POINT{369, 414}, 2, false, true));
    screen->AddChild(MakeHelpButton(POINT{189, 414}, true, "ocean"));
    if (level > FirstLevel()) screen->AddChild(MakePrevButton(POINT{108, 424}, "ocean"));
    if (level < LastLevel()) screen->AddChild(MakeNextButton(POINT{447, 422}, "ocean"));

    screen->AddChild(figure);

    // The fog pictures are shared; every cell keeps its own list of them.
    std::vector<RefPtr<Picture>> fog;
    for (int i = 0; i < kFogFrames; ++i)
        fog.push_back(
            OrBlank(LoadKeyedPicture(Formatted("foog\\a%d.bmp", i).c_str(), 2, POINT{0, 0})));
    // Cells go to the figure row by row, which OceanFigure::CellAt depends on: index 37 is column
    // 5 of row 2.
    for (int index = 0; index < kOceanCells; ++index) {
        const int column = index % kOceanColumns;
        const int row = index / kOceanColumns;
        const OceanCellKind kind = OceanCellKindOf(map.letters[static_cast<size_t>(index)]);
        auto cell = MakeRef<OceanCell>(column, row, kind.passable, kind.foggy);
        RefPtr<FrameList> frames = FrameList::FrameListEmpty();
        for (const RefPtr<Picture>& picture : fog) frames->Add(picture);
        cell->SetFrameList(frames);
        // Open letters begin on frame 11 and the others on frame 0. In setup mode the start cell
        // begins on frame 0 too.
        cell->SetState(kind.open && !(kind.start && setupMode) ? kFogFrames - 1 : 0);
        screen->AddChild(cell);
        figure->AddCell(cell);
        // With several start letters the last one wins.
        if (kind.start) figure->SetStart(column, row);
    }
    // Needs the buoys and the start position, so it must follow both loops.
    figure->ShowInitialClue();
    // In setup mode the fog stays closed until the first move, because Move calls RevealAround
    // itself.
    if (!setupMode) figure->RevealAround(figure->Column(), figure->Row());

    screen->SetMusic(RandomMusicName(config).c_str(), 96, true);
    return screen;
}
