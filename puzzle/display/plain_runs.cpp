#include "puzzle/display/plain_runs.h"

#include <bit>
#include <cstring>

// The 32-byte passes are only ever inlined into functions built for AVX2, so the note that their
// vectors pass differently without AVX concerns no call that is made.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace vekkura {

namespace {

// Several slots in one register, as the compiler's vectors, which it maps to the machine's own
// (SSE2, AVX2, NEON). The byte tests rely on a slot's size being its word's lowest byte.
constexpr bool kVectors = std::endian::native == std::endian::little;

template <int Size>
struct Register;
template <>
struct Register<16> {
    using Bytes = unsigned char __attribute__((vector_size(16)));
    using Words = std::uint32_t __attribute__((vector_size(16)));
};
template <>
struct Register<32> {
    using Bytes = unsigned char __attribute__((vector_size(32)));
    using Words = std::uint32_t __attribute__((vector_size(32)));
};

// The passes over a run, for slots `Size / 4` at a time. Always inlined, so that each is
// compiled for the instructions of the function that calls it.
template <int Size>
struct Runs {
    using Bytes = typename Register<Size>::Bytes;
    using Words = typename Register<Size>::Words;
    static constexpr int kLanes = Size / 4;

    [[gnu::always_inline]] static Words load(const CellSlot* run) {
        Words w;
        std::memcpy(&w, run, sizeof w);
        return w;
    }
    [[gnu::always_inline]] static Bytes bytes(Words w) { return reinterpret_cast<Bytes>(w); }
    // The test of byte i of each slot, moved to its size byte.
    [[gnu::always_inline]] static Bytes at(Bytes test, int i) {
        return reinterpret_cast<Bytes>(reinterpret_cast<Words>(test) >> (8 * i));
    }
    [[gnu::always_inline]] static Bytes digits(Bytes b) {  // '0' to '9'
        return reinterpret_cast<Bytes>(static_cast<Bytes>(b - '0') <= 9);
    }
    [[gnu::always_inline]] static Bytes leads(Bytes b) {  // '1' to '9'
        return reinterpret_cast<Bytes>(static_cast<Bytes>(b - '1') <= 8);
    }
    [[gnu::always_inline]] static Bytes sized(Bytes b, unsigned char n) {
        return reinterpret_cast<Bytes>(b == n);
    }
    // Whether some slot's size byte is 0 in what the tests passed.
    [[gnu::always_inline]] static bool anyFailed(Bytes passed) {
        const Words w = reinterpret_cast<Words>(~passed) & 0xFF;
        std::uint32_t any = 0;
        for (int k = 0; k < kLanes; ++k) any |= w[k];
        return any != 0;
    }

    // Every slot passes: the answer check's plain numbers (passesPlain), or DspText's (isPlain).
    enum class Plain { ForTheCheck, ForTheDisplay };
    template <Plain kind>
    [[gnu::always_inline]] static bool all(const CellSlot* run, int n) {
        int i = 0;
        if constexpr (kVectors) {
            Bytes passed = ~Bytes{};
            for (; i + kLanes <= n; i += kLanes) {
                const Bytes b = bytes(load(run + i));
                if constexpr (kind == Plain::ForTheCheck)
                    passed &= sized(b, 0) | (at(leads(b), 1) &
                                             (sized(b, 1) | (sized(b, 2) & at(digits(b), 2))));
                else
                    passed &= sized(b, 0) | (sized(b, 1) & at(digits(b), 1)) |
                              (sized(b, 2) & at(leads(b), 1) & at(digits(b), 2));
            }
            if (anyFailed(passed)) return false;
        }
        unsigned failed = 0;
        for (; i < n; ++i) {
            const std::uint32_t w = run[i].word();
            failed |= !(kind == Plain::ForTheCheck ? passesPlain(w) : isPlain(w));
        }
        return !failed;
    }

    [[gnu::always_inline]] static void showPlain(const CellSlot* run, int n, CellSlot* shown) {
        int i = 0;
        if constexpr (kVectors) {
            constexpr std::uint32_t kBlack = plainShown(0);
            for (; i + kLanes <= n; i += kLanes) {
                // One digit d (the word 1 | d << 8) becomes 2 | ' ' << 8 | d << 16, that is the
                // word times 256 plus 0x1F02; an empty slot becomes ■; two digits stay.
                const Words w = load(run + i);
                const Words one = reinterpret_cast<Words>((w & 0xFF) == 1);
                const Words empty = reinterpret_cast<Words>(w == 0);
                const Words s = (w + (one & ((w << 8) - w + 0x1F02))) | (empty & kBlack);
                std::memcpy(shown + i, &s, sizeof s);
            }
        }
        for (; i < n; ++i) shown[i] = CellSlot::fromWord(plainShown(run[i].word()));
    }

