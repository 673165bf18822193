#include "tools/generator/generator.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <unordered_set>

#include "files/format/puzzle_file.h"
#include "puzzle/char_table.h"
#include "puzzle/display/load_refresh.h"
#include "solver/fitting/fit.h"

namespace vekkura::bench {

namespace {

using Clock = std::chrono::steady_clock;
using solver::Kana;
using solver::KanaSet;

// The kana of the standard table: codes 1 to 72 (ア … ー).
constexpr int kTableKana = 72;

struct Slot {
    std::vector<int> cells;
    bool free = false;  // filled with whatever the crossings give: a string that is no word
};

// A black pattern: runs of 2 to maxRun cells, no two black squares side by side, every white
// cell in a run of two or more.
std::vector<bool> makeBlacks(int n, std::mt19937& rng, int maxRun) {
    std::vector<bool> black(std::size_t(n) * n, false);
    auto at = [&](int c, int r) { return black[std::size_t(r) * n + c]; };
    auto set = [&](int c, int r) { black[std::size_t(r) * n + c] = true; };
    auto nearBlack = [&](int c, int r) {
        return (c > 0 && at(c - 1, r)) || (r > 0 && at(c, r - 1)) || (c + 1 < n && at(c + 1, r)) ||
               (r + 1 < n && at(c, r + 1));
    };
    std::uniform_int_distribution<int> len(2, maxRun);
    for (int pass = 0; pass < 2; ++pass)
        for (int line = 0; line < n; ++line) {
            int run = 0, want = len(rng);
            for (int k = 0; k < n; ++k) {
                const int c = pass == 0 ? k : line, r = pass == 0 ? line : k;
                if (at(c, r)) {
                    run = 0;
                    want = len(rng);
                    continue;
                }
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

// Whether white cell (c, r) is in a run of two or more across or down.
bool inRun(const std::vector<bool>& black, int n, int c, int r) {
    auto white = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < n && y < n && !black[std::size_t(y) * n + x];
    };
    return white(c - 1, r) || white(c + 1, r) || white(c, r - 1) || white(c, r + 1);
}

bool whitesJoined(const std::vector<bool>& black, int n) {
    std::vector<int> stack;
    std::vector<bool> seen(black.size(), false);
    std::size_t whites = 0, reached = 0;
    for (std::size_t i = 0; i < black.size(); ++i)
        if (!black[i]) {
            ++whites;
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
                if (j - k > maxRun)
                    for (int i = k; i < j; ++i) out.push_back(cell(i));
                k = j + 1;
            }
    return out;
}

std::vector<Slot> slotsOf(const std::vector<bool>& black, int n) {
    std::vector<Slot> slots;
    for (int across = 1; across >= 0; --across)
        for (int line = 0; line < n; ++line)
            for (int k = 0; k < n;) {
                int j = k;
                auto cell = [&](int i) { return across ? line * n + i : i * n + line; };
                while (j < n && !black[cell(j)]) ++j;
                if (j - k >= 2) {
                    Slot s;
                    for (int i = k; i < j; ++i) s.cells.push_back(cell(i));
                    slots.push_back(std::move(s));
                }
                k = j + 1;
            }
    return slots;
}

// Fills the slots with words: cells' kana sets, each slot's candidate words as a sparse set.
class Filler {
public:
    // `maxKana`: at most this many distinct kana in the grid (0: any number); `maxNodes`: the
    // search gives up after so many choices (a fill that succeeds takes a few hundred).
    Filler(const solver::Dictionary& dict, std::vector<Slot> slots, int cells, int common,
           std::mt19937& rng, Clock::time_point deadline, int maxKana, long maxNodes)
        : dict_(dict), slots_(std::move(slots)), cellSlots_(cells), rng_(rng), deadline_(deadline),
          maxKana_(maxKana), maxNodes_(maxNodes) {
        KanaSet all;
        for (int k = 1; k <= kTableKana; ++k) all.add(Kana(k));
        dom_.assign(cells, all);
        for (std::size_t s = 0; s < slots_.size(); ++s) {
            for (int c : slots_[s].cells) cellSlots_[c].push_back(int(s));
            std::vector<std::uint32_t> words;
            if (!slots_[s].free) {
                const int L = int(slots_[s].cells.size());
                const std::size_t n = std::min<std::size_t>(dict.count(L), std::size_t(common));
                for (std::uint32_t i = 0; i < n; ++i) {
                    const Kana* w = dict.words(L) + std::size_t(i) * L;
                    if (std::all_of(w, w + L, [](Kana k) { return k <= kTableKana; }))
                        words.push_back(i);
                }
                std::shuffle(words.begin(), words.end(), rng_);
            }
            cand_.push_back(std::move(words));
        }
        alive_.resize(slots_.size());
        for (std::size_t s = 0; s < slots_.size(); ++s) alive_[s] = std::uint32_t(cand_[s].size());
        chosen_.assign(slots_.size(), -1);
    }

    bool fill() {
        std::vector<int> all(slots_.size());
        for (std::size_t s = 0; s < slots_.size(); ++s) all[s] = int(s);
        return propagate(all) && withinKana() && dfs();
    }

    Kana cell(int c) const { return dom_[c].single(); }
    const KanaSet& domain(int c) const { return dom_[c]; }

private:
    bool filter(int s, std::vector<int>& touched) {
        if (slots_[s].free || chosen_[s] >= 0) return true;  // a chosen word's cells are fixed
        const int L = int(slots_[s].cells.size());
        const Kana* words = dict_.words(L);
        std::uint32_t n = alive_[s];
        std::vector<KanaSet> seen(L);
        for (std::uint32_t i = 0; i < n;) {
            const Kana* w = words + std::size_t(cand_[s][i]) * L;
            bool ok = true;  // a word already used elsewhere is refused when it is chosen
            for (int p = 0; ok && p < L; ++p) ok = dom_[slots_[s].cells[p]].has(w[p]);
            if (!ok) {
                std::swap(cand_[s][i], cand_[s][--n]);
                continue;
            }
            for (int p = 0; p < L; ++p) seen[p].add(w[p]);
            ++i;
        }
        alive_[s] = n;
        if (n == 0) return false;
        for (int p = 0; p < L; ++p) {
            const int c = slots_[s].cells[p];
            const KanaSet narrowed = dom_[c] & seen[p];
            if (narrowed == dom_[c]) continue;
            dom_[c] = narrowed;
            for (int o : cellSlots_[c])
                if (o != s) touched.push_back(o);
        }
        return true;
    }

    // The kana of the settled cells stay within maxKana_; once they reach it, every other cell
    // may take only those.
    bool withinKana() {
        if (maxKana_ <= 0) return true;
        KanaSet used;
        for (const KanaSet& d : dom_)
            if (d.count() == 1) used = used | d;
        if (used.count() > maxKana_) return false;
        if (used.count() < maxKana_) return true;
        std::vector<int> queue;
        for (std::size_t c = 0; c < dom_.size(); ++c) {
            if (dom_[c].count() <= 1 || cellSlots_[c].empty()) continue;
            const KanaSet narrowed = dom_[c] & used;
            if (narrowed == dom_[c]) continue;
            if (narrowed.empty()) return false;
            dom_[c] = narrowed;
            for (int o : cellSlots_[c]) queue.push_back(o);
        }
        return propagate(queue);
    }

    // Filters the queued slots until nothing narrows; a slot queued twice is filtered once.
    bool propagate(std::vector<int> queue) {
        queued_.assign(slots_.size(), false);
        std::vector<int> pending;
        for (int s : queue)
            if (!queued_[s]) queued_[s] = true, pending.push_back(s);
        std::vector<int> touched;
        while (!pending.empty()) {
            const int s = pending.back();
            pending.pop_back();
            queued_[s] = false;
            touched.clear();
            if (!filter(s, touched)) return false;
            for (int o : touched)
                if (!queued_[o]) queued_[o] = true, pending.push_back(o);
        }
        return true;
    }

    bool dfs() {
        if (Clock::now() > deadline_ || ++nodes_ > maxNodes_) return false;
        int pick = -1;
        for (std::size_t s = 0; s < slots_.size(); ++s) {
            if (slots_[s].free || chosen_[s] >= 0) continue;
            if (pick < 0 || alive_[s] < alive_[pick]) pick = int(s);
        }
        if (pick < 0) return true;
        const int L = int(slots_[pick].cells.size());
        const std::vector<KanaSet> savedDom = dom_;
        const std::vector<std::uint32_t> savedAlive = alive_;
        const std::uint32_t tries = std::min<std::uint32_t>(alive_[pick], 8);
        // The candidates move about as others are filtered: keep the ones to try apart.
        std::vector<std::uint32_t> options(cand_[pick].begin(), cand_[pick].begin() + alive_[pick]);
        for (std::uint32_t t = 0, tried = 0; t < options.size() && tried < tries; ++t) {
            const Kana* w = dict_.words(L) + std::size_t(options[t]) * L;
            if (used_.count(std::string(w, w + L))) continue;
            ++tried;
            for (int p = 0; p < L; ++p) {
                dom_[slots_[pick].cells[p]] = KanaSet();
                dom_[slots_[pick].cells[p]].add(w[p]);
            }
            chosen_[pick] = int(options[t]);
            const std::string word(w, w + L);
            used_.insert(word);
            std::vector<int> queue;
            for (int c : slots_[pick].cells)
                for (int o : cellSlots_[c])
                    if (o != pick) queue.push_back(o);
            if (propagate(queue) && withinKana() && dfs()) return true;
            used_.erase(word);
            chosen_[pick] = -1;
            dom_ = savedDom;
            alive_ = savedAlive;
            if (Clock::now() > deadline_) return false;
        }
        return false;
    }

    const solver::Dictionary& dict_;
    std::vector<Slot> slots_;
    std::vector<std::vector<int>> cellSlots_;
    std::mt19937& rng_;
    Clock::time_point deadline_;
    std::vector<KanaSet> dom_;
    std::vector<std::vector<std::uint32_t>> cand_;
    std::vector<std::uint32_t> alive_;
    std::vector<int> chosen_;
    std::unordered_set<std::string> used_;
    std::vector<bool> queued_;
    long nodes_ = 0;
    int maxKana_ = 0;
    long maxNodes_ = 0;
};

bool isWord(const solver::Dictionary& d, const std::vector<Kana>& w) {
    const int L = int(w.size());
    const Kana* words = d.words(L);
    for (std::size_t i = 0, n = d.count(L); i < n; ++i)
        if (std::memcmp(words + i * L, w.data(), L) == 0) return true;
    return false;
}

solver::Problem problemOf(const GeneratedPuzzle& p, const std::vector<int>& givens) {
    MemoryDocument doc;
    loadPuzzle(doc, p, givens);
    return solver::makeProblem(doc.board());
}

}  // namespace

int GeneratedPuzzle::numbers() const {
    int n = 0;
    for (int v = 1; v <= solver::kMaxNumber; ++v) n += answer[v] != solver::kNoKana;
    return n;
}

double GeneratedPuzzle::whiteShare() const {
    if (number.empty()) return 0;
    return double(std::count_if(number.begin(), number.end(), [](int v) { return v != 0; })) /
           double(number.size());
}

std::vector<bool> magazineBlacks(int n, unsigned seed) {
    constexpr int kMaxRun = 7;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> share(0.30, 0.38);
    auto blackAt = [n](const std::vector<bool>& b, int c, int r) {
        return c >= 0 && r >= 0 && c < n && r < n && b[std::size_t(r) * n + c];
    };
    for (int draw = 0; draw < 300; ++draw) {
        std::vector<bool> black(std::size_t(n) * n, false);
        const int target = int(share(rng) * double(n * n) + 0.5);
        int blacks = 0;
        std::vector<bool> refused(black.size(), false);
        for (;;) {
            // Runs too long are cut first; then any white cell until the share is reached.
            std::vector<int> pool = cellsOfLongRuns(black, n, kMaxRun);
            if (pool.empty() && blacks >= target) break;
            if (pool.empty())
                for (std::size_t i = 0; i < black.size(); ++i)
                    if (!black[i]) pool.push_back(int(i));
            pool.erase(std::remove_if(pool.begin(), pool.end(), [&](int i) { return refused[i]; }),
                       pool.end());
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
            std::fill(refused.begin(), refused.end(), false);
        }
        if (blacks >= target && cellsOfLongRuns(black, n, kMaxRun).empty()) return black;
    }
    return {};
}

void loadPuzzle(MemoryDocument& doc, const GeneratedPuzzle& p, const std::vector<int>& givens) {
    fillCharTable(doc.GrdTbl);
    doc.setRowCntText(std::to_string(p.rows));
    doc.setColCntText(std::to_string(p.cols));
    for (int r = 0; r < p.rows; ++r)
        for (int c = 0; c < p.cols; ++c) {
            const int n = p.number[std::size_t(r) * p.cols + c];
            doc.GrdNum.setCell(c, r, n ? std::to_string(n) : std::string());
        }
    for (int n : givens) doc.state.NumTbl.set(n, solver::cp932OfKana(p.answer[n]));
    refreshAfterLoad(doc.board());
}

void writePuzzle(const std::string& path, const GeneratedPuzzle& p,
                 const std::vector<int>& givens) {
    MemoryDocument doc;
    loadPuzzle(doc, p, givens);
    writePuzzleFile(path, doc);
}

void writeAnswer(const std::string& path, const GeneratedPuzzle& p) {
    std::vector<int> all;
    for (int v = 1; v <= solver::kMaxNumber; ++v)
        if (p.answer[v] != solver::kNoKana) all.push_back(v);
    writePuzzle(path, p, all);
}

std::optional<GeneratedPuzzle> generatePuzzle(const solver::Dictionary& dict,
                                              const GeneratorOptions& o) {
    std::mt19937 rng(o.seed);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(o.seconds));
    const int n = o.size;
    const bool magazine = o.kind == GridKind::Magazine;
    const solver::Dictionary& list = o.programList ? *o.programList : dict;
    constexpr int maxRun = 6;  // sparse grids: longer runs rarely fill with common words
    // Magazines number at most some 60 kana, and give a few of them.
    constexpr int kMinNumbers = 40, kMaxNumbers = 60, kMaxGivens = 3;
    const std::size_t maxGivens = magazine ? kMaxGivens : 20;
    for (int attempt = 0; attempt < 400 && Clock::now() < deadline; ++attempt) {
        const std::vector<bool> black = magazine ? magazineBlacks(n, unsigned(rng()))
                                                 : makeBlacks(n, rng, maxRun);
        if (black.empty()) continue;
        std::vector<Slot> slots = slotsOf(black, n);
        // Every white cell must be in a run; a grid that leaves one alone is drawn again.
        std::vector<int> runsOfCell(std::size_t(n) * n, 0);
        for (const Slot& s : slots)
            for (int c : s.cells) ++runsOfCell[c];
        bool lonely = false;
        for (std::size_t c = 0; c < black.size(); ++c) lonely |= !black[c] && runsOfCell[c] == 0;
        if (lonely) continue;
        std::vector<std::size_t> order(slots.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        const std::size_t freeCount =
            std::size_t(o.offDictionaryShare * double(slots.size()) + 0.5);
        for (std::size_t i = 0; i < freeCount; ++i) slots[order[i]].free = true;

        // A magazine grid that does not fill soon is drawn again: most fill at once.
        Filler f(dict, slots, n * n, o.commonWords, rng, deadline, magazine ? kMaxNumbers : 0,
                 magazine ? 1000 : 20000);
        if (!f.fill()) continue;

        // Cells only in free runs take any kana. A free run that spells a word has those cells
        // drawn again; one that still does (its crossings fix it) is a word like any other.
        std::vector<Kana> kana(std::size_t(n) * n, solver::kNoKana);
        std::vector<bool> drawn(kana.size(), false);
        std::uniform_int_distribution<int> any(1, kTableKana);
        auto draw = [&](std::size_t c) {
            const std::vector<Kana> m = f.domain(int(c)).members();
            kana[c] = m.empty()
                          ? Kana(any(rng))
                          : m[std::uniform_int_distribution<std::size_t>(0, m.size() - 1)(rng)];
        };
        for (std::size_t c = 0; c < kana.size(); ++c) {
            if (black[c]) continue;
            kana[c] = f.cell(int(c));
            if (kana[c] == solver::kNoKana) {
                drawn[c] = true;
                draw(c);
            }
        }
        auto spelled = [&](const Slot& s) {
            std::vector<Kana> w;
            for (int c : s.cells) w.push_back(kana[c]);
            return w;
        };
        for (const Slot& s : slots) {
            if (!s.free) continue;
            for (int again = 0; again < 20 && isWord(dict, spelled(s)); ++again)
                for (int c : s.cells)
                    if (drawn[c]) draw(std::size_t(c));
        }
        solver::Dictionary
            extra;  // the free runs' strings, so that uniqueness is judged as if they were known
        for (const Slot& s : slots)
            if (s.free && !isWord(dict, spelled(s))) extra.add(spelled(s));

        GeneratedPuzzle p;
        p.cols = p.rows = n;
        p.number.assign(kana.size(), 0);
        std::array<int, solver::kKanaCodes> numberOf{};
        std::vector<int> labels(kTableKana);
        for (int i = 0; i < kTableKana; ++i) labels[i] = i + 1;
        if (magazine) {
            // Numbered 1 to the count of kana, as a magazine numbers them.
            KanaSet used;
            for (std::size_t c = 0; c < kana.size(); ++c)
                if (!black[c]) used.add(kana[c]);
            if (used.count() < kMinNumbers || used.count() > kMaxNumbers) continue;
            labels.resize(std::size_t(used.count()));
        }
        std::shuffle(labels.begin(), labels.end(), rng);
        int next = 0;
        for (std::size_t c = 0; c < kana.size(); ++c) {
            if (black[c]) continue;
            if (!numberOf[kana[c]]) {
                numberOf[kana[c]] = labels[next++];
                p.answer[numberOf[kana[c]]] = kana[c];
            }
            p.number[c] = numberOf[kana[c]];
        }
        // Judge uniqueness with the free runs' strings known, as a magazine's solver knows them.
        solver::Dictionary judge = dict;
        for (int L = 2; L <= extra.maxLength(); ++L)
            for (std::size_t i = 0; i < extra.count(L); ++i)
                judge.add(std::vector<Kana>(extra.words(L) + i * L, extra.words(L) + (i + 1) * L));
        const solver::Problem base = problemOf(p, {});
        for (std::size_t r = 0; r < base.runs.size(); ++r) {
            std::vector<Kana> w;
            for (int num : base.runs[r].numbers) w.push_back(p.answer[num]);
            if (!isWord(list, w)) p.offDictionaryRuns.push_back(int(r));
        }

        // Givens: while the list allows more than one solution, give the number where a solution
        // found differs from the answer, the one with the most cells first.
        std::vector<int> givens;
        bool ok = false;
        while (Clock::now() < deadline && givens.size() <= maxGivens) {
            solver::SolveOptions so;
            so.seconds =
                std::min(5.0, std::chrono::duration<double>(deadline - Clock::now()).count());
            so.maxSolutions = 2;
            so.relax = false;
            const solver::Problem pr = problemOf(p, givens);
            const solver::SolveResult r = solver::solve(pr, judge, so);
            if (r.solutions == 1 && r.exhausted) {
                ok = true;
                break;
            }
            int pick = -1;
            for (int num : pr.numbers) {
                if (pr.given[num] != solver::kNoKana) continue;
                bool differs = r.found.empty() ? r.kana[num] != p.answer[num] : false;
                for (const auto& s : r.found) differs |= s[num] != p.answer[num];
                if (differs && (pick < 0 || pr.cellCount[num] > pr.cellCount[pick])) pick = num;
            }
            if (pick < 0)
                for (int num : pr.numbers)
                    if (pr.given[num] == solver::kNoKana &&
                        (pick < 0 || pr.cellCount[num] > pr.cellCount[pick]))
                        pick = num;
            if (pick < 0) break;
            p.fewerGivens = givens;
            givens.push_back(pick);
        }
        if (!ok || givens.size() > maxGivens) continue;
        if (magazine && givens.empty()) {
            // A magazine gives at least one character; any number will do, the answer stays
            // unique (and so does it without: fewerGivens says nothing more).
            const solver::Problem pr = problemOf(p, {});
            givens.push_back(
                pr.numbers[std::uniform_int_distribution<std::size_t>(0, pr.numbers.size() - 1)(rng)]);
            p.fewerGivens = givens;
        }
        p.givens = givens;
        p.unique = true;
        return p;
    }
    return std::nullopt;
}

}  // namespace vekkura::bench
