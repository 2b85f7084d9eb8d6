#pragma once
// Decodes a film's frames into its output's surface: through a decompressor
// when the video is compressed, straight from the frame's bytes when not,
// with the rows converted into the surface's pixel format.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/files/stopwatch.h"
#include "engine/pictures/pixel_converter.h"
#include "engine/video/movie_file.h"
#include "engine/video/video_output.h"
#include "platform/vfw/vfw.h"

class WorkerControl;

// Called after every pass of threaded playback, also when no frame came.
class VideoFrameListener {
public:
    virtual ~VideoFrameListener() = default;
    virtual void OnFrame() = 0;
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Takes the film and finds a decompressor for compressed video.
    void LocateCodec(std::shared_ptr<MovieFile> movie);
    // Chooses the output format and makes the output's surface; false when
    // either fails, and the decoder then keeps no output.
    bool AttachOutput(std::shared_ptr<VideoOutput> output);
    // Advances n frames and shows the one landed on; false when nothing was
    // drawn.
    bool DecodeFrames(int n);
    // Clocked decoding: restart the stopwatch and show the next frame.
    void Restart();
    // Clocked decoding: shows the frame due by the stopwatch, when it is new.
    void CatchUp();
    // Clocked decoding from the start: frame 0 now.
    void Rewind();
    // Threaded decoding.
    void ShowFirstFrame();
    void SeekAndShow(int n);
    // The body of a video thread; returns once the thread is told to stop.
    void RunPlayback(WorkerControl& control);
    void SetFrameListener(std::shared_ptr<VideoFrameListener> listener);
    void Close();

    // Auto-reset, signalled after every frame shown by threaded decoding.
    HANDLE FrameReadyEvent() const { return frameReady_; }
    int FramesShown() const { return shown_.load(std::memory_order_acquire); }
    bool HasOutput() const { return output_ != nullptr; }
    bool HasCodec() const { return codec_ != nullptr; }
    MovieFile* Movie() const { return movie_.get(); }
    const DibHeader& OutputFormat() const { return outputFormat_; }
    const DibHeader& SurfaceFormat() const { return surfaceFormat_; }

private:
    struct Frame {
        bool came = false;
        int advanced = 0;
        const uint8_t* bytes = nullptr;  // without a decompressor
        int byteCount = 0;
        unsigned generation = 0;
    };

    bool ChooseOutputFormat();
    // The reading half: the movie's frame and its decompression.
    Frame ReadFrames(int n);
    // The presenting half: rows into the surface.
    bool Present(const Frame& frame);
    int RowBytes() const;
    int Width() const { return movieFormat_.info.biWidth; }
    int Rows() const;

    // Held by the reading and the presenting halves and by every call from
    // the owner, so a seek never meets a frame half done.
    std::recursive_mutex lock_;
    std::shared_ptr<MovieFile> movie_;
    std::shared_ptr<VideoOutput> output_;
    std::shared_ptr<VideoFrameListener> listener_;
    HIC codec_ = nullptr;
    bool begun_ = false;
    // The decompressor writes the surface's format straight into the surface.
    bool direct_ = false;
    DibHeader movieFormat_;
    DibHeader outputFormat_;
    DibHeader surfaceFormat_;
    int pitch_ = 0;
    RowConverterChoice converter_;
    std::vector<uint8_t> decodeBuffer_;
    Stopwatch stopwatch_;
    HANDLE frameReady_ = nullptr;
    std::atomic<int> shown_{0};
    // Counts seeks: a frame read before one is not presented after it.
    unsigned generation_ = 0;
};
