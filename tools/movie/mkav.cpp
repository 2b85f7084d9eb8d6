// Makes an ".av" film from numbered pictures (24- or 32-bit BMP files) and an
// optional PCM WAV file:
//   trovik-mkav OUT.av [--codec raw|cinepak|msvideo1] [--fps N] [--untagged]
//               [--wav SOUND.wav]... PICTURE.bmp...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/movie/av_writer.h"

namespace {

// The top byte is widened to unsigned before the shift, as 0x80 or more would otherwise reach the
// sign bit of an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// False only when the file cannot be opened; an empty file succeeds with no bytes, so callers
// check the size themselves.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Top-down RGB of an uncompressed 24- or 32-bit BMP.
bool ReadBmp(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
    std::vector<uint8_t> b;
    // 54 bytes cover the 14-byte file header and the 40-byte info header, so the fixed offsets
    // read below are in range.
    if (!ReadFile(path, b) || b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t offset = Le32(&b[10]);
    width = static_cast<int32_t>(Le32(&b[18]));
    // A negative height marks rows stored top-down; a positive one means bottom-up.
    const int32_t h = static_cast<int32_t>(Le32(&b[22]));
    const int bits = Le16(&b[28]);
    // The limits also keep -h and the size products below from overflowing.
    if (Le32(&b[30]) != 0 || (bits != 24 && bits != 32) || width <= 0 || h == 0 ||
        width > 16384 || h > 16384 || h < -16384)
        return false;
    height = h < 0 ? -h : h;
    const std::size_t bpp = static_cast<std::size_t>(bits / 8);
    // Stored rows are padded to four bytes: 5 pixels at 24 bits take 16 bytes, not 15. Rows of
    // 32-bit pixels need no padding.
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 3) / 4 * 4;
    if (offset + stride * static_cast<std::size_t>(height) > b.size()) return false;
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files are read from the last row: with height 3, output row 0 comes from
        // stored row 2.
        const int srcRow = h < 0 ? y : height - 1 - y;
        const uint8_t* s = &b[offset + stride * static_cast<std::size_t>(srcRow)];
        uint8_t* d = &rgb[static_cast<std::size_t>(y) * width * 3];
        for (int x = 0; x < width; ++x) {
            // BMP pixels are blue first, the output red first. The fourth byte of a 32-bit pixel
            // is ignored.
            d[3 * x] = s[bpp * x + 2];
            d[3 * x + 1] = s[bpp * x + 1];
            d[3 * x + 2] = s[bpp * x];
        }
    }
    return true;
}

// Walks the RIFF chunks and succeeds at the first data chunk that follows a usable format. A data
// chunk before the format is skipped like an unknown one.
bool ReadWav(const std::string& path, AvAudio& audio) {
    std::vector<uint8_t> b;
    if (!ReadFile(path, b) || b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(&b[8], "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (std::size_t p = 12; p + 8 <= b.size();) {
        const uint32_t len = Le32(&b[p + 4]);
        // Written as a subtraction so that a huge length cannot wrap a sum; the loop condition
        // guarantees that p + 8 does not exceed the size.
        if (len > b.size() - p - 8) return false;
        if (std::memcmp(&b[p], "fmt ", 4) == 0 && len >= 16) {
            audio.formatTag = Le16(&b[p + 8]);
            audio.channels = Le16(&b[p + 10]);
            audio.samplesPerSec = Le32(&b[p + 12]);
            audio.blockAlign = Le16(&b[p + 20]);
            audio.bitsPerSample = Le16(&b[p + 22]);
            // Only PCM is accepted, and a zero block align is refused because it is a divisor here
            // and in main.
            haveFormat = audio.formatTag == 1 && audio.blockAlign > 0;
        } else if (std::memcmp(&b[p], "data", 4) == 0 && haveFormat) {
            audio.data.assign(b.begin() + static_cast<std::ptrdiff_t>(p + 8),
                              b.begin() + static_cast<std::ptrdiff_t>(p + 8 + len));
            // Drops an incomplete last sample: 10 bytes at block align 4 become 8. WriteAvMovie
            // needs whole samples.
            audio.data.resize(audio.data.size() / audio.blockAlign * audio.blockAlign);
            return true;
        }
        // RIFF chunks start at even offsets, so an odd length has a pad byte: length 5 advances by
        // 14.
        p += 8 + len + (len & 1);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: trovik-mkav OUT.av [--codec raw|cinepak|msvideo1] [--fps N] "
                     "[--untagged] [--wav SOUND.wav]... PICTURE.bmp...\n");
        return 2;
    }
    const std::string out = argv[1];
    AvCodec codec = AvCodec::Uncompressed;
    uint32_t fps = 15;
    AvMovie movie;
    std::vector<std::string> wavs, pictures;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--codec" && i + 1 < argc) {
            const std::string c = argv[++i];
            codec = c == "cinepak" ? AvCodec::Cinepak : c == "msvideo1" ? AvCodec::MsVideo1 : AvCodec::Uncompressed;
        } else if (a == "--fps" && i + 1 < argc) {
            fps = static_cast<uint32_t>(std::stoul(argv[++i]));
        } else if (a == "--untagged") {
            movie.tagged = false;
        } else if (a == "--wav" && i + 1 < argc) {
            wavs.push_back(argv[++i]);
        } else {
            // Whatever is not an option with its value counts as a picture, and the order given is
            // the order in the film.
            pictures.push_back(a);
        }
    }
    // A zero rate must stop here, as the sample spreading below divides by fps.
    if (pictures.empty() || fps == 0) return 2;
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;
    for (const std::string& p : pictures) {
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        // The first picture sets the size and later ones must match it, since the film has a
        // single video format.
        if (!ReadBmp(p, w, h, rgb) || (!frames.empty() && (w != width || h != height))) {
            std::fprintf(stderr, "trovik-mkav: cannot use %s\n", p.c_str());
            return 1;
        }
        width = w;
        height = h;
        frames.push_back(std::move(rgb));
    }
    std::string error;
    // Scale 1 with rate fps means fps frames per second. Success also means one encoded frame per
    // picture, which the sample counts below rely on.
    if (!EncodeAvVideo(codec, width, height, frames, 1, fps, movie, &error)) {
        std::fprintf(stderr, "trovik-mkav: %s\n", error.c_str());
        return 1;
    }
    const uint32_t n = static_cast<uint32_t>(frames.size());
    for (const std::string& w : wavs) {
        AvAudio audio;
        if (!ReadWav(w, audio)) {
            std::fprintf(stderr, "trovik-mkav: cannot use %s\n", w.c_str());
            return 1;
        }
        // Spread the samples over the frames by their times.
        const uint64_t total = audio.data.size() / audio.blockAlign;
        // Samples handed out so far. Taking each count as the difference of running totals keeps
        // rounding errors from adding up: at 22050 Hz and 12 fps the totals 1837 and 3675 give
        // counts 1837 and 1838.
        uint64_t given = 0;
        for (uint32_t f = 0; f < n; ++f) {
            // The last frame takes all that remains, so the counts always add up to the total even
            // when the sound outlasts the pictures. When the sound ends early, the frames between
            // get zero samples.
            uint64_t upTo = f + 1 == n ? total : std::min<uint64_t>(total, (uint64_t{f} + 1) * audio.samplesPerSec / fps);
            audio.samplesPerFrame.push_back(static_cast<uint32_t>(upTo - given));
            given = upTo;
        }
        movie.audio.push_back(std::move(audio));
    }
    // Also fails when the layout is refused, for example --untagged with two --wav files.
    if (!WriteAvMovieFile(out, movie)) {
        std::fprintf(stderr, "trovik-mkav: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
