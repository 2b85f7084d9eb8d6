#pragma once
// The thread of a threaded film picture: it builds its VideoDecoder on its
// own stack, waits to be released, then plays until it is stopped.

#include "engine/files/worker_thread.h"
#include "engine/video/video_decoder.h"

class VideoThread {
public:
    // How long a stop waits for the thread; its waits are far shorter, so
    // only a thread stuck outside them is left to end on its own.
    static constexpr int kStopWaitMs = 5000;

    VideoThread() = default;
    ~VideoThread() { Stop(); }
    VideoThread(const VideoThread&) = delete;
    VideoThread& operator=(const VideoThread&) = delete;

    // Starts the thread and waits until its decoder is there.
    bool Start();
    // The thread's decoder; null unless started.
    VideoDecoder* Decoder() const { return worker_.ContextAs<VideoDecoder>(); }
    // Lets a waiting thread begin, or wakes a playing one.
    void Release() { worker_.Wake(); }
    // Asks the thread to end and waits for it, at most kStopWaitMs.
    void Stop();
    void SetPriority(int priority) { worker_.SetPriority(priority); }
    bool IsRunning() const { return worker_.IsRunning(); }

private:
    WorkerThread worker_;
    bool started_ = false;
};
