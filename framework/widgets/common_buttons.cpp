/*
 * Builds the navigation buttons and the help overlay that screens share, and picks music and
 * feedback sounds from the configuration. A Make function names the button, loads its frames,
 * attaches sounds to states and preloads last, so that the attached sounds are covered. The two
 * bar functions place the buttons chosen by a bit mask. AddHelpOverlay links the help button to a
 * hidden picture through a ticker: state 2 of the button raises the picture and pauses the screen,
 * and a click on the picture undoes both.
 */
#include "framework/widgets/common_buttons.h"

#include <cstdio>
#include <cstring>

#include "engine/config/random.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {

bool HasText(const char* text) { return text && *text; }

// Every common button speaks cached sounds, preloaded.
void Speak(StateSpriteBase& button, int state, const String& wavName) {
    AddState(button, MakeRef<SampleSound>(wavName.c_str(), 100), state, -1);
}

template <class T>
RefPtr<T> Named(RefPtr<T> button, const char* name, const char* frames, bool keyed) {
    button->SetName(name);
    button->SetFrameList(LoadButtonFrames(frames, keyed, 2));
    return button;
}

template <class T>
RefPtr<T> Preloaded(RefPtr<T> button) {
    button->PreloadSounds();
    return button;
}

// A configured 0 counts as not set, so it also gives 20.
int PrevButtonX(Registry& config) {
    const int x = config.GetInt("\\TROVIK\\PrevXPos", 0);
    return x != 0 ? x : 20;
}

// Module "abc" and value "Music" give "\TROVIK\abc\Music". A null module name is taken as empty.
String ModuleKey(const char* moduleName, const char* value) {
    String key("\\TROVIK\\");
    key.Append(moduleName ? moduleName : "");
    key.Append('\\');
    key.Append(value);
    return key;
}

// 1 .. the configured count (at least 1).
String NumberedSoundName(Registry& config, const char* countKey, const char* pattern) {
    int count = config.GetInt(countKey, 5);
    if (count < 1) count = 1;
    char name[64];
    // With a count of 5 the draw is 0 to 4, and adding 1 makes it a file number from 1 to 5, such
    // as tak1.wav to tak5.wav.
    std::snprintf(name, sizeof name, pattern, RandomInt(count - 1) + 1);
    return String(name);
}

}  // namespace

RefPtr<ExitButton> MakeMenuButton(POINT pos, int code, bool moduleFrames, bool keyed) {
    auto button = Named(MakeRef<ExitButton>(pos, code, 0), "MenuButton", moduleFrames ? "men" : "gfx\\common\\men", keyed);
    Speak(*button, 1, "wav\\common\\menu.wav");
    return Preloaded(button);
}

RefPtr<ExitButton> MakeBackButton(POINT pos, int code) {
    auto button = Named(MakeRef<ExitButton>(pos, code, 0), "BackButton", "gfx\\common\\wyzej", true);
    Speak(*button, 1, "wav\\common\\back.wav");
    return Preloaded(button);
}

RefPtr<ScoreButton> MakeScoreButton(POINT pos, RefPtr<ScoreScreenRequest> request) {
    auto button = Named(MakeRef<ScoreButton>(pos, std::move(request)), "ScoreButton", "gfx\\common\\lista", true);
    Speak(*button, 1, "wav\\common\\score.wav");
    return Preloaded(button);
}

// The name may be a folder or a file. "abc" becomes "wav\abc\help.wav", while "abc\x.wav" contains
// a dot and is used as "wav\abc\x.wav"; a lone "." still counts as a folder. A null or empty name
// leaves state 2 without a sound.
RefPtr<Button> MakeHelpButton(POINT pos, bool hoverSound, const char* name) {
    auto button = Named(MakeRef<Button>(pos), "HelpButton", "gfx\\common\\pom", true);
    if (HasText(name)) {
        String wav("wav\\");
        wav.Append(name);
        if (!(std::strchr(name, '.') && std::strcmp(name, ".") != 0)) wav.Append("\\help.wav");
        Speak(*button, 2, wav);
    }
    if (hoverSound) Speak(*button, 1, "wav\\common\\help.wav");
    return Preloaded(button);
}

