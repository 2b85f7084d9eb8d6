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
    copy.cbSize = 0;
    std::memcpy(storage_.data(), &copy, sizeof copy);
}

void WaveFormat::Reset(size_t bytes) {
    bytes_ = std::max(bytes, sizeof(WAVEFORMATEX));
    storage_.assign((bytes_ + 1) / 2, 0);
}

WaveFormat WaveFormat::FromChunk(const uint8_t* data, size_t n) {
    WaveFormat f;
    f.Reset(n);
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
        if (position_ == fill_ && bytes - done >= block) {
            const uint32_t n = inner_->Read(out + done, bytes - done, pad);
            if (n == 0) break;
            done += n;
            continue;
        }
        if (position_ == fill_) {
            position_ = 0;
            fill_ = inner_->Read(block_.data(), block, pad);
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
    position_ = fill_ = 0;
    inner_->Drain();
}

uint32_t PaddingReader::Read(void* buffer, uint32_t bytes, bool pad) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const uint32_t n = inner_->Read(out, bytes, pad);
    // The 16-bit value is kept by the parity of each byte's place in the
    // output, so padding goes on with the pattern where the data stopped.
    for (uint32_t i = n > 2 ? n - 2 : 0; i < n; ++i) {
        if ((written_ + i) & 1) {
            last_ = static_cast<uint16_t>((last_ & 0x00FF) | (out[i] << 8));
        } else {
            last_ = static_cast<uint16_t>((last_ & 0xFF00) | out[i]);
        }
    }
    if (n > 0) padding_ = 0;
    total_ += n;
    written_ += n;
    if (n >= bytes || !pad) return n;
    for (uint32_t i = n; i < bytes; ++i) {
        out[i] = static_cast<uint8_t>(((written_ + i - n) & 1) ? last_ >> 8 : last_ & 0xFF);
    }
    written_ += bytes - n;
    padding_ += bytes - n;
    return bytes;
}
