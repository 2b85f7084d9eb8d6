/*
 * Runs a screen of musical characters in two modes. In mode 0 a click on a character plays its
 * tune; in mode 1 the characters circle, and the game button plays the tune of one not yet found,
 * which the player must then click. The screen's guess holds the index looked for, or -1 when
 * clicks do not count: the game button sets it, and GuessRight or GuessWrong clears it. After the
 * last find, the screen's Update waits for that character's sound to end and then plays a cheer.
 */
#include "activities/creative/playing_characters/muzyka_grajki.h"

#include <cmath>
#include <cstdio>

#include "engine/config/asset_paths.h"
#include "engine/display/draw_engine.h"
#include "engine/pictures/picture_context.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "platform/crt/crt_rand.h"

namespace {

constexpr const char* kMenuSoundKey = "\\TROVIK\\MuzykaGrajki\\MenuSound";
constexpr double kCentreX = 380;
constexpr double kCentreY = 230;
constexpr double kRadius = 160;
constexpr double kDegreesPerUpdate = 0.1;

String Numbered(const char* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, number);
    return String(buffer);
}

RefPtr<Sound> Preloaded(const String& name) {
    RefPtr<Sound> sound = MakeRef<SampleSound>(name.c_str(), 100);
    sound->Preload();
    return sound;
}

// A frame that does not open keeps its place as an empty picture.
RefPtr<Picture> KeyedFrame(const String& name) {
    if (RefPtr<SurfacePicture> picture =
            OpenKeyedPicture(2, name.c_str(), POINT{0, 0}, kClipReadAheadMs))
        return picture;
    return MakeRef<BlankPicture>(SIZE{0, 0}, true);
}

// Keeps a frame's number in place when its picture did not load, as the states are chosen by
// number.
RefPtr<Picture> PlainFrame(RefPtr<Picture> picture) {
    if (picture) return picture;
    return MakeRef<BlankPicture>(SIZE{0, 0}, true);
}

void ForgetFrames() {
    if (DrawEngine* engine = TheDrawEngine()) engine->ForgetFrames();
}

}  // namespace

// The reference to the screen is weak because the screen holds its characters, and a strong one
// would keep both alive for good.
GrajkiCharacter::GrajkiCharacter(MuzykaGrajkiScreen& screen, int index)
    : HoverCountButton(POINT{0, 0}, 100),
      screen_(WeakRef::FromObject(&screen)),
      index_(index),
      tune_(Preloaded(Numbered("dzwieki\\%02d.wav", index))),
      name_(Preloaded(Numbered("dzwieki\\name%02d.wav", index))),
      found_(Preloaded(Numbered("dzwieki\\ok\\ok%02d.wav", index))),
      wrong_(Preloaded(Numbered("dzwieki\\no\\no%02d.wav", index))),
      angle_(60.0 * index),
      homeAngle_(60.0 * index) {
    // The order gives the state numbers: 0 at rest, 1 while the tune plays, 2 under the pointer.
    auto frames = MakeRef<FrameList>(KeyedFrame(Numbered("postaci\\%02d\\state_00", index)));
    frames->Add(KeyedFrame(Numbered("gfx\\muzykagrajki\\postaci\\%02d\\state_01.av", index)));
    frames->Add(KeyedFrame(Numbered("gfx\\muzykagrajki\\postaci\\%02d\\state_02", index)));
    SetFrameList(frames);
    // Needs the frames set above, since the place depends on the picture's size.
    SetPos(CirclePosition(homeAngle_));
}

// Sine gives x and cosine gives y, so angle 0 is straight below the centre and growing angles move
// to the right first. The picture's middle is at (380, 390) for angle 0 and at (539, 230) for
// angle 90, with fractions cut off. Half the picture's size is then subtracted to get its corner.
POINT GrajkiCharacter::CirclePosition(double angle) {
    // The program's circle uses 3.14 for pi.
    const double theta = angle * 3.14 * 0.005555555555555556;
    int w = 0;
    int h = 0;
    GetSize(&w, &h);
    return POINT{static_cast<int>(std::trunc(std::sin(theta) * kRadius)) +
                     static_cast<int>(kCentreX) - w / 2,
                 static_cast<int>(std::trunc(std::cos(theta) * kRadius)) +
                     static_cast<int>(kCentreY) - h / 2};
}

void GrajkiCharacter::Update() {
    HoverCountButton::Update();
    if (moving_) {
        SetPos(CirclePosition(angle_));
        // At 0.1 degrees a call, a full turn takes 3600 calls.
        angle_ += kDegreesPerUpdate;
    } else if (playing_ && !tune_->IsPlaying()) {
        // Reached when the tune has run out or another character's click has stopped it.
        SetState(0);
        playing_ = false;
    }
}

void GrajkiCharacter::OnMouseEnter(Cursor& cursor) {
    HoverCountButton::OnMouseEnter(cursor);
    if (moving_) return;
    // The name is not spoken over the character's own tune.
    if (!tune_->IsPlaying()) name_->Play();
    SetState(2);
}

