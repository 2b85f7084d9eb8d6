#include "platform/dsound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/kernel/event.h"

namespace {

class MixerNotify : public CountedComObject<IDirectSoundNotify> {
  public:
    explicit MixerNotify(MixerBuffer* buffer) : buffer_(buffer) { buffer_->AddRef(); }
    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override {
        return buffer_->SetNotificationPositions(count, positions);
    }

  private:
    ~MixerNotify() override { buffer_->Release(); }
    MixerBuffer* buffer_;
};

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

int32_t GainFromHundredthsDb(LONG level) {
    if (level <= DSBVOLUME_MIN) return 0;
    if (level >= 0) return 65536;
    return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, level / 2000.0)));
}

MixerBuffer::MixerBuffer(std::shared_ptr<SoundMixer> mixer, const WAVEFORMATEX& format, DWORD bytes,
                         DWORD flags, int latency_frames)
    : mixer_(std::move(mixer)), format_(format), flags_(flags), size_(bytes) {
    format_.cbSize = 0;
    align_ = format_.nBlockAlign;
    frames_ = size_ / align_;
    words_ = std::make_unique<int16_t[]>((size_ + 1) / 2);
    bytes_ = reinterpret_cast<uint8_t*>(words_.get());
    if (format_.wBitsPerSample == 8) std::memset(bytes_, 0x80, size_);
    const uint64_t ahead =
        (static_cast<uint64_t>(latency_frames) * format_.nSamplesPerSec + mixer_->Rate() - 1) /
        mixer_->Rate();
    latency_bytes_ = static_cast<DWORD>(std::min<uint64_t>(ahead, frames_) * align_);
    mixer_->Add(this);
}

MixerBuffer::~MixerBuffer() { mixer_->Remove(this); }

HRESULT MixerBuffer::QueryInterface(REFIID iid, void** object) {
    if (!object) return DSERR_INVALIDPARAM;
    *object = nullptr;
    if (iid == IID_IDirectSoundBuffer) {
        AddRef();
        *object = static_cast<IDirectSoundBuffer*>(this);
        return DS_OK;
    }
    if (iid == IID_IDirectSoundNotify && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) {
        *object = static_cast<IDirectSoundNotify*>(new MixerNotify(this));
        return DS_OK;
    }
    return DSERR_NOINTERFACE;
}

HRESULT MixerBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(mutex_);
    DWORD s = 0;
    if (playing_) s |= DSBSTATUS_PLAYING | (looping_ ? DSBSTATUS_LOOPING : 0);
    if (lost_) s |= DSBSTATUS_BUFFERLOST;
    *status = s;
    return DS_OK;
}

DWORD MixerBuffer::PlayBytesLocked() const {
    if (position_was_set_) return set_position_;
    return static_cast<DWORD>(position_ >> 32) * align_;
}

HRESULT MixerBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
    std::lock_guard<std::mutex> hold(mutex_);
    const DWORD p = PlayBytesLocked();
    if (play) *play = p;
    if (write) *write = playing_ ? (p + latency_bytes_) % size_ : p;
    return DS_OK;
}

HRESULT MixerBuffer::SetCurrentPosition(DWORD position) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (position > size_) return DSERR_INVALIDPARAM;
    // A position inside a frame counts as past it.
    const uint64_t frame = (position + align_ - 1) / align_;
    position_ = frame << 32;
    set_position_ = position;
    position_was_set_ = true;
    return DS_OK;
}

HRESULT MixerBuffer::GetFormat(WAVEFORMATEX* format, DWORD bytes, DWORD* written) {
    if (!format && !written) return DSERR_INVALIDPARAM;
    if (format) {
        if (bytes < sizeof(WAVEFORMATEX)) return DSERR_INVALIDPARAM;
        *format = format_;
    }
    if (written) *written = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT MixerBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

HRESULT MixerBuffer::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> hold(mutex_);
    *volume = volume_;
    return DS_OK;
}

HRESULT MixerBuffer::SetVolume(LONG volume) {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(mutex_);
    volume_ = volume;
    UpdateGainsLocked();
    return DS_OK;
}

HRESULT MixerBuffer::GetPan(LONG* pan) {
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    std::lock_guard<std::mutex> hold(mutex_);
    *pan = pan_;
    return DS_OK;
}

HRESULT MixerBuffer::SetPan(LONG pan) {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(mutex_);
    pan_ = pan;
    UpdateGainsLocked();
    return DS_OK;
}

