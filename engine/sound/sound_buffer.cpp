/*
 * Creates DirectSound secondary buffers and copies PCM from a reader into them, once for a whole
 * sample or piece by piece for a stream ring. Each SampleBuffer constructor settles on a source
 * and a size, then goes through Make, which creates the buffer and fills it. The record owns the
 * buffer and the base class pointer only borrows it; that pointer stays null when creation fails,
 * so the methods check it first.
 */
#include "engine/sound/sound_buffer.h"

#include <algorithm>

#include "engine/files/clock.h"
#include "engine/sound/audio_source.h"

namespace {
constexpr int kSampleReadAheadMs = 500;
constexpr int kReaderReadAheadMs = 3000;

// Locks and retries once after a lost buffer.
HRESULT LockBuffer(IDirectSoundBuffer* b, DWORD offset, DWORD bytes, void** p1, DWORD* n1,
                   void** p2, DWORD* n2) {
    HRESULT hr = b->Lock(offset, bytes, p1, n1, p2, n2, 0);
    // Restore brings back the memory of a lost buffer but not its contents, so the sound has to be
    // written again.
    if (hr == DSERR_BUFFERLOST) {
        b->Restore();
        hr = b->Lock(offset, bytes, p1, n1, p2, n2, 0);
    }
    return hr;
}
}  // namespace

bool CreateSecondaryBuffer(int64_t bytes, SoundBufferRecord& record,
                           const SoundDeviceRecord& device, const WAVEFORMATEX& format) {
    if (!device.device || format.nBlockAlign == 0 || format.nAvgBytesPerSec == 0) return false;
    const bool stream = bytes < 0;
    const uint64_t align = format.nBlockAlign;
    uint64_t size =
        stream ? static_cast<uint64_t>(format.nAvgBytesPerSec) * 2 : static_cast<uint64_t>(bytes);
    // Rounds up to whole blocks: 1001 bytes of 4-byte frames become 1004.
    size = (size + align - 1) / align * align;
    if (size == 0 || size > DSBSIZE_MAX) return false;
    record.size = static_cast<DWORD>(size);
    record.half = record.size / 2;
    record.block_align = format.nBlockAlign;
    const DWORD parts = device.emulated ? 5 : 7;
    // A seventh of the buffer, or a fifth on an emulated driver, cut to whole blocks: 352800 bytes
    // give 50400 or 70560.
    record.segment = static_cast<DWORD>(align * (size / parts / align));
    record.length_ms = static_cast<DWORD>(size * 1000 / format.nAvgBytesPerSec);
    DWORD flags = device.buffer_flags | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_CTRLVOLUME;
    if (stream && !device.emulated) flags |= DSBCAPS_CTRLPOSITIONNOTIFY;
    WAVEFORMATEX pcm = format;
    pcm.cbSize = 0;
    DSBUFFERDESC desc{sizeof(DSBUFFERDESC), flags, record.size, 0, &pcm};
    IDirectSoundBuffer* made = nullptr;
    HRESULT hr = device.device->CreateSoundBuffer(&desc, &made, nullptr);
    // Up to three tries: with the device's flags, then without DSBCAPS_STATIC, then with software
    // mixing forced as well.
    if (hr < 0) {
        desc.dwFlags &= ~DSBCAPS_STATIC;
        hr = device.device->CreateSoundBuffer(&desc, &made, nullptr);
    }
    if (hr < 0) {
        desc.dwFlags |= DSBCAPS_LOCSOFTWARE;
        hr = device.device->CreateSoundBuffer(&desc, &made, nullptr);
    }
    if (hr < 0 || !made) return false;
    record.buffer.reset(made);
    if (stream && !device.emulated) {
        void* notify = nullptr;
        if (made->QueryInterface(IID_IDirectSoundNotify, &notify) >= 0) {
            record.notify.reset(static_cast<IDirectSoundNotify*>(notify));
        }
    }
    return true;
}

bool FillStaticBuffer(SoundBufferRecord& record, SampleReader& reader) {
    if (!record.buffer) return false;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (LockBuffer(record.buffer.get(), 0, record.size, &p1, &n1, &p2, &n2) < 0) return false;
    // A lock from offset 0 over the full size yields one region, so the second is ignored. Asking
    // for padding makes a file wait for the disk instead of giving only its read-ahead.
    const uint32_t got = reader.Read(p1, n1, true);
    record.buffer->Unlock(p1, got, p2, 0);
    return got > 0;
}