    // Lane k's bit of `lane` where the slot's word is a or b; slots above 2 bytes go to `longer`.
    [[gnu::always_inline]] static Words hits(Words w, std::uint32_t a, std::uint32_t b, Words lane,
                                             Words& longer) {
        longer |= reinterpret_cast<Words>((w & 0xFF) > 2);
        return reinterpret_cast<Words>((w == a) | (w == b)) & lane;
    }

    [[gnu::always_inline]] static std::optional<std::uint64_t> cellsOfKeys(const CellSlot* run,
                                                                           int n, std::uint32_t a,
                                                                           std::uint32_t b) {
        std::uint64_t cells = 0;
        int i = 0;
        if constexpr (kVectors) {
            // Bit i + k of lane k, for the first 32 cells and the next.
            Words lane;
            for (int k = 0; k < kLanes; ++k) lane[k] = std::uint32_t{1} << k;
            Words low{}, high{}, longer{};
            for (; i + kLanes <= n && i < 32; i += kLanes)
                low |= hits(load(run + i), a, b, lane, longer) << i;
            for (; i + kLanes <= n; i += kLanes)
                high |= hits(load(run + i), a, b, lane, longer) << (i - 32);
            std::uint32_t anyLonger = 0, lowBits = 0, highBits = 0;
            for (int k = 0; k < kLanes; ++k) {
                anyLonger |= longer[k];
                lowBits |= low[k];
                highBits |= high[k];
            }
            if (anyLonger) return std::nullopt;
            cells = lowBits | std::uint64_t{highBits} << 32;
        }
        unsigned longer = 0;
        for (; i < n; ++i) {
            const std::uint32_t w = run[i].word();
            longer |= CellSlot::byteOf(w, 0) > 2;
            cells |= static_cast<std::uint64_t>((w == a) | (w == b)) << i;
        }
        if (longer) return std::nullopt;
        return cells;
    }
};

// Where the machine has AVX2, eight slots at a time. That code also has the processor's own
// encoding for vectors of any width: plain SSE code runs several times slower after a library
// (a paint of the window, for one) has left the upper halves of the vector registers in use.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VEKKURA_AVX2 1
bool haveAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
bool wide = haveAvx2();
using Wide = Runs<32>;
[[gnu::target("avx2")]] bool allPassPlainWide(const CellSlot* run, int n) {
    return Wide::all<Wide::Plain::ForTheCheck>(run, n);
}
[[gnu::target("avx2")]] bool allPlainWide(const CellSlot* run, int n) {
    return Wide::all<Wide::Plain::ForTheDisplay>(run, n);
}
[[gnu::target("avx2")]] void showPlainWide(const CellSlot* run, int n, CellSlot* shown) {
    Wide::showPlain(run, n, shown);
}
[[gnu::target("avx2")]] std::optional<std::uint64_t> cellsOfKeysWide(const CellSlot* run, int n,
                                                                     std::uint32_t a,
                                                                     std::uint32_t b) {
    return Wide::cellsOfKeys(run, n, a, b);
}
#endif

using Narrow = Runs<16>;

}  // namespace

bool detail::useRegisterWidth(int bytes) {
#ifdef VEKKURA_AVX2
    if (bytes == 32 && !haveAvx2()) return false;
    wide = bytes == 32;
    return bytes == 16 || bytes == 32;
#else
    return bytes == 16;
#endif
}

bool allPassPlain(const CellSlot* run, int n) {
#ifdef VEKKURA_AVX2
    if (wide) return allPassPlainWide(run, n);
#endif
    return Narrow::all<Narrow::Plain::ForTheCheck>(run, n);
}

bool allPlain(const CellSlot* run, int n) {
#ifdef VEKKURA_AVX2
    if (wide) return allPlainWide(run, n);
#endif
    return Narrow::all<Narrow::Plain::ForTheDisplay>(run, n);
}

void showPlain(const CellSlot* run, int n, CellSlot* shown) {
#ifdef VEKKURA_AVX2
    if (wide) return showPlainWide(run, n, shown);
#endif
    Narrow::showPlain(run, n, shown);
}

std::optional<std::uint64_t> cellsOfKeys(const CellSlot* run, int n, std::uint32_t a,
                                         std::uint32_t b) {
#ifdef VEKKURA_AVX2
    if (wide) return cellsOfKeysWide(run, n, a, b);
#endif
    return Narrow::cellsOfKeys(run, n, a, b);
}

}  // namespace vekkura
