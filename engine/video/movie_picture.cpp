/*
 * Plays a film as a picture on the screen. The constructor ties the file, its decoder, an output
 * surface and a soundtrack to one video thread, and Prepare or Start then releases that thread.
 * The thread fills the surface, while Draw only queues a blit of it. If the film can't be opened,
 * movie_ stays null and the picture answers as empty and finished.
 */
#include "engine/video/movie_picture.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/pictures/picture_context.h"
#include "engine/sound/sound_system.h"
#include "engine/video/film_audio_track.h"
#include "platform/kernel/thread.h"

MoviePicture::MoviePicture(const char* name, bool loop, int readAheadMs, int audioStream) {
    SetName(name);
    if (!thread_.Start()) return;
    movie_ = OpenMovieByName(name, true, readAheadMs);
    if (!movie_) return;
    VideoDecoder* decoder = thread_.Decoder();
    decoder->LocateCodec(movie_);
    output_ = std::make_shared<VideoOutput>(TheDirectDraw(), false);
    decoder->AttachOutput(output_);
    if (loop) movie_->SetPlayRange(0, -1);

    SoundSystem& sound = TheSoundSystem();
    if (movie_->AudioStreamCount() > 0 && sound.IsEnabled()) {
        int stream = audioStream >= 0 ? audioStream : FilmAudioTrack();
        // A track number the film lacks falls back to its first stream: track 2 of a film with two
        // streams plays stream 0.
        if (stream < 0 || stream >= movie_->AudioStreamCount()) stream = 0;
        track_ = std::make_shared<MovieAudioTrack>(&sound, movie_.get(), stream);
        decoder->SetFrameListener(std::make_shared<MovieAudioFeeder>(track_));
    }
    thread_.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
}

MoviePicture::~MoviePicture() {
    // The thread refills the track through its listener, so it has to end before the track is
    // stopped.
    thread_.Stop();
    if (track_) track_->Stop();
}

Surface* MoviePicture::GetSurface() { return output_ ? output_->GetSurface() : nullptr; }

void MoviePicture::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (!movie_) return;
    // A top-down film has a negative height, so the size takes its absolute value; INT_MIN has no
    // positive counterpart and gives 0.
    BITMAPINFOHEADER h;
    std::memcpy(&h, movie_->VideoFormat().data(), sizeof h);
    *width = h.biWidth;
    *height = h.biHeight == INT_MIN ? 0 : std::abs(h.biHeight);
}

void MoviePicture::Draw(POINT at) {
    DrawEngine* engine = TheDrawEngine();
    Surface* surface = GetSurface();
    if (!engine || !surface || !*surface) return;
    int width = 0, height = 0;
    GetSize(&width, &height);
    const RECT dest{at.x, at.y, at.x + width, at.y + height};
    const RECT src{0, 0, width, height};
    engine->QueueBltFx(dest, DDBLT_WAIT, surface, src, DDBLTFX{});
}

bool MoviePicture::IsReady() {
    Surface* surface = GetSurface();
    return surface && *surface && SUCCEEDED((*surface)->Restore());
}

void MoviePicture::Prepare() {
    if (!movie_) return;
    movie_->PrepareReadAhead();
    // The stream is filled before it plays, so that sound is there from its start.
    if (track_) {
        track_->Fill();
        track_->Play();
    }
    thread_.Release();
}

void MoviePicture::Start() {
    // The decoder's lock keeps the thread out while the film rewinds.
    if (VideoDecoder* decoder = thread_.Decoder()) decoder->SeekAndShow(0);
    thread_.Release();
}

bool MoviePicture::IsFinished() {
    if (!movie_) return true;
    if (movie_->HasPlayRange()) return true;
    // The sound may outlast the last frame, so the film ends only when both are done.
    return movie_->IsFinished() && !(track_ && track_->IsPlaying());
}

int MoviePicture::GetFrameCount() { return movie_ ? movie_->FrameCount() : 1; }

int MoviePicture::GetFrameIndex() {
    VideoDecoder* decoder = thread_.Decoder();
    return decoder ? decoder->FramesShown() : 0;
}
