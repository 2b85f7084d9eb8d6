/*
 * Turns a picture, film or text into a full-size screen and decides when that screen is over. A
 * factory opens its item, centres the picture over an optional background and returns the screen.
 * Clicks and keys only set a flag; the screen weighs that flag, the clock and its music against
 * the end flags when it is asked for its exit code. Start has to run before a timed end has
 * meaning, because it takes the start time. The level waiting screen works without end flags: its
 * sprites answer with the exit code themselves.
 */
#include "framework/modules/splash_screen.h"

#include "engine/config/registry.h"
#include "engine/files/clock.h"
#include "engine/files/config_files.h"
#include "engine/pictures/app_fonts.h"
#include "engine/video/movie_picture.h"
#include "framework/modules/clip_wait_sprite.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/filled_rect_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"

namespace {

RefPtr<Picture> EmptyPointer() { return MakeRef<BlankPicture>(SIZE{0, 0}, true); }

constexpr const char* kPleaseWaitTextKey = "\\TROVIK\\TEXT\\PleaseWait";

// The picture's top-left corner centred on the application, halved toward zero.
POINT Centred(Picture& picture) {
    int width = 0;
    int height = 0;
    picture.GetSize(&width, &height);
    // An 800 wide application and a 301 wide picture give x = 499 / 2 = 249. A picture larger than
    // the application gets a negative corner: 1000 in 800 starts at -100, so both sides overhang
    // equally.
    return POINT{(SceneAppWidth() - width) / 2, (SceneAppHeight() - height) / 2};
}

RefPtr<Sprite> Background(DWORD colour) {
    auto sprite = MakeRef<PleaseWaitSprite>(POINT{0, 0});
    sprite->SetPicture(MakeRef<FilledRectPicture>(SIZE{SceneAppWidth(), SceneAppHeight()}, colour));
    return sprite;
}

}  // namespace

RefPtr<Picture> PictureItem::Open() {
    RefPtr<BitmapPicture> picture =
        LoadBitmapPicture(name_.c_str(), systemMemory_, kind_, loadFlag_);
    return picture ? RefPtr<Picture>(picture) : RefPtr<Picture>();
}

RefPtr<Picture> FilmItem::Open() {
    auto film = MakeRef<MoviePicture>(name_.c_str(), loop_, readAheadMs_, -1);
    // A film without a movie gives null before anything is started, and CreateScreen then gives up
    // the whole screen.
    if (!film->Movie()) return nullptr;
    // The read-ahead, the soundtrack and the thread start now.
    film->Prepare();
    return film;
}

RefPtr<Picture> TextItem::Open() {
    RefPtr<TextPicture> text = text_.MakePicture();
    return text ? RefPtr<Picture>(text) : RefPtr<Picture>();
}

SplashScreen::SplashScreen(int width, int height, int endFlags, int duration, int exitCode)
    : Screen(width, height, POINT{0, 0}),
      endFlags_(endFlags),
      duration_(duration),
      exitCode_(exitCode) {
    SetCursorPicture(EmptyPointer());
}

void SplashScreen::Start() {
    Screen::Start();
    // Taken here and not in the constructor, so time spent between building the screen and
    // starting it does not count towards the duration.
    startTime_ = NowMs();
}

void SplashScreen::OnLButtonDown(Cursor& cursor) {
    Screen::OnLButtonDown(cursor);
    if (endFlags_ & kSplashEndsByClick) ended_ = true;
}

void SplashScreen::OnKeyDown(int virtualKey) {
    Screen::OnKeyDown(virtualKey);
    if (endFlags_ & kSplashEndsByKey)
        ended_ = virtualKey == 13 || virtualKey == 27 || virtualKey == 32;
}

// Asks in a fixed order: the base class first, whose code and value are passed on unchanged, then
// the click or key flag, the time and the music. 0 means the screen goes on. The caller may pass
// null for the value.
int SplashScreen::GetExitCode(int* value) {
    int childValue = 0;
    const int code = Screen::GetExitCode(&childValue);
    if (code != 0) {
        if (value) *value = childValue;
        return code;
    }
    if (value) *value = -1;
    if (ended_) return exitCode_;
    // Differences of the wrapping millisecond count.
    if ((endFlags_ & kSplashEndsByTime) && static_cast<int>(NowMs() - startTime_) > duration_)
        return exitCode_;
    // A null Music() counts as music that has stopped, so with this flag and no music the first
    // query ends the screen.
    if ((endFlags_ & kSplashEndsByMusic) && !(Music() && Music()->IsPlaying())) return exitCode_;
    return 0;
}

