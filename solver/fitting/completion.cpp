/*
 * Tests filled runs against the word list and works out frames for chosen runs. The indices from
 * runsSpellingNoWord can go straight into RunFrames, which gathers the sides per cell for later
 * lookup.
 */
#include "solver/fitting/completion.h"

namespace vekkura::solver {

std::vector<int> runsSpellingNoWord(const Problem& p, const WordIndex& words,
                                    const NumberKana& kana) {
    std::vector<int> off;
    for (std::size_t i = 0; i < p.runs.size(); ++i) {
        bool filled = true;
        for (const int n : p.runs[i].numbers) filled = filled && n != 0 && kana[n] != kNoKana;
        if (filled && spelledWord(words, p.runs[i], kana) < 0) off.push_back(int(i));
    }
    return off;
}

Completion checkCompletion(const Problem& p, const WordIndex& words) {
    Completion c;
    c.numbers = int(p.numbers.size());
    // Pencil letters do not count here: only the given kana are looked at.
    for (const int n : p.numbers) c.withoutKana += p.given[n] == kNoKana;
    c.unreadable = p.cellCount[0];
    c.offWordRuns = runsSpellingNoWord(p, words, p.given);
    return c;
}

namespace {
// The row is made unsigned 32-bit first, so a negative one cannot spill into the column's half.
std::uint64_t keyOf(int col, int row) {
    return std::uint64_t(std::uint32_t(col)) << 32 | std::uint32_t(row);
}
}  // namespace

RunFrames::RunFrames(const Problem& p, const std::vector<int>& runs) {
    for (const int i : runs) {
        const Run& run = p.runs[std::size_t(i)];
        const int n = int(run.numbers.size());
        for (int k = 0; k < n; ++k) {
            const int col = run.col + (run.across ? k : 0), row = run.row + (run.across ? 0 : k);
            // Every cell gets the two long sides, the ends one more: an across run of 3 cells
            // gives 7, 3 and 11.
            std::uint8_t s = run.across ? kTopSide | kBottomSide : kLeftSide | kRightSide;
            if (k == 0) s |= run.across ? kLeftSide : kTopSide;
            if (k == n - 1) s |= run.across ? kRightSide : kBottomSide;
            // A new cell starts at 0, and crossing runs add their sides to it.
            sides_[keyOf(col, row)] |= s;
        }
    }
}

// Looks up without inserting, so empty() keeps its meaning.
std::uint8_t RunFrames::sides(int col, int row) const {
    const auto it = sides_.find(keyOf(col, row));
    return it == sides_.end() ? 0 : it->second;
}

NumberKana kanaWithPencils(const Problem& p, const NumberTable& pencil) {
    NumberKana k = p.given;
    for (int n = 1; n <= kMaxNumber; ++n)
        if (k[n] == kNoKana) k[n] = kanaOfCp932(pencil.at(n));
    return k;
}

}  // namespace vekkura::solver
