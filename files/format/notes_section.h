// The section kept after a puzzle file's last line, behind one 0x1A byte: pencil letters, the
// keyword's cells and the time spent (a recovery file also names its puzzle file, its time and
// the mode). Every reader of the plain format stops at the 0x1A, so it never sees the section.
//
// The section, CR LF after each line, a value with no byte below 0x21, '%' or 0x7F (those are
// written %XX):
//     VEKKURA-NOTES 1
//     pencil N TEXT        number 1 to 100 and its pencil letter (at most 2 bytes)
//     keyword L COL ROW    letter A to Z on cell (COL, ROW), each 0 to 998
//     time SECONDS         the time spent on the puzzle
//     recovery-of PATH     (recovery files) the puzzle file it belongs to; none while untitled
//     written SECONDS      (recovery files) when it was written, seconds since 1970
//     mode input|answer    (recovery files) the puzzle mode then
// A reader takes the lines it knows and passes over the rest, so later versions may add keys;
// the number after the name changes only when old readers must not read the section at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/puzzle_state.h"

namespace vekkura {

inline constexpr char kEndMark = '\x1A';
// Far above what the keys can fill (100 pencil letters, 26 cells, a path); a larger section is
// none of ours and is not read.
inline constexpr std::size_t kMaxNotesBytes = std::size_t{64} << 10;
inline constexpr std::int64_t kMaxNotesSeconds = std::int64_t{100} * 366 * 24 * 3600;

struct FileNotes {
    NumberTable pencil;
    KeywordCells keyword;
    std::optional<std::int64_t> seconds;
    // A recovery file's own.
    std::optional<std::string> recoveryOf;
    std::optional<std::int64_t> writtenAt;
    std::optional<bool> answerMode;

    bool operator==(const FileNotes&) const = default;
};

// The section's bytes, the 0x1A in front included.
std::string notesBytes(const FileNotes& notes);

// The notes in the bytes after the 0x1A. nullopt when they are no section of this program (no
// such first line, or a version it does not know). Lines without their CR LF (a cut file), of
// keys it does not know, or with a value out of range are passed over; a key given twice keeps
// the later value.
std::optional<FileNotes> readNotes(std::string_view afterMark);

// What the state carries into its file: nullopt when it carries nothing (no pencil letter, no
// keyword cell, and no time kept from the file it was loaded from), and the file is then written
// exactly as one without the section. The notes always hold the time, so once a file has the
// section its saves keep it.
std::optional<FileNotes> notesOf(const PuzzleState& s);

// A load: the file's notes into the state, or none: every pencil letter and keyword cell of the
// puzzle before goes. Pencil letters are settled against NumTbl (settlePencils), so that what a
// file holds never breaks the rules a click keeps. The time starts a new session after the
// file's seconds, kept (SolvingTime::kept) when the section held them.
void applyNotes(const std::optional<FileNotes>& notes, PuzzleState& s);

}  // namespace vekkura
