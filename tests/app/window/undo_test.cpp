// Undo and redo in the window: the keys, the right-click menu, and where Ctrl+Z belongs instead.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

#include "app/aids/solving_aids.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Starts each test in answer mode with three numbers, given by column and row: 5 at the top left,
// 8 below it and 12 to the right of the 5. The tests click these cells by position, so moving a
// number here changes what they pick.
class Undo : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        setNumber(0, 0, "5");
        setNumber(0, 1, "8");
        setNumber(1, 0, "12");
        enterAnswerMode();
    }
    // Sends a key after giving the widget the focus, because the meaning of Ctrl+Z depends on
    // where the focus is. The events are processed in between so that the focus change has taken
    // effect before the key arrives.
    void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers mods) {
        w->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w, k, mods);
    }
};

TEST_F(Undo, KeysUndoAndRedoTableClicksWithTheSelection) {
    clickCell(controls().GrdDsp, 0, 0);  // 5
    clickCell(controls().GrdTbl, 0, 0);  // ア
    clickCell(controls().GrdDsp, 0, 1);  // 8
    // A letter belongs to one number at a time, so giving ア to 8 takes it from 5. Both changes
    // make up a single step, and the one undo below must reverse them together.
    clickCell(controls().GrdTbl, 0, 0);  // ア goes from 5 to 8
    ASSERT_EQ(form->state.NumTbl.at(8), lit("ア"));

    // Set by hand so that the undo has a saved state to clear; the table clicks are changes
    // themselves and would hide its effect.
    form->state.Saved = true;
    key(controls().GrdDsp, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), lit("ア"));
    EXPECT_EQ(form->state.NumTbl.at(8), "");
    EXPECT_EQ(form->state.selNum(), "8");  // as it was before that click
    EXPECT_FALSE(form->state.Saved);
    EXPECT_EQ(controls().GrdDsp->texts().cell(0, 1), " 8");  // the display rebuilt

    key(controls().GrdTbl, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), "");
    // Two undos take back two table clicks. Picking 8 in the display between them was no step of
    // its own, and the selection returns along with the click it belonged to.
    EXPECT_EQ(form->state.selNum(), "5");
    // Ctrl+Shift+Z redoes just as Ctrl+Y does, and both work from either grid on the same history.
    key(controls().GrdTbl, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), lit("ア"));
    key(controls().GrdDsp, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(8), lit("ア"));
    EXPECT_EQ(form->state.NumTbl.at(5), "");
    EXPECT_EQ(form->state.selNum(), "8");
    key(controls().GrdDsp, Qt::Key_Y, Qt::ControlModifier);  // nothing left to redo
    EXPECT_EQ(form->state.NumTbl.at(8), lit("ア"));
}

// An arrow key picks the letter it moves to, so the click and two moves set ア, イ and ウ in turn.
// The moves must not be merged: each undo goes back by one letter.
TEST_F(Undo, EveryArrowKeyMoveInTheTableIsAStep) {
    clickCell(controls().GrdDsp, 0, 0);
    clickCell(controls().GrdTbl, 0, 0);                 // ア
    QTest::keyClick(controls().GrdTbl, Qt::Key_Right);  // イ
    QTest::keyClick(controls().GrdTbl, Qt::Key_Right);  // ウ
    ASSERT_EQ(form->state.NumTbl.at(5), lit("ウ"));
    key(controls().GrdTbl, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), lit("イ"));
    key(controls().GrdTbl, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), lit("ア"));
}

