#include "engine/sound/wave_file_reader.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kLargestFormat = sizeof(WAVEFORMATEX) + 0xFFFF;

bool ReadBytes(AudioStream* stream, void* out, uint32_t n) {
    return stream->Read(out, n, true) == n;
}

uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

WaveFileReader::WaveFileReader(AudioStream* stream, const WAVEFORMATEX& format, int64_t length)
    : stream_(stream), format_(format), length_(length) {
    start_ = stream_->Tell();
    if (length_ >= 0) LimitData(-1);
}

bool WaveFileReader::FindRiffChunk(AudioStream* stream, const char* tag, uint32_t* size) {
    // The last four bytes read, compared as a whole, so a byte that breaks a
    // partial match can still begin the next one ("ddata", "ffmt ").
    uint8_t window[4] = {};
    int held = 0;
    for (;;) {
        uint8_t b = 0;
        if (!ReadBytes(stream, &b, 1)) return false;
        std::memmove(window, window + 1, 3);
        window[3] = b;
        if (held < 4) ++held;
        if (held == 4 && std::memcmp(window, tag, 4) == 0) break;
    }
    uint8_t bytes[4];
    if (!ReadBytes(stream, bytes, 4)) return false;
    *size = Le32(bytes);
    return true;
}

bool WaveFileReader::CheckRiffWave(int64_t* riff_end) {
    for (;;) {
        uint32_t size = 0;
        if (!FindRiffChunk(stream_, "RIFF", &size)) return false;
        const int64_t body = stream_->Tell();
        char kind[4];
        if (!ReadBytes(stream_, kind, 4)) return false;
        if (std::memcmp(kind, "WAVE", 4) == 0) {
            *riff_end = body + size;
            return true;
        }
    }
}

void WaveFileReader::LimitData(int64_t riff_end) {
    // Data inside the RIFF chunk end with it; a RIFF size too small to hold
    // even the data's start is not believed.
    if (riff_end >= start_ && length_ > riff_end - start_) length_ = riff_end - start_;
    // The stream stops its range at its own end: no data lie past the file.
    stream_->SetRange(-1, start_ + length_);
    int64_t end = -1;
    stream_->GetRange(nullptr, &end);
    if (end >= start_ && end < start_ + length_) length_ = end - start_;
}

bool WaveFileReader::Parse() {
    int64_t riff_end = -1;
    if (!CheckRiffWave(&riff_end)) return false;
    uint32_t size = 0;
    if (!FindRiffChunk(stream_, "fmt ", &size) || size > kLargestFormat) return false;
    std::vector<uint8_t> chunk(size);
    if (size > 0 && !ReadBytes(stream_, chunk.data(), size)) return false;
    format_ = WaveFormat::FromChunk(chunk.data(), chunk.size());
    if (!FindRiffChunk(stream_, "data", &size)) return false;
    length_ = size;
    start_ = stream_->Tell();
    LimitData(riff_end);
    return true;
}

void WaveFileReader::SetRange(int64_t start, int64_t end) {
    stream_->SetRange(start_ + (start < 0 ? 0 : start), start_ + (end < 0 ? length_ : end));
}

void WaveFileReader::GetRange(int64_t* start, int64_t* end) {
    int64_t s = -1, e = -1;
    stream_->GetRange(&s, &e);
    if (start) *start = s < 0 ? -1 : s - start_;
    if (end) *end = e < 0 ? -1 : e - start_;
}
