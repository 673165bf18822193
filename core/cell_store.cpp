#include "core/cell_store.h"

#include <algorithm>
#include <vector>

namespace vekkura {
namespace {
const Text kEmpty;
}

CellStore::Tile* CellStore::find(std::uint64_t k) const {
    if (k == lastKey_) return lastTile_;
    auto it = tiles_.find(k);
    if (it == tiles_.end()) return nullptr;
    lastKey_ = k;
    lastTile_ = it->second.get();
    return lastTile_;
}

const Text& CellStore::get(int col, int row) const {
    if (col < 0 || row < 0) return kEmpty;
    const Tile* tile = find(key(col >> kShift, row >> kShift));
    if (!tile) return kEmpty;
    return (*tile)[slot(col, row)];
}

void CellStore::set(int col, int row, Text text) {
    if (col < 0 || row < 0) return;
    const std::uint64_t k = key(col >> kShift, row >> kShift);
    Tile* tile = find(k);
    if (!tile) {
        if (text.empty()) return;  // an empty write to an empty tile changes nothing
        auto fresh = std::make_unique<Tile>();
        tile = fresh.get();
        tiles_.emplace(k, std::move(fresh));
        lastKey_ = k;
        lastTile_ = tile;
    }
    if (text.size() > kCellBytes) text.resize(kCellBytes);
    Text& cell = (*tile)[slot(col, row)];
    // Rewrites of the same text are the common case (every refresh rewrites the whole display);
    // leaving the bytes alone spares the memory traffic.
    if (cell != text) cell = std::move(text);
}

void CellStore::clearBlock(int col0, int row0, int col1, int row1) {
    col0 = std::max(col0, 0);
    row0 = std::max(row0, 0);
    if (col0 >= col1 || row0 >= row1) return;
    std::vector<std::uint64_t> emptied;
    for (auto& [k, tile] : tiles_) {
        const int baseCol = static_cast<int>(k >> 32) << kShift;
        const int baseRow = static_cast<int>(k & 0xFFFFFFFFu) << kShift;
        const int c0 = std::max(col0, baseCol), c1 = std::min(col1, baseCol + kSide);
        const int r0 = std::max(row0, baseRow), r1 = std::min(row1, baseRow + kSide);
        if (c0 >= c1 || r0 >= r1) continue;
        for (int c = c0; c < c1; ++c)
            for (int r = r0; r < r1; ++r)
                Text().swap((*tile)[slot(c, r)]);
        if (std::all_of(tile->begin(), tile->end(), [](const Text& t) { return t.empty(); }))
            emptied.push_back(k);
    }
    for (auto k : emptied) tiles_.erase(k);
    lastKey_ = ~std::uint64_t{0};
    lastTile_ = nullptr;
}

}  // namespace vekkura
