/*
 * Reads, writes and clears cell texts held in 64 x 64 tiles. Filling writes reach a tile through
 * findOrAdd, which calls add the first time; reads and empty writes only use find, so they
 * allocate nothing. tiles_ owns each tile and direct_ points at those near the origin, so both
 * must change together. A slot of size kAside has its full text in the tile's aside map, and
 * whatever overwrites such a slot must also drop or replace that entry.
 */
#include "core/cell_store.h"

#include <cstring>

namespace vekkura {

CellStore::Tile* CellStore::findFar(std::uint64_t k) const {
    auto it = tiles_.find(k);
    return it == tiles_.end() ? nullptr : it->second.get();
}

// Call only when find gave nullptr for this key: with the key already present, emplace would keep
// the old tile and the fresh one would be destroyed, leaving `tile` dangling.
CellStore::Tile* CellStore::add(int col, int row) {
    const std::uint64_t k = key(col >> kShift, row >> kShift);
    auto fresh = std::make_unique<Tile>();
    Tile* tile = fresh.get();
    tiles_.emplace(k, std::move(fresh));
    const std::size_t tileCol = static_cast<std::size_t>(col >> kShift),
                      tileRow = static_cast<std::size_t>(row >> kShift);
    // The index grows only as far as this tile: cell (130, 70) is in tile (2, 1), so direct_ needs
    // 3 columns and column 2 needs 2 rows. Gaps are null, which find reports as no tile.
    if (tileCol < kDirectTiles && tileRow < kDirectTiles) {
        if (direct_.size() <= tileCol) direct_.resize(tileCol + 1);
        if (direct_[tileCol].size() <= tileRow) direct_[tileCol].resize(tileRow + 1);
        direct_[tileCol][tileRow] = tile;
    }
    return tile;
}

std::string_view CellStore::get(int col, int row) const {
    if (col < 0 || row < 0) return {};
    const Tile* tile = find(key(col >> kShift, row >> kShift));
    if (!tile) return {};
    const std::size_t i = slot(col, row);
    const CellSlot& s = tile->cells[i];
    if (s.size != CellSlot::kAside) return {s.bytes, s.size};
    // Dereferenced without a check: a kAside slot must have its entry.
    return tile->aside.find(static_cast<std::uint16_t>(i))->second;
}

void CellStore::set(int col, int row, std::string_view text) {
    if (col < 0 || row < 0) return;
    text = text.substr(0, kCellBytes);
    Tile* tile = text.empty() ? find(key(col >> kShift, row >> kShift)) : findOrAdd(col, row);
    if (!tile) return;  // an empty write to an empty tile changes nothing
    const std::size_t i = slot(col, row);
    CellSlot& s = tile->cells[i];
    if (text.size() <= CellSlot::kInlineBytes) {
        // Most tiles hold no long text: then the slot is only written, never read, which spares
        // the wait for its cache line when writes go all over the grid.
        if (!tile->aside.empty() && s.size == CellSlot::kAside)
            tile->aside.erase(static_cast<std::uint16_t>(i));
        s = CellSlot::of(text);
        return;
    }
    if (s.size == CellSlot::kAside) {
        tile->aside.find(static_cast<std::uint16_t>(i))->second.assign(text);
    } else {
        tile->aside.emplace(static_cast<std::uint16_t>(i), Text(text));
    }
    // The slot keeps the head of the long text: "12345" leaves "123" here with size kAside, so
    // head() works without a lookup in aside.
    s = CellSlot::of(text.substr(0, CellSlot::kInlineBytes));
    s.size = CellSlot::kAside;
}

void CellStore::setRun(int col, int row0, const CellSlot* run, int n) {
    if (n <= 0 || col < 0 || row0 < 0) return;
    Tile* tile = findOrAdd(col, row0);
    CellSlot* dst = &tile->cells[slot(col, row0)];
    // Must come before the copy, which overwrites the kAside sizes that tell which rows have an
    // entry to erase.
    if (!tile->aside.empty())
        for (int k = 0; k < n; ++k)
            if (dst[k].size == CellSlot::kAside)
                tile->aside.erase(static_cast<std::uint16_t>(slot(col, row0 + k)));
    if (n == kSide) {
        std::memcpy(dst, run, kSide * sizeof(CellSlot));  // the common case, copied without a call
    } else {
        std::memcpy(dst, run, static_cast<std::size_t>(n) * sizeof(CellSlot));
    }
}

void CellStore::fillBand(int col0, int col1, int rows, const RunFill& fill) {
    if (col0 < 0 || col0 >= col1) return;
    for (int row0 = 0; row0 < rows; row0 += kSide) {
        Tile* tile = findOrAdd(col0, row0);
        const int n = std::min(kSide, rows - row0);
        for (int c = col0; c < col1; ++c) {
            if (!tile->aside.empty())
                for (int k = 0; k < n; ++k)
                    tile->aside.erase(static_cast<std::uint16_t>(slot(c, row0 + k)));
            // fill must write all n slots. Their aside entries are gone by now, so a slot left at
            // kAside would send get to a missing entry.
            fill(c, row0, n, &tile->cells[slot(c, row0)]);
        }
    }
}

void CellStore::clearBlock(int col0, int row0, int col1, int row1) {
    col0 = std::max(col0, 0);
    row0 = std::max(row0, 0);
    if (col0 >= col1 || row0 >= row1) return;
    // Erasing from tiles_ inside the loop would invalidate its iterator, so the keys are gathered
    // first.
    std::vector<std::uint64_t> emptied;
    for (auto& [k, tile] : tiles_) {
        const int baseCol = static_cast<int>(k >> 32) << kShift;
        const int baseRow = static_cast<int>(k & 0xFFFFFFFFu) << kShift;
        const int c0 = std::max(col0, baseCol), c1 = std::min(col1, baseCol + kSide);
        const int r0 = std::max(row0, baseRow), r1 = std::min(row1, baseRow + kSide);
        if (c0 >= c1 || r0 >= r1) continue;
        for (int c = c0; c < c1; ++c) {
            if (!tile->aside.empty())
                for (int r = r0; r < r1; ++r)
                    tile->aside.erase(static_cast<std::uint16_t>(slot(c, r)));
            std::fill_n(&tile->cells[slot(c, r0)], r1 - r0, CellSlot{});
        }
        if (std::all_of(tile->cells.begin(), tile->cells.end(),
                        [](const CellSlot& s) { return s.size == 0; }))
            emptied.push_back(k);
    }
    for (auto k : emptied) {
        const std::uint64_t tileCol = k >> 32, tileRow = k & 0xFFFFFFFFu;
        // Without this, find would go on returning the tile freed by the erase below.
        if (tileCol < direct_.size() && tileRow < direct_[tileCol].size())
            direct_[tileCol][tileRow] = nullptr;
        tiles_.erase(k);
    }
}

}  // namespace vekkura
