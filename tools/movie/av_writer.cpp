/*
 * Lays out an AvMovie as one byte buffer and optionally saves it. WriteAvMovie checks the audio
 * sample counts first, because the later loops index and slice by them without further checks.
 * Everything is then appended through Out, so the order of the calls is the file layout and
 * alignment is measured from the start of the buffer. Tagged and untagged files differ in their
 * start and in where the sample counts go.
 */
#include "tools/movie/av_writer.h"

#include <cstdio>
#include <fstream>

namespace {

// Growing output buffer; numbers are stored low byte first whatever the host's byte order.
struct Out {
    std::vector<uint8_t> bytes;
    void U16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Raw(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    // The outer remainder keeps an aligned buffer unchanged: size 40 gains 24 bytes, size 64 gains
    // none.
    void Align32() { Zeros((32 - bytes.size() % 32) % 32); }
};

uint32_t Round32(uint64_t n) { return static_cast<uint32_t>((n + 31) / 32 * 32); }

// The 140-byte stream record: fccType 0, fccHandler 4, dwScale 20, dwRate 24,
// dwLength 32, dwSuggestedBufferSize 40, dwSampleSize 48.
void StreamRecord(Out& o, const AvStreamInfo& s, uint32_t length, uint32_t sampleSize) {
    // The record is appended as zeros and then patched relative to its start, so fields not put
    // below stay 0.
    const std::size_t at = o.bytes.size();
    o.Zeros(140);
    auto put = [&](std::size_t off, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.bytes[at + off + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, s.type);
    put(4, s.handler);
    put(20, s.scale);
    put(24, s.rate);
    put(32, length);
    put(40, s.suggestedBufferSize);
    put(48, sampleSize);
}

}  // namespace

// An explicit size wins, then the block align, then the format: 2 channels of 12 bits give 2 * 2 =
// 4 bytes, as bits round up to whole bytes.
uint32_t AvSampleSize(const AvAudio& a) {
    if (a.info.sampleSize) return a.info.sampleSize;
    if (a.blockAlign) return a.blockAlign;
    return static_cast<uint32_t>(a.channels) * ((a.bitsPerSample + 7u) / 8u);
}

std::vector<uint8_t> WriteAvMovie(const AvMovie& m) {
    const uint32_t n = static_cast<uint32_t>(m.frames.size());
    // An untagged frame table entry has room for one sample count, hence one stream.
    if (!m.tagged && m.audio.size() > 1) return {};
    for (const AvAudio& a : m.audio) {
        if (a.samplesPerFrame.size() != n) return {};
        uint64_t total = 0;
        for (uint32_t c : a.samplesPerFrame) total += c;
        // With counts 3 and 2 and 4-byte samples the data must be exactly 20 bytes. This keeps the
        // slices taken in the chunk loop inside the data.
        if (total * AvSampleSize(a) != a.data.size()) return {};
    }

    Out o;
    if (m.tagged) {
        o.Raw({'A', 'V', 'F', 'H'});
        o.U32(1);
        o.U32(m.headerSize);
        o.U32(2);
        o.U32(static_cast<uint32_t>(m.audio.size()));
        // The five numbers above already fill 20 bytes, so only the excess is padded.
        if (m.headerSize > 20) o.Zeros(m.headerSize - 20);
    }

    const AvVideo& v = m.video;
    o.U32(static_cast<uint32_t>(40 + v.tail.size()));
    o.U32(40);
    o.U32(static_cast<uint32_t>(v.width));
    o.U32(static_cast<uint32_t>(v.height));
    o.U16(1);
    o.U16(v.bitCount);
    o.U32(v.compression);
    o.U32(v.sizeImage);
    o.U32(0);
    o.U32(0);
    o.U32(v.clrUsed);
    o.U32(0);
    o.Raw(v.tail);
    // Works on a copy because the movie is const; a zero type or length is replaced by its
    // default.
    AvStreamInfo vi = v.info;
    if (!vi.type) vi.type = MakeFourCC('v', 'i', 'd', 's');
    StreamRecord(o, vi, vi.length ? vi.length : n, 0);

    auto audioFormat = [&](const AvAudio& a) {
        const uint16_t align = a.blockAlign ? a.blockAlign : static_cast<uint16_t>(AvSampleSize(a));
        // 18 is the size of the fixed fields, including the count of extra bytes that ends them.
        o.U32(static_cast<uint32_t>(18 + a.extra.size()));
        o.U16(a.formatTag);
        o.U16(a.channels);
        o.U32(a.samplesPerSec);
        o.U32(a.samplesPerSec * align);
        o.U16(align);
        o.U16(a.bitsPerSample);
        o.U16(static_cast<uint32_t>(a.extra.size()));
        o.Raw(a.extra);
        AvStreamInfo ai = a.info;
        if (!ai.type) ai.type = MakeFourCC('a', 'u', 'd', 's');
        uint64_t total = 0;
        for (uint32_t c : a.samplesPerFrame) total += c;
        StreamRecord(o, ai, ai.length ? ai.length : static_cast<uint32_t>(total), AvSampleSize(a));
    };
    if (m.tagged) {
        for (const AvAudio& a : m.audio) audioFormat(a);
    } else if (m.audio.empty()) {
        // With no audio, a zero stands where the size of the audio format would be.
        o.U32(0);
    } else {
        audioFormat(m.audio[0]);
    }

    for (uint32_t i = 0; i < n; ++i) {
        // An entry takes 8 bytes in a tagged file and 12 in an untagged one, which carries its
        // sample count here.
        o.U32(m.frames[i].key ? 0 : kAvNotKeyFrame);
        o.U32(static_cast<uint32_t>(m.frames[i].bytes.size()));
        if (!m.tagged) o.U32(m.audio.empty() ? 0 : m.audio[0].samplesPerFrame[i]);
    }
    // Tagged files list the counts after the whole table, one stream after another.
    if (m.tagged)
        for (const AvAudio& a : m.audio)
            for (uint32_t i = 0; i < n; ++i) o.U32(a.samplesPerFrame[i]);

    o.Align32();
    // Bytes already used of each stream's data, so that each frame continues where the last one
    // stopped.
    std::vector<std::size_t> taken(m.audio.size(), 0);
    for (uint32_t i = 0; i < n; ++i) {
        o.Raw(m.frames[i].bytes);
        o.Align32();
        for (std::size_t s = 0; s < m.audio.size(); ++s) {
            const AvAudio& a = m.audio[s];
            const std::size_t len = static_cast<std::size_t>(a.samplesPerFrame[i]) * AvSampleSize(a);
            o.bytes.insert(o.bytes.end(), a.data.begin() + static_cast<std::ptrdiff_t>(taken[s]),
                           a.data.begin() + static_cast<std::ptrdiff_t>(taken[s] + len));
            taken[s] += len;
            // The buffer was aligned before this chunk, so rounding the length alone keeps it
            // aligned: 40 bytes gain 24, and an empty chunk adds nothing.
            o.Zeros(Round32(len) - len);
        }
    }
    return std::move(o.bytes);
}

bool WriteAvMovieFile(const std::string& path, const AvMovie& movie) {
    const std::vector<uint8_t> bytes = WriteAvMovie(movie);
    // Accepted movies always yield at least the video format, so empty means refused. Returning
    // before the open leaves an existing file untouched.
    if (bytes.empty()) return false;
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}
