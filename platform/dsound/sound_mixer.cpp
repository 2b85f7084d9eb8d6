#include "platform/dsound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "platform/kernel/event.h"
#include "platform/kernel/program_focus.h"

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

// One buffer's rate conversion. After a restart at a frame, output frame j
// sounds input frame origin + j x in / out: the resampler is led in with
// copies of the origin frame (so a sound starts on its first value, as it
// would without conversion), and the lead-in's output is dropped.
class MixerBuffer::Resampler {
  public:
    // Aliases stay near the 16-bit floor (below -85 dB) up to 5 kHz tones at
    // 22050 Hz; 8 taps let them through at -45 dB, and more only cost time.
    static constexpr int kFilterSize = 12;

    Resampler(const WAVEFORMATEX& format, int out_rate)
        : in_rate_(static_cast<int>(format.nSamplesPerSec)),
          out_rate_(out_rate),
          channels_(format.nChannels),
          bytes_per_frame_(format.nBlockAlign) {
        AVChannelLayout layout;
        av_channel_layout_default(&layout, channels_);
        const AVSampleFormat in_format =
            format.wBitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
        if (swr_alloc_set_opts2(&context_, &layout, AV_SAMPLE_FMT_S16P, out_rate_, &layout,
                                in_format, in_rate_, 0, nullptr) < 0) {
            context_ = nullptr;
        }
        if (context_) {
            // Float inside: a constant comes out as it went in, and it is the
            // quickest of the filters.
            av_opt_set_sample_fmt(context_, "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
            av_opt_set_int(context_, "filter_size", kFilterSize, 0);
        }
        av_channel_layout_uninit(&layout);
        // The filter reads half its length on either side of a frame's time;
        // going down in rate it stretches by the ratio.
        reach_ = kFilterSize / 2 * std::max(1, (in_rate_ + out_rate_ - 1) / out_rate_) + 2;
        // A lead-in whose output is a whole number of frames, where that is
        // not too long, so that the sound stays on the cursor's time.
        const int unit = in_rate_ / std::gcd(in_rate_, out_rate_);
        lead_ = unit <= 1024 ? (reach_ + unit - 1) / unit * unit : reach_;
        lead_out_ = static_cast<int>((static_cast<int64_t>(lead_) * out_rate_ + in_rate_ / 2) /
                                     in_rate_);
    }
    ~Resampler() { swr_free(&context_); }
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    int OutRate() const { return out_rate_; }
    // Input frames read past the play cursor at most.
    int ReadAhead() const { return reach_ + 2 + (in_rate_ + out_rate_ - 1) / out_rate_; }

    // Starts again so that the next output sounds the time origin + fraction
    // (in frames, -0.5 to 0.5).
    void Restart(uint32_t origin, double fraction) {
        origin_ = origin;
        fed_ = 0;
        pulled_ = 0;
        drop_ = lead_out_ + static_cast<int>(std::lround(fraction * out_rate_ / in_rate_));
        ok_ = context_ && swr_init(context_) >= 0;
    }

    // frames output frames from the buffer's frames, one plane per channel
    // (Plane(c)). Before the origin the origin frame holds; past the end of a
    // buffer that does not loop its last frame does.
    void Make(int frames, const uint8_t* ring, uint32_t ring_frames, bool looping) {
        // Room for the frames and what is still to drop of the lead-in.
        stride_ = static_cast<size_t>(frames + drop_);
        out_.resize(stride_ * channels_);
        int done = 0;
        for (int attempt = 0; ok_ && done < frames && attempt < 8; ++attempt) {
            // Input up to the time of the last frame wanted, and the filter's
            // half beyond it (a few more on a retry).
            const uint64_t last = pulled_ + static_cast<uint64_t>(frames - done + drop_) - 1;
            const int64_t need = static_cast<int64_t>(last * in_rate_ / out_rate_) + reach_ + 1 +
                                 attempt * 4;
            const int count = static_cast<int>(std::max<int64_t>(need - fed_, 0));
            // Frames that lie in one piece in the buffer are read where they are.
            // The input is never null: that would flush the resampler.
            const int64_t from = static_cast<int64_t>(origin_) + fed_ - lead_;
            const uint8_t* in = ring;
            if (count > 0 && fed_ >= lead_ && from + count <= static_cast<int64_t>(ring_frames)) {
                in = ring + static_cast<size_t>(from) * bytes_per_frame_;
            } else if (count > 0) {
                in_.resize(static_cast<size_t>(count) * bytes_per_frame_);
                Gather(in_.data(), fed_ - lead_, count, ring, ring_frames, looping);
                in = in_.data();
            }
            fed_ += count;
            uint8_t* out[2] = {};
            for (int c = 0; c < channels_; ++c)
                out[c] = reinterpret_cast<uint8_t*>(Plane(c) + done);
            int got = swr_convert(context_, out, frames - done + drop_, &in, count);
            if (got < 0) got = 0;
            pulled_ += static_cast<uint64_t>(got);
            // The lead-in's frames are dropped from the front.
            const int dropped = std::min(got, drop_);
            if (dropped > 0) {
                for (int c = 0; c < channels_; ++c) {
                    int16_t* at = Plane(c) + done;
                    std::memmove(at, at + dropped, static_cast<size_t>(got - dropped) * 2);
                }
                drop_ -= dropped;
            }
            done += got - dropped;
        }
        for (int c = 0; c < channels_; ++c) std::fill(Plane(c) + done, Plane(c) + frames, 0);
    }
    const int16_t* Plane(int channel) const { return out_.data() + stride_ * channel; }

  private:
    int16_t* Plane(int channel) { return out_.data() + stride_ * channel; }
    // count input frames from origin + u on.
    void Gather(uint8_t* out, int64_t u, int count, const uint8_t* ring, uint32_t ring_frames,
                bool looping) const {
        const size_t bpf = static_cast<size_t>(bytes_per_frame_);
        auto repeat = [&](const uint8_t* frame, int n) {
            for (int i = 0; i < n; ++i, out += bpf) std::memcpy(out, frame, bpf);
        };
        while (count > 0) {
            int n = count;
            if (u < 0) {
                n = static_cast<int>(std::min<int64_t>(count, -u));
                repeat(ring + origin_ * bpf, n);
            } else {
                int64_t f = origin_ + u;
                if (looping) {
                    f %= ring_frames;
                } else if (f >= ring_frames) {
                    repeat(ring + (ring_frames - 1) * bpf, count);
                    return;
                }
                n = static_cast<int>(std::min<int64_t>(count, ring_frames - f));
                std::memcpy(out, ring + static_cast<size_t>(f) * bpf, n * bpf);
                out += n * bpf;
            }
            u += n;
            count -= n;
        }
    }

    SwrContext* context_ = nullptr;
    int in_rate_;
    int out_rate_;
    int channels_;
    int bytes_per_frame_;
    int reach_ = 0;     // input frames the filter reads past a frame's time
    int lead_ = 0;      // lead-in, input frames
    int lead_out_ = 0;  // output frames the lead-in makes
    bool ok_ = false;
    uint32_t origin_ = 0;
    int64_t fed_ = 0;     // input frames given, lead-in included
    uint64_t pulled_ = 0;  // output frames made since the restart, lead-in included
    int drop_ = 0;        // lead-in output frames still to drop
    std::vector<uint8_t> in_;
    std::vector<int16_t> out_;
    size_t stride_ = 0;
};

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
    restart_ = true;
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
        } else {
            bytes2 = 0;
        }
        // Frames the resampler has already read are read again.
        if (OverlapsReadAheadLocked(it->offset, bytes1 + bytes2)) restart_ = true;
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
    if (looping_ && (position_ >> 32) >= frames_) {
        position_ = 0;
        restart_ = true;
    }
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
        restart_ = true;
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