void MixerBuffer::UpdateGainsLocked() {
    const int64_t gain = GainFromHundredthsDb(volume_);
    const int64_t left = pan_ > 0 ? GainFromHundredthsDb(-pan_) : 65536;
    const int64_t right = pan_ < 0 ? GainFromHundredthsDb(pan_) : 65536;
    gain_left_ = static_cast<int32_t>(gain * left >> 16);
    gain_right_ = static_cast<int32_t>(gain * right >> 16);
}

HRESULT MixerBuffer::Lock(DWORD offset, DWORD bytes, LPVOID* ptr1, DWORD* bytes1, LPVOID* ptr2,
                          DWORD* bytes2, DWORD flags) {
    if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(mutex_);
    if (lost_) return DSERR_BUFFERLOST;
    if (flags & DSBLOCK_FROMWRITECURSOR) {
        const DWORD p = PlayBytesLocked();
        offset = playing_ ? (p + latency_bytes_) % size_ : p;
    }
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size_;
    if (offset >= size_ || bytes == 0 || bytes > size_) return DSERR_INVALIDPARAM;
    // Writers fill a copy; Unlock moves it in under the buffer's lock, so the
    // mixer never reads memory that another thread is writing.
    Staging s{offset, bytes, std::make_unique<uint8_t[]>(bytes)};
    const DWORD first = std::min(bytes, size_ - offset);
    std::memcpy(s.data.get(), bytes_ + offset, first);
    std::memcpy(s.data.get() + first, bytes_, bytes - first);
    *ptr1 = s.data.get();
    *bytes1 = first;
    if (ptr2) *ptr2 = bytes > first ? s.data.get() + first : nullptr;
    if (bytes2) *bytes2 = bytes - first;
    staging_.push_back(std::move(s));
    return DS_OK;
}

HRESULT MixerBuffer::Unlock(LPVOID ptr1, DWORD bytes1, LPVOID ptr2, DWORD bytes2) {
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = std::find_if(staging_.begin(), staging_.end(),
                           [&](const Staging& s) { return s.data.get() == ptr1; });
    if (it == staging_.end()) return DSERR_INVALIDPARAM;
    const DWORD first = std::min(it->bytes, size_ - it->offset);
    bytes1 = std::min(bytes1, first);
    if (!lost_) {
        std::memcpy(bytes_ + it->offset, it->data.get(), bytes1);
        if (ptr2 == it->data.get() + first) {
            bytes2 = std::min(bytes2, it->bytes - first);
            std::memcpy(bytes_, it->data.get() + first, bytes2);
        }
    }
    staging_.erase(it);
    return DS_OK;
}

HRESULT MixerBuffer::Play(DWORD, DWORD, DWORD flags) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (lost_) return DSERR_BUFFERLOST;
    looping_ = (flags & DSBPLAY_LOOPING) != 0;
    playing_ = true;
    if (!looping_ && (position_ >> 32) >= frames_) playing_ = false;
    if (looping_ && (position_ >> 32) >= frames_) position_ = 0;
    return DS_OK;
}

HRESULT MixerBuffer::Stop() {
    std::lock_guard<std::mutex> hold(mutex_);
    playing_ = false;
    return DS_OK;
}

HRESULT MixerBuffer::Restore() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (lost_) {
        lost_ = false;
        std::memset(bytes_, format_.wBitsPerSample == 8 ? 0x80 : 0, size_);
    }
    return DS_OK;
}

void MixerBuffer::Lose() {
    std::lock_guard<std::mutex> hold(mutex_);
    lost_ = true;
    playing_ = false;
}

HRESULT MixerBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) {
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> hold(mutex_);
    for (DWORD i = 0; i < count; ++i) {
        if (positions[i].dwOffset >= size_ || !positions[i].hEventNotify) return DSERR_INVALIDPARAM;
    }
    notifications_.assign(positions, positions + count);
    return DS_OK;
}

std::vector<DWORD> MixerBuffer::NotificationOffsets() {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<DWORD> offsets;
    for (const DSBPOSITIONNOTIFY& n : notifications_) offsets.push_back(n.dwOffset);
    return offsets;
}