SplashScreenFactory::SplashScreenFactory(RefPtr<SplashItem> item, int endFlags, int duration,
                                         int exitCode, int fillColour, const String& soundName)
    : item_(std::move(item)),
      endFlags_(endFlags),
      duration_(duration),
      exitCode_(exitCode),
      fillColour_(fillColour),
      soundName_(soundName) {}

RefPtr<Screen> SplashScreenFactory::CreateScreen() {
    auto screen =
        MakeRef<SplashScreen>(SceneAppWidth(), SceneAppHeight(), endFlags_, duration_, exitCode_);
    if (!soundName_.IsEmpty()) {
        screen->SetMusic(soundName_.c_str(), 100, false);
    } else {
        screen->AddChild(Background(static_cast<DWORD>(fillColour_)));
    }
    // The item is opened at each call, not when the factory is made, so a film's read-ahead begins
    // only when its screen is built. A null item is treated like one that gives no picture.
    RefPtr<Picture> picture = item_ ? item_->Open() : RefPtr<Picture>();
    if (!picture) return nullptr;
    // The size has to be read now, because the picture is moved into its sprite further down.
    const POINT at = Centred(*picture);
    RefPtr<PictureSprite> sprite;
    // A child's exit code comes before the screen's own conditions in SplashScreen::GetExitCode,
    // so the clip's sprite can end the screen whatever the other flags say.
    if (endFlags_ & kSplashShowsClip) {
        sprite = MakeRef<ClipWaitSprite>(at);
        sprite->SetCursorPicture(EmptyPointer());
    } else {
        sprite = MakeRef<PleaseWaitSprite>(at);
    }
    sprite->SetPicture(std::move(picture));
    screen->AddChild(sprite);
    return screen;
}

RefPtr<LogoModule> MakePictureLogo(const String& name, int endFlags, int duration) {
    return MakeRef<LogoModule>(MakeRef<SplashScreenFactory>(MakeRef<PictureFileItem>(name),
                                                            endFlags, duration, 1, 0, String()));
}

RefPtr<LogoModule> MakeFilmLogo(const String& name, int endFlags, int duration) {
    return MakeRef<LogoModule>(MakeRef<SplashScreenFactory>(MakeRef<FilmItem>(name, false, 2500),
                                                            endFlags, duration, 1, 0, String()));
}

RefPtr<Screen> MakePleaseWaitScreen(Registry& config) {
    RefPtr<SplashItem> item;
    // The choice rests on the file's existence alone. If the bitmap is there but does not load,
    // the result is a null screen and not the text.
    if (GfxFileExists("common\\wait.bmp")) {
        item = MakeRef<PictureItem>("common\\wait.bmp", false, 1, false);
    } else {
        TextDescription text;
        text.font = 0;
        text.size = 25;
        text.lines.push_back(config.GetString(kPleaseWaitTextKey, ""));
        text.colour = 255;
        text.format = 0;
        text.wanted = SIZE{0, 0};
        item = MakeRef<TextItem>(std::move(text));
    }
    // The factory is a temporary; the screen receives copies of its numbers and keeps no link to
    // it.
    return MakeRef<SplashScreenFactory>(std::move(item), kSplashEndsByTime, 0, 1, 0, String())
        ->CreateScreen();
}

int LevelWaitSprite::GetExitCode(int* value) {
    if (value) *value = -1;
    return 1;
}

RefPtr<Screen> MakeLevelWaitScreen(Registry& config) {
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    auto background = MakeRef<LevelWaitSprite>(POINT{0, 0});
    background->SetPicture(MakeRef<FilledRectPicture>(SIZE{SceneAppWidth(), SceneAppHeight()}, 0));
    screen->AddChild(background);

    RefPtr<Picture> picture;
    if (RefPtr<SurfacePicture> wait = OpenPicture(1, "gfx\\common\\wait", kClipReadAheadMs)) {
        picture = wait;
    } else {
        // Font 0, size 25 and colour 255 match the text of the please-wait screen. A COLORREF
        // holds red in its low byte, so 255 is pure red.
        const String text = config.GetString(kPleaseWaitTextKey, "");
        picture =
            MakeRef<TextPicture>(CreateAppFont(0, 25, 0, 0), text, COLORREF{255}, 0, SIZE{0, 0});
    }
    // Both branches above have set the picture, so it can be measured without a null test, and
    // that must happen before it is moved away.
    auto sprite = MakeRef<LevelWaitSprite>(Centred(*picture));
    sprite->SetPicture(std::move(picture));
    screen->AddChild(sprite);
    return screen;
}
