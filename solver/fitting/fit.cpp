/*
 * Matches dictionary words with runs in two directions: from a run to the words that could fill
 * it, and from assigned kana back to the word they spell. For the first, a scan over the words of
 * the run's length tests each against the domains and the run's pattern, and runs with equal keys
 * share one result. For the second, a hash table built once over the dictionary answers lookups.
 * Both give a word as its index among the words of its length, so an index means nothing without
 * that length.
 */
#include "solver/fitting/fit.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace vekkura::solver {

Domains givenDomains(const Problem& p) {
    KanaSet free = p.offered;
    // Every given kana must be out of `free` before the next loop copies it into the open numbers'
    // domains.
    for (int n : p.numbers)
        if (p.given[n] != kNoKana) free.remove(p.given[n]);
    Domains d{};
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana) d[n].add(p.given[n]);
        else d[n] = free;
    }
    // Comes last, to override what the loop stored if 0 is among the numbers.
    d[0] = KanaSet();
    return d;
}

RunShape::RunShape(const Run& run) : numbers(run.numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Stops at i at the latest. Numbers 5 7 5 9 give first = 0 1 0 3 and distinct = 0 1 3.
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
        // `distinct` ascends, so this compares the cell with the earlier first cells only; repeats
        // already equal one of them.
        for (std::uint8_t j : s.distinct) {
            if (j >= i) break;
            if (w[j] == w[i]) return false;
        }
    }
    return true;
}

std::vector<std::uint32_t> fittingWords(const Dictionary& dict, const Run& run, const Domains& d) {
    const RunShape shape(run);
    const int L = shape.length();
    std::vector<std::uint32_t> out;
    const Kana* w = dict.words(L);
    for (std::size_t i = 0, n = dict.count(L); i < n; ++i, w += L)
        if (fitsDomains(w, shape, d) && fitsPattern(w, shape)) out.push_back(std::uint32_t(i));
    return out;
}

namespace {

std::uint64_t hashOf(const Kana* w, int L) {
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(L);
    for (int i = 0; i < L; ++i) h = (h ^ w[i]) * 1099511628211ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

constexpr int kIndexBits = 26;  // of a slot: the index among the words of its length

}  // namespace

WordIndex::WordIndex(const Dictionary& dict) : dict_(dict) {
    // A power of two lets a mask replace the modulo, and at least half the slots stay empty, so
    // every probe ends. Ten words get 32 slots.
    std::size_t size = 16;
    while (size < 2 * dict.size()) size *= 2;
    slots_.assign(size, kEmpty);
    for (int L = 2; L <= dict.maxLength(); ++L) {
        const Kana* w = dict.words(L);
        for (std::size_t i = 0, n = dict.count(L); i < n; ++i, w += L) {
            // A larger index would spill into the length bits above it, so words from there on are
            // not entered.
            if (i >= (std::size_t(1) << kIndexBits)) break;
            std::size_t at = hashOf(w, L) & (size - 1);
            while (slots_[at] != kEmpty) at = (at + 1) & (size - 1);
            slots_[at] = std::uint32_t(L) << kIndexBits | std::uint32_t(i);
        }
    }
}

long WordIndex::find(const Kana* w, int L) const {
    if (L < 2 || L > dict_.maxLength()) return -1;
    const std::size_t mask = slots_.size() - 1;
    const Kana* list = dict_.words(L);
    for (std::size_t at = hashOf(w, L) & mask; slots_[at] != kEmpty; at = (at + 1) & mask) {
        // The index counts words of the slot's own length, so it may be used on `list` only when
        // the lengths agree.
        if (int(slots_[at] >> kIndexBits) != L) continue;
        const std::size_t i = slots_[at] & ((std::uint32_t(1) << kIndexBits) - 1);
        if (std::equal(w, w + L, list + i * L)) return long(i);
    }
    return -1;
}

long spelledWord(const WordIndex& index, const Run& run,
                 const std::array<Kana, kMaxNumber + 1>& kana) {
    const int L = int(run.numbers.size());
    Kana w[Dictionary::kMaxLength];
    // Must precede the loop, which would otherwise write past the end of w.
    if (L > Dictionary::kMaxLength) return -1;
    for (int i = 0; i < L; ++i) {
        const int n = run.numbers[i];
        if (n == 0 || kana[n] == kNoKana) return -1;
        w[i] = kana[n];
    }
    return index.find(w, L);
}

RunWords fittingWordsOfRuns(const Dictionary& dict, const Problem& p, const Domains& d,
                            const Deadline& deadline, std::size_t room) {
    RunWords out;
    // List 0 is the empty one, so a run skipped below still reads as having no words.
    out.of_.assign(p.runs.size(), 0);
    out.listed_.assign(p.runs.size(), false);
    std::unordered_map<std::string, std::uint32_t> byKey;
    std::string key;
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
        if (deadline.passed()) break;
        const RunShape shape(p.runs[r]);
        // What decides the fit: the length, the pattern and each distinct number's kana.
        key.assign(shape.first.begin(), shape.first.end());
        // The numbers themselves stay out of the key: runs 3 8 3 and 5 9 5 share a list when 3 has
        // the domain of 5 and 8 that of 9.
        for (std::uint8_t j : shape.distinct)
            key.append(reinterpret_cast<const char*>(d[shape.numbers[j]].w),
                       sizeof d[shape.numbers[j]].w);
        constexpr std::uint32_t kNoRoom = UINT32_MAX;
        const auto found = byKey.find(key);
        if (found != byKey.end()) {
            if (found->second == kNoRoom) continue;
            out.of_[r] = found->second;
            out.listed_[r] = true;
            continue;
        }
        std::vector<std::uint32_t> words = fittingWords(dict, p.runs[r], d);
        // A refused list does not end the loop: with room 100 and 90 entries held, a list of 20 is
        // refused but a later one of 10 is kept. The refusal is stored under the key, so like runs
        // skip the scan.
        if (out.entries_ + words.size() > room) {
            byKey.emplace(key, kNoRoom);
            continue;
        }
        out.entries_ += words.size();
        out.of_[r] = std::uint32_t(out.lists_.size());
        out.listed_[r] = true;
        out.lists_.push_back(std::move(words));
        byKey.emplace(key, out.of_[r]);
    }
    return out;
}

}  // namespace vekkura::solver
