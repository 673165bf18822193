/*
 * Pins down the puzzle file format and how it is loaded and saved. A file is a run of values, each
 * ended by CR LF: the row and column counts, the number grid column by column, 25 user cells and
 * 100 answers. The tests build a MemoryDocument, write it and compare bytes, or feed bytes to the
 * reader and inspect the document. Grid cells are addressed column first, while the counts are
 * given rows first, so loops over i run to the column count. Reading checks the whole file before
 * it changes the document, and a failed save must leave the folder as it was; many checks rest on
 * these two rules.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/io/io_error.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "tests/files/test_support.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// The last string gets its CR LF too, so the result can be joined to further lines, and an empty
// string stands for an empty value.
std::string crlf(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

std::string repeatLine(const std::string& line, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\r\n";
    return out;
}

int countCrLf(const std::string& bytes) {
    int n = 0;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number for empty
    // bytes.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++n;
    return n;
}

// Rows come first here, as in the file, although cell addresses begin with the column.
void setCounts(MemoryDocument& d, const Text& rows, const Text& cols) {
    d.setRowCntText(rows);
    d.setColCntText(cols);
}

// Texts of every kind a cell may hold: empty, numbers, CP932, a lone LF, 255 bytes.
Text sampleText(int k) {
    // Seven kinds take turns: k = 8 falls in case 1 and gives "9", k = 4 gives 255 times 'E'. 255
    // bytes is the longest value the reader keeps, so each text can survive a round trip through a
    // grid cell.
    switch (k % 7) {
    case 0: return "";
    case 1: return std::to_string(k % 99 + 1);
    case 2: return cp932::lit("ア");
    case 3: return "a\nb";
    case 4: return Text(255, static_cast<char>('A' + k % 26));
    case 5: return "\x81\x5C";  // a second byte that reads as '\'
    default: return " " + std::to_string(k);
    }
}

class PuzzleFileTest : public TempDirTest {};

TEST_F(PuzzleFileTest, WhatIsWrittenIsReadBack) {
    MemoryDocument a;
    setCounts(a, "7", "4");
    // Seven rows by four columns: i runs over the columns and j over the rows, and i * 7 + j is
    // the cell's place in the number section.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 7; ++j) a.GrdNum.setCell(i, j, sampleText(i * 7 + j));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) a.GrdUsr.setCell(i, j, sampleText(3 * i + j + 1));
    for (int n = 1; n <= 100; ++n) a.state.NumTbl.set(n, sampleText(n));
    writePuzzleFile(path("a.VKR"), a);

    MemoryDocument b;
    readPuzzleFile(path("a.VKR"), b);
    EXPECT_EQ(b.rowCntText(), "7");
    EXPECT_EQ(b.colCntText(), "4");
    EXPECT_EQ(b.GrdNum.rowCount(), 7);
    EXPECT_EQ(b.GrdNum.colCount(), 4);
    EXPECT_EQ(b.GrdDsp.rowCount(), 7);
    EXPECT_EQ(b.GrdDsp.colCount(), 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 7; ++j)
            EXPECT_EQ(b.GrdNum.cell(i, j), a.GrdNum.cell(i, j)) << i << "," << j;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(b.GrdUsr.cell(i, j), a.GrdUsr.cell(i, j)) << i << "," << j;
    // Compared with what the first table holds, not with sampleText, since an answer may keep
    // fewer bytes than it was given.
    for (int n = 1; n <= 100; ++n) EXPECT_EQ(b.state.NumTbl.at(n), a.state.NumTbl.at(n)) << n;

    // Written again, the same bytes come out.
    writePuzzleFile(path("b.VKR"), b);
    EXPECT_EQ(readBytes(path("b.VKR")), readBytes(path("a.VKR")));
}

TEST_F(PuzzleFileTest, TenByTenFileHas227Lines) {
    MemoryDocument d;
    d.GrdNum.setCell(9, 9, "99");
    writePuzzleFile(path("t.VKR"), d);
    const std::string bytes = readBytes(path("t.VKR"));
    // 2 count lines, 10 * 10 numbers, 25 user cells and 100 answers make 227. Empty cells have
    // their line as well, so the number of lines depends on the counts alone.
    EXPECT_EQ(countCrLf(bytes), 227);
    EXPECT_EQ(bytes.size(), 227u * 2 + 2 + 2 + 2);  // "10" twice and "99"
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(PuzzleFileTest, TwoByThreeExampleByteForByte) {
    MemoryDocument d;
    setCounts(d, "2", "3");
    d.GrdNum.setCell(0, 0, "12");  // (0, 1) stays a black square
    d.GrdNum.setCell(1, 0, "3");
    d.GrdNum.setCell(1, 1, "4");
    d.GrdNum.setCell(2, 1, "5");
    // The grid can hold cells beyond its counts. The writer goes by the counts, so this one must
    // leave no trace in the bytes.
    d.GrdNum.setCell(5, 5, "77");  // outside the counts: not written
    d.GrdUsr.setCell(1, 0, cp932::lit("ア"));
    d.GrdUsr.setCell(0, 1, cp932::lit("イ"));
    d.state.NumTbl.set(1, cp932::lit("ウ"));
    d.state.NumTbl.set(100, cp932::lit("ン"));
    writePuzzleFile(path("e.VKR"), d);

    // The first lines are spelled out as raw bytes: 2, 3, 12 and an empty line for the black
    // square. They don't depend on the crlf helper, so a mistake there can't hide one in the
    // writer.
    std::string expected = "\x32\x0D\x0A\x33\x0D\x0A\x31\x32\x0D\x0A\x0D\x0A";
    // Column 1 holds 3 and 4, column 2 an empty cell and 5. Swapping rows and columns in the
    // writer would change this order.
    expected += crlf({"3", "4", "", "5"});
    // User cell (0, 1) is value 1 and cell (1, 0) is value 1 * 5 + 0 = 5, counted from 0. These
    // six lines and 19 empty ones make the 25 of the user grid.
    expected += crlf({"", cp932::lit("イ"), "", "", "", cp932::lit("ア")}) + repeatLine("", 19);
    expected += crlf({cp932::lit("ウ")}) + repeatLine("", 98) + crlf({cp932::lit("ン")});
    const std::string bytes = readBytes(path("e.VKR"));
    EXPECT_EQ(bytes, expected);
    // 2 counts + 2 * 3 numbers + 25 + 100 = 133 lines.
    EXPECT_EQ(countCrLf(bytes), 133);
}

// A file of many tiles and of several of the pieces it is written in, with texts of every length
// between the short ones: its bytes are each value and CR LF in file order, whichever way the
// file is written (a new file renamed over the old one, or the old one rewritten in place where
// it has a second name).
TEST_F(PuzzleFileTest, LargeFileByteForByte) {
    MemoryDocument d;
    setCounts(d, "300", "130");
    for (int i = 0; i < 130; ++i)
        for (int j = 0; j < 300; ++j) d.GrdNum.setCell(i, j, sampleText(i * 300 + j));
    // Its place is 7 * 300 + 3 = 2103, and 2103 % 7 = 3, so the cell held "a\nb" before. A cell
    // that was filled and then cleared must be written like one that was never set.
    d.GrdNum.setCell(7, 3, "");  // emptied again
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) d.GrdUsr.setCell(i, j, sampleText(i + j));
    for (int n = 1; n <= 100; ++n) d.state.NumTbl.set(n, sampleText(n));

    // Built from what the grids and the table hold, one value at a time, as a plain counterpart to
    // the writer's output in pieces.
    std::string expected = crlf({"300", "130"});
    for (int i = 0; i < 130; ++i)
        for (int j = 0; j < 300; ++j) expected += Text(d.GrdNum.cell(i, j)) + "\r\n";
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) expected += Text(d.GrdUsr.cell(i, j)) + "\r\n";
    for (int n = 1; n <= 100; ++n) expected += d.state.NumTbl.at(n) + "\r\n";
    // Guards the test itself: about 5,570 of the 39,000 cells hold 255 bytes, some 1.4 million
    // bytes. If the sample texts shrank, the file might fit one piece and the test would prove
    // less.
    ASSERT_GT(expected.size(), 1u << 20);  // several pieces

    // Where two megabytes first differ (their sizes, when one begins the other).
    const auto differ = [](const std::string& a, const std::string& b) {
        // The form with both ends stops at the shorter string. For equal strings the offset is the
        // full size; for a longer one with the same beginning it is too, which is why the sizes
        // are compared separately.
        return std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    };
    const auto same = static_cast<std::ptrdiff_t>(expected.size());
    std::string written;
    writePuzzle(d, [&written](std::string_view v) { written.append(v); });
    EXPECT_EQ(differ(written, expected), same);
    EXPECT_EQ(written.size(), expected.size());
    writePuzzleFile(path("new.VKR"), d);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files.
    EXPECT_TRUE(readBytes(path("new.VKR")) == written) << "a new file renamed over";
    // The old file has 5 MB, more than the new content, so a rewrite in place that forgot to cut
    // the file would leave a tail of 'x'.
    writeBytes(path("linked.VKR"), std::string(5u << 20, 'x'));  // longer: cut after
    ASSERT_EQ(::link(path("linked.VKR").c_str(), path("second.VKR").c_str()), 0);
    writePuzzleFile(path("linked.VKR"), d);
    // Read through the other name: had the save put a new file under linked.VKR, this name would
    // still lead to the old bytes.
    EXPECT_TRUE(readBytes(path("second.VKR")) == written) << "rewritten in place";
}

TEST_F(PuzzleFileTest, CountsBelowOneWriteNoNumberLines) {
    MemoryDocument d;
    setCounts(d, "0", "-3");
    d.GrdUsr.setCell(0, 0, "U");
    writePuzzleFile(path("z.VKR"), d);
    // The count texts are written as they stand, and the user grid follows at once. "U" is the
    // first of the 125 user and answer lines, which leaves 124 empty ones.
    EXPECT_EQ(readBytes(path("z.VKR")), crlf({"0", "-3", "U"}) + repeatLine("", 124));
}

// Convert means a count line that is no integer, Range an integer outside what a count may be. The
// reader reports them as ConvertError and RangeError.
enum class Fails { No, Convert, Range };

// One cell to check after a read. For an answer, col carries its number from 1 to 100 and row is
// not used.
struct CellIs {
    char grid;  // 'N' number grid, 'U' user grid, 'A' answer entry (col = n)
    int col, row;
    Text text;
};

// One input and the document expected after it. The texts are what the count fields show, which
// can differ from the line: " 10" is shown as "10". The grid counts can differ from both, since a
// count of 0 or less leaves the grid with 1. For a failing case all of them are the 10 x 10 of a
// new document.
struct ReadCase {
    const char* name;
    std::string bytes;
    Fails fails;
    Text rowText, colText;
    int rows, cols;  // GrdNum's counts afterwards (GrdDsp must agree)
    std::vector<CellIs> cells;
};

// Before each read: a 10 x 10 grid full of "9", a user character and an answer, so that both
// what a file overwrites and what it leaves alone show.
void prefill(MemoryDocument& d) {
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) d.GrdNum.setCell(i, j, "9");
    d.GrdUsr.setCell(0, 0, "X");
    d.state.NumTbl.set(1, "Y");
}

// Defined ahead of the table because the table's initializer copies it; objects at namespace scope
// in one file are initialized in the order they are written.
const std::string k300(300, 'a');

// clang-format off
const ReadCase kReadCases[] = {
    {"CR LF lines", crlf({"2", "1", "5", "6", "U"}), Fails::No, "2", "1", 2, 1,
     {{'N', 0, 0, "5"}, {'N', 0, 1, "6"}, {'U', 0, 0, "U"}, {'U', 0, 1, ""}, {'A', 1, 0, ""},
      {'N', 5, 5, "9"}}},
    {"LF alone is an ordinary byte", "2\n1\n5\n6\n", Fails::Convert, "10", "10", 10, 10,
     {{'N', 0, 0, "9"}, {'U', 0, 0, "X"}, {'A', 1, 0, "Y"}}},
    {"CR alone ends a line", "2\r1\r5\r6\rU\r", Fails::No, "2", "1", 2, 1,
     {{'N', 0, 0, "5"}, {'N', 0, 1, "6"}, {'U', 0, 0, "U"}}},
    {"LF after CR LF belongs to the next value", "1\r\n1\r\n\n5\r\n", Fails::No, "1", "1", 1, 1,
     {{'N', 0, 0, "\n5"}, {'U', 0, 0, ""}}},
    {"300-byte line cut at 255, rest skipped", crlf({"1", "1", k300, "U"}), Fails::No, "1", "1", 1, 1,
     {{'N', 0, 0, std::string(255, 'a')}, {'U', 0, 0, "U"}}},
    {"0x1A ends all content", "1\r\n2\r\n7\x1A" "8\r\n9\r\nU\r\n", Fails::No, "1", "2", 1, 2,
     {{'N', 0, 0, "7"}, {'N', 1, 0, ""}, {'U', 0, 0, ""}, {'A', 1, 0, ""}, {'N', 5, 5, "9"}}},
    {"0x1A right after a line end", "1\r\n1\r\n7\r\x1A" "U\r\n", Fails::No, "1", "1", 1, 1,
     {{'N', 0, 0, "7"}, {'U', 0, 0, ""}}},
    {"ends after line 2", crlf({"3", "4"}), Fails::No, "3", "4", 3, 4,
     {{'N', 0, 0, ""}, {'N', 3, 2, ""}, {'N', 4, 0, "9"}, {'N', 0, 3, "9"}, {'U', 0, 0, ""},
      {'A', 1, 0, ""}}},
    {"ends in the middle of a column", crlf({"3", "2", "1", "2", "3", "4"}), Fails::No, "3", "2", 3, 2,
     {{'N', 0, 2, "3"}, {'N', 1, 0, "4"}, {'N', 1, 1, ""}, {'N', 1, 2, ""}, {'N', 2, 0, "9"}}},
    {"count with a leading blank", crlf({" 10", "10"}), Fails::No, "10", "10", 10, 10,
     {{'N', 0, 0, ""}}},
    {"count with a trailing blank", crlf({"10 ", "10"}), Fails::Convert, "10", "10", 10, 10,
     {{'N', 0, 0, "9"}}},
    {"hexadecimal count", crlf({"$3", "1"}), Fails::No, "3", "1", 3, 1, {}},
    {"row count 0: users start at line 3", crlf({"0", "3", "U1", "U2"}), Fails::No, "0", "3", 1, 3,
     {{'U', 0, 0, "U1"}, {'U', 0, 1, "U2"}, {'N', 0, 0, "9"}}},
    {"negative column count", crlf({"4", "-2", "U1"}), Fails::No, "4", "-2", 4, 1,
     {{'U', 0, 0, "U1"}, {'N', 0, 0, "9"}}},
    {"answer of 3 bytes gives its first 2", crlf({"1", "1", "5"}) + repeatLine("", 25) + crlf({"abc"}),
     Fails::No, "1", "1", 1, 1, {{'A', 1, 0, "ab"}, {'A', 2, 0, ""}}},
    {"lines after the end are ignored",
     crlf({"1", "1", "5"}) + repeatLine("u", 25) + repeatLine("", 99) + crlf({"z", "extra", "more"}),
     Fails::No, "1", "1", 1, 1, {{'U', 4, 4, "u"}, {'A', 99, 0, ""}, {'A', 100, 0, "z"}}},
    {"bad column count: the rows are not set either", crlf({"3", "x"}), Fails::Convert, "10", "10", 10, 10,
     {{'N', 0, 0, "9"}}},
    {"empty file", "", Fails::Convert, "10", "10", 10, 10, {{'N', 0, 0, "9"}}},
    {"row count above 999 refused untouched", crlf({"1000", "5"}), Fails::Range, "10", "10", 10, 10,
     {{'N', 0, 0, "9"}}},
    {"column count above 999 refused with the rows", crlf({"999", "32768"}), Fails::Range, "10", "10",
     10, 10, {{'N', 0, 0, "9"}}},
    {"count whose value minus one is no 16-bit value", crlf({"-32768", "1"}), Fails::Range, "10",
     "10", 10, 10, {{'N', 0, 0, "9"}}},
    {"lowest count still accepted", crlf({"-32767", "1", "U"}), Fails::No, "-32767", "1", 1, 1,
     {{'U', 0, 0, "U"}}},
};
// clang-format on

// In memory: the line rules need no disk.
// In one piece, and a byte at a time, so that every line end also falls between two pieces.
TEST(PuzzleFileRead, FollowsTheLineRules) {
    for (const bool byteByByte : {false, true})
        for (const ReadCase& c : kReadCases) {
            SCOPED_TRACE(std::string(c.name) + (byteByByte ? ", a byte at a time" : ""));
            MemoryDocument d;
            prefill(d);
            // Stays at No when the read returns normally. Any other kind of exception isn't caught
            // below and fails the test.
            Fails got = Fails::No;
            try {
                // The lambda holds this by reference, so it has to be declared before the source
                // and outlive it. At the end of the bytes substr gives an empty piece, which tells
                // the source to stop. One more call would start past the end, and substr would
                // throw std::out_of_range.
                std::size_t at = 0;
                LineSource lines =
                    byteByByte
                        ? LineSource([&] { return std::string_view(c.bytes).substr(at++, 1); })
                        : LineSource(c.bytes);
                readPuzzle(lines, d);
            } catch (const ConvertError&) {
                got = Fails::Convert;
            } catch (const RangeError&) {
                got = Fails::Range;
            }
            EXPECT_EQ(got, c.fails);
            // An error in the second count line must not leave the first one applied. The case
            // with "3" and "x" would show a row count of 3 if the fields were set line by line.
            if (got != Fails::No) {  // read whole first: nothing at all has changed
                EXPECT_EQ(d.fieldChanges(), 0);
                EXPECT_EQ(d.GrdUsr.cell(0, 0), "X");
                EXPECT_EQ(d.state.NumTbl.at(1), "Y");
            }
            EXPECT_EQ(d.rowCntText(), c.rowText);
            EXPECT_EQ(d.colCntText(), c.colText);
            // The display grid must follow the number grid, also where a count below 1 gives a
            // grid of 1.
            EXPECT_EQ(d.GrdNum.rowCount(), c.rows);
            EXPECT_EQ(d.GrdNum.colCount(), c.cols);
            EXPECT_EQ(d.GrdDsp.rowCount(), c.rows);
            EXPECT_EQ(d.GrdDsp.colCount(), c.cols);
            for (const CellIs& e : c.cells) {
                SCOPED_TRACE(std::string(1, e.grid) + " " + std::to_string(e.col) + "," +
                             std::to_string(e.row));
                const std::string_view got = e.grid == 'N'   ? d.GrdNum.cell(e.col, e.row)
                                             : e.grid == 'U' ? d.GrdUsr.cell(e.col, e.row)
                                                             : d.state.NumTbl.at(e.col);
                EXPECT_EQ(got, e.text);
            }
        }
}

// Runs of 64 rows, long texts between them and an end anywhere: every cell the file holds goes in,
// every later cell of the section is emptied, and cells outside it stay.
TEST(PuzzleFileRead, SectionsEndingAnywhereAcrossTiles) {
    // 130 rows are two runs of 64 and a rest of 2, so a column ends in the middle of a run and the
    // next one starts there in the file.
    constexpr int kRows = 130, kCols = 3;
    // Long values turn up at i = 5, 42, 79 and so on, which breaks the runs of short ones at
    // changing places.
    const auto value = [](long long i) {
        return i % 37 == 5 ? "long" + std::to_string(i) : std::to_string(i % 99 + 1);
    };
    // The ends lie on both sides of the first run (63 to 65), around the end of the first column
    // (129 to 131 would be the next start; 130 is exactly full), inside column 1 (200), one value
    // short of the section (389) and at its full 390.
    for (const long long held : {0LL, 1LL, 63LL, 64LL, 65LL, 129LL, 130LL, 200LL, 389LL, 390LL}) {
        SCOPED_TRACE(held);
        std::string bytes = crlf({std::to_string(kRows), std::to_string(kCols)});
        for (long long i = 0; i < held; ++i) bytes += value(i) + "\r\n";
        MemoryDocument d;
        // One column and one row more than the file covers, so that cells just outside the section
        // are filled and any spill over the edge shows.
        for (int c = 0; c <= kCols; ++c)
            for (int r = 0; r <= kRows; ++r) d.GrdNum.setCell(c, r, "9");
        LineSource lines(bytes);
        readPuzzle(lines, d);
        for (int c = 0; c <= kCols; ++c)
            for (int r = 0; r <= kRows; ++r) {
                // The cell's place in the file. With 200 values held, column 1 row 69 is value 199
                // and still present; row 70 is value 200 and must be empty.
                const long long i = static_cast<long long>(c) * kRows + r;
                const std::string want =
                    c == kCols || r == kRows ? "9" : i < held ? value(i) : "";
                // ASSERT ends the test at the first wrong cell instead of reporting up to 4 * 131
                // = 524 of them.
                ASSERT_EQ(d.GrdNum.cell(c, r), want) << c << "," << r;
            }
    }
}

TEST_F(PuzzleFileTest, ConversionErrorNamesTheText) {
    writeBytes(path("b.VKR"), crlf({"10 ", "10"}));
    MemoryDocument d;
    // The message quotes the line with its trailing blank, which is the very thing that makes it
    // no integer.
    EXPECT_RAISES(readPuzzleFile(path("b.VKR"), d), ConvertError,
                  HasMessage(cp932::lit("'10 ' は整数ではありません")));
}

// The two codes tell a missing file in an existing folder from a folder that is missing itself.
// Neither may touch a field.
TEST_F(PuzzleFileTest, MissingFileIsCode2AndMissingFolderCode3) {
    const struct {
        const char* name;
        int code;
        const char* message;
    } cases[] = {
        {"none.VKR", 2, "ファイルが見つかりません"},
        {"nowhere/none.VKR", 3, "不正なファイル名です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDocument d;
        EXPECT_RAISES(readPuzzleFile(path(c.name), d), InOutError, HasCode(c.code),
                      HasMessage(cp932::lit(c.message)));
        EXPECT_EQ(d.fieldChanges(), 0);
    }
}

TEST_F(PuzzleFileTest, OnlyPlainFilesAreRead) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(path("dir.VKR").c_str(), 0700), 0);
    const struct {
        std::string target;
        int code;
    } cases[] = {{"/dev/zero", 5}, {path("fifo"), 5}, {path("dir.VKR"), 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        MemoryDocument d;
        // A FIFO without a writer must not block here.
        EXPECT_RAISES(readPuzzleFile(c.target, d), InOutError, HasCode(c.code));
        EXPECT_EQ(d.fieldChanges(), 0);
    }
}

TEST_F(PuzzleFileTest, SavedChangesOnlyThroughTheFields) {
    writeBytes(path("same.VKR"), crlf({"10", "10"}));
    writeBytes(path("other.VKR"), crlf({"12", "10"}));
    MemoryDocument d;
    d.state.Saved = true;
    readPuzzleFile(path("same.VKR"), d);
    // The counts in the file equal those shown, so no field changes and Saved stays set, although
    // the cells were read anew. The second file has 12 rows; that changes a field, and the change
    // clears Saved.
    EXPECT_TRUE(d.state.Saved);
    EXPECT_EQ(d.fieldChanges(), 0);
    readPuzzleFile(path("other.VKR"), d);
    EXPECT_FALSE(d.state.Saved);
    EXPECT_EQ(d.GrdNum.rowCount(), 12);
}

// A rows field that shows "2" whatever it is given.
class StubbornRows : public MemoryDocument {
public:
    void setRowCntText(const Text&) override { MemoryDocument::setRowCntText("2"); }
};

// The file is read whole before any field is told: its section follows its own count lines,
// which is what the fields show once they have applied them.
TEST_F(PuzzleFileTest, NumberSectionFollowsTheCountLines) {
    // Three values belong to the number section. A reader that asked the field for its count would
    // take two, and "c" would end up in the first user cell in place of "U".
    writeBytes(path("f.VKR"), crlf({"3", "1", "a", "b", "c", "U"}));
    StubbornRows d;
    readPuzzleFile(path("f.VKR"), d);
    EXPECT_EQ(d.rowCntText(), "2");
    EXPECT_EQ(d.GrdNum.rowCount(), 3);  // the grids take the line's value
    EXPECT_EQ(d.GrdNum.cell(0, 0), "a");
    EXPECT_EQ(d.GrdNum.cell(0, 1), "b");
    EXPECT_EQ(d.GrdNum.cell(0, 2), "c");
    EXPECT_EQ(d.GrdUsr.cell(0, 0), "U");
}

TEST_F(PuzzleFileTest, ReadingSkipsNoCellsOfTheSection) {
    // Counts equal to the fields, yet every number line is taken.
    writeBytes(path("n.VKR"), crlf({"2", "2", "1", "2", "3", "4"}));
    MemoryDocument d;
    setCounts(d, "2", "2");
    readPuzzleFile(path("n.VKR"), d);
    EXPECT_EQ(d.GrdNum.cell(0, 0), "1");
    EXPECT_EQ(d.GrdNum.cell(0, 1), "2");
    EXPECT_EQ(d.GrdNum.cell(1, 0), "3");
    EXPECT_EQ(d.GrdNum.cell(1, 1), "4");
}

// How long it takes is measured in bench/.
TEST_F(PuzzleFileTest, HugeCountsInAShortFileClearOnlyWhatTheGridHolds) {
    writeBytes(path("h.VKR"), crlf({"999", "999", "5"}));
    MemoryDocument d;
    prefill(d);
    // A cell in the far corner, in a different tile from the prefilled block. These two tiles are
    // all the grid holds before the read.
    d.GrdNum.setCell(998, 998, "9");
    readPuzzleFile(path("h.VKR"), d);
    EXPECT_EQ(d.GrdNum.rowCount(), 999);
    EXPECT_EQ(d.GrdNum.colCount(), 999);
    EXPECT_EQ(d.GrdNum.cell(0, 0), "5");
    // Of the 998,001 cells the counts announce, the file gives one. The rest must read as empty,
    // including those that held "9", without tiles being made for them.
    EXPECT_EQ(d.GrdNum.cell(0, 1), "");
    EXPECT_EQ(d.GrdNum.cell(998, 998), "");
    EXPECT_EQ(d.GrdNum.cell(999, 999), "");
    // Only the tiles written before: the empty rest costs nothing.
    EXPECT_LE(d.GrdNum.store().tileCount(), 2u);
}

TEST_F(PuzzleFileTest, FullSizeFileRoundTrips) {
    MemoryDocument a;
    // 999 is the highest count the reader accepts, so the number section alone has 998,001 lines.
    setCounts(a, "999", "999");
    for (int i = 0; i < 999; ++i)
        for (int j = 0; j < 999; ++j)
            if ((i + j) % 3) a.GrdNum.setCell(i, j, std::to_string((i * 31 + j) % 99 + 1));
    writePuzzleFile(path("big.VKR"), a);
    MemoryDocument b;
    readPuzzleFile(path("big.VKR"), b);
    EXPECT_EQ(b.GrdNum.cell(998, 997), a.GrdNum.cell(998, 997));
    EXPECT_EQ(b.GrdNum.cell(500, 1), a.GrdNum.cell(500, 1));
    EXPECT_EQ(b.GrdNum.cell(0, 0), "");
}

TEST_F(PuzzleFileTest, MegabytesWithoutALineEndGiveOneCutValue) {
    const std::string junk(16 << 20, 'x');
    writeBytes(path("l.VKR"), crlf({"1", "1"}) + junk);
    MemoryDocument d;
    readPuzzleFile(path("l.VKR"), d);
    // The value keeps its first 255 bytes and the rest of the line is skipped to the end of the
    // file, so nothing is left over for the user cells.
    EXPECT_EQ(d.GrdNum.cell(0, 0), std::string(255, 'x'));
    EXPECT_EQ(d.GrdUsr.cell(0, 0), "");

    // The same as a count line: cut, then refused as no integer, with the field untouched.
    writeBytes(path("c.VKR"), std::string(8 << 20, '1'));
    MemoryDocument e;
    EXPECT_RAISES(readPuzzleFile(path("c.VKR"), e), ConvertError,
                  HasMessage("'" + std::string(255, '1') + cp932::lit("' は整数ではありません")));
    EXPECT_EQ(e.rowCntText(), "10");
}

TEST_F(PuzzleFileTest, BadCountIsFoundBeforeAnyFileIsTouched) {
    const struct {
        const char* rows;
        const char* cols;
        bool convert;  // else a range error
    } cases[] = {
        {"abc", "10", true}, {"10", "", true}, {"1000", "10", false}, {"10", "-32768", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " x " + c.cols);
        MemoryDocument d;
        setCounts(d, c.rows, c.cols);
        // The field must keep the bad text as it was given; otherwise the writer would meet a
        // valid count and the checks below would test nothing.
        ASSERT_EQ(d.rowCntText(), c.rows);
        // 1000 is above the limit of 999, and -32768 minus one falls below the 16-bit range. The
        // same limits hold when a file is read.
        if (c.convert) EXPECT_THROW(writePuzzleFile(path("new.VKR"), d), ConvertError);
        else EXPECT_THROW(writePuzzleFile(path("new.VKR"), d), RangeError);
        EXPECT_FALSE(exists(path("new.VKR")));
        EXPECT_EQ(entryCount(), 0);

        writeBytes(path("old.VKR"), "old bytes");
        // With a file already there the counts must still be checked before it is opened for
        // writing, or it would be lost to a save that can't succeed.
        EXPECT_THROW(writePuzzleFile(path("old.VKR"), d), AppError);
        EXPECT_EQ(readBytes(path("old.VKR")), "old bytes");
        ::unlink(path("old.VKR").c_str());
    }
}

TEST_F(PuzzleFileTest, ReadOnlyTargetIsRefusedUntouched) {
    writeBytes(path("ro.VKR"), "old bytes");
    ASSERT_EQ(::chmod(path("ro.VKR").c_str(), 0444), 0);
    MemoryDocument d;
    // The folder itself could take a new file, so replacing by rename alone would get past the
    // mode. The save has to respect the file's own permissions.
    EXPECT_RAISES(writePuzzleFile(path("ro.VKR"), d), InOutError, HasCode(5),
                  HasMessage(cp932::lit("ファイルへのアクセスが拒否されました")));
    EXPECT_EQ(readBytes(path("ro.VKR")), "old bytes");
    EXPECT_EQ(modeOf(path("ro.VKR")), 0444u);
    EXPECT_EQ(entryCount(), 1);
}

TEST_F(PuzzleFileTest, ReplacedFileKeepsItsPermissions) {
    writeBytes(path("p.VKR"), "old bytes");
    ASSERT_EQ(::chmod(path("p.VKR").c_str(), 0640), 0);
    MemoryDocument d;
    writePuzzleFile(path("p.VKR"), d);
    // The mode comes from the file being replaced, not from the umask.
    EXPECT_EQ(modeOf(path("p.VKR")), 0640u);
    EXPECT_EQ(countCrLf(readBytes(path("p.VKR"))), 227);
    EXPECT_EQ(entryCount(), 1);

    // The umask belongs to the whole process, so it is put back right after the save and before
    // any check. A new file asks for 0666, and 0666 without 022 is 0644.
    const mode_t old = ::umask(022);
    writePuzzleFile(path("fresh.VKR"), d);
    ::umask(old);
    EXPECT_EQ(modeOf(path("fresh.VKR")), 0644u);
}

TEST_F(PuzzleFileTest, SymbolicLinkStaysALink) {
    writeBytes(path("real.VKR"), "old bytes");
    ASSERT_EQ(::symlink(path("real.VKR").c_str(), path("link.VKR").c_str()), 0);
    MemoryDocument d;
    writePuzzleFile(path("link.VKR"), d);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report a regular file even with the
    // link intact.
    ASSERT_EQ(::lstat(path("link.VKR").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(countCrLf(readBytes(path("real.VKR"))), 227);
}

TEST_F(PuzzleFileTest, WriteFailuresCarryTheirCodes) {
    writeBytes(path("plain"), "x");
    ASSERT_EQ(::mkdir(path("folder.VKR").c_str(), 0755), 0);
    const struct {
        const char* name;
        std::string target;
        int code;
    } cases[] = {
        {"missing folder", path("nowhere/a.VKR"), 3},
        {"a file taken for a folder", path("plain/a.VKR"), 3},
        {"a folder as the target", path("folder.VKR"), 5},
    };
    MemoryDocument d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document has valid counts, so the error can come from the target alone. A path
        // through a plain file counts as a missing folder, code 3.
        EXPECT_RAISES(writePuzzleFile(c.target, d), InOutError, HasCode(c.code));
    }
    EXPECT_EQ(entryCount(), 2);
}

TEST_F(PuzzleFileTest, DiskFullLeavesTheOldFile) {
    const std::string old = crlf({"old", "file"});
    writeBytes(path("full.VKR"), old);
    MemoryDocument d;
    // 3,600 numbers at 4 bytes each, 8 bytes of counts and 125 empty lines make 14,658 bytes, well
    // beyond the 4,096 allowed below. The write therefore fails partway through.
    setCounts(d, "60", "60");
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) d.GrdNum.setCell(i, j, "12");
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.ok());
        EXPECT_RAISES(writePuzzleFile(path("full.VKR"), d), InOutError, HasCode(101),
                      HasMessage(cp932::lit("ディスクがいっぱいです")));
    }
    // The old bytes must be whole and the partly written temporary file gone.
    EXPECT_EQ(readBytes(path("full.VKR")), old);
    EXPECT_EQ(entryCount(), 1);
}

}  // namespace
