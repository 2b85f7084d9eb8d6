#pragma once
// Sound objects: each owns one DirectSound secondary buffer. Samples hold a
// whole sound; streams (stream_buffer.h) refill a ring from a reader.

#include <memory>
#include <string>

#include "engine/sound/sample_reader.h"
#include "platform/dsound/dsound.h"

class AudioStream;
class VirtualFileSystem;

struct DirectSoundRelease {
    void operator()(IUnknownLike* p) const {
        if (p) p->Release();
    }
};
template <class T>
using DsPtr = std::unique_ptr<T, DirectSoundRelease>;

// The device every buffer is made on.
struct SoundDeviceRecord {
    DsPtr<IDirectSound> device;
    DsPtr<IDirectSoundBuffer> primary;
    DWORD buffer_flags = 0;  // given to every secondary buffer
    bool emulated = false;
};

// One secondary buffer and its geometry.
struct SoundBufferRecord {
    DsPtr<IDirectSoundBuffer> buffer;
    DsPtr<IDirectSoundNotify> notify;  // streams on a driver that is not emulated
    DWORD block_align = 0;
    DWORD length_ms = 0;
    DWORD size = 0;
    DWORD half = 0;
    DWORD segment = 0;  // what the refill keeps clear ahead of the play cursor
    DWORD last_refill = 0xFFFFFFFF;
};

// bytes, or -1 for a two-second stream ring.
bool CreateSecondaryBuffer(int64_t bytes, SoundBufferRecord& record,
                           const SoundDeviceRecord& device, const WAVEFORMATEX& format);
// Fills the whole buffer from the reader (what it does not deliver stays silent).
bool FillStaticBuffer(SoundBufferRecord& record, SampleReader& reader);
// Refills the ring at write position write (moved on); the bytes written.
DWORD FillStreamingBuffer(SoundBufferRecord& record, SampleReader& reader, DWORD& write);

// What the sound system plays. Volumes and pans are DirectSound values.
class SoundBuffer {
  public:
    virtual ~SoundBuffer() = default;

    virtual bool Play() { return false; }
    virtual void Stop();
    // Puts the sound at its end.
    virtual void Finish() {}
    virtual bool IsValid() { return buffer_ != nullptr; }
    virtual void SetLoop(int64_t /*start*/, int64_t /*end*/) {}
    virtual void ClearLoop() {}
    virtual bool IsPlaying() { return false; }
    virtual bool IsAtEnd() { return true; }
    virtual LONG GetPan();
    virtual LONG GetVolume();
    virtual void SetPan(LONG pan);
    virtual void SetVolume(LONG volume);
    // Samples from files read their file again.
    virtual bool Reload() { return false; }
    // Streams from files stop and resume their disk reads.
    virtual void SuspendReading() {}
    virtual void ResumeReading() {}
    // Bytes of the buffer.
    virtual DWORD Size() const { return 0; }

    // The DirectSound buffer, or null.
    IDirectSoundBuffer* Buffer() const { return buffer_; }
    // The volume Pause noted and Resume gives back.
    LONG RememberedVolume() const { return remembered_; }
    void SetRememberedVolume(LONG volume) { remembered_ = volume; }

  protected:
    IDirectSoundBuffer* buffer_ = nullptr;  // owned by the subclass's record

  private:
    LONG remembered_ = 0;
};

// A sound held whole in its buffer.
class SampleBuffer : public SoundBuffer {
  public:
    // A WAV file.
    SampleBuffer(const SoundDeviceRecord& device, VirtualFileSystem* file_system, const char* path);
    // A copy of memory; no data gives no buffer.
    SampleBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX* format, const void* data,
                 DWORD bytes);
    // bytes read whole from a reader of a known format.
    SampleBuffer(const SoundDeviceRecord& device, const WAVEFORMATEX* format, AudioStream* reader,
                 int64_t bytes, const char* name);

    bool Play() override;
    void Finish() override;
    void SetLoop(int64_t start, int64_t end) override;
    void ClearLoop() override;
    bool IsPlaying() override;
    bool IsAtEnd() override;
    bool Reload() override;
    DWORD Size() const override { return record_.size; }

    // Ready to play again from the start, as a new load (pan and volume 0).
    void Rewind();
    const std::string& Name() const { return name_; }

  private:
    bool Make(const SoundDeviceRecord& device, int64_t bytes, const WAVEFORMATEX& format,
              SampleReader& reader);

    SoundBufferRecord record_;
    std::string name_;
    bool loop_ = false;
    VirtualFileSystem* file_system_ = nullptr;  // file samples only
};
