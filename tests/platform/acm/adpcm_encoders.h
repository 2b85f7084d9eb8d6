/*
 * Packs interleaved 16-bit samples into IMA or MS ADPCM blocks and records, beside the bytes, the
 * lossy samples those bytes stand for. Each encoder derives the frames per block from block_align,
 * then writes a header and a run of 4-bit codes for each block. A code is decoded as soon as it is
 * chosen, so the next prediction starts from the decoded value and not from the input; otherwise
 * encoder and decoder would drift apart. The per-channel state arrays have two entries, so
 * channels must be 1 or 2.
 */
#pragma once
// Tiny ADPCM encoders for test fixtures. Each also runs the decoder's
// arithmetic, so the test knows the exact samples a correct decoder gives.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct EncodedAdpcm {
    std::vector<uint8_t> bytes;
    std::vector<int16_t> decoded;  // interleaved, as a decoder gives them
    // Counted per channel: a stereo block holds twice this many values in decoded.
    int samples_per_block = 0;
};

namespace adpcm_detail {

inline const int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole 4-bit code. The sign bit has no influence, so both halves are equal: codes
// 0 to 3 move one step size down, 4 to 7 move 2 to 8 up.
inline const int kImaIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
// Factors in 1/256, indexed by the nibble as an unsigned number, so entry 8 belongs to code -8 and
// entry 15 to code -1.
inline const int kMsAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                 768, 614, 512, 409, 307, 230, 230, 230};

// Low byte first. A negative value keeps its two's complement bits: -2 becomes FE FF.
inline void Put16(std::vector<uint8_t>& out, int v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

struct ImaChannel {
    int predictor = 0;
    int index = 0;
    // Picks the code by taking step, step/2 and step/4 off the distance, then lets Decode move the
    // state. From predictor 0 and step 7, sample 10 gives 4 (3 left), then 2 (0 left), so n is 6;
    // Decode adds (13 * 7) >> 3 = 11, and the predictor becomes 11, not 10.
    int Encode(int sample) {
        const int step = kImaSteps[index];
        int delta = sample - predictor;
        int n = 0;
        if (delta < 0) {
            n = 8;
            delta = -delta;
        }
        if (delta >= step) n |= 4, delta -= step;
        if (delta >= step / 2) n |= 2, delta -= step / 2;
        if (delta >= step / 4) n |= 1;
        Decode(n);
        return n;
    }
    int Decode(int n) {
        const int step = kImaSteps[index];
        // The exact product form; the bit-by-bit sum of the reference decoder
        // rounds each term down and differs by a little.
        const int diff = ((2 * (n & 7) + 1) * step) >> 3;
        predictor = std::clamp(n & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + kImaIndex[n], 0, 88);
        return predictor;
    }
};

}  // namespace adpcm_detail

// IMA ADPCM as WAV files hold it (4 bits, blocks of block_align bytes).
// The input is interleaved and is cut to whole blocks.
inline EncodedAdpcm EncodeImaAdpcm(const std::vector<int16_t>& input, int channels,
                                   int block_align) {
    using namespace adpcm_detail;
    EncodedAdpcm r;
    // Four header bytes per channel, then groups of four bytes per channel that hold eight samples
    // each; the 1 is the sample in the header. Mono with 256 bytes gives 252 / 4 * 8 + 1 = 505.
    r.samples_per_block = (block_align - 4 * channels) / (4 * channels) * 8 + 1;
    const int frames = static_cast<int>(input.size()) / channels;
    const int blocks = frames / r.samples_per_block;
    // Lives across blocks: the step index carries on from one block to the next, while the
    // predictor is reloaded from each block's first sample.
    ImaChannel state[2];
    for (int b = 0; b < blocks; ++b) {
        const int base = b * r.samples_per_block;
        for (int c = 0; c < channels; ++c) {
            state[c].predictor = input[static_cast<size_t>(base) * channels + c];
            Put16(r.bytes, state[c].predictor);
            r.bytes.push_back(static_cast<uint8_t>(state[c].index));
            r.bytes.push_back(0);
        }
        // The bytes hold eight samples of one channel before the next channel's eight, but decoded
        // is interleaved, so the block is filled by position and appended when complete.
        std::vector<int16_t> block(static_cast<size_t>(r.samples_per_block) * channels);
        for (int c = 0; c < channels; ++c) block[c] = static_cast<int16_t>(state[c].predictor);
        for (int g = 0; g < (r.samples_per_block - 1) / 8; ++g) {
            for (int c = 0; c < channels; ++c) {
                for (int k = 0; k < 8; k += 2) {
                    const int f = base + 1 + g * 8 + k;
                    // The earlier sample goes into the low nibble. Encode must run in time order,
                    // since each call moves the state that the next one reads.
                    const int lo = state[c].Encode(input[static_cast<size_t>(f) * channels + c]);
                    block[static_cast<size_t>(1 + g * 8 + k) * channels + c] =
                        static_cast<int16_t>(state[c].predictor);
                    const int hi =
                        state[c].Encode(input[static_cast<size_t>(f + 1) * channels + c]);
                    block[static_cast<size_t>(2 + g * 8 + k) * channels + c] =
                        static_cast<int16_t>(state[c].predictor);
                    r.bytes.push_back(static_cast<uint8_t>(lo | (hi << 4)));
                }
            }
        }
        r.decoded.insert(r.decoded.end(), block.begin(), block.end());
    }
    return r;
}

