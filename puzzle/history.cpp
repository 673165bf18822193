/*
 * Moves the solving state between two stacks: undo and redo are one step with the stacks swapped,
 * and the Board versions redraw only after a step that happened.
 */
#include "puzzle/history.h"

#include "puzzle/display/selection.h"

namespace vekkura {

namespace {

bool step(std::deque<Snapshot>& from, std::deque<Snapshot>& to, PuzzleState& s) {
    if (from.empty()) return false;
    // The present is kept before the lines below overwrite it; otherwise there would be no way
    // back.
    to.push_back(snapshotOf(s));
    s.NumTbl = from.back().NumTbl;
    s.setSelNum(from.back().SelNum);
    s.Pencil = from.back().Pencil;
    s.Keyword = from.back().Keyword;
    from.pop_back();
    s.Saved = false;
    return true;
}

bool redrawn(Board& b, bool stepped) {
    if (!stepped) return false;
    refreshDisplay(b);
    redrawTable(b.GrdTbl);
    return true;
}

}  // namespace

void History::record(const Snapshot& before, const PuzzleState& after) {
    if (before.sameSolving(after)) return;
    undo_.push_back(before);
    // Steps only move entries across, so this caps both deques together: 1000 steps undone leave 0
    // here and 1000 in redo_.
    if (undo_.size() > kLimit) undo_.pop_front();
    redo_.clear();
}

bool History::undo(PuzzleState& s) { return step(undo_, redo_, s); }

bool History::redo(PuzzleState& s) { return step(redo_, undo_, s); }

void History::clear() {
    undo_.clear();
    redo_.clear();
}

bool undoStep(Board& b, History& h) { return redrawn(b, h.undo(b.state)); }

bool redoStep(Board& b, History& h) { return redrawn(b, h.redo(b.state)); }

}  // namespace vekkura