TEST_F(Undo, InInputModeAndTheUserGridCtrlZBelongsToTheCellBeingTyped) {
    clickCell(controls().GrdDsp, 0, 0);
    clickCell(controls().GrdTbl, 0, 0);
    controls().cmdInp->click();
    controls().GrdNum->setFocus();
    controls().GrdNum->texts().setCol(3);
    controls().GrdNum->texts().setRow(3);
    QApplication::processEvents();
    // Typing goes to the cell's editor, which holds the focus, and not to the grid. The keys below
    // must be sent to that widget for its own undo to answer.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("42"));
    // The cell already holds the typed text while the editor is still open, so the check after
    // Ctrl+Z can read the grid directly.
    ASSERT_EQ(controls().GrdNum->texts().cell(3, 3), "42");
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(controls().GrdNum->texts().cell(3, 3), "42");  // the editor's own undo
    EXPECT_EQ(form->state.NumTbl.at(5), lit("ア"));     // the answer table is not touched

    form->cmdAnsClick();
    doubleClickCell(controls().GrdTbl, 0, 0);  // ア again (no change), then the user grid opens
    ASSERT_TRUE(controls().GrdUsr->isVisible());
    // With the user grid focused, Ctrl+Z must leave the answer table alone, so 5 keeps its ア.
    key(controls().GrdUsr, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), lit("ア"));
}

TEST_F(Undo, RightClickMenuOnTheDisplayAndTheTablePicksNoCell) {
    clickCell(controls().GrdDsp, 0, 0);
    // The right click lands on the 12 while 5 is selected. Had it picked the cell, the column
    // would be 1 and the selection "12". Both entries are disabled because choosing a number in
    // the display is no step.
    QMenu* m = rightClick(controls().GrdDsp, 1, 0);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(item(m, "元に戻す"), nullptr);
    EXPECT_FALSE(item(m, "元に戻す")->isEnabled());
    EXPECT_FALSE(item(m, "やり直し")->isEnabled());
    m->close();
    EXPECT_EQ(controls().GrdDsp->texts().col(), 0);  // the right button picked no cell
    EXPECT_EQ(form->state.selNum(), "5");

    clickCell(controls().GrdTbl, 1, 0);  // イ
    const int tableRow = controls().GrdTbl->texts().row();
    m = rightClick(controls().GrdTbl, 3, 5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(controls().GrdTbl->texts().col(), 1);
    EXPECT_EQ(controls().GrdTbl->texts().row(), tableRow);
    ASSERT_TRUE(item(m, "元に戻す")->isEnabled());
    EXPECT_FALSE(item(m, "やり直し")->isEnabled());
    item(m, "元に戻す")->trigger();
    EXPECT_EQ(form->state.NumTbl.at(5), "");
    // The menu is asked for anew, since the entries' state has changed. It is opened on the
    // display although the step was made in the table: both grids offer the same history.
    m = rightClick(controls().GrdDsp, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(item(m, "元に戻す")->isEnabled());
    ASSERT_TRUE(item(m, "やり直し")->isEnabled());
    item(m, "やり直し")->trigger();
    EXPECT_EQ(form->state.NumTbl.at(5), lit("イ"));
    // Triggering an entry from code does not close its menu, so one may still be open here. The
    // pointer is tested first because there may be no menu left.
    if (form->aids().menu()) form->aids().menu()->close();
}

TEST_F(Undo, ALoadStartsANewHistory) {
    clickCell(controls().GrdDsp, 0, 0);
    clickCell(controls().GrdTbl, 0, 0);
    ASSERT_TRUE(form->aids().history().canUndo());

    // A cancelled 読込 reads nothing and keeps the history. (The table click is a change, so
    // each 読込 first asks whether to save: no.)
    prompter.boxAnswers = {ui::BoxButton::No, ui::BoxButton::No};
    // An empty file name stands for a cancelled file dialog. The answers are queued before the
    // click, as the prompter hands them out during it.
    prompter.fileAnswers.push_back(QString());
    controls().cmdLoad->click();
    EXPECT_TRUE(form->aids().history().canUndo());

    // An empty puzzle is enough: the load has to succeed, and its contents do not matter for the
    // history.
    MemoryDocument doc;
    const QString file = dir.filePath(QStringLiteral("p.VKR"));
    writePuzzleFile(file.toStdString(), doc);
    prompter.fileAnswers.push_back(file);
    controls().cmdLoad->click();
    EXPECT_FALSE(form->aids().history().canUndo());
    key(controls().GrdDsp, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->state.NumTbl.at(5), "");
}

}  // namespace
