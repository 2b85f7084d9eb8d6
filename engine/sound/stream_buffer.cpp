/*
 * Plays long sounds through a two-second ring that is refilled from a reader while it loops. The
 * constructors choose the reader, Setup creates the ring, wraps the reader in a PaddingReader and
 * does the first fill, and later calls to Fill keep the ring supplied. All of this state sits in a
 * StreamFill, whose lock covers refills, draining and loop changes. FileStreamBuffer adds a worker
 * thread that does the refilling and shares ownership of the StreamFill, so the state outlives
 * whichever of the two ends first.
 */
#include "engine/sound/stream_buffer.h"

#include <algorithm>

#include "engine/files/read_ahead_buffer.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/event.h"
#include "platform/kernel/thread.h"

namespace {
constexpr int kConverterReadAheadMs = 3000;
constexpr DWORD kNotificationWaitMs = 300;
}  // namespace

StreamFill::~StreamFill() {
    // The buffer first, so no notification reaches the event once it is closed.
    record.notify.reset();
    record.buffer.reset();
    // The readers go from the outermost inwards, because each one reads from the next: padding
    // from converter or source, those from a stream, and the file stream from the file.
    padding.reset();
    converter.reset();
    source.SetSource(nullptr);
    owned_reader.reset();
    owned_stream.reset();
    file_stream.reset();
    file.reset();
    if (event) CloseHandle(event);
}

DWORD StreamFill::Fill() {
    std::lock_guard<std::mutex> hold(lock);
    if (!record.buffer || !padding) return 0;
    return FillStreamingBuffer(record, *padding, write);
}

bool StreamFill::IsAtEnd() {
    std::lock_guard<std::mutex> hold(lock);
    // The end is reported only when more padding than a whole ring has been written, since until
    // then the ring may still hold sound that has not been played.
    return !padding || padding->PaddingBytes() > record.size;
}

void StreamFill::Drain() {
    std::lock_guard<std::mutex> hold(lock);
    if (padding) padding->Drain();
}

StreamBuffer::StreamBuffer() : fill_(std::make_shared<StreamFill>()) {}

StreamBuffer::StreamBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX& format,
                           SampleReader* reader, bool owns_reader)
    : StreamBuffer() {
    if (owns_reader) fill_->owned_reader.reset(reader);
    fill_->reader = reader;
    if (reader) Setup(device, format);
}

StreamBuffer::StreamBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX* format,
                           AudioStream* reader, bool owns_reader)
    : StreamBuffer() {
    // Taken over before the checks, so an owned reader is deleted even when the format is missing
    // or cannot be converted.
    if (owns_reader) fill_->owned_stream.reset(reader);
    if (!format || !reader) return;
    if (format->wFormatTag == WAVE_FORMAT_PCM) {
        fill_->reader = reader;
        Setup(device, *format);
        return;
    }
    // Other formats are decoded on the way, and the ring is then made in the converter's output
    // format, not the stream's.
    fill_->converter = OpenAudioSource(format, reader, -1, kConverterReadAheadMs);
    if (!fill_->converter) return;
    fill_->reader = fill_->converter.get();
    Setup(device, *fill_->converter->GetFormat());
}

void StreamBuffer::Setup(const SoundDeviceRecord& device, const WAVEFORMATEX& format) {
    if (!CreateSecondaryBuffer(-1, fill_->record, device, format)) return;
    buffer_ = fill_->record.buffer.get();
    // Must exist before Fill, which does nothing without it. This first fill puts sound in the
    // ring before Play is called.
    fill_->padding = std::make_unique<PaddingReader>(fill_->reader, format);
    fill_->Fill();
}

bool StreamBuffer::Play() {
    if (!buffer_) return false;
    // The ring always loops, so DirectSound never stops it at the end of the sound; IsPlaying
    // therefore asks IsAtEnd as well.
    HRESULT hr = buffer_->Play(0, 0, DSBPLAY_LOOPING);
    if (hr == DSERR_BUFFERLOST) {
        buffer_->Restore();
        hr = buffer_->Play(0, 0, DSBPLAY_LOOPING);
    }
    return hr >= 0;
}

void StreamBuffer::Finish() { fill_->Drain(); }

