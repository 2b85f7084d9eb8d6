#pragma once
// A band of six instruments: every song is six tracks that start together
// and loop, all silent; an instrument button turns its track up or down, and
// a switched-off instrument finishes its animation loop before it stands
// still. Song buttons restart all six tracks of another song.

#include <array>

#include "engine/config/registry.h"
#include "engine/sound/sound.h"
#include "framework/modules/module.h"
#include "framework/widgets/state_sprite.h"

constexpr int kSamograjTracks = 6;

class SamograjTrackButton;

class MuzykaSamograjScreen : public Screen {
  public:
    // Song 0 is already looping silently.
    MuzykaSamograjScreen(Registry& config, int width, int height);

    // Six fresh tracks of song s, played together at volume 0 and looped;
    // every track button goes back to off.
    void LoadSong(int s);
    void SetTrackVolume(int track, int volume);
    void SetTrackButton(int track, RefPtr<SamograjTrackButton> button);

    // Plays the greeting on the first start of the run.
    void Start() override;

    int Song() const { return song_; }
    const RefPtr<Sound>& Track(int t) const { return tracks_[static_cast<size_t>(t)]; }

  private:
    Registry& config_;
    int song_ = 0;
    std::array<RefPtr<Sound>, kSamograjTracks> tracks_;
    std::array<RefPtr<SamograjTrackButton>, kSamograjTracks> buttons_;
    RefPtr<Sound> greeting_;
};

class SamograjTrackButton : public StateSprite {
  public:
    SamograjTrackButton(POINT pos, MuzykaSamograjScreen& screen, int track);

    void Update() override;
    void OnMouseEnter(Cursor& cursor) override;
    void OnMouseLeave(Cursor& cursor) override;
    void OnLButtonDown(Cursor& cursor) override;

    // A new song puts the button off; a finishing animation runs on.
    void SwitchOff();

    bool IsOn() const { return on_; }
    bool IsFinishing() const { return finishing_; }

  private:
    WeakRef screen_;
    int track_;
    bool on_ = false;
    bool finishing_ = false;
    // The clip's frame when last seen while finishing.
    int finishFrame_ = 0;
};

class SamograjSongButton : public HoverCountButton {
  public:
    SamograjSongButton(POINT pos, MuzykaSamograjScreen& screen, int song);

    void OnLButtonDown(Cursor& cursor) override;

  private:
    WeakRef screen_;
    int song_;
};

// Makes "\TROVIK\MuzykaSamograj" current and "MuzykaSamograj" the module folder.
RefPtr<Screen> BuildMuzykaSamograjScreen(Registry& config);

class MuzykaSamograjModule : public ScreenModule {
  public:
    MuzykaSamograjModule(Registry& config, const String& name)
        : ScreenModule(name), config_(config) {}

  protected:
    RefPtr<Screen> BuildScreen() override { return BuildMuzykaSamograjScreen(config_); }

  private:
    Registry& config_;
};
