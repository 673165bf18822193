// The word list of the solving aids, loaded the first time one of them needs it, so that the
// start-up does not pay for it.
#pragma once

#include "solver/dictionary.h"

namespace vekkura {

struct WordList {
    solver::Dictionary words;
    bool found = false;  // the built word list was found (else only the user's words, if any)
};

// Loads on the first call: the built list beside the program or under the install prefix, then
// the user's words.txt.
const WordList& wordList();

}  // namespace vekkura
