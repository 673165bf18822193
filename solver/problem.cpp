/*
 * Turns the number grid, the number table and the kana table of a board into the data the solver
 * works on, and writes found kana back. makeProblem gathers it in three steps that fill separate
 * fields, so countNumbers and readGivens also work when called alone. Texts of the number grid
 * pass through numberOf, whose 0 for an unusable text enters runs and counts but not the list of
 * numbers. assignKana relies on the table characters that readGivens kept.
 */
#include "solver/problem.h"

#include <string>
#include <tuple>

#include "core/cp932.h"
#include "puzzle/board.h"
#include "puzzle/display/dsp_text.h"

namespace vekkura::solver {

namespace {

bool white(const TextGrid& g, int c, int r) { return !g.cell(c, r).empty(); }

bool digit(char c) { return c >= '0' && c <= '9'; }

// numberAt of a number text; nearly every cell of a puzzle holds one or two plain digits, which
// are read here without the general conversion.
int numberOf(std::string_view t) {
    // -1 means the short path read nothing. "07" gives 7 here, while "0" and "00" give 0 and skip
    // the general conversion.
    int v = -1;
    if (t.size() == 1 && digit(t[0])) v = t[0] - '0';
    else if (t.size() == 2 && digit(t[0]) && digit(t[1])) v = (t[0] - '0') * 10 + (t[1] - '0');
    if (v >= 0) return v >= 1 && v <= kMaxNumber ? v : 0;
    const std::optional<int> n = numberIndex(t);
    // The result indexes arrays of kMaxNumber + 1 entries, so a larger number has to become 0.
    return n && *n <= kMaxNumber ? *n : 0;
}

int numberAt(const TextGrid& g, int c, int r) { return numberOf(numberView(g, c, r)); }

}  // namespace

std::vector<Run> findRuns(const TextGrid& g) {
    const int cols = g.colCount(), rows = g.rowCount();
    std::vector<Run> runs;
    auto scan = [&](bool across, int lines, int length) {
        for (int line = 0; line < lines; ++line) {
            for (int i = 0; i < length;) {
                auto at = [&](int k) { return across ? std::pair{k, line} : std::pair{line, k}; };
                int j = i;
                while (j < length && white(g, at(j).first, at(j).second)) ++j;
                if (j - i >= 2) {
                    Run run;
                    run.across = across;
                    std::tie(run.col, run.row) = at(i);
                    for (int k = i; k < j; ++k)
                        run.numbers.push_back(numberAt(g, at(k).first, at(k).second));
                    runs.push_back(std::move(run));
                }
                // Cell j is black or past the end, so the scan resumes after it; on a black cell j
                // equals i and this moves one step. With white cells 0 to 2 and 4, i goes 0, 4, 6:
                // one run of three, and the single cell 4 is dropped.
                i = j + 1;
            }
        }
    };
    scan(true, rows, cols);
    scan(false, cols, rows);
    return runs;
}

Problem makeProblem(const Board& b) {
    Problem p;
    p.runs = findRuns(b.GrdNum);
    countNumbers(p, b.GrdNum);
    readGivens(p, b.state.NumTbl, b.GrdTbl);
    return p;
}

void countNumbers(Problem& p, const TextGrid& GrdNum) {
    p.cellCount.fill(0);
    p.numbers.clear();
    GrdNum.cells().forEachRun(
        GrdNum.colCount(), GrdNum.rowCount(), [&](int, int, const CellSlot* run, int n) {
            if (!run) return true;
            for (int i = 0; i < n; ++i)
                if (run[i].size != 0) ++p.cellCount[numberOf(numberText(run[i]))];
            return true;
        });
    // Starts at 1 because cellCount[0] collects the cells whose text is no usable number.
    for (int n = 1; n <= kMaxNumber; ++n)
        if (p.cellCount[n] > 0) p.numbers.push_back(n);
}

void readGivens(Problem& p, const NumberTable& NumTbl, const TextGrid& GrdTbl) {
    p.offered = KanaSet();
    for (int n = 1; n <= kMaxNumber; ++n) {
        p.givenText[n] = cutBytes(NumTbl.at(n), kCharBytes);
        p.given[n] = kanaOfCp932(p.givenText[n]);
    }
    for (int r = 0; r < kTblRows; ++r)
        for (int c = 0; c < kTblCols; ++c) {
            const Text ch = cutBytes(GrdTbl.cell(c, r), kCharBytes);
            const Kana k = kanaOfCp932(ch);
            // Several table characters may fold to one kana; the first in row order is kept, and
            // later ones must not replace it.
            if (k == kNoKana || k == kForeign || p.offered.has(k)) continue;
            p.offered.add(k);
            p.tableChar[k] = ch;
        }
}

std::optional<Run> runAt(const TextGrid& g, bool across, int col, int row) {
    const int length = across ? g.colCount() : g.rowCount();
    const int at = across ? col : row;
    // Has to come before the first cell is read.
    if (col < 0 || row < 0 || col >= g.colCount() || row >= g.rowCount()) return std::nullopt;
    const auto cellAt = [&](int k) { return across ? std::pair{k, row} : std::pair{col, k}; };
    const auto whiteAt = [&](int k) { return white(g, cellAt(k).first, cellAt(k).second); };
    if (!whiteAt(at)) return std::nullopt;
    // The run is the half-open range [first, end). With white cells 2 to 5 and at = 4, first drops
    // to 2 and end rises to 6.
    int first = at, end = at + 1;
    while (first > 0 && whiteAt(first - 1)) --first;
    while (end < length && whiteAt(end)) ++end;
    if (end - first < 2) return std::nullopt;
    Run run;
    run.across = across;
    std::tie(run.col, run.row) = cellAt(first);
    for (int k = first; k < end; ++k)
        run.numbers.push_back(numberAt(g, cellAt(k).first, cellAt(k).second));
    return run;
}

std::string runPatternUtf8(const Problem& p, const Run& run) {
    std::string s;
    for (int n : run.numbers) {
        if (!s.empty()) s += ' ';
        // A 0 shows as "?". Numbers 3, 12, 0 with only 3 given make the character of 3, then "12
        // ?".
        if (n && !p.givenText[n].empty()) s += cp932::toUtf8(p.givenText[n]);
        else s += n ? std::to_string(n) : "?";
    }
    return s;
}

}  // namespace vekkura::solver

namespace vekkura::solver {

void assignKana(NumberTable& NumTbl, const Problem& p,
                const std::vector<std::pair<int, Kana>>& assignments) {
    for (auto [n, k] : assignments) {
        const Text& ch = p.tableChar[k];
        if (n < 1 || n > kMaxNumber || ch.empty()) continue;
        // Taking comes before setting, or number n would lose the character again. When two pairs
        // name the same kana, the later one ends up with it.
        NumTbl.takeFromAll(ch);
        NumTbl.set(n, ch);
    }
}

}  // namespace vekkura::solver

namespace vekkura::solver {

int runThrough(const std::vector<Run>& runs, bool across, int col, int row) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        if (r.across != across) continue;
        const int len = int(r.numbers.size());
        // Runs of one direction do not overlap, so the first match is the only one. A run at
        // column 2 with three numbers covers columns 2 to 4.
        if (across ? (r.row == row && col >= r.col && col < r.col + len)
                   : (r.col == col && row >= r.row && row < r.row + len))
            return int(i);
    }
    return -1;
}

}  // namespace vekkura::solver
