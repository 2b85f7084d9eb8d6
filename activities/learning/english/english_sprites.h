#pragma once
// The small elements the English lesson screens are made of: numbered
// sounds, captions, talking characters and the sound buttons.

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/widgets/state_sprite.h"

class FunnyScreen;

// One sample sound named base + two digits + ".wav"; playing a number
// replaces the sound, playing the same number again restarts it.
class NumberedSound : public RefCounted {
  public:
    NumberedSound(const char* base, int number);

    void Play(int number);
    // The current sound, at once.
    void Stop();
    int Number() const { return number_; }
    const RefPtr<Sound>& Current() const { return sound_; }

    static String SoundName(const char* base, int number);

  private:
    void Load(int number);

    String base_;
    int number_ = 0;
    RefPtr<Sound> sound_;
};

// A preloaded sample sound at volume 100.
RefPtr<Sound> MakeFunnySound(const char* name);
// name + "00", "01": keyed, in the given state.
RefPtr<StateSprite> MakeCaption(POINT pos, const char* name, int state);
// Frame 0 the still picture, frame 1 the clip (not looping, not started),
// both keyed from their pixel (0, 0); null when neither opens.
RefPtr<FrameList> LoadStillAndClip(const char* still, const char* clip);
// A caption to state 0 (when enabled) or to its last state.
void ShowCaption(StateSprite* caption, bool on);

// Frame 0 a still picture, frame 1 a film clip; a click plays the film,
// its end brings the still picture back.
class TestCharacterSprite : public StateSprite {
  public:
    explicit TestCharacterSprite(POINT pos) : StateSprite(pos, true) {}

    // The still picture and the clip, both keyed from their pixel (0, 0).
    static RefPtr<TestCharacterSprite> Load(POINT pos, const char* still, const char* film);

    void Play();
    void OnLButtonDown(Cursor& cursor) override;
    void Update() override;
    bool IsPlaying() const { return playing_; }

  private:
    bool playing_ = false;
};

// The weak reference through which elements reach their FunnyScreen.
class FunnyLink {
  public:
    explicit FunnyLink(FunnyScreen* screen);
    RefPtr<FunnyScreen> Lock() const;
    // The FunnyScreen's translation; false without one.
    bool Translation() const;

  private:
    mutable WeakRef ref_;
};

// A character of the lesson: its captions show while the pointer rests on
// it, the Polish one only with the translation on.
class LessonCharacterSprite : public Button {
  public:
    LessonCharacterSprite(POINT pos, RefPtr<StateSprite> english, RefPtr<StateSprite> polish,
                          RefPtr<NumberedSound> hoverSound, RefPtr<NumberedSound> clickSound,
                          FunnyScreen* funny);

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

  private:
    int number_ = 0;
    RefPtr<StateSprite> english_;
    RefPtr<StateSprite> polish_;
    RefPtr<NumberedSound> hoverSound_;
    RefPtr<NumberedSound> clickSound_;
    FunnyLink funny_;
};

// A button that plays numbered sounds and moves a big picture and a
// caption along with it.
class SoundPictureSprite : public Button {
  public:
    SoundPictureSprite(POINT pos, int number, FunnyScreen* funny);

    void SetBigPicture(RefPtr<StateSprite> picture) { bigPicture_ = std::move(picture); }
    void SetCaption(RefPtr<StateSprite> caption) { caption_ = std::move(caption); }
    void SetHoverSound(RefPtr<NumberedSound> sound) { hoverSound_ = std::move(sound); }
    void SetClickSound(RefPtr<NumberedSound> sound) { clickSound_ = std::move(sound); }
    // The screen whose film a click removes and whose current letter it sets.
    void SetOwner(class AlphabetScreen* owner);
    void SetHoverShows(bool shows, int offset) {
        hoverShows_ = shows;
        hoverOffset_ = offset;
    }
    void SetCaptionFollows(bool follows) { captionFollows_ = follows; }

    int Number() const { return number_; }

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;
    void Stop() override;

  protected:
    signed char number_;
    RefPtr<StateSprite> bigPicture_;
    RefPtr<StateSprite> caption_;
    RefPtr<NumberedSound> hoverSound_;
    RefPtr<NumberedSound> clickSound_;
    FunnyLink funny_;
    // Weak: the owner holds this sprite as a child.
    WeakRef owner_;
    bool hoverShows_ = false;
    int hoverOffset_ = 0;
    bool captionFollows_ = true;
};
