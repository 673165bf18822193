// The 候補 window in the real window: runs and words through the current cell, choosing a word
// or a number, ヒント and 解く, and the line shown without a word list.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <new>
#include <stdexcept>

#include "app/aids/candidates_window.h"
#include "app/aids/solving_aids.h"
#include "app/aids/word_list.h"
#include "core/errors.h"
#include "solver/words/dictionary.h"
#include "tests/app/aids/candidates_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

TEST_F(Candidates, F2ShowsTheRunsThroughTheCurrentCellAndFollowsIt) {
    CandidatesWindow* w = open(&words);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("候補"));
    EXPECT_FALSE(w->isModal());
    EXPECT_FALSE(w->status->isVisible());
    EXPECT_EQ(w->acrossPattern->text(), QStringLiteral("横: サ 2 3（2 語）"));
    EXPECT_EQ(texts(w->acrossWords),
              (QStringList{QStringLiteral("サカナ"), QStringLiteral("サクラ")}));
    EXPECT_EQ(w->downPattern->text(), QStringLiteral("縦: サ 4 6（2 語）"));

    clickCell(controls().GrdDsp, 2, 1);  // 5: no across run there
    EXPECT_EQ(w->acrossPattern->text(), QStringLiteral("横: なし"));
    EXPECT_EQ(w->downPattern->text(), QStringLiteral("縦: 3 5 7（3 語）"));  // サ is taken
    // Unassigned numbers first, each with its cells and its character.
    EXPECT_EQ(w->numbers->item(0)->text(), QStringLiteral("2　1 マス　―"));
    EXPECT_EQ(w->numbers->item(2)->text(), QStringLiteral("4　2 マス　―"));
    EXPECT_EQ(w->numbers->item(6)->text(), QStringLiteral("1　1 マス　サ"));
}

TEST_F(Candidates, ChoosingAWordAssignsItsKanaInOneUndoStep) {
    CandidatesWindow* w = open(&words);
    ASSERT_NE(w, nullptr);
    form->state.Saved = true;
    doubleClick(w->downWords, 1);  // サクラ
    EXPECT_EQ(form->state.NumTbl.at(4), lit("ク"));
    EXPECT_EQ(form->state.NumTbl.at(6), lit("ラ"));
    EXPECT_FALSE(form->state.Saved);
    EXPECT_EQ(w->downPattern->text(), QStringLiteral("縦: サ ク ラ（1 語）"));

    // Enter on the current item chooses as well: サカナ across takes カ... and ク stays with 4.
    w->acrossWords->setCurrentRow(0);
    QTest::keyClick(w->acrossWords, Qt::Key_Return);
    EXPECT_EQ(form->state.NumTbl.at(2), lit("カ"));
    EXPECT_EQ(form->state.NumTbl.at(3), lit("ナ"));

    undoKey();
    EXPECT_EQ(form->state.NumTbl.at(2), "");
    EXPECT_EQ(form->state.NumTbl.at(3), "");
    EXPECT_EQ(form->state.NumTbl.at(4), lit("ク"));
    undoKey();
    EXPECT_EQ(form->state.NumTbl.at(4), "");
    EXPECT_EQ(form->state.NumTbl.at(6), "");
    EXPECT_EQ(form->state.NumTbl.at(1), lit("サ"));
}

TEST_F(Candidates, ChoosingANumberSelectsACellOfIt) {
    CandidatesWindow* w = open(&words);
    ASSERT_NE(w, nullptr);
    const QList<QListWidgetItem*> seven =
        w->numbers->findItems(QStringLiteral("7　"), Qt::MatchStartsWith);
    ASSERT_EQ(seven.size(), 1);
    w->numbers->setCurrentItem(seven.front());
    QTest::keyClick(w->numbers, Qt::Key_Return);
    EXPECT_EQ(controls().GrdDsp->texts().col(), 2);
    EXPECT_EQ(controls().GrdDsp->texts().row(), 2);
    EXPECT_EQ(form->state.selNum(), "7");
    EXPECT_EQ(w->downPattern->text(), QStringLiteral("縦: 3 5 7（3 語）"));
}

