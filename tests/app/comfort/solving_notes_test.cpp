// Pencil letters, the keyword's cells, 完成 and the frames round runs that spell no word, in the
// window: by Shift+click and the right-click menus, drawn apart, undone step by step.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "app/aids/candidates_window.h"
#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

class SolvingNotes : public SquareTest {
protected:
    void SetUp() override {
        SquareTest::SetUp();
        form->aids().useWords(&words);
    }
    void shiftClick(ui::StringGrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          cellCenter(g, col, row));
    }
    void undoKey() {
        controls().GrdDsp->setFocus();
        QApplication::processEvents();
        QTest::keyClick(controls().GrdDsp, Qt::Key_Z, Qt::ControlModifier);
    }
    // The pixels of a shown cell that pass `test`.
    static int count(const QImage& cell, const std::function<bool(QColor)>& test) {
        int n = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) n += test(cell.pixelColor(x, y));
        return n;
    }
    static bool grey(QColor c) {
        return c.red() == c.green() && c.green() == c.blue() && c.red() > 60 && c.red() < 200;
    }
    static bool red(QColor c) { return c == QColor(220, 0, 0); }
    static bool blue(QColor c) { return c.blue() > 100 && c.red() < 80 && c.green() < 80; }
    static void trigger(QMenu* m, const char* text) {
        QAction* a = item(m, text);
        ASSERT_NE(a, nullptr) << text;
        ASSERT_TRUE(a->isEnabled()) << text;
        a->trigger();
        m->close();  // as a chosen item does; an open menu would take the keys
        QApplication::processEvents();
    }
    // Cells: (1, 0) is 2, (2, 0) is 3, (1, 1) a black square, (0, 2) is 6, (2, 2) is 7. Table:
    // カ (0, 1), キ (1, 1), ナ (0, 7), ゴ (4, 2).
};

TEST_F(SolvingNotes, ShiftClickPencilsInAndItIsDrawnApart) {
    clickCell(controls().GrdDsp, 1, 0);   // 2
    shiftClick(controls().GrdTbl, 1, 1);  // キ, in pencil
    EXPECT_EQ(form->state.Pencil.at(2), lit("キ"));
    EXPECT_EQ(form->state.NumTbl.at(2), "");
    EXPECT_FALSE(form->state.Saved);
    clickCell(controls().GrdDsp, 2, 0);  // select 3: 2's cells are no longer lime

    // Grey on white in the display, pale in the table; a real character is black on aqua.
    const QImage pencilled = shownCell(controls().GrdDsp, 1, 0);
    EXPECT_GT(count(pencilled, grey), 5);
    EXPECT_GT(count(pencilled, [](QColor c) { return c == QColor(Qt::white); }), 100);
    EXPECT_EQ(count(shownCell(controls().GrdTbl, 1, 1),
                    [](QColor c) { return c == QColor(255, 190, 255); }) > 50,
              true);
    const QImage real = shownCell(controls().GrdDsp, 0, 0);  // サ
    EXPECT_EQ(count(real, grey), 0);

    // A plain click makes it real; the pencil letter goes.
    clickCell(controls().GrdDsp, 1, 0);
    clickCell(controls().GrdTbl, 0, 1);  // カ
    EXPECT_EQ(form->state.NumTbl.at(2), lit("カ"));
    EXPECT_TRUE(form->state.Pencil.empty());
    undoKey();
    EXPECT_EQ(form->state.Pencil.at(2), lit("キ"));
    EXPECT_EQ(form->state.NumTbl.at(2), "");
    undoKey();
    EXPECT_TRUE(form->state.Pencil.empty());
}