int MixerBuffer::AdvanceLocked(int frames) {
    const uint64_t end = static_cast<uint64_t>(frames_) << 32;
    if (looping_) {
        position_ = (position_ + static_cast<uint64_t>(frames) * step_) % end;
        return frames;
    }
    int sounded = 0;
    if (position_ < end) {
        // Frames whose position lies inside the buffer.
        const uint64_t inside = (end - position_ + step_ - 1) / step_;
        sounded = static_cast<int>(std::min<uint64_t>(inside, static_cast<uint64_t>(frames)));
        position_ += static_cast<uint64_t>(sounded) * step_;
    }
    if (position_ >= end) {
        position_ = end;
        playing_ = false;
    }
    return sounded;
}

namespace {

// out[k] += in[k] x gain / 65536, rounded down; gain 0..65536.
void AddPlane(int32_t* out, const int16_t* in, int frames, int32_t gain) {
    int k = 0;
#ifdef __SSE2__
    // The high half of in x (gain - 65536 when gain >= 32768), plus in in
    // that case: the same value in 16-bit lanes.
    const __m128i g = _mm_set1_epi16(static_cast<int16_t>(gain >= 32768 ? gain - 65536 : gain));
    const __m128i whole = _mm_set1_epi16(gain >= 32768 ? -1 : 0);
    for (; k + 8 <= frames; k += 8) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i high = _mm_mulhi_epi16(w, g);
        const __m128i add = _mm_and_si128(w, whole);
        // Widen both to 32 bits with their signs and add them.
        const __m128i lo = _mm_add_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(high, high), 16),
                                         _mm_srai_epi32(_mm_unpacklo_epi16(add, add), 16));
        const __m128i hi = _mm_add_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(high, high), 16),
                                         _mm_srai_epi32(_mm_unpackhi_epi16(add, add), 16));
        __m128i* o = reinterpret_cast<__m128i*>(out + k);
        _mm_storeu_si128(o, _mm_add_epi32(_mm_loadu_si128(o), lo));
        _mm_storeu_si128(o + 1, _mm_add_epi32(_mm_loadu_si128(o + 1), hi));
    }
