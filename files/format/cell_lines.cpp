#include "files/format/cell_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VEKKURA_SHUFFLES 1
#endif

namespace vekkura {

namespace {

constexpr bool kLittle = std::endian::native == std::endian::little;

// One slot's line as one word of 8 bytes: its text (zero after it) and CR LF right after, stored
// whole and followed by the next; the line is the first size + 2 bytes.
int writeLinesOneByOne(const CellSlot* run, int n, char*& p) {
    for (int k = 0; k < n; ++k) {
        const std::uint32_t w = run[k].word();
        const std::uint32_t size = CellSlot::byteOf(w, 0);
        if (size == CellSlot::kAside) return k;
        if constexpr (kLittle) {
            const std::uint64_t line = w >> 8 | std::uint64_t{0x0A0D} << (8 * size);
            std::memcpy(p, &line, sizeof line);
            p += size + 2;
        } else {
            const std::string_view text = run[k].head();
            std::memcpy(p, text.data(), text.size());
            p += text.size();
            *p++ = '\r';
            *p++ = '\n';
        }
    }
    return n;
}

#ifdef VEKKURA_SHUFFLES
// Four slots at a time: their four sizes (0 to 3) choose how their 16 bytes are shuffled into
// the lines and where CR LF goes; four slots of 3 bytes (20 bytes of lines) go one by one.
struct Shuffles {
    alignas(16) std::array<std::array<unsigned char, 16>, 256> from{}, lineEnds{};
    std::array<unsigned char, 256> bytes{};  // the lines' length; above 16: one by one
    Shuffles() {
        for (int sizes = 0; sizes < 256; ++sizes) {
            int at = 0;
            for (int slot = 0; slot < 4; ++slot) {
                const int size = sizes >> (2 * slot) & 3;
                for (int b = 1; b <= size; ++b) put(sizes, at++, 4 * slot + b, 0);
                put(sizes, at++, -1, '\r');
                put(sizes, at++, -1, '\n');
            }
            bytes[sizes] = static_cast<unsigned char>(at);
            for (int j = at; j < 16; ++j) from[sizes][j] = 0x80;
        }
    }
    // Line byte `at` comes from slot byte `source`, or is `end` (0x80 shuffles in a zero).
    void put(int sizes, int at, int source, unsigned char end) {
        if (at >= 16) return;
        from[sizes][at] = static_cast<unsigned char>(source < 0 ? 0x80 : source);
        lineEnds[sizes][at] = end;
    }
};
const Shuffles kShuffles;

bool haveShuffles() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}
bool shuffles = haveShuffles();

[[gnu::target("ssse3")]] int writeLinesShuffled(const CellSlot* run, int n, char*& p) {
    // The four size bytes side by side, then as four 2-bit fields of one index.
    const __m128i sizeBytes =
        _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + k));
        const auto sizes =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(four, sizeBytes)));
        // A text kept aside (size 0xFF), or 20 bytes of lines: one by one from here.
        if (sizes & 0xFCFCFCFCu) break;
        const std::uint32_t index = sizes * 0x01041040u >> 24;
        if (kShuffles.bytes[index] > 16) break;
        const __m128i lines = _mm_or_si128(
            _mm_shuffle_epi8(four, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                       kShuffles.from[index].data()))),
            _mm_load_si128(reinterpret_cast<const __m128i*>(kShuffles.lineEnds[index].data())));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), lines);
        p += kShuffles.bytes[index];
    }
    return k;
}
#endif

}  // namespace

bool detail::useByteShuffles(bool on) {
#ifdef VEKKURA_SHUFFLES
    shuffles = on && haveShuffles();
    return shuffles == on;
#else
    return !on;
#endif
}

int writeLines(const CellSlot* run, int n, char*& p) {
    int k = 0;
#ifdef VEKKURA_SHUFFLES
    // A group of four that the shuffles leave goes one by one, and the shuffles go on after it.
    while (shuffles && k < n) {
        k += writeLinesShuffled(run + k, n - k, p);
        const int group = std::min(4, n - k);
        const int done = writeLinesOneByOne(run + k, group, p);
        k += done;
        if (done < group) return k;
    }
#endif
    return k + writeLinesOneByOne(run + k, n - k, p);
}

}  // namespace vekkura
