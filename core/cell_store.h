// Sparse storage of cell texts: only tiles that hold a written cell cost memory.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text.h"

namespace vekkura {

// One cell in its tile. Puzzle texts are short (a number 1 to 3 bytes, a display text or a kana
// 2), so up to 3 bytes live in the slot itself; a longer text is kept aside and the slot holds
// its first 3 bytes, which is all the whole-grid rules read (number text and checked text).
// Bytes past the text are zero, so that two slots of the same text are the same 4 bytes.
struct CellSlot {
    static constexpr std::uint8_t kInlineBytes = 3;
    static constexpr std::uint8_t kAside = 0xFF;  // size of a slot whose text is kept aside

    // Plain data, so that runs of slots copy as bytes; CellSlot{} is the empty cell.
    std::uint8_t size;  // 0 to 3, or kAside
    char bytes[kInlineBytes];

    // The text's first bytes, up to 3 of them.
    std::string_view head() const { return {bytes, size == kAside ? kInlineBytes : size}; }
    // The slot of a text of at most 3 bytes.
    static CellSlot of(std::string_view text) {
        const std::size_t n = text.size();
        const auto at = [&](std::size_t i) -> std::uint32_t {
            return n > i ? static_cast<unsigned char>(text[i]) : 0;
        };
        return fromWord(pack(static_cast<std::uint32_t>(n), at(0), at(1), at(2)));
    }
    // The 4 bytes as one number, for deciding and copying slots in registers: a slot built byte
    // by byte and then copied whole stalls the processor on every cell.
    std::uint32_t word() const { return std::bit_cast<std::uint32_t>(*this); }
    static CellSlot fromWord(std::uint32_t w) { return std::bit_cast<CellSlot>(w); }
    // Byte i of a slot's word: 0 is the size, 1 to 3 the text's bytes.
    static constexpr std::uint32_t byteOf(std::uint32_t w, int i) {
        const int shift = std::endian::native == std::endian::little ? 8 * i : 24 - 8 * i;
        return (w >> shift) & 0xFFu;
    }
    // The word of a slot holding `size` bytes b1 b2 b3.
    static constexpr std::uint32_t pack(std::uint32_t size, std::uint32_t b1 = 0,
                                        std::uint32_t b2 = 0, std::uint32_t b3 = 0) {
        if constexpr (std::endian::native == std::endian::little)
            return size | b1 << 8 | b2 << 16 | b3 << 24;
        return size << 24 | b1 << 16 | b2 << 8 | b3;
    }
};
static_assert(sizeof(CellSlot) == 4);

// Up to 32768 x 32768 cells (and more) at the price of what was written: a full 64 x 64 tile is
// 16 KiB, plus what its few long texts take. Not a view: it knows nothing of counts or redraws.
class CellStore {
public:
    static constexpr int kShift = 6;  // 64 x 64 cells per tile
    static constexpr int kSide = 1 << kShift;

    // The words of a run given by forEachRun (which always has kSide slots behind it, though only
    // the first n are cells of the counts; all zero for nullptr), for loops the compiler runs on
    // many cells at once.
    using RunWords = std::array<std::uint32_t, kSide>;
    static void toWords(const CellSlot* run, RunWords& words) {
        if (run) {
            std::memcpy(words.data(), run, sizeof words);
        } else {
            words.fill(0);
        }
    }
    static void toSlots(const RunWords& words, std::array<CellSlot, kSide>& run) {
        std::memcpy(run.data(), words.data(), sizeof words);
    }

    // Valid until that cell is written or cleared.
    std::string_view get(int col, int row) const;
    // Keeps at most 255 bytes.
    void set(int col, int row, std::string_view text);
    // Cells (col, row0 + i) := run[i] for i < n, all in one tile (row0 / 64 == (row0 + n - 1) / 64).
    // Every slot holds its text inline (size 0 to 3).
    void setRun(int col, int row0, const CellSlot* run, int n);
    // Empties cells in [col0, col1) x [row0, row1), visiting only stored tiles.
    void clearBlock(int col0, int row0, int col1, int row1);
    // Number of tiles allocated; for measuring memory.
    std::size_t tileCount() const { return tiles_.size(); }

    // Visits [0, cols) x [0, rows) in column order, rows within a column, one call per run of a
    // column inside one tile: fn(col, row0, run, n), run[i] being cell (col, row0 + i), or
    // nullptr when no cell of the run was ever written. fn returns false to leave the rest of
    // that column. fn may write cells of this store, but must not clear any.
    template <class Fn>
    void forEachRun(int cols, int rows, Fn fn) const {
        std::vector<const Tile*> band;
        for (int tileCol = 0; tileCol << kShift < cols; ++tileCol) {
            band.clear();
            for (int tileRow = 0; tileRow << kShift < rows; ++tileRow)
                band.push_back(find(key(tileCol, tileRow)));
            const int colEnd = std::min(cols, (tileCol + 1) << kShift);
            for (int c = tileCol << kShift; c < colEnd; ++c) {
                for (std::size_t t = 0; t < band.size(); ++t) {
                    const int row0 = static_cast<int>(t) << kShift;
                    const int n = std::min(kSide, rows - row0);
                    const CellSlot* run = band[t] ? &band[t]->cells[slot(c, row0)] : nullptr;
                    if (!fn(c, row0, run, n)) break;
                }
            }
        }
    }

private:
    struct Tile {
        std::array<CellSlot, kSide * kSide> cells{};
        std::unordered_map<std::uint16_t, Text> aside;  // texts above 3 bytes, by slot
    };

    static std::uint64_t key(int tileCol, int tileRow) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tileCol)) << 32) |
               static_cast<std::uint32_t>(tileRow);
    }
    // Tiles of the first 32768 x 32768 cells are found by index, the rest through the map.
    static constexpr std::uint64_t kDirectTiles = 512;
    Tile* find(std::uint64_t k) const {
        const std::uint64_t tileCol = k >> 32, tileRow = k & 0xFFFFFFFFu;
        if (tileCol >= kDirectTiles || tileRow >= kDirectTiles) return findFar(k);
        if (tileCol >= direct_.size()) return nullptr;
        const std::vector<Tile*>& column = direct_[tileCol];
        return tileRow < column.size() ? column[tileRow] : nullptr;
    }
    Tile* findFar(std::uint64_t k) const;
    Tile* findOrAdd(int col, int row) {
        Tile* tile = find(key(col >> kShift, row >> kShift));
        return tile ? tile : add(col, row);
    }
    Tile* add(int col, int row);
    // Within its tile, a cell's column runs are contiguous: rows are the inner index.
    static std::size_t slot(int col, int row) {
        return static_cast<std::size_t>(((col & (kSide - 1)) << kShift) | (row & (kSide - 1)));
    }

    std::unordered_map<std::uint64_t, std::unique_ptr<Tile>> tiles_;  // owns every tile
    std::vector<std::vector<Tile*>> direct_;  // [tile column][tile row], as far as tiles were added
};

}  // namespace vekkura
