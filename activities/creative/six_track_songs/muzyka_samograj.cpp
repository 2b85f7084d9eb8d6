/*
 * Keeps six tracks running together and lets the instrument buttons change only their volume, so a
 * track turned up joins the song in step with the others. LoadSong fills the tracks and resets the
 * buttons; a track button sends 100 or 0 to the screen under its track number, and a song button
 * calls LoadSong again. Buttons refer to the screen weakly while the screen holds the track
 * buttons strongly, which avoids a cycle of references.
 */
#include "activities/creative/six_track_songs/muzyka_samograj.h"

#include <cstdarg>
#include <cstdio>

#include "engine/config/asset_paths.h"
#include "engine/config/registry_values.h"
#include "framework/factory/sprite_factory.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/cursor.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"

namespace {

constexpr const char* kMenuSoundKey = "\\TROVIK\\MuzykaSamograj\\MenuSound";

// Text longer than 255 characters is cut to fit the buffer.
String Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return String(buffer);
}

// A frame that does not open keeps its place as an empty picture.
RefPtr<Picture> KeyedFrame(const String& name) {
    if (RefPtr<SurfacePicture> picture =
            OpenKeyedPicture(2, name.c_str(), POINT{0, 0}, kClipReadAheadMs))
        return picture;
    return MakeRef<BlankPicture>(SIZE{0, 0}, true);
}

}  // namespace

MuzykaSamograjScreen::MuzykaSamograjScreen(Registry& config, int width, int height)
    : Screen(width, height, POINT{0, 0}), config_(config) {
    // No track button exists yet, which is why LoadSong checks each one for null.
    LoadSong(0);
}

void MuzykaSamograjScreen::LoadSong(int s) {
    song_ = s;
    for (int t = 0; t < kSamograjTracks; ++t) {
        // Song 1, track 2 gives "wav\muzykasamograj\01\02.wav"; the 0 is the starting volume.
        auto track =
            MakeRef<SampleSound>(Format("wav\\muzykasamograj\\%02d\\%02d.wav", s, t).c_str(), 0);
        track->Preload();
        // The replaced track stops when its last reference goes.
        tracks_[static_cast<size_t>(t)] = track;
    }
    // Starting waits until all six tracks have been preloaded, so loading one file cannot delay a
    // track behind the others.
    for (const RefPtr<Sound>& track : tracks_) track->Play();
    for (const RefPtr<Sound>& track : tracks_) track->SetLoop(0, -1);
    // The new tracks are silent, so a button left on would no longer match its track.
    for (const RefPtr<SamograjTrackButton>& button : buttons_)
        if (button) button->SwitchOff();
}

void MuzykaSamograjScreen::SetTrackVolume(int track, int volume) {
    if (track < 0 || track >= kSamograjTracks) return;
    if (const RefPtr<Sound>& sound = tracks_[static_cast<size_t>(track)])
        sound->SetVolume(volume, 0);
}

void MuzykaSamograjScreen::SetTrackButton(int track, RefPtr<SamograjTrackButton> button) {
    if (track < 0 || track >= kSamograjTracks) return;
    buttons_[static_cast<size_t>(track)] = std::move(button);
}

// The mark that the greeting has played lives in the registry, not in the screen, so a screen
// built later finds it and stays quiet.
void MuzykaSamograjScreen::Start() {
    Screen::Start();
    if (config_.GetInt(kMenuSoundKey, 0) != 0) return;
    greeting_ = MakeRef<SampleSound>("wav\\MuzykaSamograj\\powita.wav", 100);
    greeting_->Preload();
    greeting_->Play();
    config_.SetInt(kMenuSoundKey, 1);
}

SamograjTrackButton::SamograjTrackButton(POINT pos, MuzykaSamograjScreen& screen, int track)
    : StateSprite(pos, false), screen_(WeakRef::FromObject(&screen)), track_(track) {
    SetName(Format("Samograj_%02d", track).c_str());
    // State 0 is the still picture and state 1 the moving clip.
    auto frames = MakeRef<FrameList>(KeyedFrame(Format("buttons\\button_%02d.bmp", track)));
    frames->Add(KeyedFrame(Format("avi\\muzykasamograj\\button_%02d.av", track)));
    SetFrameList(frames);
}

void SamograjTrackButton::SwitchOff() {
    SetStateIfEnabled(0);
    on_ = false;
}

