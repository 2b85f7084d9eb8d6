#pragma once
// The full film player: a picture decoded on its own video thread, with its
// soundtrack streamed and refilled by that thread after every frame.

#include <memory>

#include "engine/pictures/picture.h"
#include "engine/video/movie_soundtrack.h"
#include "engine/video/video_thread.h"

class Surface;

class MoviePicture : public Picture {
public:
    // audioStream -1 takes the language's film audio track.
    MoviePicture(const char* name, bool loop, int readAheadMs, int audioStream);
    // Stops the thread, then the soundtrack, before anything they use goes.
    ~MoviePicture() override;

    void Draw(POINT at) override;
    COLORREF GetPixel(POINT) override { return 0; }
    bool IsTransparentAt(POINT) override { return false; }
    void Touch() override {}
    void GetSize(int* width, int* height) override;
    bool IsReady() override;
    // Starts the read-ahead and the soundtrack and lets the thread play.
    virtual void Prepare();

    void Start() override;
    bool IsFinished() override;
    int GetFrameCount() override;
    int GetFrameIndex() override;

    Surface* GetSurface();
    MovieFile* Movie() const { return movie_.get(); }
    VideoDecoder* Decoder() const { return thread_.Decoder(); }
    MovieAudioTrack* Track() const { return track_.get(); }

private:
    VideoThread thread_;
    std::shared_ptr<MovieFile> movie_;
    std::shared_ptr<VideoOutput> output_;
    std::shared_ptr<MovieAudioTrack> track_;
};
