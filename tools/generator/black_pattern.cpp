/*
 * Makes black-and-white patterns for square grids and splits them into runs of white cells. A
 * pattern is a flat vector of n × n flags, row by row, so cell (c, r) sits at r × n + c
 * throughout. sparseBlacks sweeps the rows and then the columns once, while magazineBlacks
 * blackens random cells one at a time, takes back each one that breaks a rule, and starts again
 * from an all-white grid when it gets stuck. slotsOf turns a pattern into its list of runs.
 */
#include "tools/generator/black_pattern.h"

#include <algorithm>
#include <cstddef>

#include "tools/generator/generator.h"

namespace vekkura::bench {

namespace {

// Whether white cell (c, r) is in a run of two or more across or down.
bool inRun(const std::vector<bool>& black, int n, int c, int r) {
    // The bounds are tested before the index is formed, so a neighbour beyond the edge simply
    // counts as not white.
    auto white = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < n && y < n && !black[std::size_t(y) * n + x];
    };
    return white(c - 1, r) || white(c + 1, r) || white(c, r - 1) || white(c, r + 1);
}

// Whether every white cell reaches every other through white neighbours.
bool whitesJoined(const std::vector<bool>& black, int n) {
    std::vector<int> stack;
    std::vector<bool> seen(black.size(), false);
    std::size_t whites = 0, reached = 0;
    for (std::size_t i = 0; i < black.size(); ++i)
        if (!black[i]) {
            ++whites;
            // Only the first white cell seeds the search. A grid with no white cell leaves both
            // counts at 0 and passes as joined.
            if (stack.empty() && !reached) {
                stack.push_back(int(i));
                seen[i] = true;
            }
        }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        ++reached;
        const int c = i % n, r = i / n;
        const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& [x, y] : next) {
            if (x < 0 || y < 0 || x >= n || y >= n) continue;
            const std::size_t j = std::size_t(y) * n + x;
            if (!black[j] && !seen[j]) {
                // Marked when pushed, not when popped, so a cell with several white neighbours
                // enters the stack once and is counted once.
                seen[j] = true;
                stack.push_back(int(j));
            }
        }
    }
    return reached == whites;
}

// The cells of runs longer than `maxRun`, across and down.
std::vector<int> cellsOfLongRuns(const std::vector<bool>& black, int n, int maxRun) {
    std::vector<int> out;
    for (int across = 0; across < 2; ++across)
        for (int line = 0; line < n; ++line)
            for (int k = 0; k < n;) {
                auto cell = [&](int i) { return across ? line * n + i : i * n + line; };
                int j = k;
                while (j < n && !black[cell(j)]) ++j;
                // A cell in a long run both across and down is listed twice, so magazineBlacks is
                // twice as likely to draw it.
                if (j - k > maxRun)
                    for (int i = k; i < j; ++i) out.push_back(cell(i));
                k = j + 1;
            }
    return out;
}

}  // namespace

namespace generator {

std::vector<bool> sparseBlacks(int n, std::mt19937& rng, int maxRun) {
    std::vector<bool> black(std::size_t(n) * n, false);
    auto at = [&](int c, int r) { return black[std::size_t(r) * n + c]; };
    auto set = [&](int c, int r) { black[std::size_t(r) * n + c] = true; };
    auto nearBlack = [&](int c, int r) {
        return (c > 0 && at(c - 1, r)) || (r > 0 && at(c, r - 1)) || (c + 1 < n && at(c + 1, r)) ||
               (r + 1 < n && at(c, r + 1));
    };
    // maxRun must be at least 2, or the distribution's range is empty.
    std::uniform_int_distribution<int> len(2, maxRun);
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < n; ++line) {
            int run = 0, want = len(rng);
            for (int k = 0; k < n; ++k) {
                const int c = pass == 0 ? k : line, r = pass == 0 ? line : k;
                // The down pass meets the blacks set by the across pass; each one restarts the
                // count with a new wanted length.
                if (at(c, r)) {
                    run = 0;
                    want = len(rng);
                    continue;
                }
                // The last two cells of a line are left alone by the sweep along it: with n = 10,
                // k goes no higher than 7. Where a black neighbour forbids the cut, the wanted
                // length is kept, so the next cell is tried at once.
                if (run >= want && !nearBlack(c, r) && k + 2 < n) {
                    set(c, r);
                    run = 0;
                    want = len(rng);
                } else {
                    ++run;
                }
            }
        }
    return black;
}