template <int Bits, int Channels>
void MixerBuffer::MixFrames(int32_t* mix, int frames) {
    const int32_t gl = gain_left_;
    const int32_t gr = gain_right_;
    auto sample = [this](uint32_t frame, int channel) -> int32_t {
        if constexpr (Bits == 8) {
            return (static_cast<int32_t>(bytes_[frame * Channels + channel]) - 128) << 8;
        } else {
            return words_[frame * Channels + channel];
        }
    };
    auto add = [&](int32_t* out, uint32_t i, uint32_t next, int32_t f) {
        const int32_t l0 = sample(i, 0);
        const int32_t l = l0 + (((sample(next, 0) - l0) * f) >> 16);
        if constexpr (Channels == 1) {
            out[0] += (l * gl) >> 16;
            out[1] += (l * gr) >> 16;
        } else {
            const int32_t r0 = sample(i, 1);
            const int32_t r = r0 + (((sample(next, 1) - r0) * f) >> 16);
            out[0] += (l * gl) >> 16;
            out[1] += (r * gr) >> 16;
        }
    };
    const uint64_t end = static_cast<uint64_t>(frames_) << 32;
    const uint64_t last = static_cast<uint64_t>(frames_ - 1) << 32;
    int k = 0;
    while (k < frames) {
        // The run in which the next frame lies inside the buffer.
        if (position_ < last) {
            uint64_t run = (last - position_ + step_ - 1) / step_;
            const int n =
                static_cast<int>(std::min<uint64_t>(run, static_cast<uint64_t>(frames - k)));
            uint64_t pos = position_;
            int32_t* out = mix + 2 * k;
            for (int j = 0; j < n; ++j, out += 2) {
                const uint32_t i = static_cast<uint32_t>(pos >> 32);
                add(out, i, i + 1, static_cast<int32_t>((pos >> 16) & 0xFFFF));
                pos += step_;
            }
            position_ = pos;
            k += n;
            continue;
        }
        if (position_ >= end) {
            if (!looping_) {
                position_ = end;
                playing_ = false;
                return;
            }
            position_ -= end;
            continue;
        }
        const uint32_t i = static_cast<uint32_t>(position_ >> 32);
        add(mix + 2 * k, i, looping_ ? 0 : i, static_cast<int32_t>((position_ >> 16) & 0xFFFF));
        position_ += step_;
        ++k;
    }
    if (position_ >= end) {
        if (looping_) {
            position_ -= end;
        } else {
            position_ = end;
            playing_ = false;
        }
    }
}

void MixerBuffer::MixInto(int32_t* mix, int frames, int device_rate) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!playing_ || lost_ || frames_ == 0) return;
    if (step_rate_ != device_rate) {
        step_ = (static_cast<uint64_t>(format_.nSamplesPerSec) << 32) / device_rate;
        step_rate_ = device_rate;
    }
    const uint64_t before_frames = position_ >> 32;
    const uint64_t before = before_frames * align_;
    // Unwrapped frame count moved, to tell which notification offsets passed.
    const uint64_t start = position_;
    const bool wrapping = looping_;
    const int bits = format_.wBitsPerSample;
    const int channels = format_.nChannels;
    if (bits == 8 && channels == 1)
        MixFrames<8, 1>(mix, frames);
    else if (bits == 8)
        MixFrames<8, 2>(mix, frames);
    else if (channels == 1)
        MixFrames<16, 1>(mix, frames);
    else
        MixFrames<16, 2>(mix, frames);
    position_was_set_ = false;
    if (notifications_.empty()) return;
    // Frames moved this time, counting wraps.
    uint64_t moved = 0;
    {
        const uint64_t total = static_cast<uint64_t>(frames) * step_ + (start & 0xFFFFFFFFu);
        moved = wrapping ? (total >> 32) : ((position_ >> 32) - before_frames);
    }
    const uint64_t from = before;
    const uint64_t to = before + moved * align_;
    for (const DSBPOSITIONNOTIFY& n : notifications_) {
        // An offset passes when the cursor goes from below it to at or beyond it.
        uint64_t o = n.dwOffset;
        if (o <= from) o += ((from - o) / size_ + 1) * size_;
        if (o <= to) SetEvent(n.hEventNotify);
    }
}

void SoundMixer::Add(MixerBuffer* buffer) {
    std::lock_guard<std::mutex> hold(mutex_);
    buffers_.push_back(buffer);
}

void SoundMixer::Remove(MixerBuffer* buffer) {
    std::lock_guard<std::mutex> hold(mutex_);
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
}

void SoundMixer::LoseAll() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (MixerBuffer* b : buffers_) b->Lose();
}

void SoundMixer::Mix(int16_t* out, int frames) {
    std::lock_guard<std::mutex> hold(mutex_);
    mix_.assign(static_cast<size_t>(frames) * 2, 0);
    for (MixerBuffer* b : buffers_) b->MixInto(mix_.data(), frames, rate_);
    for (size_t i = 0; i < mix_.size(); ++i) out[i] = Clamp16(mix_[i]);
}
