/*
 * Builds PCM wave files byte by byte and hands them to the sound code from memory or from disk. A
 * test describes a format, chains chunks onto a writer and takes the finished byte vector, which
 * goes to a file or behind a read-ahead ring. Chunk sizes may disagree with their data and the
 * RIFF header may be left out, so damaged and bare files come from the same writer. Two helpers go
 * the other way, draining a reader into bytes and turning bytes into typed samples for comparison.
 */
#pragma once
// WAV files written in code, and streams over memory for the readers.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/read_ahead_buffer.h"
#include "engine/files/stream.h"
#include "engine/sound/audio_source.h"
#include "platform/dsound/wave_format.h"

// Block size and byte rate are derived, so they agree with the other fields: 1 channel at 22050 Hz
// and 16 bits gives 1 * 16 / 8 = 2 bytes a frame and 44100 bytes a second. cbSize stays 0.
inline WAVEFORMATEX PcmFormat(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// A RIFF file put together chunk by chunk.
class WavWriter {
  public:
    // Appends without tag, size or padding, so the caller keeps the chunks that follow on an even
    // offset.
    WavWriter& Raw(const std::string& bytes) {
        body_.insert(body_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // The tag must hold at least four characters. A negative size means the true one; another
    // value is written as given while the data stays as it is.
    WavWriter& Chunk(const char* tag, const std::vector<uint8_t>& data, int64_t size = -1) {
        body_.insert(body_.end(), tag, tag + 4);
        Put32(size < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(size));
        body_.insert(body_.end(), data.begin(), data.end());
        // The pad byte is not counted in the size: three bytes of data give size 3 and take four.
        if (data.size() & 1) body_.push_back(0);
        return *this;
    }
    // The extra bytes decide the written cbSize, not f.cbSize. The short form ends after the bit
    // depth, at 16 bytes, and ignores extra.
    WavWriter& Format(const WAVEFORMATEX& f, const std::vector<uint8_t>& extra = {},
                      bool short_form = false) {
        std::vector<uint8_t> d;
        auto p16 = [&](uint32_t v) {
            d.push_back(static_cast<uint8_t>(v));
            d.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto p32 = [&](uint32_t v) {
            p16(v & 0xFFFF);
            p16(v >> 16);
        };
        p16(f.wFormatTag);
        p16(f.nChannels);
        p32(f.nSamplesPerSec);
        p32(f.nAvgBytesPerSec);
        p16(f.nBlockAlign);
        p16(f.wBitsPerSample);
        if (!short_form) {
            p16(static_cast<uint32_t>(extra.size()));
            d.insert(d.end(), extra.begin(), extra.end());
        }
        return Chunk("fmt ", d);
    }
    template <class T>
    WavWriter& Data(const std::vector<T>& samples, int64_t size = -1) {
        std::vector<uint8_t> bytes(samples.size() * sizeof(T));
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return Chunk("data", bytes, size);
    }
    // "RIFF", size, "WAVE", then the chunks.
    std::vector<uint8_t> File(bool riff = true) const {
        std::vector<uint8_t> out;
        if (riff) {
            const std::string head = "RIFF";
            out.insert(out.end(), head.begin(), head.end());
            // The RIFF size covers "WAVE" and the chunks but not its own first eight bytes: a
            // 234-byte body gives 238 in a file of 246.
            const uint32_t n = static_cast<uint32_t>(body_.size() + 4);
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
            const std::string wave = "WAVE";
            out.insert(out.end(), wave.begin(), wave.end());
        }
        out.insert(out.end(), body_.begin(), body_.end());
        return out;
    }

  private:
    void Put32(uint32_t v) {
        for (int i = 0; i < 4; ++i) body_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> body_;
};

// A read-only file in memory, reading at once.
class MemoryFileStream : public Stream {
  public:
    explicit MemoryFileStream(std::vector<uint8_t> bytes, uint32_t sector = 512)
        : bytes_(std::move(bytes)), sector_(sector) {}
    uint32_t GetSize() override { return static_cast<uint32_t>(bytes_.size()); }
    // Moves back to the start of the sector and returns that position: with 512-byte sectors, 1300
    // becomes 1024.
    uint32_t AlignToSector(uint32_t pos) override { return position_ = pos / sector_ * sector_; }
    void StartRead(void* buffer, uint32_t n) override {
        // A position past the end reads nothing; without the clamp the subtraction below would
        // wrap around.
        const uint32_t at = std::min<uint32_t>(position_, GetSize());
        done_ = std::min<uint32_t>(n, GetSize() - at);
        std::memcpy(buffer, bytes_.data() + at, done_);
    }
    bool IsReadDone() override { return true; }
    // The position moves here, not in StartRead. Clearing the count makes a second call report 0
    // bytes and stay put.
    bool FinishRead(uint32_t& bytes, bool) override {
        bytes = done_;
        position_ += done_;
        done_ = 0;
        return true;
    }
    uint32_t SectorSize() override { return sector_; }
    uint32_t Tell() override { return position_; }
    void Seek(uint32_t pos) override { position_ = pos; }

  private:
    std::vector<uint8_t> bytes_;
    uint32_t sector_;
    uint32_t position_ = 0;
    uint32_t done_ = 0;
};

// A WAV file in memory as the sound code sees a file: a read-ahead ring and
// the stream over it.
struct MemoryAudioFile {
    // The ring is declared before the stream, so it exists when its address is taken and is
    // destroyed after it.
    explicit MemoryAudioFile(std::vector<uint8_t> bytes, int size = 8192, int extra = 8192)
        : ring(std::make_unique<MemoryFileStream>(std::move(bytes)), size, extra, 0),
          stream(&ring) {}
    ReadAheadBuffer ring;
    ReadAheadAudioStream stream;
};

// The folder must exist already; an older file of the same name is overwritten.
inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads a source to its end in pieces of the given size.
inline std::vector<uint8_t> ReadAll(SampleReader& reader, uint32_t piece = 1000,
                                    size_t limit = 1 << 24) {
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer(piece);
    // The limit ends the loop for a reader that never runs dry. It is tested before each read, so
    // the result can pass it by less than one piece.
    while (out.size() < limit) {
        const uint32_t n = reader.Read(buffer.data(), piece, true);
        if (n == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

// Bytes left over after the last whole sample are dropped: 5 bytes as int16_t give 2 samples.
template <class T>
std::vector<T> AsSamples(const std::vector<uint8_t>& bytes) {
    std::vector<T> v(bytes.size() / sizeof(T));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
    return v;
}
