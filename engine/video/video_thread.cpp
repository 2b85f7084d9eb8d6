/*
 * Runs a film's decoder on a worker thread, from publishing it through playback to withdrawing it.
 */
#include "engine/video/video_thread.h"

bool VideoThread::Start() {
    if (started_) return Decoder() != nullptr;
    started_ = worker_.Start([](WorkerControl& control) -> unsigned {
        VideoDecoder decoder;
        control.Publish(&decoder);
        if (control.WaitForStart() && !control.StopRequested()) decoder.RunPlayback(control);
        // Withdrawn before Close, while the decoder on this stack still exists.
        control.Publish(nullptr);
        decoder.Close();
        return 0;
    });
    return started_;
}

void VideoThread::Stop() {
    if (!started_) return;
    started_ = false;
    worker_.Stop(kStopWaitMs);
}
