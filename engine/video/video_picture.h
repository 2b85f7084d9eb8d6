#pragma once
// Films shown as pictures. The kinds differ in who decodes and when: the
// drawing thread as time passes (clocked), the caller for a given frame
// (frame), or a video thread of the picture's own (threaded).

#include <memory>

#include "engine/pictures/surface_picture.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_thread.h"

class MovieSoundtrack;

class VideoPicture : public SurfacePicture {
public:
    VideoPicture(const char* name, bool sequential, bool systemMemory, int transparency, int readAheadMs);
    ~VideoPicture() override;

    void GetSize(int* width, int* height) override;
    // Null when the film could not be opened.
    Surface* GetSurface() override;
    // Called when the sprite showing the picture starts.
    virtual void Prepare();

    MovieFile* Movie() const { return movie_.get(); }

protected:
    std::shared_ptr<MovieFile> movie_;
    std::shared_ptr<VideoOutput> output_;
};

class ClockedVideoPicture : public VideoPicture {
public:
    ClockedVideoPicture(const char* name, bool loop, bool systemMemory, int transparency, int readAheadMs);
    ~ClockedVideoPicture() override;

    void Prepare() override;
    void Draw(POINT at) override;
    bool IsReady() override;
    void Start() override;
    bool IsFinished() override;
    int GetFrameCount() override;
    int GetFrameIndex() override;

    VideoDecoder& Decoder() { return decoder_; }
    MovieSoundtrack* Soundtrack() const { return soundtrack_.get(); }

private:
    VideoDecoder decoder_;
    RefPtr<MovieSoundtrack> soundtrack_;
};

// Pictures that show a chosen frame of their film ("aframes" animations).
class FrameSelection {
public:
    virtual ~FrameSelection() = default;
    // Decodes frame n unless it is the one shown.
    virtual void ShowFrame(int n) = 0;
    // -1 before any frame was shown.
    virtual int ShownFrame() = 0;
};

class FrameVideoPicture : public VideoPicture, public FrameSelection {
public:
    FrameVideoPicture(const char* name, bool systemMemory, int transparency, int readAheadMs);

    void Prepare() override;
    bool IsReady() override;
    void ShowFrame(int n) override;
    int ShownFrame() override { return shown_; }

    VideoDecoder& Decoder() { return decoder_; }

private:
    VideoDecoder decoder_;
    int shown_ = -1;
};

class ThreadedVideoPicture : public VideoPicture {
public:
    ThreadedVideoPicture(const char* name, bool loop, bool systemMemory, int transparency, int readAheadMs);
    // Stops the thread before anything it uses goes.
    ~ThreadedVideoPicture() override;

    void Prepare() override;
    void Start() override;
    bool IsFinished() override;
    int GetFrameCount() override;
    int GetFrameIndex() override;

    // Null when the thread could not start.
    VideoDecoder* Decoder() const { return thread_.Decoder(); }

private:
    VideoThread thread_;
};