namespace {
RefPtr<ExitButton> MakeStepButton(POINT pos, const char* moduleName, const char* name, const char* frames,
                                  int code, const char* sound) {
    auto button = Named(MakeRef<ExitButton>(pos, code, 0), name, frames, true);
    // The sound argument brings its own leading backslash: module "abc" with "\next.wav" gives
    // "wav\abc\next.wav". Without a module name the button gets no sound here.
    if (HasText(moduleName)) {
        String wav("wav\\");
        wav.Append(moduleName);
        wav.Append(sound);
        Speak(*button, 1, wav);
    }
    return Preloaded(button);
}
}  // namespace

RefPtr<ExitButton> MakeNextButton(POINT pos, const char* moduleName) {
    return MakeStepButton(pos, moduleName, "NextButton", "gfx\\common\\next", kNextExitCode, "\\next.wav");
}

RefPtr<ExitButton> MakePrevButton(POINT pos, const char* moduleName) {
    return MakeStepButton(pos, moduleName, "PrevButton", "gfx\\common\\prev", kPrevExitCode, "\\prev.wav");
}

// The x positions do not depend on the mask, so a button left out leaves a gap. The order of the
// calls is the drawing order, since AddChild puts the newcomer on top.
void AddButtonBar(Registry& config, Screen& screen, int mask, const char* moduleName, int y) {
    if (mask & kBarPrev) screen.AddChild(MakePrevButton(POINT{PrevButtonX(config), y}, moduleName));
    if (mask & kBarNext) screen.AddChild(MakeNextButton(POINT{555, y}, moduleName));
    if (mask & kBarMenu) screen.AddChild(MakeMenuButton(POINT{400, y}, 2, false, true));
    if (mask & kBarHelp) screen.AddChild(MakeHelpButton(POINT{170, y}, true, moduleName));
}

void AddModuleButtonBar(Registry& config, Screen& screen, int mask, const char* moduleName, int y,
                        RefPtr<ScoreScreenRequest> scoreRequest) {
    if (mask & kBarPrev) screen.AddChild(MakePrevButton(POINT{PrevButtonX(config), y}, moduleName));
    if (mask & kBarNext) screen.AddChild(MakeNextButton(POINT{555, y}, moduleName));
    if (mask & kBarMenu) {
        // The menu button takes 275 only when its bit is the whole mask; any further bit, even a
        // badge, moves it to 390.
        const int x = mask == kBarMenu ? 275 : 390;
        // The back button below leaves with code 2, so the menu button moves to 3 beside it and
        // the two exits can be told apart.
        const int code = (mask & kBarBack) ? 3 : 2;
        screen.AddChild(MakeMenuButton(POINT{x, y}, code, false, true));
    }
    if (mask & (kBarEasyBadge | kBarMasterBadge)) {
        // The easy badge wins when both badge bits are set.
        const char* badge = (mask & kBarEasyBadge) ? "gfx\\common\\latwe00" : "gfx\\common\\mistrz00";
        const POINT at = config.GetPoint(ModuleKey(moduleName, "LevelPict"), POINT{552, 12});
        // A badge picture that cannot be opened is left out, and the rest of the bar is still
        // built.
        if (RefPtr<SurfacePicture> picture = OpenKeyedPicture(2, badge, POINT{0, 0}, kClipReadAheadMs)) {
            auto sprite = MakeRef<PictureSprite>(at);
            sprite->SetPicture(picture);
            screen.AddChild(sprite);
        }
    }
    if (mask & kBarHelp) screen.AddChild(MakeHelpButton(POINT{180, y}, true, moduleName));
    if (mask & kBarBack) screen.AddChild(MakeBackButton(POINT{120, y + 5}, 2));
    if ((mask & kBarScore) && scoreRequest) screen.AddChild(MakeScoreButton(POINT{485, y}, std::move(scoreRequest)));
}

// Without a source the condition never holds.
bool StateCondition::Holds() { return source_ && source_->GetState() == value_; }

