// The puzzle file: counts, the number grid column by column, 25 user characters, 100 answers,
// one CP932 value per line, each line ended by CR LF.
#pragma once

#include <string>

#include "files/puzzle_document.h"

namespace vekkura {

// Throws ConvertError for a count text that is no integer and RangeError for a count above kMaxCount
// or below -32767, both before any file is touched; InOutError when writing fails, the old file
// then being as it was.
void writePuzzleFile(const std::string& path, const PuzzleDocument& doc);

// Puts every value into `doc` in file order. Running out of lines (or meeting 0x1A) is no error:
// the values from there on are empty. A count above kMaxCount is refused with RangeError before its
// field is touched; a count text that is no integer throws ConvertError once the field shows it.
// Throws InOutError when the file cannot be read. What was read before an error stays.
void readPuzzleFile(const std::string& path, PuzzleDocument& doc);

}  // namespace vekkura