std::vector<Slot> slotsOf(const std::vector<bool>& black, int n) {
    std::vector<Slot> slots;
    for (int across = 1; across >= 0; --across)
        for (int line = 0; line < n; ++line)
            for (int k = 0; k < n;) {
                int j = k;
                auto cell = [&](int i) { return across ? line * n + i : i * n + line; };
                while (j < n && !black[cell(j)]) ++j;
                // A lone white cell makes no slot in this direction; it may still belong to one in
                // the other.
                if (j - k >= 2) {
                    Slot s;
                    for (int i = k; i < j; ++i) s.cells.push_back(cell(i));
                    slots.push_back(std::move(s));
                }
                k = j + 1;
            }
    return slots;
}

}  // namespace generator

std::vector<bool> magazineBlacks(int n, unsigned seed) {
    constexpr int kMaxRun = 7;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> share(0.30, 0.38);
    auto blackAt = [n](const std::vector<bool>& b, int c, int r) {
        return c >= 0 && r >= 0 && c < n && r < n && b[std::size_t(r) * n + c];
    };
    // Every draw goes on with the same generator, so with one standard library the same n and seed
    // give the same pattern.
    for (int draw = 0; draw < 300; ++draw) {
        std::vector<bool> black(std::size_t(n) * n, false);
        // Rounded to the nearest cell: a share of 0.34 on a 10 × 10 grid asks for 34 blacks.
        const int target = int(share(rng) * double(n * n) + 0.5);
        int blacks = 0;
        std::vector<bool> refused(black.size(), false);
        for (;;) {
            // Runs too long are cut first; then any white cell until the share is reached.
            std::vector<int> pool = cellsOfLongRuns(black, n, kMaxRun);
            // Reaching the target is not enough: while a run is longer than kMaxRun, cutting goes
            // on past it.
            if (pool.empty() && blacks >= target) break;
            if (pool.empty())
                for (std::size_t i = 0; i < black.size(); ++i)
                    if (!black[i]) pool.push_back(int(i));
            pool.erase(std::remove_if(pool.begin(), pool.end(), [&](int i) { return refused[i]; }),
                       pool.end());
            // Every candidate has been refused, so a long run or a shortfall of blacks remains and
            // the test after the loop rejects this draw.
            if (pool.empty()) break;
            const int i = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
            const int c = i % n, r = i / n;
            black[i] = true;
            bool ok = true;
            // No 2 × 2 block of black.
            for (int dc = -1; dc <= 0 && ok; ++dc)
                for (int dr = -1; dr <= 0 && ok; ++dr)
                    ok = !(blackAt(black, c + dc, r + dr) && blackAt(black, c + dc + 1, r + dr) &&
                           blackAt(black, c + dc, r + dr + 1) &&
                           blackAt(black, c + dc + 1, r + dr + 1));
            // Every white neighbour still in a run, and the whites still joined.
            const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            // Blackening one cell can take a run away only from its direct neighbours, so no other
            // white cell needs testing.
            for (const auto& [x, y] : next)
                if (ok && x >= 0 && y >= 0 && x < n && y < n && !blackAt(black, x, y))
                    ok = inRun(black, n, x, y);
            if (ok) ok = whitesJoined(black, n);
            if (!ok) {
                black[i] = false;
                refused[i] = true;
                continue;
            }
            ++blacks;
            // A refusal holds only for the grid it was tried on: a cell refused because it would
            // strand a neighbour may be allowed once that neighbour is black itself.
            std::fill(refused.begin(), refused.end(), false);
        }
        if (blacks >= target && cellsOfLongRuns(black, n, kMaxRun).empty()) return black;
    }
    // An empty vector means that none of the 300 draws met the rules.
    return {};
}

}  // namespace vekkura::bench
