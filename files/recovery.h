// The recovery file: while a puzzle has unsaved changes the window writes it now and then under
// $XDG_STATE_HOME/vekkura/, never over the puzzle's own file, so that after a crash or a kill the
// next start can offer it back. Each running program writes a file of its own and holds a lock
// beside it as long as it runs: a recovery file whose lock nobody holds was left behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/file_commands.h"
#include "files/io/posix_file.h"
#include "files/puzzle_document.h"
#include "files/format/puzzle_file.h"

namespace vekkura {

// $XDG_STATE_HOME/vekkura, else ~/.local/state/vekkura; empty when there is no home.
std::string recoveryFolder();

struct RecoveryInfo {
    std::string puzzleFile;      // CurFile when it was written; empty while the puzzle had none
    std::int64_t writtenAt = 0;  // seconds since 1970
    bool answerMode = false;
};

// This run's recovery file. Nothing is made on disk before the first write.
class RecoverySlot {
public:
    explicit RecoverySlot(std::string folder);
    RecoverySlot(const RecoverySlot&) = delete;
    RecoverySlot& operator=(const RecoverySlot&) = delete;
    // Leaves the file, as a kill would: only remove() takes it away.
    ~RecoverySlot() = default;

    // The puzzle as its file would be written, the notes section naming its puzzle file, the
    // time and the mode, put into this run's file at once (see replaceFile). The first write
    // makes the folder and takes the lock. Refuses with InOutError 5 to write over the puzzle's
    // own file (CurFile); throws the errors of writePuzzleFile.
    void write(const PuzzleDocument& doc, bool answerMode, std::int64_t now);
    // Removes this run's file, when there is one. Never throws: a file that cannot be removed is
    // offered again at the next start, which is the safe side.
    void remove();
    bool written() const { return written_; }
    const std::string& path() const { return path_; }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_, path_, lockPath_;
    UniqueFd lock_;
    bool written_ = false;
};

// A recovery file that a run left behind, read and checked as 読込 checks a file.
struct LeftRecovery {
    std::string path;
    RecoveryInfo info;
    PuzzleValues values;
};

// The recovery files in `folder` that no running program holds, newest first. Files that cannot
// be read as a recovery file of ours are left out, and left alone.
std::vector<LeftRecovery> leftRecoveries(const std::string& folder);

// Takes a left recovery file away, with its lock. Never throws.
void discardRecovery(const std::string& path);

// Puts a left recovery into the document as loadFile puts a file (see loadFile): checked first
// (on an error nothing changes), then CurFile and the caption name the puzzle file it belongs
// to (an untitled one leaves both as they are), its values and notes go in, the display and the
// table are refreshed, and Saved := false, for it was never saved. The mode is the caller's to
// set (info.answerMode).
void restoreRecovery(PuzzleDocument& doc, FileCommandUi& ui, const LeftRecovery& left);

}  // namespace vekkura
