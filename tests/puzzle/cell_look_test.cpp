/*
 * Checks which paint and text a tile of the display grid or the character table gets from its cell
 * text, the selected number and the characters held for numbers. Most expectations stand in tables
 * whose cases build their grid and state afresh, so nothing carries over from one to the next.
 * Kana are written in UTF-8 and pass through lit(), because the looks compare CP932 bytes, where a
 * kana takes two. Later tests add pencil letters, a second set of entries that gives way to the
 * real ones.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/puzzle/board_fixture.h"
#include "puzzle/display/cell_look.h"
#include "puzzle/char_table.h"
#include "puzzle/input/user_rows.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Gives paints as words so that a failed comparison prints "Lime" and not a bare value. A new
// paint needs its own case: two paints without one would both read "?" and compare equal.
const char* paintName(CellPaint p) {
    switch (p) {
    case CellPaint::Grid: return "Grid";
    case CellPaint::Lime: return "Lime";
    case CellPaint::Aqua: return "Aqua";
    case CellPaint::Fuchsia: return "Fuchsia";
    case CellPaint::Pencil: return "Pencil";
    case CellPaint::Pencilled: return "Pencilled";
    }
    return "?";
}

// Compares paint and text but not the pencil flag, which a test has to check itself. Both texts go
// back to UTF-8 so that a failure is readable. The checks are non-fatal, so the remaining cases
// still run.
void expectLook(const CellLook& got, CellPaint paint, const Text& text) {
    EXPECT_STREQ(paintName(got.paint), paintName(paint));
    EXPECT_EQ(cp932::toUtf8(got.text), cp932::toUtf8(text));
}

struct DisplayCase {
    const char* cell;  // number grid cell text (UTF-8)
    const char* selNum;
    std::map<int, const char*> held;
    CellPaint paint;
    const char* text;  // on the tile (UTF-8)
};

// Selection goes by text: "05" under SelNum "5" is not Lime, yet its value 5 finds the character
// of entry 5, hence Aqua. "123" counts as 12 for both. A selected number without a character shows
// itself, with a blank in front if its value is below 10: "5" gives " 5", "05" gives " 05", while
// "7 ", which does not convert, stays as it is. An empty cell stays Grid even when SelNum is empty
// too.
TEST(DisplayCellLook, PaintsAsTabled) {
    const DisplayCase cases[] = {
        // nothing selected
        {"5", "", {{5, "ア"}}, CellPaint::Aqua, "ア"},
        {"7", "", {{5, "ア"}}, CellPaint::Grid, ""},
        // the selected number, without and with a character
        {"5", "5", {}, CellPaint::Lime, " 5"},
        {"9", "9", {}, CellPaint::Lime, " 9"},
        {"10", "10", {}, CellPaint::Lime, "10"},
        {"12", "12", {{5, "ア"}}, CellPaint::Lime, "12"},
        {"5", "5", {{5, "ア"}}, CellPaint::Lime, "ア"},
        {"7", "5", {{7, "カ"}}, CellPaint::Aqua, "カ"},
        // texts are compared for selection, values for the character
        {"05", "5", {{5, "ア"}}, CellPaint::Aqua, "ア"},
        {"05", "5", {}, CellPaint::Grid, ""},
        {"05", "05", {}, CellPaint::Lime, " 05"},
        {"123", "12", {{12, "キ"}}, CellPaint::Lime, "キ"},
        // a black square is never painted
        {"", "", {{1, "ア"}}, CellPaint::Grid, ""},
        {"", "5", {{5, "ア"}}, CellPaint::Grid, ""},
        // numbers that index no entry have no character; the selected one still shows
        {"0", "0", {{1, "ア"}}, CellPaint::Lime, " 0"},
        {"00", "", {{1, "ア"}}, CellPaint::Grid, ""},
        {"-5", "-5", {{5, "ア"}}, CellPaint::Lime, " -5"},
        {"-5", "", {{5, "ア"}}, CellPaint::Grid, ""},
        {"＊", "＊", {}, CellPaint::Lime, "＊"},
        {"＊", "5", {{5, "ア"}}, CellPaint::Grid, ""},
        {"7 ", "7 ", {{7, "ア"}}, CellPaint::Lime, "7 "},
        {"7 ", "", {{7, "ア"}}, CellPaint::Grid, ""},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(std::string("cell '") + c.cell + "', SelNum '" + c.selNum + "'");
        StoredGrid num(3, 3);
        // Column and row differ on purpose: a look that swapped them would read the empty cell (1,
        // 2) and come out as Grid.
        num.setCell(2, 1, lit(c.cell));
        PuzzleState s;
        s.setSelNum(lit(c.selNum));
        for (const auto& [n, ch] : c.held) s.NumTbl.set(n, lit(ch));
        expectLook(displayCellLook(num, s, 2, 1), c.paint, lit(c.text));
    }
}

// The same state is changed step by step: the assignment replaces the text but keeps Lime, and
// moving the selection to 7 turns the tile of 5 to Aqua with its character kept.
TEST(DisplayCellLook, FollowsAnAssignmentAndTheNextSelection) {
    StoredGrid num(2, 1);
    num.setCell(0, 0, "5");
    num.setCell(1, 0, "7");
    PuzzleState s;
    s.setSelNum("5");
    expectLook(displayCellLook(num, s, 0, 0), CellPaint::Lime, " 5");
    s.NumTbl.set(5, lit("ア"));
    expectLook(displayCellLook(num, s, 0, 0), CellPaint::Lime, lit("ア"));
    s.setSelNum("7");
    expectLook(displayCellLook(num, s, 0, 0), CellPaint::Aqua, lit("ア"));
    expectLook(displayCellLook(num, s, 1, 0), CellPaint::Lime, " 7");
}

TEST(CellLooks, NeverThrowWhateverTheCellsHold) {
    // Texts that are no number, lie outside 1 to 99 or overflow an int, and "\x81", the first byte
    // of a two-byte character with its second missing.
    const std::string junk[] = {"0",    "00",      "-5",      "-",           "+",           "$",
                                "$FF",  "100",     "999",     "-2147483648", "99999999999", "5 ",
                                "\x81", lit("＊"), lit("ア"), " ",           "\t1"};
    StoredGrid num(1, 1), tbl(1, 1);
    // The first two bytes of the text serve as a selection that can match the cell, so the path of
    // the selected number is run with junk as well.
    for (const std::string& text : junk)
        for (const std::string& sel : {text.substr(0, 2), std::string(), std::string("5")}) {
            SCOPED_TRACE("'" + cp932::toUtf8(text) + "' with SelNum '" + cp932::toUtf8(sel) + "'");
            num.setCell(0, 0, text);
            tbl.setCell(0, 0, text);
            PuzzleState s;
            s.setSelNum(sel);
            for (int n = 1; n <= NumberTable::kSize; ++n) s.NumTbl.set(n, text);
            EXPECT_NO_THROW(displayCellLook(num, s, 0, 0));
            EXPECT_NO_THROW(tableCellLook(tbl, s.NumTbl, 0, 0));
            // Far outside the 1 x 1 grid: a position without a cell must not throw either.
            EXPECT_NO_THROW(displayCellLook(num, s, 5000, 5000));
        }
}

struct TableCase {
    const char* name;
    const char* cell;
    std::map<int, const char*> held;
    CellPaint paint;
    const char* text;
};

// A table cell is matched by its first two bytes, one character: "アイ" is marked when ア is held,
// and shows ア alone, but not when イ is. Empty entries must not match an empty cell.
TEST(TableCellLook, PaintsAsTabled) {
    const TableCase cases[] = {
        {"assigned", "ア", {{3, "ア"}}, CellPaint::Fuchsia, "ア"},
        {"held by entry 100", "ア", {{100, "ア"}}, CellPaint::Fuchsia, "ア"},
        {"held by two numbers", "ア", {{3, "ア"}, {9, "ア"}}, CellPaint::Fuchsia, "ア"},
        {"not assigned", "ア", {{3, "イ"}}, CellPaint::Grid, ""},
        {"empty cell, all entries empty", "", {}, CellPaint::Grid, ""},
        {"longer text matched on 2 bytes", "アイ", {{4, "ア"}}, CellPaint::Fuchsia, "ア"},
        {"longer text, its second character held", "アイ", {{4, "イ"}}, CellPaint::Grid, ""},
        {"one byte", "x", {{4, "x"}}, CellPaint::Fuchsia, "x"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        StoredGrid tbl(5, 20);
        tbl.setCell(1, 17, lit(c.cell));
        NumberTable t;
        for (const auto& [n, ch] : c.held) t.set(n, lit(ch));
        expectLook(tableCellLook(tbl, t, 1, 17), c.paint, lit(c.text));
    }
}

// The first user row lands in table row 15, so ア stands at both (0, 0) and (0, 15), and one entry
// marks both.
TEST(TableCellLook, MarksFollowTheTextsOfTheUserRowsNotWhereACharacterCameFrom) {
    PuzzleBoard p;
    fillCharTable(p.GrdTbl);
    p.GrdUsr.setCell(0, 0, lit("ア"));  // repeats a fixed character
    copyUserRows(p.GrdUsr, p.GrdTbl);
    p.state.NumTbl.set(8, lit("ア"));
    expectLook(tableCellLook(p.GrdTbl, p.state.NumTbl, 0, 0), CellPaint::Fuchsia, lit("ア"));
    expectLook(tableCellLook(p.GrdTbl, p.state.NumTbl, 0, 15), CellPaint::Fuchsia, lit("ア"));

    p.GrdUsr.setCell(0, 0, lit("ヵ"));
    // The table holds a copy of the user rows; without copying again, (0, 15) would still read ア
    // and stay marked.
    copyUserRows(p.GrdUsr, p.GrdTbl);
    expectLook(tableCellLook(p.GrdTbl, p.state.NumTbl, 0, 15), CellPaint::Grid, "");
    expectLook(tableCellLook(p.GrdTbl, p.state.NumTbl, 1, 12), CellPaint::Grid, "");  // a gap
}

// Pencil letters show where no real character is, apart from real ones; without pencil letters
// the looks are the plain ones.
TEST(CellLooksWithPencil, ShowThePencilLettersApart) {
    // A selected pencil letter is Lime just like a real character, so the paint cannot tell them
    // apart and the flag `pencilled` is checked separately.
    const struct {
        const char* name;
        const char* selNum;
        std::map<int, const char*> real, pencil;
        CellPaint paint;
        const char* text;
        bool pencilled;
    } cases[] = {
        {"no pencil letter: the plain look", "", {{5, "ア"}}, {}, CellPaint::Aqua, "ア", false},
        {"nothing at all", "", {}, {}, CellPaint::Grid, "", false},
        {"a pencil letter", "", {}, {{5, "イ"}}, CellPaint::Pencil, "イ", true},
        {"a pencil letter, selected", "5", {}, {{5, "イ"}}, CellPaint::Lime, "イ", true},
        {"selected without any", "5", {}, {}, CellPaint::Lime, " 5", false},
        {"a real character wins", "5", {{5, "ア"}}, {{5, "イ"}}, CellPaint::Lime, "ア", false},
        {"another number's pencil letter", "", {}, {{7, "イ"}}, CellPaint::Grid, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoredGrid num(3, 3);
        num.setCell(1, 1, "5");
        PuzzleState s;
        s.setSelNum(c.selNum);
        for (const auto& [n, ch] : c.real) s.NumTbl.set(n, lit(ch));
        for (const auto& [n, ch] : c.pencil) s.Pencil.set(n, lit(ch));
        const CellLook got = displayCellLookWithPencil(num, s, 1, 1);
        expectLook(got, c.paint, lit(c.text));
        EXPECT_EQ(got.pencil, c.pencilled);
    }
    // A black square and a cell that is no number stay as the grid drew them.
    StoredGrid num(2, 1);
    num.setCell(1, 0, "x");
    PuzzleState s;
    s.Pencil.set(1, lit("ア"));
    expectLook(displayCellLookWithPencil(num, s, 0, 0), CellPaint::Grid, "");
    expectLook(displayCellLookWithPencil(num, s, 1, 0), CellPaint::Grid, "");
}

// Real and pencil entries are looked up in one state: ア held for 3 is Fuchsia, イ pencilled for 4
// is Pencilled. The gap must match the empty entries of neither set.
TEST(CellLooksWithPencil, TheTableMarksPencilledCharactersApart) {
    PuzzleBoard p;
    fillCharTable(p.GrdTbl);
    p.state.NumTbl.set(3, lit("ア"));
    p.state.Pencil.set(4, lit("イ"));
    expectLook(tableCellLookWithPencil(p.GrdTbl, p.state, 0, 0), CellPaint::Fuchsia, lit("ア"));
    expectLook(tableCellLookWithPencil(p.GrdTbl, p.state, 1, 0), CellPaint::Pencilled, lit("イ"));
    expectLook(tableCellLookWithPencil(p.GrdTbl, p.state, 2, 0), CellPaint::Grid, "");
    expectLook(tableCellLookWithPencil(p.GrdTbl, p.state, 1, 12), CellPaint::Grid, "");  // a gap
}

}  // namespace
