/*
 * Builds and runs the colouring screen: a model, a white copy, a mask at the same place as the
 * copy, a palette and a counter of wrong clicks. A palette click stores the chosen colour; a click
 * on the white copy compares it with the mask's pixel there and either floods the matching areas
 * or lowers the counter. The areas' done flags and the done count change together and decide when
 * the picture is finished. Finishing, resetting and the clear button find sprites on the current
 * screen by name, so the names set here must stay in step.
 */
#include "activities/creative/colour_by_pattern/pattern_screen.h"

#include <cstdio>
#include <fstream>

#include "engine/pictures/flood_fill_surface.h"
#include "engine/pictures/picture_context.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/cursor.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/picture_group.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/kernel/state_folder.h"

namespace {

// Empty: the program's state folder, where its fixed paths go.
std::string g_dumpFolder;

String Format(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return String(text);
}

// A sprite at (563, 37) and a pointer at (600, 50) give (37, 13), the point inside the sprite's
// picture.
POINT Relative(const Sprite& sprite, Cursor& cursor) {
    const POINT pos = sprite.GetPos();
    const POINT at = cursor.GetPos();
    return POINT{at.x - pos.x, at.y - pos.y};
}

RefPtr<SampleSound> LoadedSound(const String& name) {
    auto sound = MakeRef<SampleSound>(name.c_str(), 100);
    sound->Preload();
    return sound;
}

// From the start, also when it is still sounding.
void PlayOnce(const RefPtr<Sound>& sound) {
    if (!sound) return;
    sound->Stop(0);
    sound->Play();
}

RefPtr<Picture> Digit(int value) {
    const String name = Format("gfx\\wzorykolory\\cyfry\\cyfra%02d.bmp", value);
    return LoadKeyedPicture(name.c_str(), 2, POINT{0, 0});
}

// The first picture that loaded starts the group and later ones join it, so a missing file only
// leaves its own part out. The offset is negated for OffsetPicture: (15, 6) is passed on as (-15,
// -6).
void AddTo(RefPtr<PictureGroup>& group, RefPtr<Picture> picture, POINT offset) {
    if (!picture) return;
    RefPtr<Picture> placed = MakeRef<OffsetPicture>(POINT{-offset.x, -offset.y}, picture);
    if (!group) {
        group = MakeRef<PictureGroup>(placed, 0);
    } else {
        group->Add(placed, 0);
    }
}

}  // namespace

void SetPatternDumpFolder(const std::string& folder) { g_dumpFolder = folder; }

WzoryKoloryCounter::WzoryKoloryCounter(POINT pos) : PictureSprite(pos) { Redraw(); }

// Shows 30 as the digits 3 and 0 side by side, and 7 as one digit between those two places.
// Negative values are drawn as 0, and of larger ones only the last two digits appear. SetValue
// alone leaves the old picture up, so callers redraw after it.
void WzoryKoloryCounter::Redraw() {
    RefPtr<PictureGroup> group;
    AddTo(group, LoadPicture("gfx\\wzorykolory\\cyfry\\cyfra_base.bmp", 0), POINT{0, 0});
    const int value = value_ < 0 ? 0 : value_;
    if (value >= 10) {
        AddTo(group, Digit(value / 10 % 10), POINT{15, 6});
        AddTo(group, Digit(value % 10), POINT{35, 6});
    } else {
        AddTo(group, Digit(value), POINT{25, 6});
    }
    picture_ = group;
}

WzoryKoloryPalette::WzoryKoloryPalette(POINT pos, RefPtr<BitmapPicture> picture)
    : PictureSprite(pos), palette_(std::move(picture)) {
    picture_ = palette_;
}

void WzoryKoloryPalette::SetIndicator(RefPtr<PictureSprite> indicator,
                                      RefPtr<BitmapPicture> picture) {
    indicator_ = std::move(indicator);
    indicatorPicture_ = std::move(picture);
}

