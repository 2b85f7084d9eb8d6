/*
 * Holds wave formats and a chain of sample readers that can be stacked on one another.
 * MemoryReader serves bytes from memory, BufferedReader gathers small reads into blocks, and
 * PaddingReader fills a short read with a fade to silence. Read returns the bytes delivered, so a
 * short count marks the end of the data unless padding was asked for.
 */
#include "engine/sound/sample_reader.h"

#include <algorithm>
#include <cstring>

namespace {
WORD Le16(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Le32(const uint8_t* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
           (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}
}  // namespace

WaveFormat::WaveFormat() { Reset(sizeof(WAVEFORMATEX)); }

WaveFormat::WaveFormat(const WAVEFORMATEX& format) {
    Reset(sizeof(WAVEFORMATEX));
    WAVEFORMATEX copy = format;
    // Only the fixed part of the structure is copied, so no extra bytes may be announced.
    copy.cbSize = 0;
    std::memcpy(storage_.data(), &copy, sizeof copy);
}

void WaveFormat::Reset(size_t bytes) {
    bytes_ = std::max(bytes, sizeof(WAVEFORMATEX));
    // Rounds up to whole two-byte units: 18 bytes take 9, 19 take 10.
    storage_.assign((bytes_ + 1) / 2, 0);
}

WaveFormat WaveFormat::FromChunk(const uint8_t* data, size_t n) {
    WaveFormat f;
    f.Reset(n);
    // Zero filling covers short chunks: a 16-byte PCM chunk has no cbSize field, which then reads
    // as 0.
    uint8_t head[sizeof(WAVEFORMATEX)] = {};
    if (n > 0) std::memcpy(head, data, std::min(n, sizeof head));
    WAVEFORMATEX w{};
    w.wFormatTag = Le16(head);
    w.nChannels = Le16(head + 2);
    w.nSamplesPerSec = Le32(head + 4);
    w.nAvgBytesPerSec = Le32(head + 8);
    w.nBlockAlign = Le16(head + 12);
    w.wBitsPerSample = Le16(head + 14);
    // The extra bytes a converter may read are only those the chunk holds.
    const size_t extra = n > sizeof head ? n - sizeof head : 0;
    // In a 50-byte chunk extra is 50 - 18 = 32, so a claimed size of 100 is cut to 32.
    w.cbSize = static_cast<WORD>(std::min<size_t>(Le16(head + 16), extra));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(f.storage_.data());
    std::memcpy(bytes, &w, sizeof w);
    if (extra > 0) std::memcpy(bytes + sizeof head, data + sizeof head, extra);
    return f;
}

uint32_t MemoryReader::Read(void* buffer, uint32_t bytes, bool) {
    const uint32_t n = std::min(bytes, left_);
    if (n > 0) std::memcpy(buffer, data_, n);
    data_ += n;
    left_ -= n;
    return n;
}

BufferedReader::BufferedReader(SampleReader* inner, uint32_t block)
    : inner_(inner), block_(std::max(block, 1u)) {}

uint32_t BufferedReader::Read(void* buffer, uint32_t bytes, bool pad) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    const uint32_t block = static_cast<uint32_t>(block_.size());
    while (done < bytes) {
        // Large requests bypass the block once it is empty. With a block of 4096 and 1000 bytes
        // held, a request for 10000 copies those 1000 and asks the inner reader for 9000 directly.
        if (position_ == fill_ && bytes - done >= block) {
            const uint32_t n = inner_->Read(out + done, bytes - done, pad);
            if (n == 0) break;
            done += n;
            continue;
        }
        if (position_ == fill_) {
            position_ = 0;
            fill_ = inner_->Read(block_.data(), block, pad);
            // Position and fill are both 0 here, so the buffer counts as empty and a later call
            // tries the source again.
            if (fill_ == 0) break;
        }
        const uint32_t n = std::min(bytes - done, fill_ - position_);
        std::memcpy(out + done, block_.data() + position_, n);
        position_ += n;
        done += n;
    }
    return done;
}

void BufferedReader::Drain() {
    // Bytes read ahead are discarded too, or they would still be delivered after the drain.
    position_ = fill_ = 0;
    inner_->Drain();
}

PaddingReader::PaddingReader(SampleReader* inner, const WAVEFORMATEX& format)
    : inner_(inner),
      align_(std::clamp<uint32_t>(format.nBlockAlign, 1, 4)),
      eight_bits_(format.wBitsPerSample == 8) {}

// Computes one padding byte from its absolute position. With 4-byte frames and padding from byte
// 10, the first fading frame is (10 + 3) / 4 = 3, so bytes 10 and 11 are silent and the fade
// begins at byte 12. It scales the last frame down linearly to 0; 8-bit silence is 128.
uint8_t PaddingReader::PadByte(uint64_t at) const {
    const uint32_t bytes_per_sample = eight_bits_ ? 1 : 2;
    // The rest of a frame the source left unfinished is silent.
    const uint64_t first_frame = (pad_start_ + align_ - 1) / align_;
    const uint64_t frame = at / align_;
    const uint32_t byte = static_cast<uint32_t>(at % align_);
    const uint32_t channel = std::min<uint32_t>(byte / bytes_per_sample, 1);
    int32_t value = 0;
    if (frame >= first_frame && frame - first_frame < static_cast<uint64_t>(kFadeFrames)) {
        const int32_t left = kFadeFrames - 1 - static_cast<int32_t>(frame - first_frame);
        value = last_[channel] * left / kFadeFrames;
    }
    if (eight_bits_) return static_cast<uint8_t>(value + 128);
    const uint16_t word = static_cast<uint16_t>(static_cast<int16_t>(value));
    return static_cast<uint8_t>(byte % 2 ? word >> 8 : word & 0xFF);
}

uint32_t PaddingReader::Read(void* buffer, uint32_t bytes, bool pad) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint32_t n = inner_->Read(out, bytes, pad);
    // Only the last 8 bytes are kept, in a ring indexed by absolute position. That is enough: a
    // whole frame of up to 4 bytes plus at most 3 bytes of an unfinished one.
    for (uint32_t i = n > 8 ? n - 8 : 0; i < n; ++i) recent_[(written_ + i) % 8] = out[i];
    // Real data ends the padding, so the next shortfall starts a new fade. Otherwise the fade
    // carries on across calls.
    if (n > 0) padding_ = 0;
    total_ += n;
    written_ += n;
    if (n >= bytes || !pad) return n;
    if (padding_ == 0) {
        // The padding starts: it fades from the last whole frame.
        pad_start_ = written_;
        // After 10 bytes of 4-byte frames this is 8, so the last whole frame is bytes 4 to 7 and
        // the second 16-bit channel starts at byte 6.
        const uint64_t frame_end = written_ / align_ * align_;
        const uint32_t bytes_per_sample = eight_bits_ ? 1 : 2;
        for (uint32_t c = 0; c < align_ / bytes_per_sample && c < 2; ++c) {
            if (frame_end < align_) {
                last_[c] = 0;
                continue;
            }
            const uint64_t at = frame_end - align_ + c * bytes_per_sample;
            if (eight_bits_) {
                last_[c] = static_cast<int32_t>(recent_[at % 8]) - 128;
            } else {
                last_[c] = static_cast<int16_t>(recent_[at % 8] | (recent_[(at + 1) % 8] << 8));
            }
        }
    }
    for (uint32_t i = n; i < bytes; ++i) out[i] = PadByte(written_ + (i - n));
    // May store some source bytes again, but in the same slots: written_ has already grown by n,
    // so written_ + i - n is the position of out[i].
    for (uint32_t i = bytes > 8 ? bytes - 8 : n; i < bytes; ++i)
        recent_[(written_ + i - n) % 8] = out[i];
    written_ += bytes - n;
    padding_ += bytes - n;
    return bytes;
}
