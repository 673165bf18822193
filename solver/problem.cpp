#include "solver/problem.h"

#include <string>
#include <tuple>

#include "core/cp932.h"
#include "puzzle/board.h"
#include "puzzle/dsp_text.h"

namespace vekkura::solver {

namespace {

int numberAt(const TextGrid& g, int c, int r) {
    const std::optional<int> n = numberIndex(numberView(g, c, r));
    return n && *n <= kMaxNumber ? *n : 0;
}

bool white(const TextGrid& g, int c, int r) { return !g.cell(c, r).empty(); }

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
    for (int c = 0; c < b.GrdNum.colCount(); ++c)
        for (int r = 0; r < b.GrdNum.rowCount(); ++r)
            if (white(b.GrdNum, c, r)) ++p.cellCount[numberAt(b.GrdNum, c, r)];
    for (int n = 1; n <= kMaxNumber; ++n) {
        if (p.cellCount[n] > 0) p.numbers.push_back(n);
        p.givenText[n] = cutBytes(b.state.NumTbl.at(n), kCharBytes);
        p.given[n] = kanaOfCp932(p.givenText[n]);
    }
    for (int r = 0; r < kTblRows; ++r)
        for (int c = 0; c < kTblCols; ++c) {
            const Text ch = cutBytes(b.GrdTbl.cell(c, r), kCharBytes);
            const Kana k = kanaOfCp932(ch);
            if (k == kNoKana || k == kForeign || p.offered.has(k)) continue;
            p.offered.add(k);
            p.tableChar[k] = ch;
        }
    return p;
}

std::string runPatternUtf8(const Problem& p, const Run& run) {
    std::string s;
    for (int n : run.numbers) {
        if (!s.empty()) s += ' ';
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
        if (across ? (r.row == row && col >= r.col && col < r.col + len)
                   : (r.col == col && row >= r.row && row < r.row + len))
            return int(i);
    }
    return -1;
}

}  // namespace vekkura::solver