// A chosen colour of 0 turns the palette off, since the first test then refuses every click. The
// pixel at (0, 0) stands for the background, so the colour in that corner can never be picked.
void WzoryKoloryPalette::PickColour(POINT at) {
    if (chosen_ == 0 || !palette_) return;
    const COLORREF background = ReadSurfacePixel(POINT{0, 0}, *palette_);
    const COLORREF picked = ReadSurfacePixel(at, *palette_);
    // Black (or a point outside) is no colour: it would end all choosing.
    if (picked == background || picked == 0) return;
    chosen_ = picked;
    if (indicatorPicture_) FloodFillSurface(chosen_, POINT{10, 10}, *indicatorPicture_);
}

void WzoryKoloryPalette::OnLButtonDown(Cursor& cursor) { PickColour(Relative(*this, cursor)); }

WzoryKoloryScreen::WzoryKoloryScreen(Registry& config)
    : Screen(SceneAppWidth(), SceneAppHeight(), POINT{0, 0}), config_(config) {}

// Finish sets finished_ under NoAnimMode; it is tested before the children, whose own value is
// thrown away.
int WzoryKoloryScreen::GetExitCode(int* value) {
    if (finished_) {
        *value = 13;
        return 2;
    }
    int ignored = 0;
    int code = Screen::GetExitCode(&ignored);
    if (code != 0 && config_.GetInt("\\TROVIK\\WZORYKOLORY\\NormalExit", 0) != 0) code = 2;
    *value = 0;
    return code;
}

WzoryKoloryColorSprite::WzoryKoloryColorSprite(Registry& config, POINT pos, int n,
                                               RefPtr<BitmapPicture> picture,
                                               std::vector<PatternArea> areas)
    : PictureSpriteBase(pos),
      config_(config),
      n_(n),
      picture_(std::move(picture)),
      areas_(std::move(areas)) {
    SetName("MarquelColorSprite");
    wrong_ = LoadedSound("wav\\WzoryKolory\\zle.wav");
    finished_ = LoadedSound("wav\\WzoryKolory\\ok.wav");
    ranOut_ = LoadedSound("wav\\WzoryKolory\\uuu.wav");
    filled_ = LoadedSound("wav\\WzoryKolory\\fill.wav");
    song_ = LoadedSound(Format("wav\\WzoryKolory\\%02dwav.wav", n));
}

void WzoryKoloryColorSprite::SetParts(RefPtr<WzoryKoloryPalette> palette,
                                      RefPtr<PictureSprite> mask, RefPtr<PictureSprite> pattern,
                                      RefPtr<WzoryKoloryCounter> counter) {
    palette_ = std::move(palette);
    mask_ = std::move(mask);
    pattern_ = std::move(pattern);
    counter_ = std::move(counter);
}

void WzoryKoloryColorSprite::OnLButtonDown(Cursor& cursor) {
    ColourClick(Relative(*this, cursor));
}

void WzoryKoloryColorSprite::Stop() {
    if (song_) song_->Stop(0);
}

// Moves a point from this sprite's coordinates to the mask's by way of the screen. With this
// sprite at (287, 42) and the mask at (280, 40), point (10, 10) reads mask pixel (17, 12). No mask
// or no mask picture gives 0.
COLORREF WzoryKoloryColorSprite::MaskPixel(POINT at) {
    if (!mask_) return 0;
    RefPtr<Picture> mask = mask_->GetPicture();
    if (!mask) return 0;
    const POINT pos = GetPos();
    const POINT maskPos = mask_->GetPos();
    return mask->GetPixel(POINT{pos.x + at.x - maskPos.x, pos.y + at.y - maskPos.y});
}

