// Sparse storage of cell texts: only tiles that hold a written cell cost memory.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/text.h"

namespace vekkura {

// Up to 32768 x 32768 cells (and more) at the price of what was written. Not a view:
// it knows nothing of counts or redraws.
class CellStore {
public:
    const Text& get(int col, int row) const;
    void set(int col, int row, Text text);
    // Empties cells in [col0, col1) x [row0, row1), visiting only stored tiles.
    void clearBlock(int col0, int row0, int col1, int row1);
    // Number of tiles allocated; for measuring memory.
    std::size_t tileCount() const { return tiles_.size(); }

private:
    static constexpr int kShift = 6;  // 64 x 64 cells per tile
    static constexpr int kSide = 1 << kShift;
    using Tile = std::array<Text, kSide * kSide>;

    static std::uint64_t key(int tileCol, int tileRow) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(tileCol)) << 32) |
               static_cast<std::uint32_t>(tileRow);
    }
    Tile* find(std::uint64_t k) const;
    // Within its tile, a cell's column runs are contiguous: rows are the inner index.
    static std::size_t slot(int col, int row) {
        return static_cast<std::size_t>(((col & (kSide - 1)) << kShift) | (row & (kSide - 1)));
    }

    std::unordered_map<std::uint64_t, std::unique_ptr<Tile>> tiles_;
    // Cells are mostly visited in runs down a column; remembering the last tile skips the hash.
    mutable std::uint64_t lastKey_ = ~std::uint64_t{0};
    mutable Tile* lastTile_ = nullptr;
};

}  // namespace vekkura
