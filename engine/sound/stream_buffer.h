#pragma once
// Streams: a two-second ring refilled from a reader as it plays. Streams
// fed by a reader are refilled through the sound system; streams of files
// have a worker thread that refills at each position notification.

#include <memory>
#include <mutex>

#include "engine/files/worker_thread.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/sound_buffer.h"

class ReadAheadBuffer;

// What a stream shares with whoever refills it (its worker, the video
// thread of a film). Shared, so that a worker left running after a stop
// that timed out still has all it uses.
struct StreamFill {
    StreamFill() = default;
    ~StreamFill();
    StreamFill(const StreamFill&) = delete;
    StreamFill& operator=(const StreamFill&) = delete;

    // One refill, serialised with every other; the bytes written.
    DWORD Fill();
    bool IsAtEnd();
    void Drain();

    std::mutex lock;
    SoundBufferRecord record;
    // The reader chain, innermost first.
    std::unique_ptr<ReadAheadBuffer> file;
    std::unique_ptr<ReadAheadAudioStream> file_stream;
    std::unique_ptr<AudioStream> owned_stream;
    std::unique_ptr<AudioSource> converter;
    AudioSourceHolder source;
    std::unique_ptr<SampleReader> owned_reader;
    SampleReader* reader = nullptr;
    std::unique_ptr<PaddingReader> padding;
    DWORD write = 0;
    // The worker's notification event and how it waits.
    HANDLE event = nullptr;
    bool event_driven = false;
    DWORD wait_ms = 0;
};

class StreamBuffer : public SoundBuffer {
  public:
    // A PCM reader; owns it when owns_reader is set.
    StreamBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX& format, SampleReader* reader,
                 bool owns_reader);
    // Any reader of the format; compressed data go through a converter.
    StreamBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX* format, AudioStream* reader,
                 bool owns_reader);

    bool Play() override;
    void Finish() override;
    bool IsPlaying() override;
    bool IsAtEnd() override;
    DWORD Size() const override { return fill_->record.size; }

    // Refills the ring from the source now (any thread).
    virtual DWORD Fill() { return fill_->Fill(); }
    // Where the next refill writes.
    DWORD WritePosition();

  protected:
    StreamBuffer();
    // Makes the ring for the format and fills it once.
    void Setup(const SoundDeviceRecord& device, const WAVEFORMATEX& format);

    std::shared_ptr<StreamFill> fill_;
};

// The worker's context: refills the ring of one stream.
class StreamFillThread {
  public:
    StreamFillThread(WorkerControl& control, std::shared_ptr<StreamFill> fill)
        : control_(control), fill_(std::move(fill)) {}
    void Serve();
    // How long to sleep between refills.
    int SleepMs() const { return fill_->event_driven ? 0 : static_cast<int>(fill_->wait_ms) + 1; }

  private:
    WorkerControl& control_;
    std::shared_ptr<StreamFill> fill_;
};

class FileStreamBuffer : public StreamBuffer {
  public:
    // read_ahead_ms is at least 1000.
    FileStreamBuffer(const SoundDeviceRecord& device, VirtualFileSystem* file_system,
                     const char* path, int read_ahead_ms);
    ~FileStreamBuffer() override;

    void Finish() override;
    void SetLoop(int64_t start, int64_t end) override;
    void ClearLoop() override;
    void SuspendReading() override;
    void ResumeReading() override;

    // How long a stop waits for the worker before leaving it to end alone.
    static constexpr int kStopWaitMs = 1200;

  private:
    WorkerThread worker_;
};