// The mask tells which colour belongs at a point, while picture_ shows what has been filled so
// far. In setup mode a click records an area and nothing is judged. Otherwise a match fills all
// open areas of that colour, even far from the click, and a miss costs one: from 30, the 30th miss
// reaches 0 and starts the picture again.
void WzoryKoloryColorSprite::ColourClick(POINT at) {
    if (!picture_) return;
    if (config_.GetInt("\\TROVIK\\WZORYKOLORY\\SetupMode", 0) == 1) {
        RecordArea(at);
        return;
    }
    const COLORREF chosen = palette_ ? palette_->Chosen() : 0;
    if (MaskPixel(at) == chosen) {
        for (PatternArea& area : areas_) {
            // Each area's own point is looked up in the mask, so area.colour serves for painting
            // and not for the comparison. Skipping done areas keeps done_ from counting one twice.
            if (area.done || MaskPixel(POINT{area.x, area.y}) != chosen) continue;
            FloodFillSurface(area.colour, POINT{area.x, area.y}, *picture_);
            area.done = true;
            ++done_;
            PlayOnce(filled_);
        }
        // This also runs when nothing new was filled, so a right click on a completed picture
        // finishes it again.
        CompletionTest();
        return;
    }
    if (!counter_) return;
    counter_->SetValue(counter_->Value() - 1);
    counter_->Redraw();
    if (counter_->Value() <= 0) {
        PlayOnce(ranOut_);
        ResetPicture();
    } else {
        PlayOnce(wrong_);
    }
}

// Blackens each area it records, so a second click there meets the black test and adds no
// duplicate line. The caller has already checked picture_.
void WzoryKoloryColorSprite::RecordArea(POINT at) {
    if (ReadSurfacePixel(at, *picture_) == 0) return;
    const std::string name = Format("data%02d.out", n_).c_str();
    // No separator is added to g_dumpFolder, so the folder must end with one.
    const std::string path = g_dumpFolder.empty() ? StateFilePath("\\" + name) : g_dumpFolder + name;
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << PatternDumpLine(at.x, at.y, MaskPixel(at));
    FloodFillSurface(RGB(0, 0, 0), at, *picture_);
}

void WzoryKoloryColorSprite::CompletionTest() {
    const int total = static_cast<int>(areas_.size());
    // A picture whose areas could not be read cannot be finished.
    if (total == 0) return;
    // With 12 areas and 2 free, 10 done areas finish the picture. The equality test still lets a
    // full picture finish when the setting is negative.
    const int free = config_.GetInt(Format("\\TROVIK\\WZORYKOLORY\\FreePixels%02d", n_), 0);
    // One click may fill several areas: all but `free` done is enough.
    if (done_ >= total - free || done_ == total) Finish();
}

// With NoAnimMode the screen is only flagged, and GetExitCode then reports it. Otherwise the three
// pictures are sent back, the animation is placed at the model and at the white copy, and the song
// starts. A missing animation leaves out just the two new sprites; the song and the final sound
// still play.
void WzoryKoloryColorSprite::Finish() {
    RefPtr<Screen> screen = SceneCurrentScreen();
    if (config_.GetInt("\\TROVIK\\WZORYKOLORY\\NoAnimMode", 0) != 0) {
        if (auto* own = dynamic_cast<WzoryKoloryScreen*>(screen.get())) own->SetFinished();
        return;
    }
    if (!screen) return;
    RefPtr<SurfacePicture> anim = OpenKeyedPicture(
        0, Format("avi\\wzorykolory\\anim%02d", n_).c_str(), POINT{0, 0}, kClipReadAheadMs);
    const POINT offset = config_.GetPoint(Format("\\trovik\\wzorykolory\\moverel%02d", n_), POINT{0, 0});
    // A finished picture finished again shows one animation, not two.
    screen->RemoveByName("SimpleSprite2");
    screen->RemoveByName("SimpleSprite3");
    for (const char* name : {"MarquelColorSprite", "MarquelMaskaSprite", "SimpleSprite1"}) {
        if (RefPtr<Sprite> sprite = screen->FindByName(name)) screen->SendToBack(sprite.get());
    }
    if (anim) {
        // The setting shifts both copies alike: a model at (17, 42) with offset (5, -3) puts the
        // left one at (22, 39).
        const POINT patternPos = pattern_ ? pattern_->GetPos() : GetPos();
        const POINT whitePos = GetPos();
        auto left = MakeRef<PictureSprite>(POINT{patternPos.x + offset.x, patternPos.y + offset.y});
        left->SetPicture(anim);
        left->SetName("SimpleSprite2");
        auto right = MakeRef<PictureSprite>(POINT{whitePos.x + offset.x, whitePos.y + offset.y});
        right->SetPicture(anim);
        right->SetName("SimpleSprite3");
        screen->AddChild(left);
        screen->AddChild(right);
    }
    if (song_) {
        song_->Play();
        song_->SetLoop(0, -1);
    }
    PlayOnce(finished_);
}