TEST_F(Candidates, HintAndSolveProposeAndApplyOnlyWhenAsked) {
    CandidatesWindow* w = open(&words);
    ASSERT_NE(w, nullptr);
    press(w, w->allHintsButton);
    // Of the six numbers propagation forces, only 3 and 7 stay forced whichever one of their
    // runs might be missing from the list (2 stands in サカナ alone, 4 and 6 need サクラ).
    EXPECT_EQ(w->proposals->count(), 2);
    EXPECT_EQ(w->proposalInfo->text(), QStringLiteral("決まる数字 2、不明の列 0"));
    EXPECT_EQ(form->state.NumTbl.at(7), "");  // nothing applied yet
    const QList<QListWidgetItem*> seven =
        w->proposals->findItems(QStringLiteral("7 → ダ"), Qt::MatchStartsWith);
    ASSERT_EQ(seven.size(), 1);
    seven.front()->setSelected(true);
    QTest::mouseClick(w->applyChosen, Qt::LeftButton);
    EXPECT_EQ(form->state.NumTbl.at(7), lit("ダ"));
    EXPECT_EQ(form->state.NumTbl.at(6), "");

    press(w, w->solveButton);
    EXPECT_EQ(w->proposals->count(), 5);
    // The list's words make one answer only: it is sure of every number.
    EXPECT_EQ(texts(w->proposals),
              (QStringList{QStringLiteral("2 → カ（確か）"), QStringLiteral("3 → ナ（確か）"),
                           QStringLiteral("4 → ク（確か）"), QStringLiteral("5 → ミ（確か）"),
                           QStringLiteral("6 → ラ（確か）")}));
    EXPECT_TRUE(
        w->proposalInfo->text().startsWith(QStringLiteral("文字の決まった数字 7/7、不明の列 0、")));
    QTest::mouseClick(w->applyAll, Qt::LeftButton);
    const char* answer[] = {"", "サ", "カ", "ナ", "ク", "ミ", "ラ", "ダ"};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(form->state.NumTbl.at(n), lit(answer[n])) << n;
    EXPECT_EQ(controls().GrdDsp->texts().cell(2, 1), " 5");  // the display was rebuilt

    undoKey();  // the whole proposal was one step
    EXPECT_EQ(form->state.NumTbl.at(2), "");
    EXPECT_EQ(form->state.NumTbl.at(7), lit("ダ"));
}

// With ナギダ as common as ナミダ, nothing tells 5's kana: 解く proposes one, unsure of it, and is
// sure of the numbers that the crossing runs fix.
TEST_F(Candidates, SolveTellsWhichNumbersItIsUnsureOf) {
    words.add(*solver::wordFromUtf8("ナギダ"));
    CandidatesWindow* w = open(&words);
    ASSERT_NE(w, nullptr);
    press(w, w->solveButton);
    const QStringList shown = texts(w->proposals);
    ASSERT_EQ(shown.size(), 6);  // 2 to 7
    for (const QString& t : shown) {
        SCOPED_TRACE(t.toStdString());
        const bool five = t.startsWith(QStringLiteral("5 → "));
        EXPECT_TRUE(t.endsWith(five ? QStringLiteral("（不確か）") : QStringLiteral("（確か）")));
    }
}

// 解く on a 20 x 20 puzzle without a black square, with no word fitting any run: the 40 unknown
// runs are listed one a line, and the window keeps its size (their names in one line once made it
// four thousand pixels wide). Choosing one goes to the run's first cell.
TEST_F(Candidates, UnknownRunsAreListedWithoutWideningTheWindow) {
    form->cmdInpClick();
    enterSquarePuzzle(20);
    const solver::Dictionary none;
    CandidatesWindow* w = open(&none);
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    const QSize before = w->size();
    EXPECT_FALSE(w->unknownRuns->isVisible());

    press(w, w->solveButton);
    QApplication::processEvents();
    EXPECT_EQ(w->size(), before);
    // サ, given to 1 before, stays the one character.
    EXPECT_TRUE(w->proposalInfo->text().startsWith(
        QStringLiteral("文字の決まった数字 1/60、不明の列 40、")));
    EXPECT_TRUE(w->unknownRuns->isVisible());
    ASSERT_EQ(w->unknownRuns->count(), 40);
    const QList<QListWidgetItem*> run =
        w->unknownRuns->findItems(QStringLiteral("縦 1行5列"), Qt::MatchExactly);
    ASSERT_EQ(run.size(), 1);
    w->unknownRuns->setCurrentItem(run.front());
    QTest::keyClick(w->unknownRuns, Qt::Key_Return);
    EXPECT_EQ(controls().GrdDsp->texts().col(), 4);
    EXPECT_EQ(controls().GrdDsp->texts().row(), 0);
    EXPECT_EQ(form->state.selNum(), "29");

    press(w, w->hintButton);
    EXPECT_EQ(w->proposalInfo->text(), QStringLiteral("決まる数字 0、不明の列 40"));
    EXPECT_EQ(w->unknownRuns->count(), 40);
}

