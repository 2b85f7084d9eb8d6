#pragma once
// Writer of ".av" films, for tests, fixtures and the sample data. It lays out
// tagged and untagged files with any number of audio streams exactly as the
// reader expects: header, video format and stream record, audio formats and
// records, the frame table with its sample counts, and 32-byte aligned chunks.

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

constexpr uint32_t kAvNotKeyFrame = 0x08000000;

// The fields of a stream record that the reader uses; the rest are written as 0.
struct AvStreamInfo {
    uint32_t type = 0;     // 'vids' or 'auds'
    uint32_t handler = 0;  // codec FourCC for video
    uint32_t scale = 1;
    uint32_t rate = 15;
    uint32_t length = 0;   // frames for video, samples for audio; 0 = computed
    uint32_t suggestedBufferSize = 0;
    uint32_t sampleSize = 0;  // audio bytes per sample; 0 = computed from the format
};

struct AvVideo {
    // BITMAPINFOHEADER fields.
    int32_t width = 0;
    int32_t height = 0;  // positive: bottom-up rows
    uint16_t bitCount = 24;
    uint32_t compression = 0;  // 0 = BI_RGB, 3 = BI_BITFIELDS, else a FourCC
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
    std::vector<uint8_t> tail;  // colour table or masks after the 40-byte header
    AvStreamInfo info;
};

struct AvAudio {
    // WAVEFORMATEX fields.
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    uint16_t bitsPerSample = 16;
    uint16_t blockAlign = 0;  // 0 = computed for PCM
    std::vector<uint8_t> extra;
    AvStreamInfo info;
    // Samples of each frame; their bytes are `samplesPerFrame[i] * sampleSize`
    // taken in order from `data`.
    std::vector<uint32_t> samplesPerFrame;
    std::vector<uint8_t> data;
};

struct AvFrame {
    std::vector<uint8_t> bytes;
    bool key = true;
};

struct AvMovie {
    bool tagged = true;
    uint32_t headerSize = 20;  // bytes beyond 20 are written as zeros
    AvVideo video;
    std::vector<AvFrame> frames;
    std::vector<AvAudio> audio;  // untagged files hold at most one
};

// The file's bytes; empty when the description cannot be written (an
// untagged file with more than one audio stream, sample counts that do not
// match the frames or the data).
std::vector<uint8_t> WriteAvMovie(const AvMovie& movie);
bool WriteAvMovieFile(const std::string& path, const AvMovie& movie);

// Bytes of one sample of an audio stream (block align for PCM).
uint32_t AvSampleSize(const AvAudio& audio);

enum class AvCodec { Uncompressed, Cinepak, MsVideo1 };

// Fills the video format and frames of `movie` from top-down 24-bit RGB
// pictures (red byte first), encoded with the codec. Uncompressed frames are
// stored as bottom-up 24-bit BI_RGB rows. False when the encoder is missing or
// refuses the size.
bool EncodeAvVideo(AvCodec codec, int width, int height,
                   const std::vector<std::vector<uint8_t>>& rgbFrames, uint32_t scale,
                   uint32_t rate, AvMovie& movie, std::string* error = nullptr);
