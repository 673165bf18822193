// What the commands without a window share: a puzzle read as 読込 reads it, and a file written
// with the window's error message when it fails.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "files/memory_document.h"

namespace vekkura {

// Reads `path` into `doc` (its character table filled first) and refreshes as after 読込.
// False, with the window's error message on `err`, when it cannot be read as a puzzle.
bool readPuzzleAsLoad(const std::string& path, MemoryDocument& doc, std::ostream& err);

// Runs `write`; false, with the window's error message on `err`, when it fails.
bool writeReported(const std::function<void()>& write, std::ostream& err);

}  // namespace vekkura
