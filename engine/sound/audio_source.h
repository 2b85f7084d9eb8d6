#pragma once
// Audio sources over files: the adaptor that lets a read-ahead ring serve
// as an audio stream, the holder of whichever source a file needs, and the
// functions that choose and open them.

#include <memory>

#include "engine/sound/sample_reader.h"

class ReadAheadBuffer;
class VirtualFileSystem;

// A file's read-ahead ring as an audio stream; the ring's loop and end
// positions are the range.
class ReadAheadAudioStream : public AudioStream {
  public:
    explicit ReadAheadAudioStream(ReadAheadBuffer* file) : file_(file) {}
    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override;
    void Drain() override;
    void SetRange(int64_t start, int64_t end) override;
    void GetRange(int64_t* start, int64_t* end) override;
    void ClearRange() override { SetRange(-1, -1); }
    bool HasRange() override;
    int64_t Tell() override;
    const uint8_t* Peek(uint32_t bytes, uint32_t* available) override;
    void Consume(uint32_t bytes) override;
    void SetReadAhead(int bytes, int extra, int block) override;

  private:
    ReadAheadBuffer* file_;
};

// Owns the actual source (a WAV parser, or a converter for compressed
// data) and forwards to it; without one it is silent.
class AudioSourceHolder : public AudioSource {
  public:
    void SetSource(std::unique_ptr<AudioSource> source) { source_ = std::move(source); }
    AudioSource* Source() const { return source_.get(); }

    uint32_t Read(void* buffer, uint32_t bytes, bool pad) override {
        return source_ ? source_->Read(buffer, bytes, pad) : 0;
    }
    void Drain() override {
        if (source_) source_->Drain();
    }
    void SetRange(int64_t start, int64_t end) override {
        if (source_) source_->SetRange(start, end);
    }
    void GetRange(int64_t* start, int64_t* end) override;
    void ClearRange() override {
        if (source_) source_->ClearRange();
    }
    bool HasRange() override { return source_ && source_->HasRange(); }
    int64_t Tell() override { return source_ ? source_->Tell() : 0; }
    const WAVEFORMATEX* GetFormat() override { return source_ ? source_->GetFormat() : nullptr; }
    int64_t GetLength() override { return source_ ? source_->GetLength() : -1; }

  private:
    std::unique_ptr<AudioSource> source_;
};

// A WAV file read through its own read-ahead ring.
class FileAudioSource : public AudioSourceHolder {
  public:
    FileAudioSource(VirtualFileSystem* file_system, const char* path, int read_ahead_ms);
    ~FileAudioSource() override;

  private:
    std::unique_ptr<ReadAheadBuffer> file_;
    std::unique_ptr<ReadAheadAudioStream> stream_;
};

// The file's read-ahead ring from the file system's streaming open, or null.
std::unique_ptr<ReadAheadBuffer> OpenBufferedFile(VirtualFileSystem* file_system, const char* path,
                                                  int size, int extra, int margin);
// Parses a WAV stream: its PCM data, or a converter for compressed data.
// Null when the file is no WAV file or cannot be converted.
std::unique_ptr<AudioSource> OpenSampleSource(AudioStream* stream, int read_ahead_ms);
// A source for data of a known format that start at the reader's position:
// bytes of it (PCM), or a converter; null when it cannot be converted.
std::unique_ptr<AudioSource> OpenAudioSource(const WAVEFORMATEX* format, AudioStream* reader,
                                             int64_t bytes, int read_ahead_ms);
