/*
 * Holds the keyword's cells in an array indexed by letter, and times the work on a puzzle. Lookups
 * by cell search that array, and mark() keeps a cell from appearing in it twice. The time is the
 * earlier sessions' seconds plus what the clock has run since start().
 */
#include "puzzle/notes/solving_notes.h"

#include <algorithm>

namespace vekkura {

std::optional<CellRef> KeywordCells::cell(int letter) const {
    if (letter < 0 || letter >= kLetters) return std::nullopt;
    return cells_[static_cast<std::size_t>(letter)];
}

int KeywordCells::letterAt(CellRef cell) const {
    // An empty slot equals no cell, so unused letters are passed over.
    for (int k = 0; k < kLetters; ++k)
        if (cells_[static_cast<std::size_t>(k)] == cell) return k;
    return -1;
}

void KeywordCells::mark(int letter, CellRef cell) {
    if (letter < 0 || letter >= kLetters) return;
    // Clears another letter from this cell; the assignment below then drops this letter's earlier
    // cell.
    unmark(cell);
    cells_[static_cast<std::size_t>(letter)] = cell;
}

void KeywordCells::unmark(CellRef cell) {
    for (auto& c : cells_)
        if (c == cell) c.reset();
}

bool KeywordCells::empty() const {
    return std::none_of(cells_.begin(), cells_.end(), [](const auto& c) { return c.has_value(); });
}

int KeywordCells::firstFree() const {
    for (int k = 0; k < kLetters; ++k)
        if (!cells_[static_cast<std::size_t>(k)]) return k;
    return kLetters;
}

int KeywordCells::length() const {
    // Searched from the end, so gaps count: A and D marked give 4, while firstFree() gives 1.
    for (int k = kLetters; k > 0; --k)
        if (cells_[static_cast<std::size_t>(k - 1)]) return k;
    return 0;
}

void SolvingTime::start(std::int64_t earlier, bool kept, Clock::time_point now) {
    // A negative earlier time counts as 0.
    earlier_ = std::max<std::int64_t>(earlier, 0);
    kept_ = kept;
    since_ = now;
}

std::int64_t SolvingTime::sessionSeconds(Clock::time_point now) const {
    if (!since_ || now < *since_) return 0;
    // Cut to whole seconds: 90.9 s counts as 90.
    return std::chrono::duration_cast<std::chrono::seconds>(now - *since_).count();
}

std::int64_t SolvingTime::seconds(Clock::time_point now) const {
    return earlier_ + sessionSeconds(now);
}

}  // namespace vekkura
