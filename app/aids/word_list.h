// The word list of the solving aids: the built list and the user's own words, read through the
// program's file reader the first time one of the aids needs them, so that the start-up does not
// pay for it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "solver/words/dictionary.h"

namespace vekkura {

// The built list is about 1 MB; a bigger file is none of ours.
inline constexpr std::size_t kMaxDictionaryBytes = std::size_t{64} << 20;
// Some million words: more than anyone types, small enough to load at once.
inline constexpr std::size_t kMaxUserWordsBytes = std::size_t{20} << 20;

struct WordList {
    solver::Dictionary words;
    bool found = false;  // the built word list was read (else only the user's words, if any)
    // What the aids say about it, one line each (UTF-8): a list that is missing, damaged or
    // unreadable, with its path and why. Empty when all is well.
    std::vector<std::string> notes;

    // The words to offer; null when there are none at all.
    const solver::Dictionary* usable() const { return found || !words.empty() ? &words : nullptr; }
};

// Where the built list is looked for: beside the program's folder (share/vekkura/words.vkd under
// its parent, which is the build tree when run from there and the prefix when installed), then
// under `installDataDir`.
std::vector<std::string> dictionaryCandidates(const std::string& programDir,
                                              const std::string& installDataDir);
// $XDG_DATA_HOME/vekkura/words.txt, else ~/.local/share/vekkura/words.txt; empty when neither
// variable is set.
std::string userWordsPath();

// Reads the first candidate that is a word list, then the user's words file if there is one.
// A candidate that does not exist is passed over in silence; one that is damaged or cannot be
// read is noted and the next one tried. A missing words.txt is no fault; one that cannot be
// read is noted. Never throws an error of the files it reads (memory running out still throws).
WordList loadWordList(const std::vector<std::string>& candidates, const std::string& userWords);

// Loads on the first call: the built list beside the program or under the install prefix, then
// the user's words.txt.
const WordList& wordList();

}  // namespace vekkura
