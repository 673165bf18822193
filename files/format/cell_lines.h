// The lines of the puzzle file's number section, made a column run of cells at a time.
#pragma once

#include "core/cell_store.h"

namespace vekkura {

// The most bytes writeLines puts down for a run of n slots, past the lines it makes included.
constexpr int lineRoom(int n) { return n * (CellSlot::kInlineBytes + 2) + 16; }

// Each slot's line, its text (held in the slot, up to 3 bytes) and CR LF, from the first slot on
// and up to one whose text is kept aside (CellSlot::kAside) or the end: p[0 ...] := those lines,
// and p moves past them. Returns how many slots' lines were made. There must be lineRoom(n)
// bytes at p: the bytes after the lines may be overwritten.
int writeLines(const CellSlot* run, int n, char*& p);

namespace detail {
// For tests: whether writeLines may use the processor's byte shuffles (where there are), from
// now on; false when the machine has none.
bool useByteShuffles(bool on);
}  // namespace detail

}  // namespace vekkura