void GrajkiCharacter::OnMouseLeave(Cursor& cursor) {
    HoverCountButton::OnMouseLeave(cursor);
    if (!moving_ && tune_->IsPlaying()) SetState(1);
}

void GrajkiCharacter::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    RefPtr<MuzykaGrajkiScreen> screen = screen_.LockRef<MuzykaGrajkiScreen>();
    if (!screen) return;
    // While the characters circle, a click is an answer, and with no guess open it does nothing.
    if (moving_) {
        if (screen->Guess() < 0) return;
        if (screen->Guess() == index_)
            screen->GuessRight(index_);
        else
            screen->GuessWrong(index_);
        return;
    }
    // Includes this character's own tune, so that one tune at most is heard from the characters.
    for (const RefPtr<GrajkiCharacter>& other : screen->Characters()) other->Tune()->Stop(0);
    tune_->Play();
    playing_ = true;
}

GrajkiGameButton::GrajkiGameButton(MuzykaGrajkiScreen& screen)
    : Button(POINT{272, 108}), screen_(WeakRef::FromObject(&screen)), iha_(Preloaded("iha.wav")) {
    auto frames =
        MakeRef<FrameList>(PlainFrame(LoadBitmapPicture("przyciski\\gram00", true, 0, true)));
    frames->Add(PlainFrame(LoadBitmapPicture("przyciski\\gram01", true, 0, true)));
    frames->Add(
        PlainFrame(OpenPicture(0, "gfx\\muzykagrajki\\przyciski\\gram02.av", kClipReadAheadMs)));
    SetFrameList(frames);
}

void GrajkiGameButton::OnLButtonDown(Cursor& cursor) {
    Button::OnLButtonDown(cursor);
    RefPtr<MuzykaGrajkiScreen> screen = screen_.LockRef<MuzykaGrajkiScreen>();
    if (!screen) return;
    // Must come before the draw, because with every character found the loop below would never
    // end.
    if (AllFound()) {
        screen->SetGuess(-1);
        return;
    }
    // Draws again until the index is one not yet found. A press while a guess is open replaces
    // both the tune and the index looked for.
    int index = CrtRand() % kGrajkiCharacters;
    while (found_[static_cast<size_t>(index)]) index = CrtRand() % kGrajkiCharacters;
    // The replaced tune stops when its last reference goes.
    tune_ = Preloaded(Numbered("dzwieki\\%02d.wav", index));
    tune_->Play();
    tune_->SetLoop(0, -1);
    screen->SetGuess(index);
}

void GrajkiGameButton::OnLButtonUp(Cursor& cursor) {
    Button::OnLButtonUp(cursor);
    // Set after the base call, so that the playing frame stays for as long as the tune sounds.
    if (TunePlaying()) SetState(2);
}

void GrajkiGameButton::OnMouseLeave(Cursor& cursor) {
    Button::OnMouseLeave(cursor);
    if (TunePlaying()) SetState(2);
}

void GrajkiGameButton::StopTune() {
    // There is no tune before the first draw.
    if (tune_) tune_->Stop(0);
    SetState(0);
}

bool GrajkiGameButton::TunePlaying() { return tune_ && tune_->IsPlaying(); }

void GrajkiGameButton::ClearFound() {
    found_.fill(false);
    foundCount_ = 0;
}

// An index already found or out of range is ignored, so foundCount_ stays equal to the number of
// set flags.
void GrajkiGameButton::MarkFound(int index) {
    if (index < 0 || index >= kGrajkiCharacters || found_[static_cast<size_t>(index)]) return;
    found_[static_cast<size_t>(index)] = true;
    ++foundCount_;
}

bool GrajkiGameButton::IsFound(int index) const {
    return index >= 0 && index < kGrajkiCharacters && found_[static_cast<size_t>(index)];
}

GrajkiModeButton::GrajkiModeButton(MuzykaGrajkiScreen& screen, int mode)
    : HoverCountButton(mode == 0 ? POINT{41, 106} : POINT{46, 238}, 100),
      screen_(WeakRef::FromObject(&screen)),
      mode_(mode) {
    SetFrameList(LoadButtonFrames(mode == 0 ? "przyciski\\button1" : "przyciski\\button2", true));
    AddState(*this, Preloaded(mode == 0 ? "button1.wav" : "button2.wav"), 1, -1);
}

void GrajkiModeButton::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    if (RefPtr<MuzykaGrajkiScreen> screen = screen_.LockRef<MuzykaGrajkiScreen>())
        screen->SetMode(mode_);
}

MuzykaGrajkiScreen::MuzykaGrajkiScreen(Registry& config, int width, int height)
    : Screen(width, height, POINT{0, 0}), config_(config) {}

void MuzykaGrajkiScreen::SetHelpSound(const char* name) {
    if (helpButton_) AddState(*helpButton_, Preloaded(name), 2, -1);
}

