// Undo and redo of the solving: snapshots of the answer table, the pencil letters, the keyword's
// cells and the selection, taken around every change of them. The solver's own search state
// never comes here.
#pragma once

#include <cstddef>
#include <deque>

#include "puzzle/board.h"
#include "puzzle/puzzle_state.h"

namespace vekkura {

struct Snapshot {
    NumberTable NumTbl;
    Text SelNum;
    NumberTable Pencil;
    KeywordCells Keyword;

    // What a step undoes: everything but the selection.
    bool sameSolving(const PuzzleState& s) const {
        return NumTbl == s.NumTbl && Pencil == s.Pencil && Keyword == s.Keyword;
    }
};

inline Snapshot snapshotOf(const PuzzleState& s) {
    return {s.NumTbl, s.selNum(), s.Pencil, s.Keyword};
}

class History {
public:
    // Steps kept; the oldest goes when a new one comes beyond it.
    static constexpr std::size_t kLimit = 1000;

    // One step: `before` is the state before an action, `after` what it left. Nothing is recorded
    // when neither NumTbl, the pencil letters nor the keyword's cells changed; otherwise the redo
    // steps are dropped.
    void record(const Snapshot& before, const PuzzleState& after);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    std::size_t undoCount() const { return undo_.size(); }

    // Puts the snapshot's values back as they were before the last step (or after the step undone
    // last), keeping the present for the way back; Saved := false. False when there is none.
    // The caller redraws the display and the table.
    bool undo(PuzzleState& s);
    bool redo(PuzzleState& s);

    // A load starts a new history.
    void clear();

private:
    std::deque<Snapshot> undo_, redo_;
};

// An undo or redo as the window does it: the step, then the display rebuilt and every table cell
// rewritten, as a table click does. False (and nothing redrawn) when there was no step.
bool undoStep(Board& b, History& h);
bool redoStep(Board& b, History& h);

}  // namespace vekkura