#endif
    for (; k < frames; ++k) out[k] += (in[k] * gain) >> 16;
}

void AddPlanes(const MixPlanes& mix, const int16_t* l, const int16_t* r, int frames, int32_t gl,
               int32_t gr) {
    // In pieces that stay in the cache while both sides are added.
    constexpr int kPiece = 256;
    for (int k = 0; k < frames; k += kPiece) {
        const int n = std::min(kPiece, frames - k);
        AddPlane(mix.left + k, l + k, n, gl);
        AddPlane(mix.right + k, r + k, n, gr);
    }
}

}  // namespace

template <int Bits, int Channels>
void MixerBuffer::AddDirect(const MixPlanes& mix, int frames, uint32_t first) {
    uint32_t i = first % frames_;
    int16_t l[256];
    int16_t r[256];
    for (int k = 0; k < frames;) {
        const int n = std::min(frames - k, 256);
        for (int j = 0; j < n; ++j) {
            if constexpr (Bits == 8) {
                l[j] = static_cast<int16_t>((bytes_[i * Channels] - 128) << 8);
                r[j] = Channels == 2 ? static_cast<int16_t>((bytes_[i * Channels + 1] - 128) << 8)
                                     : l[j];
            } else {
                l[j] = words_[i * Channels];
                r[j] = Channels == 2 ? words_[i * Channels + 1] : l[j];
            }
            if (++i == frames_) i = 0;
        }
        AddPlanes(MixPlanes{mix.left + k, mix.right + k}, l, r, n, gain_left_, gain_right_);
        k += n;
    }
}

void MixerBuffer::AddResampled(const MixPlanes& mix, int frames) {
    resampler_->Make(frames, bytes_, frames_, looping_);
    const Resampler& made = *resampler_;
    const int16_t* l = made.Plane(0);
    const int16_t* r = format_.nChannels == 2 ? made.Plane(1) : l;
    AddPlanes(mix, l, r, frames, gain_left_, gain_right_);
}