// Works both ways: the picture is shown while the condition holds and hidden again on the first
// tick when it does not.
void ShowOnState::Tick() {
    if (sprite_) sprite_->SetShowPicture(Holds());
}

// Only raises the overlay; hiding it is left to the overlay's own click handler. SetActive pauses
// the holding screen, and a paused screen runs no tickers, so this does not repeat while the help
// is open.
void HelpCondition::Tick() {
    if (!sprite_ || !Holds()) return;
    RefPtr<Sprite> parent = ParentInCurrentScreen(sprite_.get());
    // The screen draws from the bottom up and hit-tests from the top down, so the overlay must be
    // topmost to cover the other children and get the click.
    if (auto* holder = dynamic_cast<Screen*>(parent.get())) holder->BringToFront(sprite_.get());
    sprite_->SetShowPicture(true);
    sprite_->SetActive(true);
}

HelpScreenSprite::HelpScreenSprite(POINT pos, RefPtr<Picture> picture) : PictureSprite(pos) {
    SetName("HelpScreen");
    picture_ = std::move(picture);
    // Set directly, because SetActive would also look up a parent and change its paused flag.
    active_ = false;
    showPicture_ = false;
}

// Null when the picture cannot be loaded. When keyed, the colour key is taken from the top left
// pixel.
RefPtr<HelpScreenSprite> HelpScreenSprite::Load(POINT pos, const char* pictureName, bool keyed) {
    RefPtr<BitmapPicture> picture = LoadPicture(pictureName, 0);
    if (!picture) return nullptr;
    if (keyed) SetColorKeyFromPixel(POINT{0, 0}, *picture);
    return MakeRef<HelpScreenSprite>(pos, picture);
}

// Keeps the holder's pause in step with the overlay: active pauses it, inactive resumes it. When
// no container in the current screen holds the overlay, only its own flag changes.
void HelpScreenSprite::SetActive(bool active) {
    PictureSprite::SetActive(active);
    if (RefPtr<Sprite> parent = ParentInCurrentScreen(this)) parent->SetPaused(active);
}

void HelpScreenSprite::OnLButtonDown(Cursor& /*cursor*/) {
    showPicture_ = false;
    SetActive(false);
}

// Call this after the button bar is in place: the help button is looked up once, here, and if it
// is not found the condition gets a null source and the overlay never opens. If the picture does
// not load, neither overlay nor ticker is added.
void AddHelpOverlay(Screen& screen, const char* moduleName) {
    String name("gfx\\");
    name.Append(moduleName ? moduleName : "");
    name.Append("\\help");
    RefPtr<HelpScreenSprite> help = HelpScreenSprite::Load(POINT{0, 0}, name.c_str(), false);
    if (!help) return;
    screen.AddChild(help);
    RefPtr<Sprite> button = screen.FindByName("HelpButton");
    RefPtr<StateSprite> source(dynamic_cast<StateSprite*>(button.get()));
    screen.AddTicker(MakeRef<HelpCondition>(help, source, 2));
}

// The module's own entry comes first; a missing or empty one falls back to a random pick from the
// shared list.
String ModuleMusicName(Registry& config, const char* moduleName) {
    String music = config.GetString(ModuleKey(moduleName, "Music"), "");
    if (!music.IsEmpty()) return music;
    return RandomMusicName(config);
}

String RandomMusicName(Registry& config) {
    const RegistryValueList list = config.GetList("\\TROVIK\\Music");
    // An empty list must stop here, as the draw below would get -1 as its bound and there would be
    // no entry to index.
    if (list.empty()) return String();
    const int i = RandomInt(static_cast<int>(list.size()) - 1);
    return NodeAsString(list[static_cast<std::size_t>(i)].get(), "");
}

String PraiseSoundName(Registry& config) {
    return NumberedSoundName(config, "\\TROVIK\\CountOk", "wav\\common\\tak%d.wav");
}

String ReproachSoundName(Registry& config) {
    return NumberedSoundName(config, "\\TROVIK\\CountWrong", "wav\\common\\nie%d.wav");
}
