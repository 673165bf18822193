// vekkura --solve IN.VKR OUT.VKR: 解く on a puzzle file, without a window.
#pragma once

#include <iosfwd>
#include <string>

#include "app/aids/word_list.h"

namespace vekkura {

// Reads IN as 読込 would, searches an assignment (5 s at most), writes OUT in the puzzle-file
// format with the kana found added to the given ones, and prints one line of figures.
// Exit code: 0 when every number has a character, 1 when the result is partial, 2 when IN cannot
// be read as a puzzle or OUT cannot be written (the window's error message on `err`).
// What `words` notes (a list missing, damaged or unreadable) goes to `err` first, a line each;
// the search then goes on with the words there are.
int solveCommand(const std::string& in, const std::string& out, const WordList& words,
                 std::ostream& out_, std::ostream& err, double seconds = 5.0);

}  // namespace vekkura
