// The puzzle file: counts, the number grid column by column, 25 user characters, 100 answers,
// one CP932 value per line, each line ended by CR LF.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "files/io/line_io.h"
#include "files/format/notes_section.h"
#include "files/puzzle_document.h"
#include "core/cell_store.h"
#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

namespace vekkura {

// The largest puzzle file read: what the writer makes at the most (999 x 999 cells of 255 bytes,
// some 257 MB) with room for state kept after the last line.
inline constexpr std::size_t kMaxPuzzleFileBytes = std::size_t{384} << 20;

// The file's bytes into `out`, and after them the notes section when the state carries notes
// (notesOf). Throws ConvertError for a count text that is no integer and RangeError for a count
// above kMaxCount or below -32767, both before `out` is given a byte.
void writePuzzle(const PuzzleDocument& doc, const ByteSink& out);
// The same with the given notes after the last line (a recovery file's), whatever the state holds.
void writePuzzle(const PuzzleDocument& doc, const ByteSink& out, const FileNotes& notes);

// A puzzle file's values, all read and checked, not yet put into any document. Loading builds
// one first and changes nothing until the whole file has been read.
struct PuzzleValues {
    Text rowLine, colLine;  // the two count lines as read
    int rows = 0, cols = 0;  // their values; the number section is cols x rows (none below 1)
    // The number section, column by column. The file ends (or meets 0x1A) after `filled` of its
    // cells; the rest of the section is empty.
    CellStore numbers;
    long long filled = 0;
    std::array<Text, kUsrCols * kUsrRows> user;  // GrdUsr column by column
    std::array<Text, NumberTable::kSize> answers;  // NumTbl 1 to 100 (an entry keeps 2 bytes)
    std::optional<FileNotes> notes;  // the section after the 0x1A, when it is one of ours
};

// Every value of the file in file order. Running out of lines (or meeting 0x1A) is no error: the
// values from there on are empty. What follows the first 0x1A is read as the notes section; a
// section that is none of ours is no error either. A count line that is no integer throws ConvertError, one above
// kMaxCount or whose value minus one is no 16-bit value RangeError, the row count first.
PuzzleValues readPuzzleValues(LineSource& lines);

// Puts the values into `doc` as reading them line by line would: each count line into its field
// (with the field's own effects) and then into the counts of GrdNum and GrdDsp, the number
// section into GrdNum (cells outside it keep their texts), then the user grid and NumTbl, and
// the notes (none: the puzzle before loses its own; see applyNotes).
// The section follows the count lines' values, which is what each field shows once it has
// applied its text. Cannot fail.
void applyPuzzle(const PuzzleValues& values, PuzzleDocument& doc);

// The refresh after loading `values` into `doc` would stop at a number that is no integer:
// throws that ConvertError, changing nothing.
void checkRefreshAfterLoad(const PuzzleValues& values, const PuzzleDocument& doc);

// readPuzzleValues, then applyPuzzle: on an error `doc` is as it was.
void readPuzzle(LineSource& lines, PuzzleDocument& doc);

// The same over the file `path`: the whole file is built first and written at once; the errors
// of writePuzzle come before any file is touched, and on InOutError the old file is as it was
// (see replaceFile).
void writePuzzleFile(const std::string& path, const PuzzleDocument& doc);
void writePuzzleFile(const std::string& path, const PuzzleDocument& doc, const FileNotes& notes);

// readPuzzleValues over the file `path`, read at once (see FilePieces). Throws InOutError when it
// cannot be opened or read, FileTooLargeError above kMaxPuzzleFileBytes, and the errors of
// readPuzzleValues.
PuzzleValues readPuzzleFileValues(const std::string& path);
// readPuzzleFileValues, then applyPuzzle: on an error `doc` is as it was.
void readPuzzleFile(const std::string& path, PuzzleDocument& doc);

}  // namespace vekkura
