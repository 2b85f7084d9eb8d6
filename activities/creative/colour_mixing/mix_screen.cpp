/*
 * Runs the paint-mixing screen, where the pointer's shape carries the colour. A colour button sets
 * the shape, a field notes it when the pointer enters, and a release over the field compares the
 * noted shape with the number the field accepts. The screen counts the accepted fields and swaps
 * the film and the help button for one another, at the call of the mode buttons or when the film
 * ends. Fields and buttons hold the screen weakly, because the screen holds them as its children.
 */
#include "activities/creative/colour_mixing/mix_screen.h"

#include <cstdio>

#include "engine/config/asset_paths.h"
#include "engine/config/registry_values.h"
#include "engine/video/movie_picture.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/cursor.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr const char* kHelpName = "HelpSprite";
constexpr const char* kFilmName = "Movie";

String Numbered(const char* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number);
    return String(buffer);
}

RefPtr<Sound> Preloaded(const char* name) {
    RefPtr<Sound> sound = MakeRef<SampleSound>(name, 100);
    sound->Preload();
    return sound;
}

RefPtr<Picture> FieldPicture(int index, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "paleta_%02d_%02d", index, frame);
    return LoadKeyedPicture(name, 2, POINT{0, 0});
}

RefPtr<Button> MakeMixHelpButton() {
    RefPtr<Button> help = MakeHelpButton(POINT{240, 410}, true, "mix");
    help->SetName(kHelpName);
    return help;
}

}  // namespace

int CursorShapeCount(Cursor& cursor) {
    auto* shapes = dynamic_cast<FrameSource*>(cursor.GetPicture().get());
    return shapes ? shapes->Count() : 1;
}

MixScreen::MixScreen(int width, int height, int coloursCount, POINT filmAt)
    : Screen(width, height, POINT{0, 0}), coloursCount_(coloursCount), filmAt_(filmAt) {}

// Film and help button take turns: the button is removed by name before the film is added, and
// filmShown_ keeps a second call from stacking another film.
void MixScreen::ShowFilm() {
    if (filmShown_) return;
    RemoveByName(kHelpName);
    auto film = MakeRef<MoviePicture>("avi\\mix\\movie.av", false, 5000, -1);
    film->Prepare();
    film_ = MakeRef<PictureSprite>(filmAt_);
    film_->SetName(kFilmName);
    film_->SetPicture(film);
    AddOnTop(film_);
    filmShown_ = true;
}

void MixScreen::EndFilm() {
    if (!filmShown_) return;
    filmShown_ = false;
    RemoveByName(kFilmName);
    film_ = nullptr;
    AddChild(MakeMixHelpButton());
}

// Testing for exactly 3 cheers once; a fourth field raises the count in silence. The member keeps
// a reference to the sound after the call returns.
void MixScreen::CountAccepted() {
    if (++accepted_ != 3) return;
    bravo_ = Preloaded("wav\\mix\\brawo.wav");
    bravo_->Play();
}

void MixScreen::OnLButtonUp(Cursor& cursor) {
    cursor.SetShape(0);
    Screen::OnLButtonUp(cursor);
}

void MixScreen::Update() {
    Screen::Update();
    if (paused_ || !active_ || !filmShown_ || !film_) return;
    RefPtr<Picture> picture = film_->GetPicture();
    // A film without a picture counts as ended, so the help button still comes back.
    if (!picture || picture->IsFinished()) EndFilm();
}

MixSprite::MixSprite(POINT pos, MixScreen& screen, int index, int accepted)
    : PictureSprite(pos),
      screen_(WeakRef::FromObject(&screen)),
      index_(index),
      accepted_(accepted),
      ok_(Preloaded("wav\\mix\\ok.wav")),
      no_(Preloaded("wav\\mix\\nie.wav")),
      disc_(Preloaded("wav\\mix\\disc.wav")) {
    SetPicture(FieldPicture(index, 0));
}

// The shape is noted here because MixScreen::OnLButtonUp sets it to 0 before passing the release
// on.
void MixSprite::OnMouseEnter(Cursor& cursor) { enteredShape_ = cursor.GetShape(); }

void MixSprite::OnLButtonUp(Cursor& cursor) { MixDrop(cursor); }

void MixSprite::MixDrop(Cursor& cursor) {
    // A field that is done only plays its sound, so CountAccepted cannot count it twice.
    if (done_) {
        disc_->Play();
        return;
    }
    RefPtr<MixScreen> screen = screen_.LockRef<MixScreen>();
    const int colours = screen ? screen->ColoursCount() : 0;
    // The last ColoursCount shapes of the cursor are the colours, numbered from 1. With 10 shapes
    // and 6 colours, 3 is subtracted, so shape 6 is colour 3 and the plain shape 0 gives -3, below
    // the colour numbers.
    const int carried = enteredShape_ - (CursorShapeCount(cursor) - 1 - colours);
    if (carried != accepted_) {
        no_->Play();
        return;
    }
    SetPicture(FieldPicture(index_, 1));
    done_ = true;
    ok_->Play();
    if (screen) screen->CountAccepted();
}

MixColourButton::MixColourButton(POINT pos, MixScreen& screen, int index)
    : Button(pos), screen_(WeakRef::FromObject(&screen)), index_(index) {
    SetFrameList(LoadButtonFrames(Numbered("kolor%02d_", index).c_str(), true));
}

void MixColourButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<MixScreen> screen = screen_.LockRef<MixScreen>();
    // The shape is counted back from the end: with 10 shapes and 6 colours, button 2 sets shape 6,
    // which MixDrop reads as colour 3. Button indexes thus run one below colour numbers.
    const int colours = screen ? screen->ColoursCount() : 0;
    // A shape the cursor does not have is ignored by it.
    cursor.SetShape(CursorShapeCount(cursor) + index_ - colours);
}

void MixColourButton::OnLButtonUp(Cursor& cursor) {
    cursor.SetShape(0);
    Button::OnLButtonUp(cursor);
}

MixModeButton::MixModeButton(POINT pos, MixScreen& screen, int mode)
    : Button(pos),
      screen_(WeakRef::FromObject(&screen)),
      mode_(mode),
      hoverSound_(Preloaded(Numbered("wav\\mix\\play%02d.wav", mode).c_str())) {
    SetFrameList(LoadButtonFrames("nr_", true));
}

// The base class handles the press last, after the film has changed and this button has been noted
// as current. A film that runs out by itself leaves the current button as it was.
void MixModeButton::OnLButtonDown(Cursor& cursor) {
    if (RefPtr<MixModeButton> other = other_.LockRef<MixModeButton>()) other->SetStateIfEnabled(0);
    if (RefPtr<MixScreen> screen = screen_.LockRef<MixScreen>()) {
        if (mode_ == 1)
            screen->ShowFilm();
        else
            screen->EndFilm();
        screen->SetCurrentModeButton(RefPtr<MixModeButton>(this));
    }
    Button::OnLButtonDown(cursor);
}

void MixModeButton::OnLButtonUp(Cursor& cursor) {
    cursor.SetShape(0);
    Button::OnLButtonUp(cursor);
}

void MixModeButton::OnMouseEnter(Cursor& cursor) {
    RefPtr<MixScreen> screen = screen_.LockRef<MixScreen>();
    if (screen && !screen->FilmShown()) hoverSound_->Play();
    Button::OnMouseEnter(cursor);
}

void MixModeButton::OnMouseLeave(Cursor& cursor) {
    Button::OnMouseLeave(cursor);
    RefPtr<MixScreen> screen = screen_.LockRef<MixScreen>();
    // Set after the base class has handled the leave, so that the current button is in state 2
    // once the pointer is gone.
    if (screen && screen->CurrentModeButton().get() == this) SetStateIfEnabled(2);
}

RefPtr<Screen> BuildMixScreen(Registry& config) {
    // Section and module folder come first: the short keys and bare picture names below carry no
    // path of their own.
    config.SetCurrentSection("\\TROVIK\\MIX");
    SetModuleFolder("MIX");
    const POINT filmAt = config.GetPoint("Back2Pos", POINT{0, 0});

    auto screen = MakeRef<MixScreen>(SceneAppWidth(), SceneAppHeight(),
                                     config.GetInt("\\TROVIK\\MIX\\ColoursCount", 0), filmAt);
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);
    if (RefPtr<PictureSprite> back2 = MakePictureSprite(filmAt, "back2")) screen->AddChild(back2);

    const RegistryValueList fields = config.GetList("FillPositions");
    for (size_t i = 0; i < fields.size(); ++i) {
        const int index = static_cast<int>(i);
        // The list position ties a field together: entry 2 reads mixSprite02 and shows
        // paleta_02_00, then paleta_02_01 once done.
        const int accepted = config.GetInt(Numbered("mixSprite%02d", index), 0);
        screen->AddChild(MakeRef<MixSprite>(NodeAsPoint(fields[i].get(), POINT{0, 0}), *screen,
                                            index, accepted));
    }

    // Missing points leave their mode buttons out.
    const RegistryValueList modes = config.GetList("ChangeModeButtonsPositions");
    RefPtr<MixModeButton> modeButtons[2];
    // The first point belongs to mode 0, which stops the film, and the second to mode 1; further
    // points are ignored.
    for (int m = 0; m < 2 && m < static_cast<int>(modes.size()); ++m) {
        modeButtons[m] = MakeRef<MixModeButton>(
            NodeAsPoint(modes[static_cast<size_t>(m)].get(), POINT{0, 0}), *screen, m);
        screen->AddChild(modeButtons[m]);
    }
    if (modeButtons[0] && modeButtons[1]) {
        modeButtons[0]->SetOther(*modeButtons[1]);
        modeButtons[1]->SetOther(*modeButtons[0]);
    }

    const RegistryValueList colours = config.GetList("ButtonsPositions");
    for (size_t i = 0; i < colours.size(); ++i)
        screen->AddChild(MakeRef<MixColourButton>(NodeAsPoint(colours[i].get(), POINT{0, 0}),
                                                  *screen, static_cast<int>(i)));

    screen->AddChild(MakeMixHelpButton());
    screen->AddChild(MakeMenuButton(POINT{466, 410}, 1, false, true));
    screen->SetMusic(ModuleMusicName(config, "MIX").c_str(), 100, true);
    // This must follow the adding of the help button, which ShowFilm removes by name; the other
    // way round, both would be there at once.
    screen->ShowFilm();
    return screen;
}
