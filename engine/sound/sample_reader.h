#pragma once
// The readers that turn files, memory and movie tracks into PCM bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dsound/wave_format.h"

// A wave format with the extra bytes its file gave, kept in the 18-byte
// layout the sound interfaces expect; never shorter than 18 bytes.
class WaveFormat {
  public:
    WaveFormat();
    explicit WaveFormat(const WAVEFORMATEX& format);  // the 18 bytes only
    // Fields parsed from a "fmt " chunk of n bytes, zero-filled to 18; cbSize
    // is cut to the extra bytes really given.
    static WaveFormat FromChunk(const uint8_t* data, size_t n);

    const WAVEFORMATEX* Get() const {
        return reinterpret_cast<const WAVEFORMATEX*>(storage_.data());
    }
    const WAVEFORMATEX* operator->() const { return Get(); }
    size_t Bytes() const { return bytes_; }

  private:
    void Reset(size_t bytes);
    std::vector<uint16_t> storage_;
    size_t bytes_ = 0;
};

// The minimal source of bytes.
class SampleReader {
  public:
    virtual ~SampleReader() = default;
    // Up to bytes bytes. With pad the caller is short of data: a file is read
    // as far as it goes (waiting for the disk) and a padding reader fills the
    // rest; without it a file gives only what its read-ahead holds. Returns
    // the bytes delivered.
    virtual uint32_t Read(void* buffer, uint32_t bytes, bool pad) = 0;
    // The source ends now.
    virtual void Drain() = 0;
};

// A format-aware source. Positions are bytes of the data; end -1 is the end
// of the data. A range loops: reading past its end goes on at its start.
class AudioSource : public SampleReader {
  public:
    virtual void SetRange(int64_t start, int64_t end) = 0;
    virtual void GetRange(int64_t* start, int64_t* end) = 0;
    virtual void ClearRange() = 0;
    virtual bool HasRange() = 0;
    virtual int64_t Tell() = 0;
    virtual const WAVEFORMATEX* GetFormat() = 0;
    // Data bytes, -1 when not known.
    virtual int64_t GetLength() = 0;
};

// The stream below a WAV parser or a converter: a file's read-ahead ring or
// a movie's audio track. Positions are the stream's own; a start of -1 in
// SetRange means no loop, an end of -1 the stream's end. Drain clears the
// range and moves reading to the range end.
class AudioStream : public SampleReader {
  public:
    virtual void SetRange(int64_t start, int64_t end) = 0;
    virtual void GetRange(int64_t* start, int64_t* end) = 0;
    virtual void ClearRange() = 0;
    virtual bool HasRange() = 0;
    virtual int64_t Tell() = 0;
    // The next bytes without consuming them: a pointer to *available (at most
    // bytes) valid bytes, or null when none are there.
    virtual const uint8_t* Peek(uint32_t bytes, uint32_t* available) = 0;
    virtual void Consume(uint32_t bytes) = 0;
    // After a peek gave fewer bytes than asked: whether more are still to
    // come (a film's track waits for its video), so that this is not the end.
    virtual bool MoreToCome() { return false; }
    // Sizes the read-ahead: bytes held, the refill step, and the peek margin
    // (-1 keeps it).
    virtual void SetReadAhead(int bytes, int extra, int block) = 0;
};

class MemoryReader : public SampleReader {
  public:
    MemoryReader(const void* data, uint32_t bytes)
        : data_(static_cast<const uint8_t*>(data)), left_(bytes) {}
    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override;
    void Drain() override { left_ = 0; }

  private:
    const uint8_t* data_;
    uint32_t left_;
};

// Reads its inner reader through a buffer of one block, so the inner reader
// is always asked for whole blocks.
class BufferedReader : public SampleReader {
  public:
    BufferedReader(SampleReader* inner, uint32_t block);
    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override;
    void Drain() override;
    uint32_t Buffered() const { return fill_ - position_; }
    // Forgets what is buffered (after a jump of the inner reader).
    void Discard() { position_ = fill_ = 0; }

  private:
    SampleReader* inner_;
    std::vector<uint8_t> block_;
    uint32_t position_ = 0;
    uint32_t fill_ = 0;
};

// Fills what the inner reader does not deliver, when asked to pad, and
// counts those bytes. The padding leads from the last frame delivered down
// to the format's silence within a few milliseconds, so a sound that ends
// leaves nothing behind (and does not click).
class PaddingReader : public SampleReader {
  public:
    // format: PCM, 8 or 16 bits, one or two channels.
    PaddingReader(SampleReader* inner, const WAVEFORMATEX& format);
    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override;
    void Drain() override { inner_->Drain(); }
    // Padding bytes written since the source last delivered data.
    uint64_t PaddingBytes() const { return padding_; }
    uint64_t TotalBytes() const { return total_; }

    // Frames over which the padding fades to silence.
    static constexpr int kFadeFrames = 64;

  private:
    // The padding byte at output offset at.
    uint8_t PadByte(uint64_t at) const;

    SampleReader* inner_;
    uint32_t align_;
    bool eight_bits_;
    uint64_t total_ = 0;    // bytes the source delivered
    uint64_t written_ = 0;  // bytes given out, padding included
    uint64_t padding_ = 0;
    uint64_t pad_start_ = 0;  // output offset where the current padding began
    uint8_t recent_[8] = {};  // the last bytes given out, by output offset % 8
    int32_t last_[2] = {};    // the last whole frame before the padding, centred on 0
};