bool StreamBuffer::IsPlaying() {
    if (!buffer_ || IsAtEnd()) return false;
    DWORD status = 0;
    return buffer_->GetStatus(&status) >= 0 && (status & DSBSTATUS_PLAYING);
}

bool StreamBuffer::IsAtEnd() { return fill_->IsAtEnd(); }

DWORD StreamBuffer::WritePosition() {
    std::lock_guard<std::mutex> hold(fill_->lock);
    return fill_->write;
}

void StreamFillThread::Serve() {
    fill_->Fill();
    // The time limit means that a missed notification delays the next refill by 300 ms at most.
    if (fill_->event_driven && !control_.StopRequested())
        WaitForSingleObject(fill_->event, kNotificationWaitMs);
}

FileStreamBuffer::FileStreamBuffer(const SoundDeviceRecord& device, VirtualFileSystem* file_system,
                                   const char* path, int read_ahead_ms) {
    // The worker captures its own shared pointer and not this object, which may be destroyed while
    // the thread still runs.
    std::shared_ptr<StreamFill> fill = fill_;
    worker_.Start([fill](WorkerControl& control) -> unsigned {
        StreamFillThread context(control, fill);
        control.Publish(&context);
        if (control.WaitForStart()) {
            do {
                context.Serve();
            } while (control.WaitForWake(context.SleepMs()));
        }
        // The context lives on this thread's stack, so it is withdrawn before it goes out of
        // scope.
        control.Publish(nullptr);
        return 0;
    });
    fill_->file = OpenBufferedFile(file_system, path, 4096, 1024, 0);
    if (!fill_->file) return;
    fill_->file_stream = std::make_unique<ReadAheadAudioStream>(fill_->file.get());
    // Read-ahead is at least a second: 200 becomes 1000, 5000 stays.
    fill_->source.SetSource(
        OpenSampleSource(fill_->file_stream.get(), std::max(read_ahead_ms, 1000)));
    const WAVEFORMATEX* format = fill_->source.GetFormat();
    if (!format) return;
    fill_->reader = &fill_->source;
    Setup(device, *format);
    if (!buffer_) return;
    SoundBufferRecord& r = fill_->record;
    if (r.notify) {
        fill_->event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        DSBPOSITIONNOTIFY positions[4];
        // One notification per quarter of the ring, a block past each boundary: 352800 bytes with
        // 4-byte blocks give 4, 88204, 176404 and 264604.
        for (DWORD i = 0; i < 4; ++i) positions[i] = {r.block_align + i * r.size / 4, fill_->event};
        fill_->event_driven = fill_->event && r.notify->SetNotificationPositions(4, positions) >= 0;
    }
    // The playing time of a quarter ring: 352800 bytes at 176400 a second give 500 ms.
    fill_->wait_ms =
        static_cast<DWORD>(static_cast<uint64_t>(r.size) * 250 / format->nAvgBytesPerSec);
    worker_.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
    // Comes last because the worker reads event and event_driven without the lock.
    worker_.Wake();
}

FileStreamBuffer::~FileStreamBuffer() {
    if (buffer_) buffer_->Stop();
    // Ends a wait in Serve early, so the worker can notice the stop sooner.
    if (fill_->event) SetEvent(fill_->event);
    // A worker still running after the wait is left to end on its own; it
    // keeps its share of the stream until then.
    worker_.Stop(kStopWaitMs);
}

void FileStreamBuffer::Finish() {
    // The fill lock keeps the drain out of a refill in progress; the worker is
    // then woken to pad the ring at once.
    fill_->Drain();
    worker_.Wake();
}

void FileStreamBuffer::SetLoop(int64_t start, int64_t end) {
    // The worker reads from the same source during a refill, so the range may change only between
    // refills.
    std::lock_guard<std::mutex> hold(fill_->lock);
    fill_->source.SetRange(start, end);
}

void FileStreamBuffer::ClearLoop() {
    std::lock_guard<std::mutex> hold(fill_->lock);
    fill_->source.ClearRange();
}

void FileStreamBuffer::SuspendReading() {
    if (fill_->file) fill_->file->SetStopped(true);
}

void FileStreamBuffer::ResumeReading() {
    if (fill_->file) fill_->file->SetStopped(false);
}
