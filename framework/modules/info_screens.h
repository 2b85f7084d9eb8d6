#pragma once
// Info screens made from a configuration section alone: one picture with an
// optional menu button, music, an intro voice and a button that plays a
// sound stream; or pages turned by Prev and Next buttons.

#include <vector>

#include "engine/config/strings.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/scene/frame_source.h"
#include "framework/scene/screen.h"
#include "framework/widgets/state_sprite.h"

class Registry;

// Plays its intro sound before its music and children start.
class InfoScreen : public Screen {
  public:
    InfoScreen(int width, int height) : Screen(width, height, POINT{0, 0}) {}

    void Start() override;

    void SetIntroSound(RefPtr<Sound> sound) { intro_ = std::move(sound); }
    const RefPtr<Sound>& IntroSound() const { return intro_; }

  private:
    RefPtr<Sound> intro_;
};

// Something that steps through items by a delta.
class MoveInterface : public CountedInterface {
  public:
    virtual void Move(int delta) = 0;

  protected:
    ~MoveInterface() = default;
};

// A picture showing one of a list of named pictures; only the current one
// is kept open.
class ItemList : public Picture, public FrameSource, public MoveInterface {
  public:
    void Add(const String& name);
    // The index moved by delta, clamped to the list.
    void Move(int delta) override;

    int Count() override { return static_cast<int>(names_.size()); }
    void SetIndex(int index) override;
    int GetIndex() override { return index_; }
    // OpenPicture (kind 1, clip parameter 5000) of the name; the current
    // one is cached.
    RefPtr<Picture> GetFrame(int index) override;

    void Draw(POINT at) override;
    COLORREF GetPixel(POINT at) override;
    bool IsTransparentAt(POINT at) override;
    void Touch() override;
    void GetSize(int* width, int* height) override;
    bool IsReady() override;

    RefCounted* CountedObject() override { return this; }
    const std::vector<String>& Names() const { return names_; }

  private:
    RefPtr<Picture> Shown() { return GetFrame(index_); }

    std::vector<String> names_;
    int index_ = -1;
    RefPtr<Picture> cached_;
};

// Pages that show Prev only after the first page and Next only before the last.
class PageList : public ItemList {
  public:
    void SetIndex(int index) override;
    void SetButtons(PictureSpriteBase* prev, PictureSpriteBase* next);

  private:
    static void Show(WeakRef& button, bool shown);

    WeakRef prev_;
    WeakRef next_;
};

// Moves its target once at the press, and again every frame from the first
// delay on while it stays pressed (no more often than the repeat interval).
class AutoRepeatButton : public Button {
  public:
    AutoRepeatButton(POINT pos, MoveInterface* target, int step, int firstDelay,
                     int repeatInterval);

    void OnLButtonDown(Cursor& cursor) override;
    void Update() override;
    // Put away while pressed, it lets go of the press.
    void SetActive(bool active) override;

    int Step() const { return step_; }

  private:
    void MoveTarget();

    WeakInterfaceRef<MoveInterface> target_;
    int step_;
    int firstDelay_;
    int repeatInterval_;
    DWORD pressTime_ = 0;
    DWORD lastRepeat_ = 0;
};

// Plays its sound stream when pressed, unless it or the second sound is
// already playing.
class SoundStreamButton : public Button {
  public:
    SoundStreamButton(POINT pos, const String& soundName);

    void OnLButtonDown(Cursor& cursor) override;
    void SetSound(RefPtr<Sound> sound) { second_ = std::move(sound); }

    const RefPtr<Sound>& GetStreamSound() const { return sound_; }
    const RefPtr<Sound>& SecondSound() const { return second_; }
    const String& SoundName() const { return name_; }

  private:
    RefPtr<Sound> sound_;
    RefPtr<Sound> second_;
    String name_;
};

// The module's name is a configuration section under "\TROVIK\"; the
// screen is null when its "back" picture does not load.
class InfoScreenModule : public ScreenModule {
  public:
    InfoScreenModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};

// Pages of the section's "Screens" list; null without any page.
class InfoPagesModule : public ScreenModule {
  public:
    InfoPagesModule(Registry& config, const String& name) : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override;

  private:
    Registry& config_;
};