// Undoes what Finish put on the screen, then floods each area white from its point. The flags and
// done_ are cleared together, since CompletionTest relies on their agreement. The palette keeps
// its chosen colour.
void WzoryKoloryColorSprite::ResetPicture() {
    Stop();
    if (RefPtr<Screen> screen = SceneCurrentScreen()) {
        screen->RemoveByName("SimpleSprite2");
        screen->RemoveByName("SimpleSprite3");
        // The mask is raised before the white picture because both share one position and the
        // white one has to be seen.
        for (const char* name : {"MarquelMaskaSprite", "MarquelColorSprite", "SimpleSprite1"}) {
            if (RefPtr<Sprite> sprite = screen->FindByName(name)) screen->BringToFront(sprite.get());
        }
    }
    for (PatternArea& area : areas_) {
        if (picture_) FloodFillSurface(RGB(255, 255, 255), POINT{area.x, area.y}, *picture_);
        area.done = false;
    }
    done_ = 0;
    if (counter_) {
        counter_->SetValue(kPatternCounterStart);
        counter_->Redraw();
    }
}

WzoryKoloryClearButton::WzoryKoloryClearButton(POINT pos) : Button(pos) {
    SetFrameList(LoadButtonFrames("gfx\\common\\clear", true));
    AddState(*this, MakeRef<SampleSound>("wav\\common\\repeat.wav", 100), 1, -1);
    PreloadSounds();
}

void WzoryKoloryClearButton::OnLButtonDown(Cursor& cursor) {
    if (RefPtr<Screen> screen = SceneCurrentScreen()) {
        if (auto* white =
                dynamic_cast<WzoryKoloryColorSprite*>(screen->FindByName("MarquelColorSprite").get()))
            white->ResetPicture();
    }
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
    Button::OnLButtonDown(cursor);
}

