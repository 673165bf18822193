// The puzzle file: counts, the number grid column by column, 25 user characters, 100 answers,
// one CP932 value per line, each line ended by CR LF.
#pragma once

#include <cstddef>
#include <string>

#include "files/line_io.h"
#include "files/puzzle_document.h"

namespace vekkura {

// The largest puzzle file read: what the writer makes at the most (999 x 999 cells of 255 bytes,
// some 257 MB) with room for state kept after the last line.
inline constexpr std::size_t kMaxPuzzleFileBytes = std::size_t{384} << 20;

// The file's bytes into `out`. Throws ConvertError for a count text that is no integer and
// RangeError for a count above kMaxCount or below -32767, both before `out` is given a byte.
void writePuzzle(const PuzzleDocument& doc, const ByteSink& out);

// Puts every value into `doc` in file order. Running out of lines (or meeting 0x1A) is no error:
// the values from there on are empty. A count above kMaxCount is refused with RangeError before its
// field is touched; a count text that is no integer throws ConvertError once the field shows it.
// What was read before an error stays.
void readPuzzle(LineSource& lines, PuzzleDocument& doc);

// The same over the file `path`: the whole file is built first and written at once; the errors
// of writePuzzle come before any file is touched, and on InOutError the old file is as it was
// (see replaceFile).
void writePuzzleFile(const std::string& path, const PuzzleDocument& doc);

// As readPuzzle over the file `path`, read at once (see FilePieces); throws InOutError when it
// cannot be opened, before anything in `doc` changes, or when reading fails, and
// FileTooLargeError for a file above kMaxPuzzleFileBytes.
void readPuzzleFile(const std::string& path, PuzzleDocument& doc);

}  // namespace vekkura
