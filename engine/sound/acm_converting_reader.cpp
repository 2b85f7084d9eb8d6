/*
 * Pulls compressed data from a stream, converts it with an ACM stream and hands out PCM. Read goes
 * to a BufferedReader, which asks blocks_ for more, and that calls ConvertAcmBlock to peek at the
 * source, convert it and consume only what the converter used. Open has to succeed first: it fixes
 * the PCM format and both block sizes and creates the buffer. Stream positions are absolute source
 * offsets, so the range and position methods add or subtract data_start_ and scale through
 * ToSource and ToPcm.
 */
#include "engine/sound/acm_converting_reader.h"

#include <algorithm>

namespace {
constexpr uint64_t kMaxSourceBlock = 1 << 20;
constexpr DWORD kMaxOutputBlock = 8 << 20;
}  // namespace

AcmConvertingReader::AcmConvertingReader(AudioStream* stream, const WaveFormat& source,
                                         int block_ms, int64_t source_length)
    : stream_(stream), source_(source), block_ms_(block_ms) {
    data_start_ = stream_->Tell();
    if (source_length >= 0) {
        data_end_ = data_start_ + source_length;
    } else {
        int64_t loop = -1;
        // The loop start is not needed here; the stream's range end becomes the data's end, and a
        // negative one means the length is unknown.
        stream_->GetRange(&loop, &data_end_);
    }
}

AcmConvertingReader::~AcmConvertingReader() {
    if (acm_) acmStreamClose(acm_, 0);
}

bool AcmConvertingReader::Open() {
    const WAVEFORMATEX* src = source_.Get();
    if (src->nBlockAlign == 0) return false;
    pcm_ = WAVEFORMATEX{};
    pcm_.wFormatTag = WAVE_FORMAT_PCM;
    // Only the format tag is prescribed; the ACM chooses the rate, channels and sample size that
    // it can convert to.
    if (acmFormatSuggest(nullptr, src, &pcm_, sizeof pcm_, ACM_FORMATSUGGESTF_WFORMATTAG) !=
        MMSYSERR_NOERROR)
        return false;
    if (acmStreamOpen(&acm_, nullptr, src, &pcm_, nullptr, 0, 0, 0) != MMSYSERR_NOERROR) {
        acm_ = nullptr;
        return false;
    }
    const uint32_t align = src->nBlockAlign;
    // The aim is block_ms_ of output: 500 ms at 176400 bytes per second gives 88200 bytes. The
    // next query turns that into a source size.
    DWORD out = static_cast<DWORD>(static_cast<uint64_t>(block_ms_) * pcm_.nAvgBytesPerSec / 1000);
    DWORD in = 0;
    acmStreamSize(acm_, out, &in, ACM_STREAMSIZEF_DESTINATION);
    // A block never reaches much past the data, nor past what a sound needs,
    // whatever the header claims.
    uint64_t limit = kMaxSourceBlock;
    if (data_end_ >= data_start_)
        limit = std::min<uint64_t>(limit, std::max<int64_t>(data_end_ - data_start_, 1));
    // Rounds up to whole source blocks: 3000 bytes of data with an alignment of 1024 give a limit
    // of 3072.
    limit = (limit + align - 1) / align * align;
    in = static_cast<DWORD>(std::min<uint64_t>(in, limit));
    in = in / align * align;
    // A failed query leaves 0, and a small answer is rounded down to 0; one source block is the
    // least that can be converted.
    if (in == 0) in = align;
    source_block_ = in;
    // Halve the block while what it converts to is out of bounds; a format
    // whose single block is too large to hold is not a sound.
    for (;;) {
        out = 0;
        acmStreamSize(acm_, source_block_, &out, ACM_STREAMSIZEF_SOURCE);
        if (out <= kMaxOutputBlock) break;
        if (source_block_ <= align) return false;
        // Halving keeps the alignment: 5000 with an alignment of 1000 becomes 2500, then 2000.
        source_block_ = std::max<uint32_t>(source_block_ / 2 / align * align, align);
    }
    output_block_ = std::max<DWORD>(out, pcm_.nBlockAlign);
    // Created last, so a non-null buffered_ means that Open went through.
    buffered_ = std::make_unique<BufferedReader>(&blocks_, output_block_);
    return true;
}

