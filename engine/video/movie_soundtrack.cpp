/*
 * Hands a film's sound to the sound system in one of two ways. MovieSoundtrack loads the stream as
 * a single sample when played, while MovieAudioTrack opens a stream that needs Fill called again
 * and again. Both take their reader from the film, which must outlive its use.
 */
#include "engine/video/movie_soundtrack.h"

#include <algorithm>
#include <climits>

#include "engine/sound/sound_system.h"

MovieSoundtrack::MovieSoundtrack(std::shared_ptr<MovieFile> movie, const char* name, int stream)
    : Sound(name, 100), movie_(std::move(movie)), stream_(stream) {}

void MovieSoundtrack::Play() {
    if (!movie_ || stream_ < 0 || stream_ >= movie_->AudioStreamCount()) return;
    MovieAudioStream* reader = movie_->OpenAudioStream(stream_);
    if (!reader) return;
    const std::vector<uint8_t>& bytes = movie_->AudioFormat(stream_);
    const WaveFormat format = WaveFormat::FromChunk(bytes.data(), bytes.size());
    const MovieStreamInfo& info = movie_->AudioInfo(stream_);
    // The product is taken in 64 bits and then capped: 600,000,000 samples of 4 bytes make
    // 2,400,000,000, which an int can't hold.
    const uint64_t size = uint64_t{info.length} * info.sampleSize;
    SoundSystem& sound = TheSoundSystem();
    handle_ = sound.LoadSampleFromReader(format.Get(), reader,
                                         static_cast<int>(std::min<uint64_t>(size, INT_MAX)), name_.c_str());
    sound.Resume(handle_, 0);
}

MovieAudioTrack::MovieAudioTrack(SoundSystem* sound, MovieFile* movie, int stream) : sound_(sound) {
    MovieAudioStream* reader = movie->OpenAudioStream(stream);
    if (!reader) return;
    // The film returns the reader already open, if there is one, so the format is taken from the
    // reader's own stream number, not from the one asked for.
    const std::vector<uint8_t>& bytes = movie->AudioFormat(reader->Stream());
    format_ = WaveFormat::FromChunk(bytes.data(), bytes.size());
    handle_ = sound_->OpenStream(format_.Get(), reader, false);
}

MovieAudioTrack::~MovieAudioTrack() { Stop(); }

void MovieAudioTrack::Play() {
    if (handle_) sound_->Resume(handle_, 0);
}

void MovieAudioTrack::Stop() {
    if (handle_) sound_->Stop(handle_, 0);
}

void MovieAudioTrack::Fill() {
    if (handle_) sound_->FillStream(handle_);
}

bool MovieAudioTrack::IsPlaying() { return handle_ && sound_->IsPlaying(handle_); }
