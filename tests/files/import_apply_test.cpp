// An imported puzzle goes into the document as typing it would, and the helper's answer reads
// back as it was written.
#include <gtest/gtest.h>

#include <sstream>

#include "core/cp932.h"
#include "files/import_apply.h"
#include "files/memory_document.h"

namespace vekkura {
namespace {

// 2 rows x 3 columns: a black square at (1, 0), a white cell read as nothing at (2, 1).
ImportedPuzzle smallPuzzle() {
    ImportedPuzzle p;
    p.rows = 2;
    p.cols = 3;
    p.texts = {"12", "", "7", "3", "45", ""};
    p.black = {false, true, false, false, false, false};
    p.lowConfidence = {false, false, true, false, false, true};
    return p;
}

TEST(ImportApply, SetsCountsAndCellsAsTyping) {
    MemoryDocument doc;
    doc.state.Saved = true;
    doc.GrdNum.setCell(0, 0, "99");
    doc.GrdNum.setCell(1, 0, "5");   // becomes a black square
    doc.GrdNum.setCell(8, 8, "88");  // outside the new counts: kept, as when counts are typed
    applyImport(smallPuzzle(), doc);
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_EQ(doc.rowCntText(), "2");
    EXPECT_EQ(doc.colCntText(), "3");
    EXPECT_EQ(doc.GrdNum.rowCount(), 2);
    EXPECT_EQ(doc.GrdNum.colCount(), 3);
    EXPECT_EQ(doc.GrdDsp.rowCount(), 2);
    EXPECT_EQ(doc.GrdDsp.colCount(), 3);
    const char* want[2][3] = {{"12", "", "7"}, {"3", "45", ""}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(doc.GrdNum.cell(c, r), want[r][c]) << c << "," << r;
    EXPECT_EQ(doc.GrdNum.cell(8, 8), "88");
}

TEST(ImportApply, SameCountsStillMarkThePuzzleChanged) {
    MemoryDocument doc;  // 10 x 10
    ImportedPuzzle p;
    p.rows = p.cols = 10;
    p.texts.assign(100, "1");
    p.black.assign(100, false);
    p.lowConfidence.assign(100, false);
    doc.state.Saved = true;
    applyImport(p, doc);
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_EQ(doc.fieldChanges(), 0);
    EXPECT_EQ(doc.GrdNum.cell(9, 9), "1");
}

TEST(ImportApply, GivensGoToTheirNumbersAsATableClickWould) {
    MemoryDocument doc;
    doc.state.NumTbl.set(5, cp932::lit("ア"));  // given again below: taken from 5
    doc.state.NumTbl.set(7, cp932::lit("カ"));  // no given's: kept
    ImportedPuzzle p = smallPuzzle();
    p.givens = {{12, "ア", false}, {3, "イ", true}};
    applyImport(p, doc);
    EXPECT_EQ(doc.state.NumTbl.at(12), cp932::lit("ア"));
    EXPECT_EQ(doc.state.NumTbl.at(3), cp932::lit("イ"));
    EXPECT_EQ(doc.state.NumTbl.at(5), "");
    EXPECT_EQ(doc.state.NumTbl.at(7), cp932::lit("カ"));
    // The display shows the new cells (and with them the kana over their numbers).
    EXPECT_EQ(doc.GrdDsp.cell(0, 0), "12");
    EXPECT_EQ(doc.GrdDsp.cell(1, 0), cp932::lit("■"));
}

TEST(ImportApply, FiguresCountBlackNumberedAndUnsureCells) {
    const ImportedPuzzle p = smallPuzzle();
    EXPECT_EQ(p.numbered(), 4);
    EXPECT_EQ(p.blackSquares(), 1);
    EXPECT_EQ(p.lowConfidenceCount(), 2);
}

TEST(ImportCells, AnswerReadsBackAsWritten) {
    std::ostringstream out;
    writeCells(smallPuzzle(), out);
    EXPECT_EQ(out.str(), "2 3\n12\n#\n7 !\n3\n45\n !\n");
    std::istringstream in(out.str());
    ImportedPuzzle back;
    ASSERT_TRUE(readCells(in, back));
    const ImportedPuzzle p = smallPuzzle();
    EXPECT_EQ(back.rows, 2);
    EXPECT_EQ(back.cols, 3);
    EXPECT_EQ(back.texts, p.texts);
    EXPECT_EQ(back.black, p.black);
    EXPECT_EQ(back.lowConfidence, p.lowConfidence);
}

TEST(ImportCells, GivensFollowTheCellsAndReadBack) {
    ImportedPuzzle p = smallPuzzle();
    p.givens = {{12, "ア", false}, {3, "イ", true}};
    std::ostringstream out;
    writeCells(p, out);
    EXPECT_EQ(out.str(), "2 3\n12\n#\n7 !\n3\n45\n !\n= 12 ア\n= 3 イ !\n");
    // The lines after the givens are the helper's notes: left in the stream.
    std::istringstream in(out.str() + "a note\n");
    ImportedPuzzle back;
    ASSERT_TRUE(readCells(in, back));
    ASSERT_EQ(back.givens.size(), 2u);
    EXPECT_EQ(back.givens[0].number, 12);
    EXPECT_EQ(back.givens[0].kana, "ア");
    EXPECT_FALSE(back.givens[0].lowConfidence);
    EXPECT_EQ(back.givens[1].number, 3);
    EXPECT_EQ(back.givens[1].kana, "イ");
    EXPECT_TRUE(back.givens[1].lowConfidence);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "a note");
}

TEST(ImportCells, MalformedAnswersAreRefused) {
    const char* bad[] = {
        "",             // nothing
        "2 3\n1\n2\n",  // too few cells
        "1 1\n123\n",   // three digits
        "1 1\nA\n",     // no digits
        "0 5\n",        // no rows
        "1000 1\n",     // more rows than a field takes
        "x y\n",
        "1 1\n1\n= 0 ア\n",  // a given's number out of 1 to 99
        "1 1\n1\n= 100 ア\n",
        "1 1\n1\n= 1 AB\n",  // a given's kana is one double-byte character
        "1 1\n1\n= 1\n",     // no kana
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::istringstream in(text);
        ImportedPuzzle p;
        EXPECT_FALSE(readCells(in, p));
    }
}

}  // namespace
}  // namespace vekkura