// The picture number selects the files: 3 gives podklad03, kolor03, maska03, biale03, 03.txt and
// paleta03.bmp.
RefPtr<Screen> BuildWzoryKoloryScreen(Registry& config, const PatternPage& page) {
    const int n = page.n;
    config.SetCurrentSection("\\TROVIK\\WZORYKOLORY");
    auto screen = MakeRef<WzoryKoloryScreen>(config);
    if (auto back = MakePictureSprite(POINT{0, 0}, "gfx\\wzorykolory\\back.bmp"))
        screen->AddChild(back);

    const POINT pos1 = config.GetPoint("\\TROVIK\\WZORYKOLORY\\Sprite_1_Pos", POINT{17, 42});
    const POINT pos2 = config.GetPoint("\\TROVIK\\WZORYKOLORY\\Sprite_2_Pos", POINT{287, 42});
    const String underlay = Format("gfx\\wzorykolory\\podklad%02d", n);
    if (auto sprite = MakePictureSprite(pos1, underlay.c_str())) screen->AddChild(sprite);
    if (auto sprite = MakePictureSprite(pos2, underlay.c_str())) screen->AddChild(sprite);

    auto pattern = MakeRef<PictureSprite>(pos1);
    pattern->SetPicture(LoadPicture(Format("gfx\\wzorykolory\\kolor%02d", n).c_str(), 0));
    pattern->SetName("SimpleSprite1");
    screen->AddChild(pattern);

    auto mask = MakeRef<PictureSprite>(pos2);
    mask->SetPicture(
        LoadBitmapPicture(Format("gfx\\wzorykolory\\maska%02d", n).c_str(), true, 0, false));
    mask->SetName("MarquelMaskaSprite");
    screen->AddChild(mask);

    // A level file that is missing or broken leaves the picture without areas.
    std::vector<PatternArea> areas =
        ReadPatternFile(Format("gfx\\wzorykolory\\%02d.txt", n).c_str()).value_or(std::vector<PatternArea>{});
    auto white = MakeRef<WzoryKoloryColorSprite>(
        config, pos2, n,
        LoadBitmapPicture(Format("gfx\\wzorykolory\\biale%02d", n).c_str(), true, 0, false),
        std::move(areas));
    screen->AddChild(white);

    auto palette = MakeRef<WzoryKoloryPalette>(
        config.GetPoint("\\TROVIK\\WZORYKOLORY\\PalettePos", POINT{563, 37}),
        LoadBitmapPicture(Format("gfx\\wzorykolory\\paleta%02d.bmp", n).c_str(), true, 0, false));
    screen->AddChild(palette);
    RefPtr<BitmapPicture> indicatorPicture =
        LoadBitmapPicture("gfx\\wzorykolory\\kolor.bmp", true, 0, false);
    auto indicator =
        MakeRef<PictureSprite>(config.GetPoint("\\TROVIK\\WZORYKOLORY\\PaletteKolorPos", POINT{569, 45}));
    indicator->SetPicture(indicatorPicture);
    screen->AddChild(indicator);
    // The palette gets the same picture object the indicator shows, so flooding it changes what is
    // on the screen.
    palette->SetIndicator(indicator, indicatorPicture);

    auto counter =
        MakeRef<WzoryKoloryCounter>(config.GetPoint("\\TROVIK\\WZORYKOLORY\\CounterPos", POINT{246, 0}));
    screen->AddChild(counter);
    white->SetParts(palette, mask, pattern, counter);

    screen->AddChild(MakeRef<WzoryKoloryClearButton>(
        config.GetPoint("\\TROVIK\\WZORYKOLORY\\ClearPos", POINT{440, 426})));

    // Picture 1 of 1 to 10 gets only the next step, picture 5 both, and a range of one picture
    // neither.
    const int steps = (n > page.first ? kBarPrev : 0) | (n < page.last ? kBarNext : 0);
    // The three layouts exclude each other: separate help and menu buttons without step buttons, a
    // bar without a back button, or the module bar with one.
    if (config.GetInt("\\TROVIK\\WZORYKOLORY\\SingleButtonDescritpion", 0) != 0) {
        screen->AddChild(MakeHelpButton(
            config.GetPoint("\\TROVIK\\WzoryKolory\\HelpButtonPos", POINT{300, 413}), true,
            "WzoryKolory"));
        screen->AddChild(MakeMenuButton(
            config.GetPoint("\\TROVIK\\WzoryKolory\\ExitButtonPos", POINT{400, 413}), 2, false, true));
    } else if (config.GetInt("\\TROVIK\\WZORYKOLORY\\NoBackButton", 0) != 0) {
        AddButtonBar(config, *screen, steps | kBarHelp | kBarMenu, "wzorykolory", 413);
    } else {
        AddModuleButtonBar(config, *screen, steps | kBarHelp | kBarMenu | kBarBack, "wzorykolory",
                           413, nullptr);
    }
    screen->SetMusic(ModuleMusicName(config, "WzoryKolory").c_str(), 91, true);
    return screen;
}
