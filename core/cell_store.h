// Sparse storage of cell texts: only tiles that hold a written cell cost memory.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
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
    // Copied as bytes rather than cast, which the compiler vectorizes in loops over runs read in
    // place.
    std::uint32_t word() const {
        std::uint32_t w;
        std::memcpy(&w, this, sizeof w);
        return w;
    }
    static CellSlot fromWord(std::uint32_t w) {
        CellSlot s;
        std::memcpy(&s, &w, sizeof s);
        return s;
    }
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

    // Valid until that cell is written or cleared.
    std::string_view get(int col, int row) const;
    // Keeps at most 255 bytes.
    void set(int col, int row, std::string_view text);
    // Cells (col, row0 + i) := run[i] for i < n, all in one tile (row0 / 64 == (row0 + n - 1) / 64).
    // Every slot holds its text inline (size 0 to 3).
    void setRun(int col, int row0, const CellSlot* run, int n);
    // Empties cells in [col0, col1) x [row0, row1), visiting only stored tiles.
    void clearBlock(int col0, int row0, int col1, int row1);
    // Slot (col, row0) and the rest of its tile's column run, read in place; nullptr when no cell
    // of that tile was ever written. Valid until a cell of the tile is cleared.
    const CellSlot* run(int col, int row0) const {
        if (col < 0 || row0 < 0) return nullptr;
        const Tile* tile = find(key(col >> kShift, row0 >> kShift));
        return tile ? &tile->cells[slot(col, row0)] : nullptr;
    }
    // Number of tiles allocated; for measuring memory.
    std::size_t tileCount() const { return tiles_.size(); }

    // Visits [0, cols) x [0, rows) in column order, rows within a column, one call per run of a
    // column inside one tile: fn(col, row0, run, n), run[i] being cell (col, row0 + i), or
    // nullptr when no cell of the run was ever written. fn returns false to leave the rest of
    // that column. fn may write cells of this store, but must not clear any.
    template <class Fn>
    void forEachRun(int cols, int rows, Fn fn) const {
        forEachRun(0, cols, rows, fn);
    }
    // The same over the columns [col0, col1) alone.
    template <class Fn>
    void forEachRun(int col0, int col1, int rows, Fn fn) const {
        std::vector<const Tile*> band;
        for (int tileCol = std::max(col0, 0) >> kShift; tileCol << kShift < col1; ++tileCol) {
            band.clear();
            for (int tileRow = 0; tileRow << kShift < rows; ++tileRow)
                band.push_back(find(key(tileCol, tileRow)));
            const int colEnd = std::min(col1, (tileCol + 1) << kShift);
            for (int c = std::max(col0, tileCol << kShift); c < colEnd; ++c) {
                for (std::size_t t = 0; t < band.size(); ++t) {
                    const int row0 = static_cast<int>(t) << kShift;
                    const int n = std::min(kSide, rows - row0);
                    const CellSlot* run = band[t] ? &band[t]->cells[slot(c, row0)] : nullptr;
                    if (!fn(c, row0, run, n)) break;
                }
            }
        }
    }

    // fn(col0, col1) for each band of tiles across [0, cols), left to right: the columns
    // [col0, col1) of one tile column.
    template <class Fn>
    static void forEachBand(int cols, Fn fn) {
        for (int col0 = 0; col0 < cols; col0 += kSide) fn(col0, std::min(cols, col0 + kSide));
    }
    // The runs of columns [col0, col1), all in one band of tiles (col0 / 64 == (col1 - 1) / 64),
    // over rows [0, rows): the same calls fn(col, row0, run, n) as forEachRun, but a tile at a
    // time, columns within a tile, which is the order of memory. Visits every run, whatever fn
    // returns: for passes that gather what they see and act on it in column order afterwards,
    // where a full grid read column by column across its tiles would wait on memory.
    template <class Fn>
    void forEachRunInBand(int col0, int col1, int rows, Fn fn) const {
        for (int row0 = 0; row0 < rows; row0 += kSide) {
            const Tile* tile = find(key(col0 >> kShift, row0 >> kShift));
            const int n = std::min(kSide, rows - row0);
            for (int c = col0; c < col1; ++c)
                fn(c, row0, tile ? &tile->cells[slot(c, row0)] : nullptr, n);
        }
    }
    // The cells of the same runs, given their texts in place in the same order by
    // fill(col, row0, n, slots): slots[i] is cell (col, row0 + i), to be given a text of at most
    // 3 bytes (any longer text it held is gone).
    using RunFill = std::function<void(int col, int row0, int n, CellSlot* slots)>;
    void fillBand(int col0, int col1, int rows, const RunFill& fill);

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
