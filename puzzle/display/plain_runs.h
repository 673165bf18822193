// What the whole-grid rules decide about a column run of number cells, several cells at a time:
// nearly every cell of a puzzle is empty or one or two plain digits, and a full grid is a million.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/cell_store.h"

namespace vekkura {

// A slot's word that the answer check passes: empty, or a number 1 to 99 in plain digits
// without a leading zero.
constexpr bool passesPlain(std::uint32_t w) {
    const std::uint32_t size = CellSlot::byteOf(w, 0);
    const bool lead = CellSlot::byteOf(w, 1) - '1' <= 8u;
    const bool digit = CellSlot::byteOf(w, 2) - '0' <= 9u;
    return (size == 0) | ((size == 1) & lead) | ((size == 2) & lead & digit);
}

// A slot's word that is empty or plain digits as DspText shows them without converting: one
// digit, or two from 10 up.
constexpr bool isPlain(std::uint32_t w) {
    const std::uint32_t size = CellSlot::byteOf(w, 0), b1 = CellSlot::byteOf(w, 1);
    return (size == 0) | ((size == 1) & (b1 - '0' <= 9u)) |
           ((size == 2) & (b1 - '1' <= 8u) & (CellSlot::byteOf(w, 2) - '0' <= 9u));
}

// DspText of a plain word, as a slot's word: ■, a blank and the digit, or the two digits.
constexpr std::uint32_t plainShown(std::uint32_t w) {
    constexpr std::uint32_t kBlack = CellSlot::pack(2, 0x81, 0xA1);  // ■
    const std::uint32_t size = CellSlot::byteOf(w, 0);
    return size == 2 ? w : size == 1 ? CellSlot::pack(2, ' ', CellSlot::byteOf(w, 1)) : kBlack;
}

// passesPlain of each of the n slots.
bool allPassPlain(const CellSlot* run, int n);

// isPlain of each of the n slots.
bool allPlain(const CellSlot* run, int n);

// shown[i] := the slot of plainShown of slot i, for every i < n: DspText of each, when allPlain.
void showPlain(const CellSlot* run, int n, CellSlot* shown);

// When none of the n slots holds more than 2 bytes, so that each word is its number key: the
// slots whose word is `a` or `b`, as bit i for slot i. Otherwise nullopt.
std::optional<std::uint64_t> cellsOfKeys(const CellSlot* run, int n, std::uint32_t a,
                                         std::uint32_t b);

namespace detail {
// For tests: the passes above with registers of `bytes` bytes, 16 or (where the machine has AVX2)
// 32, from now on; false when the machine has no such width.
bool useRegisterWidth(int bytes);
}  // namespace detail

// What a pass over one band of 64 columns found of each of its runs (CellStore::forEachRunInBand),
// kept for the pass in column order that acts on it.
template <class T>
class BandFindings {
public:
    explicit BandFindings(int rows)
        : runs_((rows + CellStore::kSide - 1) >> CellStore::kShift),
          found_(static_cast<std::size_t>(CellStore::kSide) * static_cast<std::size_t>(runs_)) {}
    T& at(int col, int row0) { return found_[index(col) + (row0 >> CellStore::kShift)]; }
    // What was found of each run of the column, top to bottom.
    std::span<const T> column(int col) const {
        return {found_.data() + index(col), static_cast<std::size_t>(runs_)};
    }

private:
    std::size_t index(int col) const {
        return static_cast<std::size_t>((col & (CellStore::kSide - 1)) * runs_);
    }

    int runs_;
    std::vector<T> found_;
};

}  // namespace vekkura