void MuzykaGrajkiScreen::SinkGameButton() {
    if (gameButton_) SendToBack(gameButton_.get());
}

// A mode other than 0 sets the characters moving, but only 1 starts a game. A cheer still waiting
// from the last game is dropped. Starting a game forgets the characters found so far, and leaving
// it closes an open guess.
void MuzykaGrajkiScreen::SetMode(int mode) {
    cheerPending_ = false;
    for (const RefPtr<GrajkiCharacter>& c : characters_) c->SetMoving(mode != 0);
    if (mode == 1) {
        SetHelpSound("wav\\MuzykaGrajki\\help01.wav");
        if (gameButton_) {
            BringToFront(gameButton_.get());
            gameButton_->ClearFound();
        }
        // A character's own tune would otherwise sound together with the one to be guessed.
        for (const RefPtr<GrajkiCharacter>& c : characters_) c->Tune()->Stop(0);
    } else {
        SetHelpSound("wav\\MuzykaGrajki\\help00.wav");
        if (gameButton_ && gameButton_->TunePlaying()) gameButton_->StopTune();
        SinkGameButton();
        guess_ = -1;
    }
    ForgetFrames();
}

void MuzykaGrajkiScreen::GuessRight(int index) {
    if (index < 0 || index >= static_cast<int>(characters_.size())) return;
    characters_[static_cast<size_t>(index)]->FoundSound()->Play();
    // Further clicks on the circling characters are ignored until the game button draws again.
    guess_ = -1;
    if (!gameButton_) return;
    gameButton_->StopTune();
    // Marked before AllFound is asked, so that the last character counts.
    gameButton_->MarkFound(index);
    if (!gameButton_->AllFound()) return;
    gameButton_->Iha()->Play();
    SinkGameButton();
    ForgetFrames();
    lastFound_ = index;
    // Update plays the cheer later, once the found sound started above has ended.
    cheerPending_ = true;
}

// The character is not marked as found, so its tune can be drawn again.
void MuzykaGrajkiScreen::GuessWrong(int index) {
    if (index < 0 || index >= static_cast<int>(characters_.size())) return;
    characters_[static_cast<size_t>(index)]->WrongSound()->Play();
    if (gameButton_) gameButton_->StopTune();
    guess_ = -1;
}

void MuzykaGrajkiScreen::Start() {
    Screen::Start();
    // The flag in the registry keeps the greeting to the first start; later starts with the flag
    // set are silent.
    if (config_.GetInt(kMenuSoundKey, 0) != 0) return;
    greeting_ = Preloaded("wav\\MuzykaGrajki\\powita.wav");
    greeting_->Play();
    config_.SetInt(kMenuSoundKey, 1);
}

void MuzykaGrajkiScreen::Update() {
    Screen::Update();
    if (paused_ || !active_) return;
    if (!cheerPending_ || lastFound_ < 0 || lastFound_ >= static_cast<int>(characters_.size()))
        return;
    if (characters_[static_cast<size_t>(lastFound_)]->FoundSound()->IsPlaying()) return;
    // Picks one of hura00 to hura03; clearing cheerPending_ afterwards makes it play once.
    cheer_ = Preloaded(Numbered("wav\\MuzykaGrajki\\hura%02d.wav", CrtRand() % 4));
    cheer_->Play();
    cheerPending_ = false;
}

RefPtr<Screen> BuildMuzykaGrajkiScreen(Registry& config) {
    config.SetCurrentSection("\\TROVIK\\MuzykaGrajki");
    SetModuleFolder("MuzykaGrajki");

    auto screen = MakeRef<MuzykaGrajkiScreen>(config, SceneAppWidth(), SceneAppHeight());
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back")) screen->AddChild(back);

    for (int i = 0; i < kGrajkiCharacters; ++i) {
        auto character = MakeRef<GrajkiCharacter>(*screen, i);
        screen->AddChild(character);
        // The order of adding must match the index, since GuessRight and GuessWrong look
        // characters up by it.
        screen->AddCharacter(character);
    }
    screen->AddChild(MakeRef<GrajkiModeButton>(*screen, 0));
    screen->AddChild(MakeRef<GrajkiModeButton>(*screen, 1));

    auto game = MakeRef<GrajkiGameButton>(*screen);
    screen->SetGameButton(game);
    screen->AddChild(game);
    // The button waits at the back, as in mode 0, until SetMode(1) brings it to the front.
    screen->SendToBack(game.get());

    screen->AddChild(MakeBackButton(POINT{23, 423}, 1));
    RefPtr<Button> help = MakeHelpButton(POINT{93, 417}, true, "muzykagrajki\\help.wav");
    screen->AddChild(help);
    screen->SetHelpButton(help);
    // The screen opens without a call to SetMode, so the help sound of mode 0 is added here.
    AddState(*help, Preloaded("wav\\MuzykaGrajki\\help00.wav"), 2, -1);
    return screen;
}
