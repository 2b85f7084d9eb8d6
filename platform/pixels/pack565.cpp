/*
 * Packs 24-bit pixels into 16-bit 5-6-5 words with the widest x86 vector unit the processor has.
 * Pack enters a chain of steps at the widest usable one; each step handles whole blocks and passes
 * the remainder to the next narrower one. With the widest unit, 61 pixels are done as 32, 16 and
 * 8, 56 is returned, and the caller packs the last 5. The steps share one lane layout, and the
 * byte order is fixed at compile time by kRedFirst.
 */
#include "platform/pixels/pack565.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <array>

namespace {

// A pixel's green and red bytes go into one 16-bit lane (red high) and its
// blue into another; masks and shifts then pack them.
constexpr int Green() { return 1; }
constexpr int Red(bool red_first) { return red_first ? 0 : 2; }
constexpr int Blue(bool red_first) { return red_first ? 2 : 0; }

// Shuffle masks for eight pixels read as the 16 bytes at s ("low") and the 16
// at s + 8 ("high"): each byte of the result is taken from whichever of the
// two holds it, -1 elsewhere.
struct Masks8 {
    std::array<int8_t, 16> rg_low, rg_high, b_low, b_high;
};
// Pixel 5 shows why two reads are needed: with red first, its red is byte 15, taken from the low
// read, while its green at 16 and blue at 17 come from the high read as entries 8 and 9.
constexpr Masks8 MakeMasks8(bool red_first) {
    Masks8 m{};
    // A negative entry makes the byte shuffle write zero, so the two shuffled reads can be joined
    // by OR. The odd entries of the blue masks stay negative, which leaves the high byte of each
    // blue lane zero.
    for (int i = 0; i < 16; ++i) m.rg_low[i] = m.rg_high[i] = m.b_low[i] = m.b_high[i] = -1;
    const auto put = [](std::array<int8_t, 16>& low, std::array<int8_t, 16>& high, int lane, int at) {
        if (at < 16) {
            low[lane] = static_cast<int8_t>(at);
        } else {
            high[lane] = static_cast<int8_t>(at - 8);
        }
    };
    for (int k = 0; k < 8; ++k) {
        put(m.rg_low, m.rg_high, 2 * k, 3 * k + Green());
        put(m.rg_low, m.rg_high, 2 * k + 1, 3 * k + Red(red_first));
        put(m.b_low, m.b_high, 2 * k, 3 * k + Blue(red_first));
    }
    return m;
}

// Byte orders for the 64-byte permutations: for pixel k of 32, its green and
// red bytes, and its blue byte.
struct alignas(64) Order64 {
    // Aligned because PackVbmi uses the aligned load, which faults on other addresses.
    uint8_t bytes[64];
};
// Indices run from 0 to 95; from 64 on they pick from the second register, so 70 is its byte 6.
// With a negative high the odd bytes hold index 0 as a filler, and the user of the order must zero
// them by mask.
constexpr Order64 MakeOrder(int low, int high) {
    Order64 order{};
    for (int k = 0; k < 32; ++k) {
        order.bytes[2 * k] = static_cast<uint8_t>(3 * k + low);
        order.bytes[2 * k + 1] = static_cast<uint8_t>(high < 0 ? 0 : 3 * k + high);
    }
    return order;
}

template <bool kRedFirst>
struct Tables {
    static constexpr Masks8 masks = MakeMasks8(kRedFirst);
    static constexpr Order64 green_red = MakeOrder(Green(), Red(kRedFirst));
    static constexpr Order64 blue = MakeOrder(Blue(kRedFirst), -1);
};

template <bool kRedFirst>
__attribute__((target("ssse3"))) int PackSsse3(uint16_t* d, const uint8_t* s, int count) {
    const Masks8& m = Tables<kRedFirst>::masks;
    const __m128i rg_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.rg_low.data()));
    const __m128i rg_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.rg_high.data()));
    const __m128i b_low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.b_low.data()));
    const __m128i b_high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.b_high.data()));
    const __m128i red = _mm_set1_epi16(static_cast<short>(0xF800));
    const __m128i green = _mm_set1_epi16(0x00FC);
    int i = 0;
    // The second read ends at byte 24 of the block, exactly eight pixels, so nothing past the
    // count pixels is touched.
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * i + 8));
        const __m128i rg = _mm_or_si128(_mm_shuffle_epi8(low, rg_low), _mm_shuffle_epi8(high, rg_high));
        const __m128i b = _mm_or_si128(_mm_shuffle_epi8(low, b_low), _mm_shuffle_epi8(high, b_high));
        // Red FF, green 80, blue 40 (hex) give rg FF80 and b 0040. F800 keeps red's top five bits
        // in place, 00FC keeps green's top six, which move up to 0400, blue moves down to 0008,
        // and the word is FC08.
        const __m128i pixels = _mm_or_si128(
            _mm_or_si128(_mm_and_si128(rg, red), _mm_slli_epi16(_mm_and_si128(rg, green), 3)), _mm_srli_epi16(b, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), pixels);
    }
    return i;
}