TEST_F(SolvingNotes, TheMenusPencilInConfirmAndErase) {
    clickCell(controls().GrdDsp, 2, 0);                            // 3
    trigger(rightClick(controls().GrdTbl, 0, 7), "鉛筆で入れる");  // ナ
    EXPECT_EQ(form->state.Pencil.at(3), lit("ナ"));
    clickCell(controls().GrdDsp, 2, 2);                            // 7
    trigger(rightClick(controls().GrdTbl, 4, 2), "鉛筆で入れる");  // ゴ
    EXPECT_EQ(form->state.Pencil.at(7), lit("ゴ"));

    trigger(rightClick(controls().GrdDsp, 0, 0), "鉛筆の文字を確定");
    EXPECT_EQ(form->state.NumTbl.at(3), lit("ナ"));
    EXPECT_EQ(form->state.NumTbl.at(7), lit("ゴ"));
    EXPECT_TRUE(form->state.Pencil.empty());
    QMenu* m = rightClick(controls().GrdDsp, 0, 0);
    EXPECT_FALSE(item(m, "鉛筆の文字を確定")->isEnabled());  // nothing pencilled now
    m->close();
    undoKey();  // 確定 was one step
    EXPECT_EQ(form->state.Pencil.at(3), lit("ナ"));
    EXPECT_EQ(form->state.NumTbl.at(3), "");

    trigger(rightClick(controls().GrdTbl, 0, 0), "鉛筆の文字を消す");
    EXPECT_TRUE(form->state.Pencil.empty());
    EXPECT_EQ(form->state.NumTbl.at(7), "");
    undoKey();
    EXPECT_EQ(form->state.Pencil.at(7), lit("ゴ"));
}

TEST_F(SolvingNotes, SolvingTakesPencilLettersForUnknown) {
    clickCell(controls().GrdDsp, 1, 0);
    shiftClick(controls().GrdTbl, 1, 1);  // 2: キ, which is wrong
    controls().GrdDsp->setFocus();
    QApplication::processEvents();
    QTest::keyClick(controls().GrdDsp, Qt::Key_F2);
    CandidatesWindow* w = form->aids().candidates();
    ASSERT_NE(w, nullptr);
    QSignalSpy ended(w, &CandidatesWindow::aidEnded);
    QTest::mouseClick(w->solveButton, Qt::LeftButton);
    if (w->runner().busy()) {
        ASSERT_TRUE(ended.wait(30000));
    }
    EXPECT_EQ(w->proposals->findItems(QStringLiteral("2 → カ"), Qt::MatchStartsWith).size(), 1);
    QTest::mouseClick(w->applyAll, Qt::LeftButton);
    EXPECT_EQ(form->state.NumTbl.at(2), lit("カ"));
    EXPECT_TRUE(form->state.Pencil.empty());  // a number solved keeps no pencil letter
}

TEST_F(SolvingNotes, KeywordCellsAreLetteredAndTheirKanaShownAsFound) {
    QMenu* m = rightClick(controls().GrdDsp, 2, 0);  // 3
    QAction* keyword = item(m, "答えのマス");
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(keyword->menu(), nullptr);
    QAction* a = keyword->menu()->actions().value(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QStringLiteral("A"));
    a->trigger();
    m->close();
    QApplication::processEvents();
    EXPECT_EQ(form->state.Keyword.letterAt({2, 0}), 0);
    EXPECT_GT(count(shownCell(controls().GrdDsp, 2, 0), blue), 20);  // its frame and letter
    EXPECT_EQ(count(shownCell(controls().GrdDsp, 0, 2), blue), 0);

    // B on 6; a black square takes no letter.
    m = rightClick(controls().GrdDsp, 0, 2);
    item(m, "答えのマス")->menu()->actions().value(1)->trigger();
    m->close();
    EXPECT_EQ(form->state.Keyword.letterAt({0, 2}), 1);
    m = rightClick(controls().GrdDsp, 1, 1);
    EXPECT_FALSE(item(m, "答えのマス")->isEnabled());
    m->close();

    controls().GrdDsp->setFocus();
    QApplication::processEvents();
    QTest::keyClick(controls().GrdDsp, Qt::Key_F2);
    CandidatesWindow* w = form->aids().candidates();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->keyword->isVisible());
    EXPECT_EQ(w->keyword->text(), QStringLiteral("答え: A ？　B ？"));
    clickCell(controls().GrdDsp, 2, 0);
    clickCell(controls().GrdTbl, 0, 7);  // 3: ナ
    EXPECT_EQ(w->keyword->text(), QStringLiteral("答え: A ナ　B ？"));

    m = rightClick(controls().GrdDsp, 2, 0);
    QAction* none = nullptr;
    for (QAction* x : item(m, "答えのマス")->menu()->actions())
        if (x->text() == QStringLiteral("答えのマスにしない")) none = x;
    ASSERT_NE(none, nullptr);
    none->trigger();
    m->close();
    QApplication::processEvents();
    EXPECT_EQ(form->state.Keyword.letterAt({2, 0}), -1);
    EXPECT_EQ(w->keyword->text(), QStringLiteral("答え: A ？　B ？"));  // A marks no cell now
    undoKey();
    EXPECT_EQ(form->state.Keyword.letterAt({2, 0}), 0);
}

