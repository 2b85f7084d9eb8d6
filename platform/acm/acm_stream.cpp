/*
 * Decodes compressed wave data to interleaved 16-bit PCM through libavcodec, behind the acm calls.
 * acmStreamOpen builds an AcmStream, which classifies the source with ShapeOf and sets up a
 * decoder; acmStreamConvert then feeds it the header's bytes, in whole blocks or, for MP3, through
 * a parser that finds the frames. Decoded samples pass through pending_, so output that exceeds
 * the caller's buffer waits for the next call. A header has to be prepared before it is converted.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/acm/msacm.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

namespace {

// What a source format is, as far as conversion goes.
struct CodecShape {
    AVCodecID id = AV_CODEC_ID_NONE;
    bool blocks = true;  // fixed blocks of nBlockAlign bytes, else a byte stream
    DWORD block = 1;     // source bytes per block
    DWORD samples = 1;   // samples per channel in one block
};

const BYTE* ExtraBytes(const WAVEFORMATEX* f) {
    return reinterpret_cast<const BYTE*>(f) + sizeof(WAVEFORMATEX);
}

// Writes *shape only on success. The checks also keep later divisions from meeting a zero: the
// rate, the block size and, for MP3, the byte rate are nonzero in each accepted format.
bool ShapeOf(const WAVEFORMATEX* f, CodecShape* shape) {
    if (!f || f->nChannels < 1 || f->nChannels > 2 || f->nSamplesPerSec == 0 ||
        f->nSamplesPerSec > 192000)
        return false;
    const DWORD ch = f->nChannels;
    const DWORD ba = f->nBlockAlign;
    CodecShape s;
    switch (f->wFormatTag) {
        case WAVE_FORMAT_ADPCM:
            if (ba < 7 * ch) return false;
            s.id = AV_CODEC_ID_ADPCM_MS;
            // Each channel has a 7-byte preamble that already holds two samples, and each later
            // byte packs two 4-bit samples. A mono block of 256 bytes gives (256 - 7) * 2 + 2 =
            // 500 samples.
            s.samples = (ba - 7 * ch) * 2 / ch + 2;
            break;
        case WAVE_FORMAT_IMA_ADPCM:
            if (ba < 4 * ch || (ba % (4 * ch)) != 0 || f->wBitsPerSample != 4) return false;
            s.id = AV_CODEC_ID_ADPCM_IMA_WAV;
            // The 4-byte header of each channel holds one sample; after it the channels alternate
            // in 4-byte groups of eight samples. A stereo block of 512 bytes gives 504 / 8 * 8 + 1
            // = 505 per channel.
            s.samples = (ba - 4 * ch) / (4 * ch) * 8 + 1;
            break;
        case WAVE_FORMAT_GSM610:
            if (ba != 65 || ch != 1) return false;
            s.id = AV_CODEC_ID_GSM_MS;
            s.samples = 320;
            break;
        case WAVE_FORMAT_ALAW:
        case WAVE_FORMAT_MULAW:
            if (ba != ch) return false;
            s.id = f->wFormatTag == WAVE_FORMAT_ALAW ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW;
            s.samples = 1;
            break;
        case WAVE_FORMAT_MPEGLAYER3:
            if (f->nAvgBytesPerSec == 0) return false;
            s.id = AV_CODEC_ID_MP3;
            s.blocks = false;
            s.block = 1;
            return *shape = s, true;
        default:
            return false;
    }
    s.block = ba;
    *shape = s;
    return true;
}

// Samples per channel that a block cut short to n bytes still gives.
DWORD PartialSamples(const CodecShape& s, DWORD n, DWORD ch) {
    // The sums of ShapeOf with n as the block size; the guard keeps the unsigned subtraction from
    // wrapping. In mono, n = 88 gives 81 * 2 + 2 = 164.
    if (s.id == AV_CODEC_ID_ADPCM_MS) return n < 7 * ch ? 0 : (n - 7 * ch) * 2 / ch + 2;
    if (s.id == AV_CODEC_ID_ADPCM_IMA_WAV) return n < 4 * ch ? 0 : (n - 4 * ch) / (4 * ch) * 8 + 1;
    if (s.id == AV_CODEC_ID_PCM_ALAW || s.id == AV_CODEC_ID_PCM_MULAW) return n / ch;
    return 0;
}

// Rounds halves away from zero, because the cast alone would truncate: 0.5 becomes 16383.5 and
// then 16384. Clamping first keeps the cast in range; -1.0 gives -32767, not -32768.
int16_t ToS16(float v) {
    const float x = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(x < 0 ? x - 0.5f : x + 0.5f);
}

}  // namespace

// One open conversion. Open must succeed before Convert is called; decoder, parser and pending_
// then carry over from call to call until the start flag resets them.
class AcmStream {
  public:
    // Also cleans up after an Open that failed halfway, since the libavcodec free functions accept
    // pointers that are still null.
    ~AcmStream() {
        if (parser_) av_parser_close(parser_);
        avcodec_free_context(&context_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
    }

    bool Open(const WAVEFORMATEX* source) {
        if (!ShapeOf(source, &shape_)) return false;
        // Broken data are answered by silence, not by messages on stderr.
        av_log_set_level(AV_LOG_QUIET);
        channels_ = source->nChannels;
        rate_ = source->nSamplesPerSec;
        source_rate_ = source->nAvgBytesPerSec;
        const AVCodec* codec = avcodec_find_decoder(shape_.id);
        if (!codec) return false;
        context_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!context_ || !frame_ || !packet_) return false;
        context_->sample_rate = static_cast<int>(rate_);
        av_channel_layout_default(&context_->ch_layout, static_cast<int>(channels_));
        context_->block_align = source->nBlockAlign;
        context_->bits_per_coded_sample = source->wBitsPerSample;
        if (source->cbSize > 0) {
            // libavcodec may read past the end of extradata, hence the zeroed padding. The buffer
            // has to come from libavutil's allocator because the context frees it.
            context_->extradata =
                static_cast<uint8_t*>(av_mallocz(source->cbSize + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!context_->extradata) return false;
            std::memcpy(context_->extradata, ExtraBytes(source), source->cbSize);
            context_->extradata_size = source->cbSize;
        }
        if (avcodec_open2(context_, codec, nullptr) < 0) return false;
        if (!shape_.blocks) {
            parser_ = av_parser_init(shape_.id);
            if (!parser_) return false;
        }
        return true;
    }

    DWORD OutputBlockAlign() const { return 2 * channels_; }

    DWORD SizeFromSource(DWORD n) const {
        if (!shape_.blocks) {
            // An estimate from the ratio of PCM to source byte rates: 1600 bytes at 16000 bytes
            // per second, 44100 Hz stereo, give 1600 * 176400 / 16000 = 17640. The 64-bit product
            // cannot wrap.
            const uint64_t bytes =
                static_cast<uint64_t>(n) * rate_ * OutputBlockAlign() / source_rate_;
            return static_cast<DWORD>(std::min<uint64_t>(bytes, 0xFFFFFFFFu));
        }
        // Whole blocks plus what a cut-off last block yields. For 600 bytes of mono MS ADPCM in
        // 256-byte blocks: 2 * 500 + 164 = 1164 samples, 2328 bytes.
        const uint64_t samples = static_cast<uint64_t>(n / shape_.block) * shape_.samples +
                                 PartialSamples(shape_, n % shape_.block, channels_);
        return static_cast<DWORD>(std::min<uint64_t>(samples * OutputBlockAlign(), 0xFFFFFFFFu));
    }

    DWORD SizeFromDestination(DWORD n) const {
        if (!shape_.blocks) {
            return static_cast<DWORD>(static_cast<uint64_t>(n) * source_rate_ /
                                      (rate_ * OutputBlockAlign()));
        }
        // Rounds down to whole blocks, so the answer can be 0. With 1000 PCM bytes per 256-byte
        // block, room for 2500 gives 2 blocks, 512 source bytes.
        const uint64_t per_block = static_cast<uint64_t>(shape_.samples) * OutputBlockAlign();
        return static_cast<DWORD>(std::min<uint64_t>(n / per_block * shape_.block, 0xFFFFFFFFu));
    }

    // Output left from the last call goes out first and new output queues behind it, so order is
    // kept. The caller must read cbSrcLengthUsed and present the unused source bytes again;
    // undecodable data do not change the return value.
    MMRESULT Convert(ACMSTREAMHEADER* h, DWORD flags) {
        if (flags & ACM_STREAMCONVERTF_START) Restart();
        DWORD used = 0;
        if (shape_.blocks) {
            const DWORD per_block = shape_.samples * OutputBlockAlign();
            // Waiting bytes take up room first. Only whole blocks whose full output still fits are
            // decoded, so the other blocks stay with the caller instead of piling up in pending_.
            const DWORD room = h->cbDstLength > pending_.size()
                                   ? h->cbDstLength - static_cast<DWORD>(pending_.size())
                                   : 0;
            DWORD blocks = std::min(h->cbSrcLength / shape_.block, room / per_block);
            for (DWORD i = 0; i < blocks; ++i) {
                Decode(h->pbSrc + used, shape_.block);
                used += shape_.block;
            }
            const DWORD rest = h->cbSrcLength - used;
            // The end flag converts a last block that was cut short.
            if ((flags & ACM_STREAMCONVERTF_END) && rest > 0 && rest < shape_.block &&
                blocks == h->cbSrcLength / shape_.block) {
                // A tail too short for one sample is counted as used but not decoded, so a caller
                // that loops until the source is gone can finish.
                if (PartialSamples(shape_, rest, channels_) > 0) Decode(h->pbSrc + used, rest);
                used += rest;
            }
        } else {
            const BYTE* p = h->pbSrc;
            int left = static_cast<int>(h->cbSrcLength);
            // The parser takes source bytes without regard to the destination's room. It keeps an
            // unfinished frame itself, so a frame may span two calls.
            while (left > 0) {
                uint8_t* data = nullptr;
                int size = 0;
                const int taken = av_parser_parse2(parser_, context_, &data, &size, p, left,
                                                   AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
                if (taken < 0) break;
                p += taken;
                left -= taken;
                if (size > 0) Decode(data, static_cast<DWORD>(size));
                // Neither progress nor a frame: leaving here prevents an endless loop.
                if (taken == 0 && size == 0) break;
            }
            used = h->cbSrcLength - static_cast<DWORD>(left);
            if (flags & ACM_STREAMCONVERTF_END) {
                uint8_t* data = nullptr;
                int size = 0;
                // An empty input tells the parser that the data end, so it hands out the frame it
                // was still holding.
                av_parser_parse2(parser_, context_, &data, &size, nullptr, 0, AV_NOPTS_VALUE,
                                 AV_NOPTS_VALUE, 0);
                if (size > 0) Decode(data, static_cast<DWORD>(size));
            }
        }
        const DWORD out = std::min<DWORD>(h->cbDstLength, static_cast<DWORD>(pending_.size()));
        if (out > 0) std::memcpy(h->pbDst, pending_.data(), out);
        pending_.erase(pending_.begin(), pending_.begin() + out);
        h->cbSrcLengthUsed = used;
        h->cbDstLengthUsed = out;
        h->fdwStatus |= ACMSTREAMHEADER_STATUSF_DONE;
        return MMSYSERR_NOERROR;
    }

  private:
    // Forgets everything from before a jump in the source. The parser has no flush call, so it is
    // replaced; stale pending_ bytes would otherwise come out ahead of the new data.
    void Restart() {
        avcodec_flush_buffers(context_);
        if (parser_) {
            av_parser_close(parser_);
            parser_ = av_parser_init(shape_.id);
        }
        pending_.clear();
    }

    void Decode(const BYTE* data, DWORD n) {
        // The decoder may read beyond the data, so they are copied in front of zeroed padding. The
        // packet only points into scratch_ and owns nothing.
        scratch_.assign(n + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        std::memcpy(scratch_.data(), data, n);
        packet_->data = scratch_.data();
        packet_->size = static_cast<int>(n);
        if (avcodec_send_packet(context_, packet_) < 0) return;
        // One packet can yield several frames or none; taking them all leaves the decoder ready
        // for the next packet.
        while (avcodec_receive_frame(context_, frame_) == 0) {
            Append(frame_);
            av_frame_unref(frame_);
        }
    }

    // Interleaved 16-bit samples of the stream's channels; a frame of another
    // layout or rate than the stream announced is dropped.
    void Append(const AVFrame* f) {
        if (f->ch_layout.nb_channels != static_cast<int>(channels_)) return;
        if (f->sample_rate != 0 && f->sample_rate != static_cast<int>(rate_)) return;
        const int n = f->nb_samples;
        const int ch = static_cast<int>(channels_);
        if (n <= 0) return;
        const size_t at = pending_.size();
        pending_.resize(at + static_cast<size_t>(n) * ch * 2);
        int16_t* out = reinterpret_cast<int16_t*>(pending_.data() + at);
        std::vector<int16_t> tmp(static_cast<size_t>(n) * ch);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < ch; ++c) {
                int16_t v = 0;
                // Packed formats keep all channels in data[0] at i * ch + c; planar ones, ending
                // in P, have one array per channel. 32-bit samples keep their upper 16 bits, and
                // an unlisted format gives zeros.
                switch (f->format) {
                    case AV_SAMPLE_FMT_S16:
                        v = reinterpret_cast<const int16_t*>(f->data[0])[i * ch + c];
                        break;
                    case AV_SAMPLE_FMT_S16P:
                        v = reinterpret_cast<const int16_t*>(f->data[c])[i];
                        break;
                    case AV_SAMPLE_FMT_S32:
                        v = static_cast<int16_t>(
                            reinterpret_cast<const int32_t*>(f->data[0])[i * ch + c] >> 16);
                        break;
                    case AV_SAMPLE_FMT_S32P:
                        v = static_cast<int16_t>(reinterpret_cast<const int32_t*>(f->data[c])[i] >>
                                                 16);
                        break;
                    case AV_SAMPLE_FMT_FLT:
                        v = ToS16(reinterpret_cast<const float*>(f->data[0])[i * ch + c]);
                        break;
                    case AV_SAMPLE_FMT_FLTP:
                        v = ToS16(reinterpret_cast<const float*>(f->data[c])[i]);
                        break;
                    default:
                        break;
                }
                tmp[static_cast<size_t>(i) * ch + c] = v;
            }
        }
        std::memcpy(out, tmp.data(), tmp.size() * 2);
    }

    CodecShape shape_;
    DWORD channels_ = 1;
    DWORD rate_ = 0;
    DWORD source_rate_ = 0;
    AVCodecContext* context_ = nullptr;
    AVCodecParserContext* parser_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<uint8_t> scratch_;
    std::vector<uint8_t> pending_;  // converted bytes that did not fit yet
};

// The destination is read before it is written: its format tag carries the request. The buffer may
// lack the final cbSize field, so the copy stops at destination_bytes.
MMRESULT acmFormatSuggest(HACMDRIVER, const WAVEFORMATEX* source, WAVEFORMATEX* destination,
                          DWORD destination_bytes, DWORD flags) {
    if (!source || !destination) return MMSYSERR_INVALPARAM;
    if (destination_bytes < sizeof(WAVEFORMATEX) - 2) return MMSYSERR_INVALPARAM;
    if (flags != ACM_FORMATSUGGESTF_WFORMATTAG || destination->wFormatTag != WAVE_FORMAT_PCM)
        return ACMERR_NOTPOSSIBLE;
    CodecShape shape;
    if (!ShapeOf(source, &shape)) return ACMERR_NOTPOSSIBLE;
    WAVEFORMATEX pcm{};
    pcm.wFormatTag = WAVE_FORMAT_PCM;
    pcm.nChannels = source->nChannels;
    pcm.nSamplesPerSec = source->nSamplesPerSec;
    pcm.wBitsPerSample = 16;
    pcm.nBlockAlign = static_cast<WORD>(2 * pcm.nChannels);
    pcm.nAvgBytesPerSec = pcm.nSamplesPerSec * pcm.nBlockAlign;
    pcm.cbSize = 0;
    std::memcpy(destination, &pcm, std::min<DWORD>(destination_bytes, sizeof(WAVEFORMATEX)));
    return MMSYSERR_NOERROR;
}

// Nothing here resamples or mixes, so rate and channels must be equal on both sides. On success
// the caller owns the stream until acmStreamClose deletes it.
MMRESULT acmStreamOpen(LPHACMSTREAM stream, HACMDRIVER, const WAVEFORMATEX* source,
                       const WAVEFORMATEX* destination, WAVEFILTER* filter, DWORD_PTR, DWORD_PTR,
                       DWORD flags) {
    if (!stream || !source || !destination) return MMSYSERR_INVALPARAM;
    *stream = nullptr;
    if (filter || flags != 0) return MMSYSERR_INVALFLAG;
    if (destination->wFormatTag != WAVE_FORMAT_PCM || destination->wBitsPerSample != 16 ||
        destination->nChannels != source->nChannels ||
        destination->nSamplesPerSec != source->nSamplesPerSec)
        return ACMERR_NOTPOSSIBLE;
    auto* s = new AcmStream;
    if (!s->Open(source)) {
        delete s;
        return ACMERR_NOTPOSSIBLE;
    }
    *stream = s;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamSize(HACMSTREAM stream, DWORD input, DWORD* output, DWORD flags) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!output) return MMSYSERR_INVALPARAM;
    if (flags == ACM_STREAMSIZEF_SOURCE)
        *output = stream->SizeFromSource(input);
    else if (flags == ACM_STREAMSIZEF_DESTINATION)
        *output = stream->SizeFromDestination(input);
    else
        return MMSYSERR_INVALFLAG;
    return MMSYSERR_NOERROR;
}

// Allocates nothing: it checks the buffer pointers, which acmStreamConvert does not check again,
// and marks the header.
MMRESULT acmStreamPrepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header || header->cbStruct < ACMSTREAMHEADER_SIZE || !header->pbSrc || !header->pbDst)
        return MMSYSERR_INVALPARAM;
    header->fdwStatus = ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT acmStreamUnprepareHeader(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header) return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_PREPARED;
    return MMSYSERR_NOERROR;
}

// The prepared mark survives the call, so one header can be converted again with new lengths. The
// block-align flag is accepted, but Convert does not read it.
MMRESULT acmStreamConvert(HACMSTREAM stream, LPACMSTREAMHEADER header, DWORD flags) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    if (!header) return MMSYSERR_INVALPARAM;
    if (!(header->fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) return ACMERR_UNPREPARED;
    if (flags &
        ~(ACM_STREAMCONVERTF_BLOCKALIGN | ACM_STREAMCONVERTF_START | ACM_STREAMCONVERTF_END))
        return MMSYSERR_INVALFLAG;
    header->fdwStatus &= ~ACMSTREAMHEADER_STATUSF_DONE;
    return stream->Convert(header, flags);
}

MMRESULT acmStreamClose(HACMSTREAM stream, DWORD) {
    if (!stream) return MMSYSERR_INVALHANDLE;
    delete stream;
    return MMSYSERR_NOERROR;
}
