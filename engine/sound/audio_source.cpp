/*
 * Builds the chain that turns a file into PCM: a read-ahead ring, a stream adaptor over it, and a
 * source that either reads the WAV data directly or converts it. The open functions choose the
 * source by format tag and then size the ring from the data's byte rate. Sources and adaptor hold
 * plain pointers to the layer below, so the upper layers have to be destroyed first. A holder
 * whose source could not be opened still answers calls, with silence and a length of -1.
 */
#include "engine/sound/audio_source.h"

#include <algorithm>

#include "engine/files/read_ahead_buffer.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"
#include "engine/sound/acm_converting_reader.h"
#include "engine/sound/wave_file_reader.h"

namespace {
constexpr int kConverterBlockMs = 500;
constexpr int kReadAheadStep = 65536;

int ReadAheadBytes(int ms, const WAVEFORMATEX* format) {
    // The product is formed in 64 bits and capped at 1 << 28 before it is narrowed to int. For
    // example, 500 ms at 176400 bytes per second gives 88200.
    return static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(ms) * format->nAvgBytesPerSec / 1000, 1 << 28));
}
}  // namespace

uint32_t ReadAheadAudioStream::Read(void* buffer, uint32_t bytes, bool pad) {
    // Without the pad flag the caller takes what the ring holds now; a ring
    // smaller than the request would otherwise give nothing at all.
    if (!pad) bytes = std::min(bytes, file_->Available());
    if (bytes == 0) return 0;
    return file_->Read(bytes, buffer, pad);
}

void ReadAheadAudioStream::Drain() {
    const int64_t end = file_->EndPosition();
    // The loop is removed first, with the end kept, so that the ring has no loop start to return
    // to once it stands at the end.
    file_->SetEnd(-1, end);
    file_->Seek(end);
}

void ReadAheadAudioStream::SetRange(int64_t start, int64_t end) {
    // A truncated file claims data past its end; the ring stops at the end.
    if (file_->GetStream()) {
        const int64_t size = file_->GetStream()->GetSize();
        if (end > size) end = size;
        // This test has to follow the clamping of the end. In a file of 1000 bytes, a range from
        // 1200 to 2000 first gets the end 1000, and its start then lies past it, so the loop is
        // dropped.
        if (start >= end && end >= 0) start = -1;
    }
    file_->SetEnd(start, end);
}

void ReadAheadAudioStream::GetRange(int64_t* start, int64_t* end) {
    if (start) *start = file_->LoopPosition();
    if (end) *end = file_->EndPosition();
}

bool ReadAheadAudioStream::HasRange() { return file_->LoopPosition() >= 0; }

int64_t ReadAheadAudioStream::Tell() { return file_->Tell(); }

const uint8_t* ReadAheadAudioStream::Peek(uint32_t bytes, uint32_t* available) {
    const uint8_t* p = file_->Peek(bytes, 0, true);
    uint32_t held = file_->Available();
    // The ring refused the full request but still holds something: a request for 4096 bytes with
    // 1000 held is repeated for 1000.
    if (!p && held > 0 && held < bytes) {
        // The end of the data: what is left.
        bytes = held;
        p = file_->Peek(bytes, 0, true);
    }
    *available = p ? std::min(bytes, std::max(held, file_->Available())) : 0;
    return p;
}

void ReadAheadAudioStream::Consume(uint32_t bytes) {
    file_->Skip(std::min(bytes, file_->Available()));
}

void ReadAheadAudioStream::SetReadAhead(int bytes, int extra, int block) {
    // Passing the current position keeps the reader where it is while the ring is set up anew.
    file_->Configure(bytes, extra, block, file_->Tell());
}

void AudioSourceHolder::GetRange(int64_t* start, int64_t* end) {
    if (source_) {
        source_->GetRange(start, end);
        return;
    }
    if (start) *start = -1;
    if (end) *end = -1;
}

FileAudioSource::FileAudioSource(VirtualFileSystem* file_system, const char* path,
                                 int read_ahead_ms) {
    file_ = OpenBufferedFile(file_system, path, 8192, 8192, 0);
    // On failure no source is set, and the object stays silent.
    if (!file_) return;
    stream_ = std::make_unique<ReadAheadAudioStream>(file_.get());
    SetSource(OpenSampleSource(stream_.get(), read_ahead_ms));
}

// The source belongs to the base class, which is destroyed after this class's members. It is
// dropped here because it still points to stream_, which in turn points to file_.
FileAudioSource::~FileAudioSource() { SetSource(nullptr); }

std::unique_ptr<ReadAheadBuffer> OpenBufferedFile(VirtualFileSystem* file_system, const char* path,
                                                  int size, int extra, int margin) {
    if (!file_system || !path) return nullptr;
    return file_system->OpenPrefetched(path, size, extra, margin);
}

std::unique_ptr<AudioSource> OpenSampleSource(AudioStream* stream, int read_ahead_ms) {
    auto wave = std::make_unique<WaveFileReader>(stream);
    // Parsing has to come first: it supplies the format and length, and the converter takes the
    // stream's position at its construction as the start of the data.
    if (!wave->Parse()) return nullptr;
    const WAVEFORMATEX* format = wave->GetFormat();
    if (format->wFormatTag == WAVE_FORMAT_PCM) {
        // PCM needs no particular block, so -1 is passed where the converter's source block goes
        // otherwise.
        stream->SetReadAhead(ReadAheadBytes(read_ahead_ms, format), kReadAheadStep, -1);
        return wave;
    }
    auto converter = std::make_unique<AcmConvertingReader>(stream, wave->Format(),
                                                           kConverterBlockMs, wave->GetLength());
    // The source block is known only after Open, so the ring is configured afterwards.
    if (!converter->Open()) return nullptr;
    // The ring holds compressed bytes, so its size follows the file's own format, not the PCM
    // output. That format is read through wave, which must still be alive here.
    stream->SetReadAhead(ReadAheadBytes(read_ahead_ms, format), kReadAheadStep,
                         static_cast<int>(converter->SourceBlock()));
    return converter;
}

std::unique_ptr<AudioSource> OpenAudioSource(const WAVEFORMATEX* format, AudioStream* reader,
                                             int64_t bytes, int read_ahead_ms) {
    if (!format || !reader) return nullptr;
    // PCM is settled before cbSize is read below. For a compressed format that field counts the
    // bytes behind the structure: 32 extra bytes make 18 + 32 = 50 to copy.
    if (format->wFormatTag == WAVE_FORMAT_PCM) {
        auto wave = std::make_unique<WaveFileReader>(reader, *format, bytes);
        reader->SetReadAhead(ReadAheadBytes(read_ahead_ms, format), kReadAheadStep, -1);
        return wave;
    }
    // The caller's format may carry extra bytes behind it.
    WaveFormat source = WaveFormat::FromChunk(reinterpret_cast<const uint8_t*>(format),
                                              sizeof(WAVEFORMATEX) + format->cbSize);
    auto converter =
        std::make_unique<AcmConvertingReader>(reader, source, kConverterBlockMs, bytes);
    if (!converter->Open()) return nullptr;
    // As with a parsed file, the ring is sized by the compressed byte rate and told the
    // converter's source block, the amount ConvertAcmBlock peeks at in one go.
    reader->SetReadAhead(ReadAheadBytes(read_ahead_ms, format), kReadAheadStep,
                         static_cast<int>(converter->SourceBlock()));
    return converter;
}
