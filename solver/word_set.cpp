/*
 * Keeps each word as a string of its code bytes, so that a run is checked by building the same
 * string and looking it up.
 */
#include "solver/word_set.h"

namespace vekkura::solver {

WordSet::WordSet(const Dictionary& dict) {
    words_.reserve(dict.size());
    for (int L = 2; L <= dict.maxLength(); ++L) {
        const Kana* w = dict.words(L);
        // Words lie end to end: word `i` starts at i * L.
        for (std::size_t i = 0; i < dict.count(L); ++i)
            words_.emplace(reinterpret_cast<const char*>(w + i * L), std::size_t(L));
    }
}

bool WordSet::spells(const Run& run, const std::array<Kana, kMaxNumber + 1>& kana) const {
    std::string w;
    for (int n : run.numbers) {
        if (n == 0 || kana[n] == kNoKana) return false;
        w += char(kana[n]);
    }
    return words_.count(w) > 0;
}

}  // namespace vekkura::solver