void SamograjTrackButton::Update() {
    StateSprite::Update();
    if (!finishing_ || !frames_) return;
    // A clip may skip frames: having wrapped to an earlier frame also means
    // the loop's end went by.
    const int frame = frames_->GetFrameIndex();
    // With ten frames, index 9 ends the loop at once. If frame 7 was seen last and now frame 2,
    // then 2 < 7 shows that the clip has wrapped.
    if (frame >= frames_->GetFrameCount() - 1 || frame < finishFrame_) {
        SetStateIfEnabled(0);
        finishing_ = false;
    } else {
        finishFrame_ = frame;
    }
}

void SamograjTrackButton::OnMouseEnter(Cursor& cursor) {
    const int shape = cursor.GetShape();
    // Cursor shapes 5 and 6 are left alone here, and leaving resets only shape 1, so a shape set
    // elsewhere survives a pass over the button.
    if (shape != 5 && shape != 6) cursor.SetShape(1);
}

void SamograjTrackButton::OnMouseLeave(Cursor& cursor) {
    if (cursor.GetShape() == 1) cursor.SetShape(0);
}

void SamograjTrackButton::OnLButtonDown(Cursor& /*cursor*/) {
    RefPtr<MuzykaSamograjScreen> screen = screen_.LockRef<MuzykaSamograjScreen>();
    if (!on_) {
        if (screen) screen->SetTrackVolume(track_, 100);
        on_ = true;
        // Switched on again while still finishing, the clip is already moving; it runs on without
        // a restart, and clearing the flag keeps Update from stopping it.
        if (!finishing_) SetStateIfEnabled(1);
        finishing_ = false;
    } else {
        if (screen) screen->SetTrackVolume(track_, 0);
        on_ = false;
        // The sound goes silent at once, but the picture moves on until Update sees the end of the
        // loop.
        finishing_ = true;
        finishFrame_ = frames_ ? frames_->GetFrameIndex() : 0;
    }
}

SamograjSongButton::SamograjSongButton(POINT pos, MuzykaSamograjScreen& screen, int song)
    : HoverCountButton(pos, 100), screen_(WeakRef::FromObject(&screen)), song_(song) {
    SetFrameList(LoadButtonFrames(Format("but_%02d_", song).c_str(), true));
    AddState(*this, MakeRef<SampleSound>(Format("buttons\\%02d.wav", song).c_str(), 100), 1, -1);
}

// Choosing the song that is already playing loads it afresh too, so it starts over with its
// instruments silent.
void SamograjSongButton::OnLButtonDown(Cursor& cursor) {
    HoverCountButton::OnLButtonDown(cursor);
    if (RefPtr<MuzykaSamograjScreen> screen = screen_.LockRef<MuzykaSamograjScreen>())
        screen->LoadSong(song_);
}

RefPtr<Screen> BuildMuzykaSamograjScreen(Registry& config) {
    // The short list names below are looked up in the current section, so this comes first.
    config.SetCurrentSection("\\TROVIK\\MuzykaSamograj");
    SetModuleFolder("MuzykaSamograj");

    auto screen = MakeRef<MuzykaSamograjScreen>(config, SceneAppWidth(), SceneAppHeight());
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "back.bmp"))
        screen->AddChild(back);

    // Missing points leave their track buttons out.
    const RegistryValueList points = config.GetList("Buttons");
    // Four points give buttons for tracks 0 to 3; tracks 4 and 5 still play, silently.
    for (int t = 0; t < kSamograjTracks && t < static_cast<int>(points.size()); ++t) {
        const POINT at = NodeAsPoint(points[static_cast<size_t>(t)].get(), POINT{0, 0});
        auto button = MakeRef<SamograjTrackButton>(at, *screen, t);
        screen->AddChild(button);
        // Besides being a child, the button goes into the screen's own slots so that LoadSong can
        // switch it off.
        screen->SetTrackButton(t, button);
    }

    const RegistryValueList songs = config.GetList("SongButtons");
    for (size_t i = 0; i < songs.size(); ++i) {
        const POINT at = NodeAsPoint(songs[i].get(), POINT{0, 0});
        // The position in the list is the song number, so reordering the list changes which song a
        // button loads.
        screen->AddChild(MakeRef<SamograjSongButton>(at, *screen, static_cast<int>(i)));
    }

    screen->AddChild(MakeBackButton(POINT{0, 437}, 1));
    screen->AddChild(MakeHelpButton(POINT{40, 432}, true, "MuzykaSamograj"));
    return screen;
}