// MS ADPCM with predictor 0 (coefficients 256, 0) in every block.
inline EncodedAdpcm EncodeMsAdpcm(const std::vector<int16_t>& input, int channels,
                                  int block_align) {
    using namespace adpcm_detail;
    EncodedAdpcm r;
    // Seven header bytes per channel carry two samples, and each later byte carries two nibbles.
    // Stereo with 512 bytes gives 498 * 2 / 2 + 2 = 500.
    r.samples_per_block = (block_align - 7 * channels) * 2 / channels + 2;
    const int frames = static_cast<int>(input.size()) / channels;
    const int blocks = frames / r.samples_per_block;
    for (int b = 0; b < blocks; ++b) {
        const size_t base = static_cast<size_t>(b) * r.samples_per_block * channels;
        int delta[2] = {16, 16};
        int s1[2], s2[2];
        for (int c = 0; c < channels; ++c) {
            // The first frame is the older sample, s2. The header stores s1 before s2, yet
            // playback order is s2, then s1.
            s2[c] = input[base + c];
            s1[c] = input[base + channels + c];
        }
        for (int c = 0; c < channels; ++c) r.bytes.push_back(0);
        for (int c = 0; c < channels; ++c) Put16(r.bytes, delta[c]);
        for (int c = 0; c < channels; ++c) Put16(r.bytes, s1[c]);
        for (int c = 0; c < channels; ++c) Put16(r.bytes, s2[c]);
        for (int c = 0; c < channels; ++c) r.decoded.push_back(static_cast<int16_t>(s2[c]));
        for (int c = 0; c < channels; ++c) r.decoded.push_back(static_cast<int16_t>(s1[c]));
        // Nibbles run through the samples in order, channels interleaved, the
        // high nibble first.
        int pending = -1;
        // Even for one or two channels, so no nibble is left pending when the block ends.
        const size_t count = static_cast<size_t>(r.samples_per_block - 2) * channels;
        for (size_t i = 0; i < count; ++i) {
            const int c = static_cast<int>(i % channels);
            const int x = input[base + 2 * channels + i];
            const int predictor = s1[c];
            // Half a delta is added away from zero so that the division rounds to the nearest
            // code. With delta 16 a distance of 100 gives (100 + 8) / 16 = 6, which decodes to 96.
            int n = (x - predictor + (x >= predictor ? delta[c] / 2 : -delta[c] / 2)) / delta[c];
            n = std::clamp(n, -8, 7);
            const int value = std::clamp(predictor + n * delta[c], -32768, 32767);
            s2[c] = s1[c];
            s1[c] = value;
            const int nibble = n & 0xF;
            // The product is formed before the shift. Code 6 at delta 16 gives 512 * 16 >> 8 = 32;
            // code 0 would give 14, which the floor lifts back to 16.
            delta[c] = std::max(16, kMsAdapt[nibble] * delta[c] >> 8);
            r.decoded.push_back(static_cast<int16_t>(value));
            if (pending < 0) {
                pending = nibble;
            } else {
                r.bytes.push_back(static_cast<uint8_t>((pending << 4) | nibble));
                pending = -1;
            }
        }
    }
    return r;
}

// A tone, interleaved, the same in every channel but for a phase turn.
inline std::vector<int16_t> TestTone(int frames, int channels, double cycles_per_frame,
                                     int amplitude) {
    std::vector<int16_t> v;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // The quarter turn between channels makes swapped channels show up. The amplitude must
            // fit in 16 bits for the cast below.
            const double t = i * cycles_per_frame + c * 0.25;
            v.push_back(static_cast<int16_t>(amplitude * std::sin(t * 6.283185307179586)));
        }
    }
    return v;
}
