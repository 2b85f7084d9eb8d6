#pragma once
// A RIFF/WAVE parser over an audio stream, and the source it then is: the
// data chunk, with positions counted from the data's start.

#include "engine/sound/sample_reader.h"

class WaveFileReader : public AudioSource {
  public:
    // Call Parse before anything else.
    explicit WaveFileReader(AudioStream* stream) : stream_(stream) {}
    // Data already positioned: the format is given, the data start is the
    // stream's position and the data run for length bytes, or to the stream's end.
    WaveFileReader(AudioStream* stream, const WAVEFORMATEX& format, int64_t length);

    // Finds "RIFF" with "WAVE", then "fmt " and "data" by byte search. False
    // when any of them is missing. The data length is what the file holds.
    bool Parse();
    // Reads up to and including the tag, then its 4-byte size. False at the
    // end of the stream.
    static bool FindRiffChunk(AudioStream* stream, const char* tag, uint32_t* size);

    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override {
        return stream_->Read(buffer, bytes, pad);
    }
    void Drain() override { stream_->Drain(); }
    void SetRange(int64_t start, int64_t end) override;
    void GetRange(int64_t* start, int64_t* end) override;
    void ClearRange() override { stream_->SetRange(-1, start_ + length_); }
    bool HasRange() override { return stream_->HasRange(); }
    int64_t Tell() override { return stream_->Tell() - start_; }
    const WAVEFORMATEX* GetFormat() override { return format_.Get(); }
    int64_t GetLength() override { return length_; }

    const WaveFormat& Format() const { return format_; }
    int64_t DataStart() const { return start_; }

  private:
    // Finds "RIFF" with "WAVE"; riff_end is the file position where the chunk ends.
    bool CheckRiffWave(int64_t* riff_end);
    // Cuts the data length to what the RIFF chunk (riff_end, -1: none) and the
    // stream hold, and ends the stream's range there.
    void LimitData(int64_t riff_end);

    AudioStream* stream_;
    WaveFormat format_;
    int64_t length_ = 0;
    int64_t start_ = 0;
};
