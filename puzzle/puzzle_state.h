// The values that live beside the grids for the whole run: selection, answer table, file, saved
// flag, and the window's mode.
#pragma once

#include <array>

#include "core/text.h"
#include "core/text_to_int.h"
#include "puzzle/notes/solving_notes.h"

namespace vekkura {

// The answer table: entry n (1 to 100) is the character assigned to number n.
class NumberTable {
public:
    static constexpr int kSize = kNumTblSize;
    // 1 <= n <= 100; throws RangeError otherwise.
    const Text& at(int n) const;
    // Keeps the first 2 bytes. 1 <= n <= 100; throws RangeError otherwise.
    void set(int n, std::string_view text);
    // Empties every entry that holds `ch`: a character belongs to one number at a time. An empty
    // `ch` matches only empty entries, so then nothing changes.
    void takeFromAll(std::string_view ch);
    // The number whose entry is `ch`, 0 when none is (or `ch` is empty).
    int holderOf(std::string_view ch) const;
    bool empty() const;
    void clear() { entries_ = {}; }

    bool operator==(const NumberTable&) const = default;

private:
    std::array<Text, kSize> entries_;
};

// The window's two switches, independent of each other: numbers typed in or the answer view, and
// the character table or the user's own rows being typed below it.
enum class PuzzleMode { Input, Answer };
enum class TableArea { CharTable, UserGrid };

// SelNum and the NumTbl entries are set only through setters that keep their first 2 bytes, so
// no text longer than that can reach them; CurFile and Saved have no such rule.
class PuzzleState {
public:
    // Number text of the display cell picked last; empty for a black square. At most 2 bytes.
    const Text& selNum() const { return SelNum; }
    void setSelNum(std::string_view t) { SelNum = cutBytes(t, kCharBytes); }

    NumberTable NumTbl;
    std::string CurFile;  // a path of the system's own, kept whole
    bool Saved = false;
    // Set by the window as it switches; what is shown follows from them, and they are read here,
    // not from the controls' visibility.
    PuzzleMode mode = PuzzleMode::Input;
    TableArea tableArea = TableArea::CharTable;

    // Kept beside NumTbl while solving, and saved with it: tentative characters (a number holds
    // a character in NumTbl or in Pencil, never in both, and a character belongs to one number
    // of either), the keyword's cells, and the time spent.
    NumberTable Pencil;
    KeywordCells Keyword;
    SolvingTime Time;

private:
    Text SelNum;
};

}  // namespace vekkura