void MixerBuffer::RenderLocked(const MixPlanes& mix, int frames, uint64_t start) {
    const int bits = format_.wBitsPerSample;
    const int channels = format_.nChannels;
    if (static_cast<int>(format_.nSamplesPerSec) == step_rate_) {
        const uint32_t first = static_cast<uint32_t>(start >> 32);
        if (bits == 8 && channels == 1)
            AddDirect<8, 1>(mix, frames, first);
        else if (bits == 8)
            AddDirect<8, 2>(mix, frames, first);
        else if (channels == 1)
            AddDirect<16, 1>(mix, frames, first);
        else
            AddDirect<16, 2>(mix, frames, first);
        return;
    }
    if (!resampler_ || resampler_->OutRate() != step_rate_) {
        resampler_ = std::make_unique<Resampler>(format_, step_rate_);
        restart_ = true;
    }
    if (restart_) {
        // The nearest frame: the sound may sit a fraction of a frame off the
        // cursor, which keeps its exact steps.
        // The nearest frame, and the rest as a drop of output frames, which
        // stays within half an output frame of the cursor's time.
        uint64_t origin = (start + (uint64_t{1} << 31)) >> 32;
        double fraction = static_cast<double>(static_cast<int64_t>(start - (origin << 32))) /
                          4294967296.0;
        if (origin >= frames_) {
            origin = looping_ ? origin % frames_ : frames_ - 1;
            if (!looping_) fraction = 0;
        }
        resampler_->Restart(static_cast<uint32_t>(origin), fraction);
        restart_ = false;
    }
    AddResampled(mix, frames);
}

bool MixerBuffer::OverlapsReadAheadLocked(DWORD offset, DWORD bytes) const {
    if (restart_ || !resampler_ || bytes == 0) return false;
    // The frames from the play cursor as far as the resampler may have read.
    const uint64_t n = frames_;
    const uint64_t ahead = std::min<uint64_t>(static_cast<uint64_t>(resampler_->ReadAhead()), n);
    const uint64_t play = (position_ >> 32) % n;
    const uint64_t first = offset / align_;
    const uint64_t count = std::min<uint64_t>((offset + bytes + align_ - 1) / align_ - first, n);
    return (first + n - play) % n < ahead || (play + n - first) % n < count;
}

void MixerBuffer::MixInto(const MixPlanes& mix, int frames, int device_rate, bool audible) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!playing_ || lost_ || frames_ == 0) return;
    if (step_rate_ != device_rate) {
        step_ = (static_cast<uint64_t>(format_.nSamplesPerSec) << 32) / device_rate;
        step_rate_ = device_rate;
        restart_ = true;
    }
    const uint64_t start = position_;
    const uint64_t before_frames = start >> 32;
    const uint64_t before = before_frames * align_;
    const bool wrapping = looping_;
    const int sounded = AdvanceLocked(frames);
    if (sounded > 0 && audible && (gain_left_ != 0 || gain_right_ != 0)) {
        RenderLocked(mix, sounded, start);
    } else {
        // Nothing heard: the sound starts afresh where the cursor then is.
        restart_ = true;
    }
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
    left_.assign(static_cast<size_t>(frames), 0);
    right_.assign(static_cast<size_t>(frames), 0);
    const MixPlanes mix{left_.data(), right_.data()};
    const bool active = !follows_focus_ || IsProgramActive();
    for (MixerBuffer* b : buffers_) {
        const bool audible = active || (b->Flags() & (DSBCAPS_GLOBALFOCUS | DSBCAPS_STICKYFOCUS));
        b->MixInto(mix, frames, rate_, audible);
    }
    for (int i = 0; i < frames; ++i) {
        out[2 * i] = Clamp16(left_[static_cast<size_t>(i)]);
        out[2 * i + 1] = Clamp16(right_[static_cast<size_t>(i)]);
    }
}
