#pragma once
// The sounds of films: a whole soundtrack loaded as one sample (clocked
// pictures), or a stream the film's video thread refills after every frame.

#include <memory>

#include "engine/sound/sample_reader.h"
#include "engine/sound/sound.h"
#include "engine/video/video_decoder.h"

class SoundSystem;

// Loads the film's audio stream whole under the film's name and plays it.
class MovieSoundtrack : public Sound {
public:
    MovieSoundtrack(std::shared_ptr<MovieFile> movie, const char* name, int stream);
    void Play() override;

private:
    std::shared_ptr<MovieFile> movie_;
    int stream_;
};

// A sound-system stream over one audio stream of a film; stopped when
// destroyed. The film keeps the reader.
class MovieAudioTrack {
public:
    MovieAudioTrack(SoundSystem* sound, MovieFile* movie, int stream);
    ~MovieAudioTrack();
    MovieAudioTrack(const MovieAudioTrack&) = delete;
    MovieAudioTrack& operator=(const MovieAudioTrack&) = delete;

    void Play();
    void Stop();
    void Fill();
    bool IsPlaying();
    int Handle() const { return handle_; }

private:
    SoundSystem* sound_;
    WaveFormat format_;
    int handle_ = 0;
};

// Refills the film's soundtrack stream after every frame.
class MovieAudioFeeder : public VideoFrameListener {
public:
    explicit MovieAudioFeeder(std::shared_ptr<MovieAudioTrack> track) : track_(std::move(track)) {}
    void OnFrame() override { track_->Fill(); }

private:
    std::shared_ptr<MovieAudioTrack> track_;
};
