/*
 * Checks a puzzle's kana against the word list. checkCompletion counts what is still open and has
 * runsSpellingNoWord test the filled runs over the given kana alone; the same test accepts any
 * other table, such as the one from kanaWithPencils.
 */
#include "solver/completion.h"

namespace vekkura::solver {

std::vector<int> runsSpellingNoWord(const Problem& p, const WordIndex& words,
                                    const NumberKana& kana) {
    std::vector<int> off;
    for (std::size_t i = 0; i < p.runs.size(); ++i) {
        bool filled = true;
        // One number 0 or one number without kana leaves the run out.
        for (const int n : p.runs[i].numbers) filled = filled && n != 0 && kana[n] != kNoKana;
        if (filled && spelledWord(words, p.runs[i], kana) < 0) off.push_back(int(i));
    }
    return off;
}

Completion checkCompletion(const Problem& p, const WordIndex& words) {
    Completion c;
    c.numbers = int(p.numbers.size());
    for (const int n : p.numbers) c.withoutKana += p.given[n] == kNoKana;
    c.unreadable = p.cellCount[0];
    c.offWordRuns = runsSpellingNoWord(p, words, p.given);
    return c;
}

NumberKana kanaWithPencils(const Problem& p, const NumberTable& pencil) {
    NumberKana k = p.given;
    // A given kana wins over a pencil letter.
    for (int n = 1; n <= kMaxNumber; ++n)
        if (k[n] == kNoKana) k[n] = kanaOfCp932(pencil.at(n));
    return k;
}

}  // namespace vekkura::solver