TEST_F(Candidates, WithoutAWordListOneLineSaysSoAndTheRunsStillShow) {
    CandidatesWindow* w = open(nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->status->isVisible());
    EXPECT_EQ(w->status->text(),
              QStringLiteral("単語リストが見つかりません（辞書の語は使えません）"));
    EXPECT_EQ(w->acrossPattern->text(), QStringLiteral("横: サ 2 3"));
    EXPECT_EQ(w->acrossWords->count(), 0);
    EXPECT_EQ(w->numbers->count(), 7);
    EXPECT_FALSE(w->hintButton->isEnabled());
    EXPECT_FALSE(w->solveButton->isEnabled());
}

// The user's words.txt a folder: said once in the status line, and the window works with the
// built list as before.
TEST_F(Candidates, AnUnreadableUserWordListIsSaidOnceAndTheWindowWorks) {
    QTemporaryDir files;
    const std::string built = files.filePath(QStringLiteral("words.vkd")).toStdString();
    const std::string user = files.filePath(QStringLiteral("words.txt")).toStdString();
    QFile f(QString::fromStdString(built));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const std::string bytes = words.serialize();
    f.write(bytes.data(), qint64(bytes.size()));
    f.close();
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(user)));
    const WordList list = loadWordList({built}, user);
    CandidatesWindow* w = open(list.usable(), list.notes);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->status->isVisible());
    EXPECT_EQ(w->status->text(),
              QString::fromStdString("自分の単語 " + user + " を読めません: フォルダです"));
    EXPECT_EQ(w->acrossPattern->text(), QStringLiteral("横: サ 2 3（2 語）"));
    clickCell(controls().GrdDsp, 2, 1);
    EXPECT_EQ(w->status->text().count(QStringLiteral("自分の単語")), 1);
    EXPECT_TRUE(prompter.boxes.empty());
}

// Whatever a command of the aids throws is reported by the window's one error report, in
// Japanese, and the window goes on.
TEST_F(Candidates, AnyExceptionOfACommandIsReportedAndTheWindowGoesOn) {
    const struct {
        std::function<void()> command;
        QString shown;
    } cases[] = {
        {[] { throw std::bad_alloc(); }, QStringLiteral("メモリが足りません。")},
        {[] { throw std::runtime_error("boom"); }, QStringLiteral("予期しないエラーです（boom）。")},
        {[] { throw 42; }, QStringLiteral("予期しないエラーです（?）。")},
        {[] { throw ConvertError("x"); }, QStringLiteral("'x' は整数ではありません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        prompter.boxes.clear();
        form->aids().command(c.command);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Critical);
        EXPECT_EQ(prompter.boxes[0].text, c.shown);
    }
    // The window's own handlers too: an open dialog that runs out of memory.
    prompter.boxes.clear();
    form->state.Saved = true;  // no close question before the dialog
    prompter.onDialog = [] { throw std::bad_alloc(); };
    QTest::mouseClick(controls().cmdLoad, Qt::LeftButton);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("メモリが足りません。"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Candidates, TheDisplayGridsMenuOpensItAndInputModeKeysDoNot) {
    form->aids().useWords(&words);
    const QPoint p = cellCenter(controls().GrdDsp, 1, 0);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, p,
                                controls().GrdDsp->viewport()->mapToGlobal(p));
    QApplication::sendEvent(controls().GrdDsp->viewport(), &menuEvent);
    QMenu* m = form->aids().menu();
    ASSERT_NE(m, nullptr);
    QAction* item = nullptr;
    for (QAction* a : m->actions())
        if (a->text() == QStringLiteral("候補...")) item = a;
    ASSERT_NE(item, nullptr);
    item->trigger();
    m->close();
    ASSERT_NE(form->aids().candidates(), nullptr);
    EXPECT_TRUE(form->aids().candidates()->isVisible());
    form->aids().candidates()->close();

    controls().cmdInp->click();
    controls().GrdNum->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_FALSE(form->aids().candidates()->isVisible());
}

}  // namespace
