#include "tools/generator/generator.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "files/format/puzzle_file.h"
#include "puzzle/char_table.h"
#include "puzzle/display/load_refresh.h"
#include "solver/fitting/fit.h"
#include "tools/generator/black_pattern.h"
#include "tools/generator/word_fill.h"

namespace vekkura::bench {

namespace {

using generator::Clock;
using generator::Filler;
using generator::kTableKana;
using generator::Slot;
using solver::Kana;
using solver::KanaSet;

constexpr int kSparseMaxRun = 6;  // longer runs rarely fill with common words
constexpr std::size_t kSparseMaxGivens = 20;
// Magazines number at most some 60 kana, and give a few of them.
constexpr int kMinNumbers = 40, kMaxNumbers = 60, kMaxGivens = 3;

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

// One draw of a grid: its black squares and its runs, some of them free.
struct Grid {
    std::vector<bool> black;
    std::vector<Slot> slots;
};

// Nullopt when no pattern was found or the one drawn leaves a white cell outside every run.
std::optional<Grid> drawGrid(const GeneratorOptions& o, std::mt19937& rng) {
    const int n = o.size;
    Grid g;
    g.black = o.kind == GridKind::Magazine ? magazineBlacks(n, unsigned(rng()))
                                           : generator::sparseBlacks(n, rng, kSparseMaxRun);
    if (g.black.empty()) return std::nullopt;
    g.slots = generator::slotsOf(g.black, n);
    std::vector<int> runsOfCell(std::size_t(n) * n, 0);
    for (const Slot& s : g.slots)
        for (int c : s.cells) ++runsOfCell[c];
    for (std::size_t c = 0; c < g.black.size(); ++c)
        if (!g.black[c] && runsOfCell[c] == 0) return std::nullopt;
    std::vector<std::size_t> order(g.slots.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    const std::size_t freeCount = std::size_t(o.offDictionaryShare * double(g.slots.size()) + 0.5);
    for (std::size_t i = 0; i < freeCount; ++i) g.slots[order[i]].free = true;
    return g;
}

std::vector<Kana> spelled(const Slot& s, const std::vector<Kana>& kana) {
    std::vector<Kana> w;
    for (int c : s.cells) w.push_back(kana[c]);
    return w;
}

// Every cell's kana (kNoKana for a black square) from a filled grid. Cells only in free runs take
// any kana. A free run that spells a word has those cells drawn again; one that still does (its
// crossings fix it) is a word like any other.
std::vector<Kana> kanaOfCells(const Grid& g, const Filler& f, const solver::Dictionary& dict,
                              std::mt19937& rng) {
    std::vector<Kana> kana(g.black.size(), solver::kNoKana);
    std::vector<bool> drawn(kana.size(), false);
    std::uniform_int_distribution<int> any(1, kTableKana);
    auto draw = [&](std::size_t c) {
        const std::vector<Kana> m = f.domain(int(c)).members();
        kana[c] = m.empty() ? Kana(any(rng))
                            : m[std::uniform_int_distribution<std::size_t>(0, m.size() - 1)(rng)];
    };
    for (std::size_t c = 0; c < kana.size(); ++c) {
        if (g.black[c]) continue;
        kana[c] = f.cell(int(c));
        if (kana[c] == solver::kNoKana) {
            drawn[c] = true;
            draw(c);
        }
    }
    for (const Slot& s : g.slots) {
        if (!s.free) continue;
        for (int again = 0; again < 20 && isWord(dict, spelled(s, kana)); ++again)
            for (int c : s.cells)
                if (drawn[c]) draw(std::size_t(c));
    }
    return kana;
}

// The list uniqueness is judged by: the word list with the free runs' strings, as a magazine's
// solver knows them.
solver::Dictionary judgeList(const solver::Dictionary& dict, const std::vector<Slot>& slots,
                             const std::vector<Kana>& kana) {
    solver::Dictionary extra;
    for (const Slot& s : slots)
        if (s.free && !isWord(dict, spelled(s, kana))) extra.add(spelled(s, kana));
    solver::Dictionary judge = dict;
    for (int L = 2; L <= extra.maxLength(); ++L)
        for (std::size_t i = 0; i < extra.count(L); ++i)
            judge.add(std::vector<Kana>(extra.words(L) + i * L, extra.words(L) + (i + 1) * L));
    return judge;
}

// Gives each distinct kana of the white cells its number, drawn at random: from the whole table
// for a sparse grid, 1 to the count of kana for a magazine, as a magazine numbers them. False
// when a magazine's count of kana is outside what magazines use.
bool numberCells(GeneratedPuzzle& p, const std::vector<bool>& black, const std::vector<Kana>& kana,
                 bool magazine, std::mt19937& rng) {
    p.number.assign(kana.size(), 0);
    std::array<int, solver::kKanaCodes> numberOf{};
    std::vector<int> labels(kTableKana);
    for (int i = 0; i < kTableKana; ++i) labels[i] = i + 1;
    if (magazine) {
        KanaSet used;
        for (std::size_t c = 0; c < kana.size(); ++c)
            if (!black[c]) used.add(kana[c]);
        if (used.count() < kMinNumbers || used.count() > kMaxNumbers) return false;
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
    return true;
}

// The runs (as findRuns numbers them) whose answer is not a word of `list`.
std::vector<int> runsOffList(const GeneratedPuzzle& p, const solver::Dictionary& list) {
    std::vector<int> off;
    const solver::Problem base = problemOf(p, {});
    for (std::size_t r = 0; r < base.runs.size(); ++r) {
        std::vector<Kana> w;
        for (int num : base.runs[r].numbers) w.push_back(p.answer[num]);
        if (!isWord(list, w)) off.push_back(int(r));
    }
    return off;
}

// The number to give next: one where a solution found differs from the answer, else any that is
// not given yet, the one with the most cells first; -1 when every number is given.
int numberToGive(const solver::Problem& pr, const solver::SolveResult& r,
                 const GeneratedPuzzle& p) {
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
    return pick;
}

// Gives numbers while `judge` allows more than one solution, and sets p.givens and
// p.fewerGivens. False when the answer is not unique within maxGivens and the time left.
bool giveUntilUnique(GeneratedPuzzle& p, const solver::Dictionary& judge, std::size_t maxGivens,
                     Clock::time_point deadline) {
    std::vector<int> givens;
    bool ok = false;
    while (Clock::now() < deadline && givens.size() <= maxGivens) {
        solver::SolveOptions so;
        so.seconds = std::min(5.0, std::chrono::duration<double>(deadline - Clock::now()).count());
        so.maxSolutions = 2;
        so.relax = false;
        const solver::Problem pr = problemOf(p, givens);
        const solver::SolveResult r = solver::solve(pr, judge, so);
        if (r.solutions == 1 && r.exhausted) {
            ok = true;
            break;
        }
        const int pick = numberToGive(pr, r, p);
        if (pick < 0) break;
        p.fewerGivens = givens;
        givens.push_back(pick);
    }
    if (!ok || givens.size() > maxGivens) return false;
    p.givens = givens;
    return true;
}

// A magazine gives at least one character; any number will do, the answer stays unique (and so
// does it without: fewerGivens says nothing more).
void giveAnyOne(GeneratedPuzzle& p, std::mt19937& rng) {
    const solver::Problem pr = problemOf(p, {});
    p.givens.push_back(
        pr.numbers[std::uniform_int_distribution<std::size_t>(0, pr.numbers.size() - 1)(rng)]);
    p.fewerGivens = p.givens;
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
    const std::size_t maxGivens = magazine ? kMaxGivens : kSparseMaxGivens;
    for (int attempt = 0; attempt < 400 && Clock::now() < deadline; ++attempt) {
        const std::optional<Grid> g = drawGrid(o, rng);
        if (!g) continue;
        // A magazine grid that does not fill soon is drawn again: most fill at once.
        Filler f(dict, g->slots, n * n, o.commonWords, rng, deadline, magazine ? kMaxNumbers : 0,
                 magazine ? 1000 : 20000);
        if (!f.fill()) continue;
        const std::vector<Kana> kana = kanaOfCells(*g, f, dict, rng);
        GeneratedPuzzle p;
        p.cols = p.rows = n;
        if (!numberCells(p, g->black, kana, magazine, rng)) continue;
        p.offDictionaryRuns = runsOffList(p, list);
        // Givens: where a solution found differs from the answer, until it is the only one.
        if (!giveUntilUnique(p, judgeList(dict, g->slots, kana), maxGivens, deadline)) continue;
        if (magazine && p.givens.empty()) giveAnyOne(p, rng);
        p.unique = true;
        return p;
    }
    return std::nullopt;
}

}  // namespace vekkura::bench