TEST_F(SolvingNotes, FinishedIsSaidOnceAndFramesMarkRunsThatSpellNoWord) {
    const struct {
        int col, row, tableCol, tableRow;
    } clicks[] = {{1, 0, 0, 1}, {2, 0, 0, 7}, {0, 1, 2, 1}, {2, 1, 1, 11}, {0, 2, 0, 13}};
    for (const auto& c : clicks) {  // 2 カ, 3 ナ, 4 ク, 5 ミ, 6 ラ
        clickCell(controls().GrdDsp, c.col, c.row);
        clickCell(controls().GrdTbl, c.tableCol, c.tableRow);
    }
    clickCell(controls().GrdDsp, 2, 2);
    clickCell(controls().GrdTbl, 4, 2);  // 7 ゴ: every number, but two runs are no words
    const auto finished = [&] {
        int n = 0;
        for (const auto& b : prompter.boxes) n += b.caption == QStringLiteral("完成");
        return n;
    };
    EXPECT_EQ(finished(), 0);
    // No frames until asked for.
    EXPECT_EQ(count(shownCell(controls().GrdDsp, 0, 2), red), 0);
    QMenu* m = rightClick(controls().GrdDsp, 0, 0);
    QAction* frames = item(m, "語にならない列に印");
    ASSERT_NE(frames, nullptr);
    EXPECT_FALSE(frames->isChecked());
    frames->trigger();
    m->close();
    EXPECT_GT(count(shownCell(controls().GrdDsp, 0, 2), red), 10);  // ラ ク ゴ
    EXPECT_GT(count(shownCell(controls().GrdDsp, 2, 0), red), 10);  // ナ ミ ゴ
    EXPECT_EQ(count(shownCell(controls().GrdDsp, 0, 0), red), 0);   // サ カ ナ, サ ク ラ

    clickCell(controls().GrdTbl, 0, 6);  // 7 ダ: finished
    ASSERT_EQ(finished(), 1);
    const auto& box = prompter.boxes.back();
    EXPECT_EQ(box.icon, ui::BoxIcon::Information);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("完成しました。\n読み込んでから ")))
        << box.text.toStdString();
    EXPECT_EQ(count(shownCell(controls().GrdDsp, 0, 2), red), 0);  // every run a word now
    clickCell(controls().GrdTbl, 0, 6);                            // again: said once
    EXPECT_EQ(finished(), 1);

    clickCell(controls().GrdTbl, 4, 2);  // 7 ゴ again: framed again, and no second 完成
    EXPECT_GT(count(shownCell(controls().GrdDsp, 0, 2), red), 10);
    m = rightClick(controls().GrdDsp, 0, 0);
    EXPECT_TRUE(item(m, "語にならない列に印")->isChecked());
    item(m, "語にならない列に印")->trigger();
    m->close();
    EXPECT_FALSE(form->aids().framesShown());
    EXPECT_EQ(count(shownCell(controls().GrdDsp, 0, 2), red), 0);
    clickCell(controls().GrdTbl, 0, 6);
    EXPECT_EQ(finished(), 1);
}

}  // namespace
