// What the user keeps beside the answer table while solving: the cells of the prize keyword and
// how long the puzzle has been worked on. Saved with the puzzle after its last line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace vekkura {

// A cell of the number and display grids, (column, row) from 0.
struct CellRef {
    int col = 0, row = 0;
    bool operator==(const CellRef&) const = default;
};

// The cells whose kana spell the prize keyword, lettered A, B, C… in the keyword's order. A cell
// carries at most one letter and a letter marks at most one cell; letters may be left out in
// between while the user marks them.
class KeywordCells {
public:
    static constexpr int kLetters = 26;  // A to Z: no printed keyword is longer

    // The cell of letter 0 (A) to kLetters - 1; nullopt when it marks none.
    std::optional<CellRef> cell(int letter) const;
    // The letter on the cell, -1 when it carries none.
    int letterAt(CellRef cell) const;
    // Puts the letter on the cell: the letter leaves its earlier cell, the cell loses its earlier
    // letter. A letter outside 0 to kLetters - 1 changes nothing.
    void mark(int letter, CellRef cell);
    // The cell carries no letter any more.
    void unmark(CellRef cell);
    void clear() { cells_ = {}; }
    bool empty() const;
    // The first letter that marks no cell; kLetters when every letter is in use.
    int firstFree() const;
    // One past the last letter in use; 0 when none is.
    int length() const;

    bool operator==(const KeywordCells&) const = default;

private:
    std::array<std::optional<CellRef>, kLetters> cells_{};
};

// 'A' for letter 0 and so on.
inline char letterName(int letter) { return static_cast<char>('A' + letter); }

// How long the puzzle has been worked on: the seconds of the sessions before this one (kept in
// its file) and the start of this one, the last load or the program's start.
class SolvingTime {
public:
    using Clock = std::chrono::steady_clock;

    // A new session begins at `now` after `earlier` seconds; `kept`: the puzzle's file carried
    // its time, so that saving it keeps carrying it.
    void start(std::int64_t earlier, bool kept, Clock::time_point now = Clock::now());
    // The seconds in all: those before and this session's. A session never started counts none.
    std::int64_t seconds(Clock::time_point now = Clock::now()) const;
    // This session's seconds alone.
    std::int64_t sessionSeconds(Clock::time_point now = Clock::now()) const;
    std::int64_t earlier() const { return earlier_; }
    bool kept() const { return kept_; }

private:
    std::int64_t earlier_ = 0;
    bool kept_ = false;
    std::optional<Clock::time_point> since_;
};

}  // namespace vekkura
