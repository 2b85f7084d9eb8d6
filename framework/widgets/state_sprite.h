#pragma once
// State sprites show frame `state` of their frame list and speak a sound when
// a state is entered: only when the state rises, and only after the current
// screen has shown its first frame. Buttons are state sprites moved by the
// mouse: state 0 normal, 1 hovered, 2 pressed.

#include <vector>

#include "engine/sound/sound.h"
#include "framework/scene/frame_list.h"
#include "framework/scene/picture_sprite_base.h"

// The second interface of state sprites; it shares the sprite's count.
class StateInterface : public CountedInterface {
public:
    virtual int StateCount() = 0;
    // Speaks the state's sound when due, then shows frame `state`.
    virtual void SetState(int state) = 0;
    virtual int GetState() = 0;
    // The sound of the entry with that state and variant, or null.
    virtual RefPtr<Sound> FindStateSound(int state, int variant) = 0;
    virtual bool IsEnabled() { return true; }
    // True: a sound speaks also when the state does not rise.
    virtual bool AlwaysReplay() { return false; }

protected:
    ~StateInterface() = default;
};

class StateSpriteBase : public PictureSpriteBase, public StateInterface {
public:
    struct StateSound {
        int state_;
        int variant_;
        RefPtr<Sound> sound_;
    };

    explicit StateSpriteBase(POINT pos) : PictureSpriteBase(pos) {}

    RefCounted* CountedObject() override { return this; }
    RefPtr<Sound> FindStateSound(int state, int variant) override;

    // The sound of the first entry with that state, whatever its variant.
    RefPtr<Sound> FindStateEntry(int state);
    // Preloads every state sound.
    void PreloadSounds();
    // Stops every state sound at once.
    void StopSounds();

    std::vector<StateSound>& Sounds() { return sounds_; }
    // NowMs of the last SetState.
    DWORD LastStateChange() const { return lastChange_; }

protected:
    // The sound part of SetState: notes the time, then speaks newState's
    // sound when the state rises (or always with AlwaysReplay) and the
    // current screen has shown a frame.
    void SpeakStateSound(int newState);

    std::vector<StateSound> sounds_;
    DWORD lastChange_ = 0;
    int lastKey_ = -1;
};

// Replaces the sound of that state (whatever its variant) by the new entry.
void AddState(StateSpriteBase& sprite, RefPtr<Sound> sound, int state, int variant);

class StateSprite : public StateSpriteBase {
public:
    // No frame list until the creator sets one. With hitFrame0 a point over
    // frame 0 hits also while another frame is shown.
    StateSprite(POINT pos, bool hitFrame0);
    ~StateSprite() override;

    RefPtr<Picture> GetPicture() override;
    void SetFrameList(RefPtr<FrameList> frames);
    const RefPtr<FrameList>& GetFrameList() const { return frames_; }

    int StateCount() override;
    // A state outside the frame list changes nothing.
    void SetState(int state) override;
    int GetState() override;
    void SetStateIfEnabled(int state);

    // False while the state-1 sound is still speaking.
    bool ReadyToLeave() override;
    // Speaks the sound keyed to the state and the shown frame's timeline frame.
    void Update() override;
    bool HitTest(POINT p) override;
    // Code 3 stops the state sounds.
    void Broadcast(int code, const RefPtr<RefCounted>& payload) override;

    static constexpr int kStopSoundsBroadcast = 3;

protected:
    RefPtr<FrameList> frames_;
    bool hitFrame0_;
};

// State 1 while the mouse is over it, 0 otherwise (when enabled).
class HoverSprite : public StateSprite {
public:
    explicit HoverSprite(POINT pos) : StateSprite(pos, true) {}

    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
};

// Pressing shows state 2, releasing goes back to 1.
class Button : public HoverSprite {
public:
    explicit Button(POINT pos) : HoverSprite(pos) {}

    void OnLButtonDown(Cursor& cursor) override;
    void OnLButtonUp(Cursor& cursor) override;
};

// Speaks its name only after the pointer rested on it for `ticks` frames;
// state changes are silent.
class HoverCountButton : public Button {
public:
    HoverCountButton(POINT pos, int ticks) : Button(pos), ticks_(ticks) {}

    RefPtr<Sound> FindStateSound(int state, int variant) override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void Update() override;

protected:
    int ticks_;
    bool counting_ = false;
    int count_ = 0;
};

// Once pressed it stays pressed, and its screen ends with its code and value.
class ExitButton : public Button {
public:
    ExitButton(POINT pos, int code, int value) : Button(pos), code_(code), value_(value) {}

    // Not while pressed.
    bool IsEnabled() override;
    int GetExitCode(int* value) override;

    int Code() const { return code_; }
    int Value() const { return value_; }

protected:
    int code_;
    int value_;
    bool latched_ = false;
};

// Every click shows the next state, after the last one 0 again.
class SwitchButton : public StateSprite {
public:
    SwitchButton(POINT pos, bool hitFrame0) : StateSprite(pos, hitFrame0) {}

    bool AlwaysReplay() override { return true; }
    void OnLButtonDown(Cursor& cursor) override;
};

// Stops the state sounds of every element named "HelpButton" in the current
// screen.
void StopHelpButtonSounds();

// The main window's count of frames shown of the current screen; state
// sounds stay silent while it is 0. The main window points this at its
// count; without one, sounds are not held back.
void SetFramesShownCounter(const int* counter);
int CurrentScreenFramesShown();
