#include <gtest/gtest.h>

#include <tuple>

#include "puzzle/input/answer_check.h"
#include "tests/puzzle/board_fixture.h"
#include "core/errors.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

enum class Verdict { Pass, Bad, ConvertError };

struct CheckCase {
    std::string text;
    Verdict verdict;
};

// One cell under test at (1, 1) among good numbers.
TEST(AnswerCheck, JudgesOneCellAsTabled) {
    const CheckCase cases[] = {
        {"1", Verdict::Pass},
        {"99", Verdict::Pass},
        // 1 to 9 written otherwise: read as the number where it is converted (a kana given to
        // 5 would fill them) but not the text 5 that selecting 5 looks for.
        {"05", Verdict::Bad},
        {"01", Verdict::Bad},
        {"09", Verdict::Bad},
        {" 5", Verdict::Bad},
        {"+5", Verdict::Bad},
        {"$A", Verdict::Bad},  // hex 10
        {"10", Verdict::Pass},
        {"50", Verdict::Pass},
        {"100", Verdict::Bad},
        {"0", Verdict::Bad},
        {"00", Verdict::Bad},
        {"1234", Verdict::Bad},  // checked text 123
        {"001", Verdict::Bad},   // checks as 1, but its number text 00 reads 0
        {"009", Verdict::Bad},
        {"010", Verdict::Bad},  // checks as 10, but its number text 01 reads 1
        {"055", Verdict::Bad},
        {"099", Verdict::Bad},
        {"+10", Verdict::Bad},  // checks as 10, number text +1 reads 1
        {"$1A", Verdict::Bad},  // checks as 26, number text $1 reads 1
        {"+9", Verdict::Bad},
        {"999", Verdict::Bad},
        {"7", Verdict::Pass},
        {"-5", Verdict::Bad},   // checks as -5: no puzzle number
        {"  5", Verdict::Bad},  // checks as 5, but its number text is two blanks
        {"-$1", Verdict::Bad},  // checks as -1, number text -$ is no integer
        {"5 ", Verdict::ConvertError},
        {"12" + lit("ア"), Verdict::ConvertError},
        {lit("＊"), Verdict::ConvertError},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE("cell text: '" + cp932::toUtf8(c.text) + "'");
        PuzzleBoard p;
        p.numbers({"1 2 3", "4 5 6", "7 8 9"});
        p.GrdNum.setCell(1, 1, c.text);
        int warnings = 0;
        const auto warn = [&] { ++warnings; };
        switch (c.verdict) {
        case Verdict::Pass:
            EXPECT_TRUE(checkNumbers(p.GrdNum, warn));
            EXPECT_EQ(warnings, 0);
            EXPECT_EQ(p.GrdNum.cell(1, 1), c.text);
            break;
        case Verdict::Bad:
            EXPECT_FALSE(checkNumbers(p.GrdNum, warn));
            EXPECT_EQ(warnings, 1);
            EXPECT_EQ(p.GrdNum.cell(1, 1), cp932::kBadMark);
            break;
        case Verdict::ConvertError:
            EXPECT_RAISES(checkNumbers(p.GrdNum, warn), ConvertError,
                          HasMessage("'" + c.text.substr(0, 3) + lit("' は整数ではありません")));
            EXPECT_EQ(warnings, 0);
            EXPECT_EQ(p.GrdNum.cell(1, 1), c.text);
            break;
        }
        EXPECT_EQ(p.GrdNum.cell(1, 2), "8");
    }
}

TEST(AnswerCheck, OneWarningPerColumnAndAStaleMarkStopsTheNextRun) {
    PuzzleBoard p;
    p.numbers({
        "1 2 3 4",
        "5 6 7 0",
        "100 8 9 10",
        "11 . 12 13",
        "14 15 . 16",
        "00 17 18 19",
    });
    std::vector<Text> atWarning;  // the bad cell's text when its box is shown
    const auto warn = [&] {
        atWarning.push_back(Text(p.GrdNum.cell(0, 2)) + "/" + Text(p.GrdNum.cell(3, 1)));
    };
    EXPECT_FALSE(checkNumbers(p.GrdNum, warn));

    ASSERT_EQ(atWarning.size(), 2u);
    EXPECT_EQ(atWarning[0], "100/0");  // the box comes before the mark
    EXPECT_EQ(p.GrdNum.cell(0, 2), cp932::kBadMark);
    EXPECT_EQ(p.GrdNum.cell(0, 5), "00");  // below the first bad cell of its column
    EXPECT_EQ(p.GrdNum.cell(3, 1), cp932::kBadMark);
    EXPECT_EQ(p.GrdNum.writes, (std::vector<Cell>{{0, 2}, {3, 1}}));

    // Pressed again without correcting: the mark in column 0 stops the scan before anything else.
    p.GrdNum.setCell(2, 0, "0");
    p.forget();
    atWarning.clear();
    EXPECT_RAISES(checkNumbers(p.GrdNum, warn), ConvertError,
                  HasMessage(lit("'＊' は整数ではありません")));
    EXPECT_TRUE(atWarning.empty());
    EXPECT_TRUE(p.GrdNum.writes.empty());
    EXPECT_EQ(p.GrdNum.cell(2, 0), "0");
}

// Runs are looked at a band of tiles at a time; what the check does must still come cell by cell
// in column order.
TEST(AnswerCheck, AGridOfManyTilesIsCheckedInColumnOrder) {
    PuzzleBoard p;
    p.manyNumbers(130, 140);
    for (const auto& [c, r, text] :
         {std::tuple{5, 70, "0"}, {5, 100, "100"}, {70, 3, "00"}, {129, 139, "123"}})
        p.GrdNum.setCell(c, r, text);
    p.forget();
    int warnings = 0;
    EXPECT_FALSE(checkNumbers(p.GrdNum, [&] { ++warnings; }));
    EXPECT_EQ(warnings, 3);
    EXPECT_EQ(p.GrdNum.writes, (std::vector<Cell>{{5, 70}, {70, 3}, {129, 139}}));
    EXPECT_EQ(p.GrdNum.cell(5, 100), "100");

    // Again, with a new bad cell before the first mark: it is marked, then the mark stops it.
    p.GrdNum.setCell(3, 64, "0");
    p.forget();
    warnings = 0;
    EXPECT_THROW(checkNumbers(p.GrdNum, [&] { ++warnings; }), ConvertError);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(p.GrdNum.writes, (std::vector<Cell>{{3, 64}}));
}

TEST(AnswerCheck, EmptyGridPassesAndCellsOutsideTheCountsAreNotChecked) {
    PuzzleBoard p;
    p.numbers({". . .", ". . ."});
    p.GrdNum.setCell(3, 0, "0");  // left behind by a smaller column count
    p.GrdNum.setCell(0, 2, "500");
    p.forget();
    int warnings = 0;
    EXPECT_TRUE(checkNumbers(p.GrdNum, [&] { ++warnings; }));
    EXPECT_EQ(warnings, 0);
    EXPECT_TRUE(p.GrdNum.writes.empty());
}

}  // namespace
