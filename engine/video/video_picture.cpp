/*
 * Joins an opened film, a decoder and an output surface into a picture. The base class opens the
 * film and makes the output; two kinds own their decoder, while the threaded one borrows the
 * decoder living on its thread. If the film can't be opened, movie_ and output_ stay null and the
 * size, surface and frame queries fall back to fixed answers.
 */
#include "engine/video/video_picture.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "engine/pictures/picture_context.h"
#include "engine/sound/sound_system.h"
#include "engine/video/movie_soundtrack.h"
#include "platform/kernel/thread.h"

VideoPicture::VideoPicture(const char* name, bool sequential, bool systemMemory, int transparency,
                           int readAheadMs) {
    SetName(name);
    transparency_ = transparency;
    movie_ = OpenMovieByName(name, sequential, readAheadMs);
    // The output exists exactly when the film does, but has no surface until CreateRgbSurface is
    // called on it.
    if (movie_) output_ = std::make_shared<VideoOutput>(TheDirectDraw(), systemMemory);
}

VideoPicture::~VideoPicture() = default;

void VideoPicture::GetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
    if (!movie_) return;
    const std::vector<uint8_t>& format = movie_->VideoFormat();
    BITMAPINFOHEADER h;
    // Copied out because the byte vector promises no header alignment; the format must hold at
    // least a whole BITMAPINFOHEADER. A height of -240 is reported as 240, and INT_MIN, which has
    // no positive counterpart, as 0.
    std::memcpy(&h, format.data(), sizeof h);
    *width = h.biWidth;
    *height = h.biHeight == INT_MIN ? 0 : std::abs(h.biHeight);
}

Surface* VideoPicture::GetSurface() { return output_ ? output_->GetSurface() : nullptr; }

void VideoPicture::Prepare() {
    if (movie_) movie_->PrepareReadAhead();
}

ClockedVideoPicture::ClockedVideoPicture(const char* name, bool loop, bool systemMemory, int transparency,
                                         int readAheadMs)
    : VideoPicture(name, true, systemMemory, transparency, readAheadMs) {
    if (!movie_) return;
    decoder_.LocateCodec(movie_);
    decoder_.AttachOutput(output_);
    if (loop) movie_->SetPlayRange(0, -1);
    // Without an audio stream or enabled sound, soundtrack_ stays null and Start runs the picture
    // alone.
    if (movie_->AudioStreamCount() > 0 && TheSoundSystem().IsEnabled())
        soundtrack_ = MakeRef<MovieSoundtrack>(movie_, name, 0);
}

ClockedVideoPicture::~ClockedVideoPicture() {
    // The sample reads the film while it loads; it goes first.
    soundtrack_ = nullptr;
}

void ClockedVideoPicture::Prepare() {
    VideoPicture::Prepare();
    decoder_.Restart();
}

void ClockedVideoPicture::Draw(POINT at) {
    // Decodes up to the present first, so that the base class draws the current frame.
    decoder_.CatchUp();
    VideoPicture::Draw(at);
}

bool ClockedVideoPicture::IsReady() {
    if (!VideoPicture::IsReady()) return false;
    decoder_.CatchUp();
    return true;
}

void ClockedVideoPicture::Start() {
    decoder_.Rewind();
    if (soundtrack_) soundtrack_->Play();
}

// A play range makes this true even before the end, as does having no film.
bool ClockedVideoPicture::IsFinished() { return !movie_ || movie_->IsAtEnd() || movie_->HasPlayRange(); }

int ClockedVideoPicture::GetFrameCount() { return movie_ ? movie_->FrameCount() : 1; }

int ClockedVideoPicture::GetFrameIndex() { return movie_ ? movie_->CurrentFrame() : 0; }

FrameVideoPicture::FrameVideoPicture(const char* name, bool systemMemory, int transparency, int readAheadMs)
    : VideoPicture(name, false, systemMemory, transparency, readAheadMs) {
    if (!movie_) return;
    decoder_.LocateCodec(movie_);
    decoder_.AttachOutput(output_);
}

void FrameVideoPicture::Prepare() {
    VideoPicture::Prepare();
    // Forgets the last frame, or ShowFrame(0) would return early when frame 0 was already shown.
    shown_ = -1;
    ShowFrame(0);
}

void FrameVideoPicture::ShowFrame(int n) {
    if (n == shown_) return;
    // Recorded only on success, so a failed frame is tried again at the next request.
    if (decoder_.DecodeFrames(n)) shown_ = n;
}

// Calls the decoder directly, since ShowFrame would skip the frame already recorded as shown. The
// result of the decode does not change the answer.
bool FrameVideoPicture::IsReady() {
    if (!VideoPicture::IsReady()) return false;
    // A restored surface may have lost its pixels.
    if (shown_ >= 0) decoder_.DecodeFrames(shown_);
    return true;
}

ThreadedVideoPicture::ThreadedVideoPicture(const char* name, bool loop, bool systemMemory, int transparency,
                                           int readAheadMs)
    : VideoPicture(name, true, systemMemory, transparency, readAheadMs) {
    if (!movie_ || !thread_.Start()) return;
    thread_.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    // The thread has published its decoder and waits until Prepare releases it, so the decoder can
    // be set up from here before playback touches it.
    VideoDecoder* decoder = thread_.Decoder();
    decoder->LocateCodec(movie_);
    decoder->AttachOutput(output_);
    if (loop) movie_->SetPlayRange(0, -1);
}

ThreadedVideoPicture::~ThreadedVideoPicture() { thread_.Stop(); }

void ThreadedVideoPicture::Prepare() {
    VideoPicture::Prepare();
    thread_.Release();
}

void ThreadedVideoPicture::Start() {
    if (VideoDecoder* decoder = thread_.Decoder()) decoder->SeekAndShow(0);
}

bool ThreadedVideoPicture::IsFinished() { return !movie_ || movie_->IsFinished() || movie_->HasPlayRange(); }

int ThreadedVideoPicture::GetFrameCount() { return movie_ ? movie_->FrameCount() : 1; }

int ThreadedVideoPicture::GetFrameIndex() {
    VideoDecoder* decoder = thread_.Decoder();
    // Counts the frames the decoder has shown; 0 when the thread has no decoder.
    return decoder ? decoder->FramesShown() : 0;
}