uint32_t AcmConvertingReader::ConvertAcmBlock(void* buffer, uint32_t bytes) {
    if (!acm_) return 0;
    uint32_t available = 0;
    const uint8_t* src = stream_->Peek(source_block_, &available);
    if (!src) available = 0;
    uint32_t n = available;
    // Never past the range's end; once there, a looping range has moved on.
    int64_t loop = -1, end = -1;
    stream_->GetRange(&loop, &end);
    if (end >= 0) {
        const int64_t left = end - stream_->Tell();
        if (left > 0) {
            // Bytes past the range's end may already be in the ring; with 4096 available and 1500
            // left, only 1500 are converted.
            n = static_cast<uint32_t>(std::min<int64_t>(n, left));
        } else if (loop < 0) {
            n = 0;
        }
    }
    // Less than a block that is not the data's end: whole source blocks only,
    // the rest waits for the next call.
    bool last = n < source_block_;
    if (last && stream_->MoreToCome()) {
        const uint32_t align = std::max<uint32_t>(source_.Get()->nBlockAlign, 1);
        // For example, 2500 bytes with an alignment of 1024 become 2048, and the other 452 stay in
        // the stream. With less than one block nothing is consumed.
        n = n / align * align;
        if (n == 0) return 0;
        last = false;
    }
    static uint8_t none = 0;
    ACMSTREAMHEADER h{};
    h.cbStruct = ACMSTREAMHEADER_SIZE;
    h.pbSrc = src ? const_cast<uint8_t*>(src) : &none;
    // The header is prepared for all the bytes peeked at, then shortened to n for the conversion.
    // The prepared length has to be back in place before unpreparing.
    h.cbSrcLength = available;
    h.pbDst = static_cast<BYTE*>(buffer);
    h.cbDstLength = bytes;
    if (acmStreamPrepareHeader(acm_, &h, 0) != MMSYSERR_NOERROR) return 0;
    h.cbSrcLength = n;
    // The end flag lets the converter give out data it still holds, even when no source bytes are
    // left; otherwise only whole blocks are taken.
    DWORD flags = last ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    if (start_) flags |= ACM_STREAMCONVERTF_START;
    start_ = false;
    if (acmStreamConvert(acm_, &h, flags) != MMSYSERR_NOERROR)
        h.cbDstLengthUsed = h.cbSrcLengthUsed = 0;
    // Source bytes the converter left unused stay in the stream and are peeked at again by the
    // next call.
    if (h.cbSrcLengthUsed > 0) stream_->Consume(h.cbSrcLengthUsed);
    h.cbSrcLength = available;
    acmStreamUnprepareHeader(acm_, &h, 0);
    return h.cbDstLengthUsed;
}

uint32_t AcmConvertingReader::Read(void* buffer, uint32_t bytes, bool pad) {
    return buffered_ ? buffered_->Read(buffer, bytes, pad) : 0;
}

void AcmConvertingReader::Drain() {
    if (buffered_) {
        buffered_->Drain();
    } else {
        stream_->Drain();
    }
}

// The result is rounded down to a whole source block, since decoding cannot start inside one; an
// answer of 2500 with an alignment of 1024 gives 2048.
int64_t AcmConvertingReader::ToSource(int64_t pcm_bytes) const {
    DWORD out = 0;
    acmStreamSize(acm_, static_cast<DWORD>(std::clamp<int64_t>(pcm_bytes, 0, 0xFFFFFFFF)), &out,
                  ACM_STREAMSIZEF_DESTINATION);
    const uint32_t align = std::max<uint32_t>(source_.Get()->nBlockAlign, 1);
    return out / align * align;
}

int64_t AcmConvertingReader::ToPcm(int64_t source_bytes) const {
    DWORD out = 0;
    acmStreamSize(acm_, static_cast<DWORD>(std::clamp<int64_t>(source_bytes, 0, 0xFFFFFFFF)), &out,
                  ACM_STREAMSIZEF_SOURCE);
    return out;
}

void AcmConvertingReader::SetRange(int64_t start, int64_t end) {
    if (!acm_) return;
    // A negative start means the beginning of the data and a negative end means its end, so this
    // call sets a loop even for two negative values.
    stream_->SetRange(data_start_ + ToSource(start < 0 ? 0 : start),
                      end < 0 ? data_end_ : data_start_ + ToSource(end));
}

void AcmConvertingReader::GetRange(int64_t* start, int64_t* end) {
    int64_t s = -1, e = -1;
    stream_->GetRange(&s, &e);
    if (start) *start = (s < 0 || !acm_) ? -1 : ToPcm(s - data_start_);
    if (end) *end = (e < 0 || !acm_) ? -1 : ToPcm(e - data_start_);
}

int64_t AcmConvertingReader::Tell() {
    if (!acm_) return 0;
    const int64_t converted = ToPcm(stream_->Tell() - data_start_);
    // PCM that is converted but not yet read is taken off: 88200 converted with 20000 buffered
    // gives 68200. After a jump back to the loop start the difference can be negative, hence the
    // floor of 0.
    return std::max<int64_t>(0, converted - (buffered_ ? buffered_->Buffered() : 0));
}

int64_t AcmConvertingReader::GetLength() {
    if (!acm_ || data_end_ < 0) return -1;
    return ToPcm(data_end_ - data_start_);
}
