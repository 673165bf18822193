/*
 * Finds the words that can stand in each run. givenDomains sets the kana open to each number,
 * RunShape records which cells must agree, and fittingWords keeps the indices of the words that
 * pass both tests.
 */
#include "solver/fit.h"

#include <algorithm>

namespace vekkura::solver {

Domains givenDomains(const Problem& p) {
    // All given kana are removed before any domain is filled, so no open number is offered a kana
    // held by a number later in the list.
    KanaSet free = p.offered;
    for (int n : p.numbers)
        if (p.given[n] != kNoKana) free.remove(p.given[n]);
    Domains d{};
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana) d[n].add(p.given[n]);
        else d[n] = free;
    }
    // An empty domain makes fitsDomains refuse every word for a run with an unreadable cell.
    d[0] = KanaSet();
    return d;
}

// Numbers 5, 8, 5, 3 give first 0, 1, 0, 3 and distinct 0, 1, 3.
RunShape::RunShape(const Run& run) : numbers(run.numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        std::size_t f = 0;
        while (numbers[f] != numbers[i]) ++f;
        first.push_back(std::uint8_t(f));
        if (f == i) distinct.push_back(std::uint8_t(i));
    }
}

bool fitsPattern(const Kana* w, const RunShape& s) {
    const int L = s.length();
    for (int i = 0; i < L; ++i) {
        if (s.first[i] != i) {
            if (w[i] != w[s.first[i]]) return false;
            continue;
        }
        for (std::uint8_t j : s.distinct) {
            // distinct ascends, so only earlier cells are compared. For numbers 5, 8, 5 the word a
            // b a passes, while a a a fails at cell 1.
            if (j >= i) break;
            if (w[j] == w[i]) return false;
        }
    }
    return true;
}

// Indices come out ascending, which keeps the list's order.
std::vector<std::uint32_t> fittingWords(const Dictionary& dict, const Run& run, const Domains& d) {
    const RunShape shape(run);
    const int L = shape.length();
    std::vector<std::uint32_t> out;
    const Kana* w = dict.words(L);
    for (std::size_t i = 0, n = dict.count(L); i < n; ++i, w += L)
        if (fitsDomains(w, shape, d) && fitsPattern(w, shape)) out.push_back(std::uint32_t(i));
    return out;
}

bool spellsOneOf(const Dictionary& dict, const Run& run, const std::vector<std::uint32_t>& words,
                 const std::array<Kana, kMaxNumber + 1>& kana) {
    const int L = int(run.numbers.size());
    Kana w[Dictionary::kMaxLength];
    // Must come before the loop, which writes into a fixed array.
    if (L > Dictionary::kMaxLength) return false;
    for (int i = 0; i < L; ++i) {
        const int n = run.numbers[i];
        if (n == 0 || kana[n] == kNoKana) return false;
        w[i] = kana[n];
    }
    const Kana* list = dict.words(L);
    for (std::uint32_t i : words)
        if (std::equal(w, w + L, list + std::size_t(i) * L)) return true;
    return false;
}

// A run without words still gets an empty entry, so that out[r] belongs to p.runs[r].
RunWords fittingWordsOfRuns(const Dictionary& dict, const Problem& p, const Domains& d) {
    RunWords out;
    out.reserve(p.runs.size());
    for (const Run& run : p.runs) out.push_back(fittingWords(dict, run, d));
    return out;
}

}  // namespace vekkura::solver