// Works out the free bytes from the write position round to the play cursor. With size 352800,
// segment 50400, play 100000, write 300000 and a cursor gap of 2000, free is 152800, less 48400,
// so 104400 bytes: 52800 up to the ring's end and 51600 from its start, where write then stands.
DWORD FillStreamingBuffer(SoundBufferRecord& record, SampleReader& reader, DWORD& write) {
    IDirectSoundBuffer* b = record.buffer.get();
    if (!b || record.size == 0) return 0;
    DWORD play = 0, cursor = 0;
    b->GetCurrentPosition(&play, &cursor);
    record.last_refill = NowMs();
    const int64_t size = record.size;
    int64_t gap = static_cast<int64_t>(cursor) - play;
    if (gap < 0) gap += size;
    int64_t free = size;
    bool pad = false;
    // Both positions at 0 mean a fresh ring, free throughout and not padded. Later, equal
    // positions mean the ring has run empty.
    if (play != 0 || write != 0) {
        free = static_cast<int64_t>(play) - write;
        if (free < 1) free += size;
        int64_t lead = static_cast<int64_t>(write) - play;
        if (lead < 0) lead += size;
        // With less than half a ring left to play, a short read would risk replaying old sound, so
        // the reader must pad.
        pad = lead < static_cast<int64_t>(record.half);
    }
    // Both branches take something off, which keeps write from catching up with play and making a
    // full ring look empty.
    if (gap < static_cast<int64_t>(record.segment)) {
        free -= record.segment - gap;
    } else {
        free -= record.block_align;
    }
    if (free < static_cast<int64_t>(record.block_align)) return 0;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (LockBuffer(b, write, static_cast<DWORD>(free), &p1, &n1, &p2, &n2) < 0) return 0;
    DWORD got1 = reader.Read(p1, n1, pad);
    DWORD got2 = 0;
    // The wrapped part is read only after a full first part; otherwise a gap would be left between
    // them.
    if (got1 == n1 && p2 && n2 > 0) got2 = reader.Read(p2, n2, pad);
    b->Unlock(p1, got1, p2, got2);
    const DWORD written = (got1 + got2) / record.block_align * record.block_align;
    write = static_cast<DWORD>((write + written) % record.size);
    return written;
}

void SoundBuffer::Stop() {
    if (buffer_) buffer_->Stop();
}

LONG SoundBuffer::GetPan() {
    LONG pan = 0;
    if (buffer_) buffer_->GetPan(&pan);
    return pan;
}

LONG SoundBuffer::GetVolume() {
    LONG volume = 0;
    if (buffer_) buffer_->GetVolume(&volume);
    return volume;
}

void SoundBuffer::SetPan(LONG pan) {
    if (buffer_) buffer_->SetPan(pan);
}

void SoundBuffer::SetVolume(LONG volume) {
    if (buffer_) buffer_->SetVolume(volume);
}

bool SampleBuffer::Make(const SoundDeviceRecord& device, int64_t bytes, const WAVEFORMATEX& format,
                        SampleReader& reader) {
    if (!CreateSecondaryBuffer(bytes, record_, device, format)) return false;
    buffer_ = record_.buffer.get();
    // A fill fails on a lost buffer or when the reader gives nothing; either way it gets one more
    // try.
    if (!FillStaticBuffer(record_, reader)) {
        record_.buffer->Restore();
        FillStaticBuffer(record_, reader);
    }
    return true;
}

SampleBuffer::SampleBuffer(const SoundDeviceRecord& device, VirtualFileSystem* file_system,
                           const char* path)
    : name_(path ? path : ""), file_system_(file_system) {
    FileAudioSource source(file_system, path, kSampleReadAheadMs);
    if (!source.GetFormat() || source.GetLength() <= 0) return;
    Make(device, source.GetLength(), *source.GetFormat(), source);
}

SampleBuffer::SampleBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX* format,
                           const void* data, DWORD bytes) {
    if (!format || !data || bytes == 0) return;
    MemoryReader reader(data, bytes);
    Make(device, bytes, *format, reader);
}

SampleBuffer::SampleBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX* format,
                           AudioStream* reader, int64_t bytes, const char* name)
    : name_(name ? name : "") {
    std::unique_ptr<AudioSource> source =
        OpenAudioSource(format, reader, bytes, kReaderReadAheadMs);
    if (!source) return;
    int64_t size = source->GetLength();
    // A source of unknown length reports -1, and the caller's byte count is used instead.
    if (size < 0) size = bytes;
    if (size <= 0) return;
    Make(device, size, *source->GetFormat(), *source);
}

bool SampleBuffer::Play() {
    if (!buffer_) return false;
    const DWORD flags = loop_ ? DSBPLAY_LOOPING : 0;
    HRESULT hr = buffer_->Play(0, 0, flags);
    if (hr == DSERR_BUFFERLOST) {
        buffer_->Restore();
        // The restored buffer no longer holds the sound, so a file sample is read again before
        // playing.
        Reload();
        hr = buffer_->Play(0, 0, flags);
    }
    return hr >= 0;
}

void SampleBuffer::Finish() {
    if (buffer_) buffer_->SetCurrentPosition(record_.size - 1);
}

void SampleBuffer::SetLoop(int64_t, int64_t) {
    // The range is ignored: a sample loops as a whole. Calling Play on a running buffer changes
    // its looping flag without restarting it.
    loop_ = true;
    if (IsPlaying()) Play();
}

void SampleBuffer::ClearLoop() {
    loop_ = false;
    if (IsPlaying()) Play();
}

bool SampleBuffer::IsPlaying() {
    DWORD status = 0;
    return buffer_ && buffer_->GetStatus(&status) >= 0 && (status & DSBSTATUS_PLAYING);
}

bool SampleBuffer::IsAtEnd() {
    if (!buffer_) return true;
    DWORD play = 0;
    buffer_->GetCurrentPosition(&play, nullptr);
    return play >= record_.size - 1;
}

bool SampleBuffer::Reload() {
    if (!buffer_ || !file_system_) return false;
    FileAudioSource source(file_system_, name_.c_str(), kSampleReadAheadMs);
    if (!source.GetFormat()) return false;
    return FillStaticBuffer(record_, source);
}

void SampleBuffer::Rewind() {
    if (!buffer_) return;
    buffer_->SetPan(0);
    // In DirectSound units 0 is full volume, not silence; lower values attenuate.
    buffer_->SetVolume(0);
    buffer_->SetCurrentPosition(0);
}
