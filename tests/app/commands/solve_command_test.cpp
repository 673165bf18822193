// vekkura --solve: the puzzle file written with the kana found, the figures, the exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

#include "app/commands/solve_command.h"
#include "core/cp932.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "puzzle/char_table.h"
#include "tests/files/test_support.h"

using namespace vekkura;

namespace {

// サ カ ナ / ク ■ ミ / ラ ク ダ, with サ given and an empty user row.
void squarePuzzle(MemoryDocument& doc) {
    fillCharTable(doc.GrdTbl);
    doc.setRowCntText("3");
    doc.setColCntText("3");
    const char* rows[3][3] = {{"1", "2", "3"}, {"4", "", "5"}, {"6", "4", "7"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) doc.GrdNum.setCell(c, r, rows[r][c]);
    doc.GrdUsr.setCell(0, 0, cp932::lit("★"));
    doc.state.NumTbl.set(1, cp932::lit("サ"));
    doc.state.NumTbl.set(100, cp932::lit("ヲ"));  // kept as it is, though no number reaches it
}

WordList squareWords(bool withNamida) {
    WordList list;
    list.found = true;
    for (const char* w : {"サカナ", "サクラ", "ナミダ", "ラクダ", "イルカ"})
        if (withNamida || std::string(w) != "ナミダ") list.words.add(*solver::wordFromUtf8(w));
    return list;
}

class SolveCommand : public vekkura::testing::TempDirTest {
protected:
    int run(const std::string& in, const WordList& words) {
        std::ostringstream o, e;
        const int code = solveCommand(in, path("out.VKR"), words, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    std::string out, err;
};

TEST_F(SolveCommand, WritesThePuzzleWithTheKanaFoundByteForByte) {
    MemoryDocument doc;
    squarePuzzle(doc);
    writePuzzleFile(path("in.VKR"), doc);
    const WordList words = squareWords(true);
    EXPECT_EQ(run(path("in.VKR"), words), 0);

    // What the window would save after clicking the same kana in.
    const char* answer[] = {"", "サ", "カ", "ナ", "ク", "ミ", "ラ", "ダ"};
    for (int n = 2; n <= 7; ++n) doc.state.NumTbl.set(n, cp932::lit(answer[n]));
    writePuzzleFile(path("want.VKR"), doc);
    EXPECT_EQ(vekkura::testing::readBytes(path("out.VKR")),
              vekkura::testing::readBytes(path("want.VKR")));
    EXPECT_EQ(out.substr(0, out.find("、")), "文字の決まった数字 7/7");
    EXPECT_NE(out.find("語になった列 4/4、不明の列 0、"), std::string::npos) << out;
    EXPECT_EQ(err, "");
}

// Pencil letters are guesses: the search does not take them as given, a number it solves keeps
// none, and the notes go on into the file written.
TEST_F(SolveCommand, PencilLettersAreUnknownAndASolvedNumberKeepsNone) {
    MemoryDocument doc;
    squarePuzzle(doc);
    doc.state.Pencil.set(2, cp932::lit("イ"));  // wrong: 2 is カ
    doc.state.Keyword.mark(0, {2, 2});
    writePuzzleFile(path("in.VKR"), doc);
    const WordList words = squareWords(true);
    EXPECT_EQ(run(path("in.VKR"), words), 0);
    MemoryDocument back;
    readPuzzleFile(path("out.VKR"), back);
    EXPECT_EQ(back.state.NumTbl.at(2), cp932::lit("カ"));
    EXPECT_TRUE(back.state.Pencil.empty());
    EXPECT_EQ(back.state.Keyword, doc.state.Keyword);
}

TEST_F(SolveCommand, APartialResultKeepsWhatItFoundAndExitsWithOne) {
    MemoryDocument doc;
    squarePuzzle(doc);
    writePuzzleFile(path("in.VKR"), doc);
    const WordList words = squareWords(false);
    EXPECT_EQ(run(path("in.VKR"), words), 1);
    MemoryDocument back;
    readPuzzleFile(path("out.VKR"), back);
    EXPECT_EQ(back.state.NumTbl.at(1), cp932::lit("サ"));
    EXPECT_EQ(back.state.NumTbl.at(7), cp932::lit("ダ"));
    EXPECT_EQ(back.state.NumTbl.at(5), "");  // only in the run whose word is missing
    EXPECT_NE(out.find("6/7"), std::string::npos) << out;
    EXPECT_NE(out.find("不明の列 1"), std::string::npos) << out;

    // With no word list at all nothing is found, and it says why.
    EXPECT_EQ(run(path("in.VKR"), loadWordList({path("none.vkd")}, "")), 1);
    EXPECT_EQ(err, "単語リストが見つかりません（辞書の語は使えません）\n");
}

// Word lists that are no plain files are said to be unreadable, and the search goes on with the
// words there are: the command neither aborts nor waits for a writer of the FIFO.
TEST_F(SolveCommand, AWordListThatIsAFolderOrAFifoIsReportedAndTheSearchGoesOn) {
    MemoryDocument doc;
    squarePuzzle(doc);
    writePuzzleFile(path("in.VKR"), doc);
    ASSERT_EQ(::mkdir(path("words.vkd").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(path("words.txt").c_str(), 0600), 0);
    EXPECT_EQ(run(path("in.VKR"), loadWordList({path("words.vkd")}, path("words.txt"))), 1);
    EXPECT_EQ(err, "単語リスト " + path("words.vkd") +
                       " を読めません: フォルダです（辞書の語は使えません）\n"
                       "自分の単語 " + path("words.txt") + " を読めません: 通常のファイルではありません\n");
    EXPECT_NE(out.find("文字の決まった数字 1/7"), std::string::npos) << out;
    EXPECT_TRUE(vekkura::testing::exists(path("out.VKR")));
}

TEST_F(SolveCommand, ABadFileGivesTheWindowsMessageAndExitsWithTwo) {
    const WordList words = squareWords(true);
    EXPECT_EQ(run(path("missing.VKR"), words), 2);
    EXPECT_FALSE(vekkura::testing::exists(path("out.VKR")));
    EXPECT_NE(err.find("。\n"), std::string::npos) << err;

    // A number the display cannot show: the same conversion error as 読込 reports.
    vekkura::testing::writeBytes(path("bad.VKR"), "1\r\n1\r\nx\r\n");
    EXPECT_EQ(run(path("bad.VKR"), words), 2);
    EXPECT_EQ(err, "'x' は整数ではありません。\n");
    EXPECT_EQ(out, "");
}

}  // namespace
