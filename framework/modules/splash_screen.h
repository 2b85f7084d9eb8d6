#pragma once
// Splash screens show one picture, film or text until a time, a click, a key
// or the end of their sound ends them: logos, the picture splash, the
// credits picture and the please-wait screen. Also the level modules'
// waiting screen.

#include "engine/config/strings.h"
#include "engine/pictures/text_picture.h"
#include "framework/modules/module.h"
#include "framework/scene/screen.h"
#include "framework/widgets/picture_sprite.h"

class Registry;

// What a splash screen shows.
class SplashItem : public RefCounted {
  public:
    // The picture, or null when it cannot be made.
    virtual RefPtr<Picture> Open() = 0;
};

// LoadBitmapPicture with the four values.
class PictureItem : public SplashItem {
  public:
    PictureItem(const String& name, bool systemMemory, int kind, bool loadFlag)
        : name_(name), systemMemory_(systemMemory), kind_(kind), loadFlag_(loadFlag) {}
    RefPtr<Picture> Open() override;

    const String& Name() const { return name_; }
    bool SystemMemory() const { return systemMemory_; }
    int Kind() const { return kind_; }
    bool LoadFlag() const { return loadFlag_; }

  private:
    String name_;
    bool systemMemory_;
    int kind_;
    bool loadFlag_;
};

class PictureFileItem : public PictureItem {
  public:
    explicit PictureFileItem(const String& name) : PictureItem(name, false, 0, false) {}
};

// A film player of the film, started at once.
class FilmItem : public SplashItem {
  public:
    FilmItem(const String& name, bool loop, int readAheadMs)
        : name_(name), loop_(loop), readAheadMs_(readAheadMs) {}
    RefPtr<Picture> Open() override;

    const String& Name() const { return name_; }

  private:
    String name_;
    bool loop_;
    int readAheadMs_;
};

class TextItem : public SplashItem {
  public:
    explicit TextItem(TextDescription text) : text_(std::move(text)) {}
    RefPtr<Picture> Open() override;

    const TextDescription& Text() const { return text_; }

  private:
    TextDescription text_;
};

// End flags of a splash screen.
constexpr int kSplashEndsByTime = 1;   // now later than start + duration
constexpr int kSplashEndsByClick = 2;  // a left press anywhere
constexpr int kSplashEndsByKey = 4;    // Enter, Esc or Space
constexpr int kSplashEndsByMusic = 8;  // the screen's music stopped
constexpr int kSplashShowsClip = 16;   // the picture is a clip that ends the screen

// The pointer disappears over the whole screen. Ends with its exit code and
// value -1, unless a child reports a code first.
class SplashScreen : public Screen {
  public:
    SplashScreen(int width, int height, int endFlags, int duration, int exitCode);

    void Start() override;
    void OnLButtonDown(Cursor& cursor) override;
    void OnKeyDown(int virtualKey) override;
    int GetExitCode(int* value) override;

    int EndFlags() const { return endFlags_; }
    int Duration() const { return duration_; }
    int Code() const { return exitCode_; }
    bool Ended() const { return ended_; }

  private:
    int endFlags_;
    DWORD startTime_ = 0;
    int duration_;
    int exitCode_;
    bool ended_ = false;
};

class SplashScreenFactory : public ScreenFactory {
  public:
    // fillColour: the raw pixel value of the background (no background
    // with a sound name).
    SplashScreenFactory(RefPtr<SplashItem> item, int endFlags, int duration, int exitCode,
                        int fillColour, const String& soundName);

    // Null when the item gives no picture.
    RefPtr<Screen> CreateScreen() override;

    const RefPtr<SplashItem>& Item() const { return item_; }
    int EndFlags() const { return endFlags_; }
    int Duration() const { return duration_; }
    int ExitCode() const { return exitCode_; }
    int FillColour() const { return fillColour_; }
    const String& SoundName() const { return soundName_; }

  private:
    RefPtr<SplashItem> item_;
    int endFlags_;
    int duration_;
    int exitCode_;
    int fillColour_;
    String soundName_;
};

// Logos: exit code 1, a black background, no sound.
RefPtr<LogoModule> MakePictureLogo(const String& name, int endFlags, int duration);
RefPtr<LogoModule> MakeFilmLogo(const String& name, int endFlags, int duration);

// "common\wait.bmp", or the text of "\TROVIK\TEXT\PleaseWait" when that
// picture is missing, centred on black; ends with (1, -1) once a millisecond
// has passed since it started.
RefPtr<Screen> MakePleaseWaitScreen(Registry& config);

// Answers (1, -1) at every query.
class LevelWaitSprite : public PleaseWaitSprite {
  public:
    using PleaseWaitSprite::PleaseWaitSprite;
    int GetExitCode(int* value) override;
};

// Black with "gfx\common\wait" centred, or the text of
// "\TROVIK\TEXT\PleaseWait"; ends on its first frame with (1, -1).
RefPtr<Screen> MakeLevelWaitScreen(Registry& config);
