#pragma once
// Converts compressed data of an audio stream to 16-bit PCM through the
// Audio Compression Manager, one block at a time. Positions and ranges are
// PCM bytes and are translated to source bytes for the stream.

#include <memory>

#include "engine/sound/sample_reader.h"
#include "platform/acm/msacm.h"

class AcmConvertingReader : public AudioSource {
  public:
    // The stream stands at the data; source_length is the data's size, or -1
    // to take it from the stream's range end.
    AcmConvertingReader(AudioStream* stream, const WaveFormat& source, int block_ms,
                        int64_t source_length);
    ~AcmConvertingReader() override;
    AcmConvertingReader(const AcmConvertingReader&) = delete;
    AcmConvertingReader& operator=(const AcmConvertingReader&) = delete;

    // False when the format cannot be converted.
    bool Open();
    uint32_t SourceBlock() const { return source_block_; }
    uint32_t OutputBlock() const { return output_block_; }

    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override;
    void Drain() override;
    void SetRange(int64_t start, int64_t end) override;
    void GetRange(int64_t* start, int64_t* end) override;
    void ClearRange() override { stream_->SetRange(-1, data_end_); }
    bool HasRange() override { return stream_->HasRange(); }
    int64_t Tell() override;
    const WAVEFORMATEX* GetFormat() override { return &pcm_; }
    int64_t GetLength() override;

    // Converts up to one source block into buffer (room for one output block).
    uint32_t ConvertAcmBlock(void* buffer, uint32_t bytes);

  private:
    class BlockSource : public SampleReader {
      public:
        explicit BlockSource(AcmConvertingReader* owner) : owner_(owner) {}
        uint32_t Read(void* buffer, uint32_t bytes, bool) override {
            return owner_->ConvertAcmBlock(buffer, bytes);
        }
        void Drain() override { owner_->stream_->Drain(); }

      private:
        AcmConvertingReader* owner_;
    };

    int64_t ToSource(int64_t pcm_bytes) const;
    int64_t ToPcm(int64_t source_bytes) const;

    AudioStream* stream_;
    WaveFormat source_;
    int block_ms_;
    WAVEFORMATEX pcm_{};
    HACMSTREAM acm_ = nullptr;
    uint32_t source_block_ = 0;
    uint32_t output_block_ = 0;
    bool start_ = true;
    int64_t data_start_ = 0;
    int64_t data_end_ = -1;
    BlockSource blocks_{this};
    std::unique_ptr<BufferedReader> buffered_;
};