// Sixteen bytes at each address, in the two halves of one register.
__attribute__((target("avx2"))) inline __m256i LoadHalves(const uint8_t* first, const uint8_t* second) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(second)), 1);
}

__attribute__((target("avx2"))) inline __m256i Twice(const std::array<int8_t, 16>& mask) {
    const __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask.data()));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(half), half, 1);
}

// The same sixteen pixels a step, eight in each half.
template <bool kRedFirst>
__attribute__((target("avx2"))) int PackAvx2(uint16_t* d, const uint8_t* s, int count) {
    const Masks8& m = Tables<kRedFirst>::masks;
    const __m256i rg_low = Twice(m.rg_low);
    const __m256i rg_high = Twice(m.rg_high);
    const __m256i b_low = Twice(m.b_low);
    const __m256i b_high = Twice(m.b_high);
    const __m256i red = _mm256_set1_epi16(static_cast<short>(0xF800));
    const __m256i green = _mm256_set1_epi16(0x00FC);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint8_t* p = s + 3 * i;
        // The byte shuffle works within each 128-bit half, so the second half must start on a
        // pixel of its own: byte 24 is pixel 8. The last read ends at byte 48, the end of pixel
        // 15.
        const __m256i low = LoadHalves(p, p + 24);
        const __m256i high = LoadHalves(p + 8, p + 32);
        const __m256i rg = _mm256_or_si256(_mm256_shuffle_epi8(low, rg_low), _mm256_shuffle_epi8(high, rg_high));
        const __m256i b = _mm256_or_si256(_mm256_shuffle_epi8(low, b_low), _mm256_shuffle_epi8(high, b_high));
        const __m256i pixels = _mm256_or_si256(
            _mm256_or_si256(_mm256_and_si256(rg, red), _mm256_slli_epi16(_mm256_and_si256(rg, green), 3)),
            _mm256_srli_epi16(b, 3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), pixels);
    }
    return i + PackSsse3<kRedFirst>(d + i, s + 3 * i, count - i);
}

// Thirty-two pixels a step: two-register byte permutations gather every
// pixel's green and red, and its blue, from 96 bytes read without reaching
// past them.
template <bool kRedFirst>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int PackVbmi(uint16_t* d, const uint8_t* s, int count) {
    const __m512i rg_order = _mm512_load_si512(Tables<kRedFirst>::green_red.bytes);
    const __m512i b_order = _mm512_load_si512(Tables<kRedFirst>::blue.bytes);
    const __m512i red = _mm512_set1_epi16(static_cast<short>(0xF800));
    const __m512i green = _mm512_set1_epi16(0x00FC);
    // One bit per byte: even bytes keep blue, odd ones become zero. Otherwise the filler index
    // would put the block's first byte into the high half of the lane, and the shift would spill
    // it into green and red.
    const __mmask64 even = 0x5555555555555555ull;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const uint8_t* p = s + 3 * i;
        const __m512i first = _mm512_loadu_si512(p);
        // Only the low 32 bytes are read; masked-off bytes cannot fault, so the block may lie at
        // the very end of the memory.
        const __m512i second = _mm512_maskz_loadu_epi8(0xFFFFFFFFull, p + 64);
        const __m512i rg = _mm512_permutex2var_epi8(first, rg_order, second);
        const __m512i b = _mm512_maskz_permutex2var_epi8(even, first, b_order, second);
        const __m512i pixels = _mm512_or_si512(
            _mm512_or_si512(_mm512_and_si512(rg, red), _mm512_slli_epi16(_mm512_and_si512(rg, green), 3)),
            _mm512_srli_epi16(b, 3));
        _mm512_storeu_si512(d + i, pixels);
    }
    return i + PackAvx2<kRedFirst>(d + i, s + 3 * i, count - i);
}

template <bool kRedFirst>
int Pack(uint16_t* d, const uint8_t* s, int count) {
    // Tested once for each byte order and kept. Each packer is compiled for its own unit, and
    // running it on a processor without that unit would stop on an illegal instruction.
    static const bool vbmi = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (vbmi) return PackVbmi<kRedFirst>(d, s, count);
    if (avx2) return PackAvx2<kRedFirst>(d, s, count);
    return ssse3 ? PackSsse3<kRedFirst>(d, s, count) : 0;
}

}  // namespace

int Pack24To565Vector(uint16_t* d, const uint8_t* s, int count, bool red_first) {
    return red_first ? Pack<true>(d, s, count) : Pack<false>(d, s, count);
}
#else
// On other processors 0 leaves the whole row to the caller.
int Pack24To565Vector(uint16_t*, const uint8_t*, int, bool) { return 0; }
#endif
