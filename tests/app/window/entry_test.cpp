// Typing numbers, sizing the grids, the answer check and solving, driven through the window.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Puts the main form through a user's keystrokes, clicks and focus changes, then reads the outcome
// from the grids, the buttons and the form's state. The helpers move the focus for real and let
// pending events run, because a count field applies its text while typed but corrects it only once
// the focus leaves. Tests of the change mark set Saved to true just before a step, so a false
// afterwards can come only from that step. The number grid belongs to input mode, the display and
// character tables to answer mode, and later tests follow what each switch between them keeps.
class Entry : public FormTest {
protected:
    // Goes through the focus, not a stored pointer, so the caller gets the widget that would
    // receive a user's keys. The events must run before the focus is read. The result is null when
    // no widget of the program has the focus.
    QWidget* focusNumberCell(int col, int row) {
        controls().GrdNum->setFocus();
        controls().GrdNum->texts().setCol(col);
        controls().GrdNum->texts().setRow(row);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    // Sends the keys to whichever widget holds the focus once the field was given it. It clears
    // nothing: "150" followed by a second call with "0" makes 1500. Use clearField first for a
    // fresh text.
    void typeInto(ui::SpinEdit* field, const char* keys) {
        field->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(keys));
    }
    // Empties the text with a key press, as a user would, not with setText. The focus stays in the
    // field, so the correction made on leaving has not run yet.
    void clearField(ui::SpinEdit* field) {
        field->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    }
    // Delivers text as an input method does, with no key event at all. sendEvent returns after the
    // editor has handled it, so the cell can be checked at once.
    static void commit(QWidget* editor, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editor, &event);
    }
    // Moves the focus to the number grid, which sets off the field's handling on leaving. This
    // works only in input mode, as a hidden grid cannot take the focus.
    void leaveField() {
        controls().GrdNum->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(Entry, NumberCellsTakeDigitsOnly) {
    QWidget* editor = focusNumberCell(2, 3);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("1-2A +"));
    // Of the seven characters typed, the minus, the letter, the space and the plus are dropped one
    // by one; the digits around them still join up.
    EXPECT_EQ(controls().GrdNum->texts().cell(2, 3), "12");
    EXPECT_FALSE(form->state.Saved);
}

TEST_F(Entry, ArrowKeyCountsAsAChange) {
    QWidget* editor = focusNumberCell(0, 0);
    form->state.Saved = true;
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_FALSE(form->state.Saved);
}

TEST_F(Entry, TabGoesToTheNextControlInTheTabOrder) {
    QWidget* editor = focusNumberCell(4, 4);
    form->state.Saved = true;
    QTest::keyClick(editor, Qt::Key_Tab);
    // 入力 and the display grid are hidden in input mode.
    EXPECT_TRUE(controls().cmdAns->hasFocus());
    // Tab left the grid instead of moving to column 5.
    EXPECT_EQ(controls().GrdNum->texts().col(), 4);
    EXPECT_FALSE(form->state.Saved);  // a key of the grid as every other, though it moves the focus
}

// Enter goes one row down, from the last row to the top of the next column, and from the last cell
// back to the first: (3, 9) gives (4, 0), and (9, 9) gives (0, 0). Modifiers change nothing, so
// Shift does not walk upwards. Return and the keypad's Enter behave alike.
TEST_F(Entry, EnterWalksDownTheColumnsAndWraps) {
    struct Case {
        int col, row;
        Qt::KeyboardModifiers mods;
        int wantCol, wantRow;
        Qt::Key key = Qt::Key_Return;
    };
    const Case cases[] = {
        {3, 9, Qt::NoModifier, 4, 0},
        {9, 9, Qt::NoModifier, 0, 0},
        {3, 4, Qt::ShiftModifier, 3, 5},
        {9, 9, Qt::ControlModifier, 0, 0},
        {3, 9, Qt::KeypadModifier, 4, 0, Qt::Key_Enter},
        {2, 2, Qt::KeypadModifier | Qt::AltModifier, 2, 3, Qt::Key_Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.col << "," << c.row << " key " << c.key);
        QWidget* editor = focusNumberCell(c.col, c.row);
        QTest::keyClick(editor, c.key, c.mods);
        EXPECT_EQ(controls().GrdNum->texts().col(), c.wantCol);
        EXPECT_EQ(controls().GrdNum->texts().row(), c.wantRow);
    }
}

TEST_F(Entry, CountsApplyWhileTypingAndClampOnLeaving) {
    clearField(controls().ColCnt);
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 10);  // an empty text leaves the grids alone
    typeInto(controls().ColCnt, "150");
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 150);
    typeInto(controls().ColCnt, "0");  // 1500
    // The upper limit of 999 does not hold while the field has the focus, so both grids must cope
    // with larger counts until then.
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 1500);
    EXPECT_EQ(controls().GrdDsp->texts().colCount(), 1500);
    leaveField();
    EXPECT_EQ(controls().ColCnt->text(), "999");
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 999);
    EXPECT_EQ(controls().GrdDsp->texts().colCount(), 999);
}

// Clearing leaves the grids at their 10 rows, and that count is what returns to the field.
TEST_F(Entry, LeavingAnEmptyFieldWritesTheCountBack) {
    clearField(controls().RowCnt);
    EXPECT_EQ(controls().RowCnt->text(), "");
    leaveField();
    EXPECT_EQ(controls().RowCnt->text(), "10");
    EXPECT_EQ(controls().GrdNum->texts().rowCount(), 10);
}

TEST_F(Entry, LeadingZeroIsDroppedAtOnceAndZeroGivesOneRow) {
    clearField(controls().RowCnt);
    typeInto(controls().RowCnt, "05");
    // The zero goes while the field still has the focus; no leaving is needed.
    EXPECT_EQ(controls().RowCnt->text(), "5");
    EXPECT_EQ(controls().GrdNum->texts().rowCount(), 5);
    clearField(controls().RowCnt);
    typeInto(controls().RowCnt, "0");
    // The grid never drops to zero rows here: a typed 0 counts as one row at once, and the field's
    // text catches up when left.
    EXPECT_EQ(controls().GrdNum->texts().rowCount(), 1);
    leaveField();
    EXPECT_EQ(controls().RowCnt->text(), "1");
}

// Both fields, both grids: what typing applies, what leaving writes back, and Saved.
TEST_F(Entry, CountFieldsRuleBothGridsAndMarkTheChange) {
    struct Case {
        const char* name;
        // True drives RowCnt and compares row counts, false drives ColCnt and compares column
        // counts.
        bool rows;
        const char* start;  // set by the program before typing over the selected text
        const char* typed;  // "" clears the field
        int whileTyped;     // both grids' count while the field has the focus
        const char* after;  // the field's text once left
        int afterCount;
    };
    // A text that no longer fits a signed 16-bit number is not applied, so the count of the digits
    // before it stays: 32768 keeps the 3276 rows reached one key earlier, and 40000 keeps 4000.
    // 32767 still fits and is applied whole. Leaving then brings each of these to 999, while the
    // negative number ends at the lower limit of 1.
    const Case cases[] = {
        {"rows typed", true, "10", "7", 7, "7", 7},
        {"columns typed", false, "10", "7", 7, "7", 7},
        {"rows cleared", true, "7", "", 7, "7", 7},
        {"columns cleared", false, "6", "", 6, "6", 6},
        {"rows beyond 16 bits", true, "10", "32768", 3276, "999", 999},
        {"columns beyond 16 bits", false, "10", "40000", 4000, "999", 999},
        {"rows at the 16-bit bound", true, "10", "32767", 32767, "999", 999},
        {"columns below 16 bits", false, "10", "-32769", 1, "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::SpinEdit* field = c.rows ? controls().RowCnt : controls().ColCnt;
        auto count = [&](ui::StringGrid* g) {
            return c.rows ? g->texts().rowCount() : g->texts().colCount();
        };
        field->setText(c.start);
        form->state.Saved = true;
        clearField(field);
        if (*c.typed) {
            EXPECT_FALSE(form->state.Saved);
            // Clearing has already marked the change, so the mark is reset to show that typing
            // makes one of its own.
            form->state.Saved = true;
            typeInto(field, c.typed);
            EXPECT_FALSE(form->state.Saved);
        }
        EXPECT_EQ(count(controls().GrdNum), c.whileTyped);
        EXPECT_EQ(count(controls().GrdDsp), c.whileTyped);
        // Reset once more, so that the last check of the loop sees only what leaving the field
        // does.
        form->state.Saved = true;
        leaveField();
        EXPECT_EQ(field->text(), c.after);
        EXPECT_EQ(count(controls().GrdNum), c.afterCount);
        EXPECT_EQ(count(controls().GrdDsp), c.afterCount);
        // The exit handler marks nothing itself; a text it or the field writes back does.
        EXPECT_EQ(form->state.Saved, std::string(c.typed) == c.after);
    }
}

// 解答 takes SelNum from the display grid's current cell, whatever was selected before.
TEST_F(Entry, AnswerSelectsAfreshFromTheDisplayCell) {
    setNumber(1, 1, "23");
    setNumber(2, 2, "5");
    struct Case {
        int col, row;
        Text want;
    };
    // The empty cell (3, 3) must clear the selection rather than keep the "5" before it, and the
    // repeated first case shows that a number can be selected again after that.
    const Case cases[] = {{1, 1, "23"}, {2, 2, "5"}, {3, 3, ""}, {1, 1, "23"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.col << "," << c.row);
        controls().GrdDsp->texts().setCol(c.col);
        controls().GrdDsp->texts().setRow(c.row);
        controls().cmdAns->click();
        EXPECT_EQ(form->state.selNum(), c.want);
        controls().cmdInp->click();
    }
}

// Both numbers lie in the columns that a count of 8 cuts off. They are kept out of sight and come
// back with the columns, so shrinking must not erase texts.
TEST_F(Entry, ShrinkingAndGrowingKeepsTheNumbers) {
    setNumber(8, 1, "42");
    setNumber(9, 9, "7");
    controls().ColCnt->setText("8");
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 8);
    controls().ColCnt->setText("10");
    EXPECT_EQ(controls().GrdNum->texts().cell(8, 1), "42");
    EXPECT_EQ(controls().GrdNum->texts().cell(9, 9), "7");
}

// Valid numbers run from 1 to 99. Column 0 has two bad cells and column 3 has one, which makes two
// warnings, not three; the 99 in column 4 passes.
TEST_F(Entry, CheckWarnsOncePerColumnAndMarksTheTopmostBadCell) {
    setNumber(0, 2, "0");
    setNumber(0, 5, "100");
    setNumber(3, 1, "123");
    setNumber(4, 4, "99");
    controls().cmdAns->click();
    ASSERT_EQ(prompter.boxes.size(), 2u);
    for (const auto& box : prompter.boxes) {
        EXPECT_EQ(box.icon, ui::BoxIcon::Warning);
        EXPECT_EQ(box.caption, QStringLiteral("警告"));
        EXPECT_EQ(box.text, QStringLiteral("入力した数字にエラーがあります"));
        EXPECT_EQ(box.buttons, QList<ui::BoxButton>{ui::BoxButton::Yes});
    }
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 2), lit("＊"));
    // The search in a column ends at its first bad cell, so the 100 below the mark is neither
    // marked nor changed.
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 5), "100");
    EXPECT_EQ(controls().GrdNum->texts().cell(3, 1), lit("＊"));
    EXPECT_TRUE(controls().GrdNum->isVisible());

    prompter.boxes.clear();
    // The marks left by the first check are not integers. The first one met ends the whole check
    // with a single critical box, although columns 0 and 3 both hold one.
    controls().cmdAns->click();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Critical);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("'＊' は整数ではありません。"));
}

TEST_F(Entry, PassedCheckSwitchesModesAndSelectsFromTheDisplayCell) {
    setNumber(4, 7, "23");
    setNumber(0, 0, "5");
    controls().GrdDsp->texts().setCol(4);
    controls().GrdDsp->texts().setRow(7);
    form->state.Saved = true;
    controls().cmdAns->click();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(controls().cmdInp->isVisible());
    EXPECT_FALSE(controls().cmdAns->isVisible());
    EXPECT_FALSE(controls().RowCnt->isEnabled());
    EXPECT_FALSE(controls().ColCnt->isEnabled());
    EXPECT_TRUE(controls().GrdTbl->isEnabled());
    EXPECT_EQ(form->state.selNum(), "23");
    // One-digit numbers are padded with a space to two characters on the display, and cells
    // without a number become black squares.
    EXPECT_EQ(controls().GrdDsp->texts().cell(0, 0), " 5");
    EXPECT_EQ(controls().GrdDsp->texts().cell(1, 1), std::string(cp932::kBlackSquare));
    EXPECT_TRUE(form->state.Saved);  // the check and the switch change nothing

    controls().cmdInp->click();
    EXPECT_TRUE(controls().GrdNum->isVisible());
    EXPECT_FALSE(controls().GrdTbl->isEnabled());
    EXPECT_TRUE(controls().RowCnt->isEnabled());
    // Going back to input mode keeps the selection; it is taken anew at the next 解答.
    EXPECT_EQ(form->state.selNum(), "23");
}

TEST_F(Entry, ClicksSelectAndAssign) {
    setNumber(0, 0, "5");
    setNumber(1, 0, "7");
    setNumber(2, 0, "5");
    enterAnswerMode();
    clickCell(controls().GrdDsp, 0, 0);
    EXPECT_EQ(form->state.selNum(), "5");
    clickCell(controls().GrdTbl, 0, 0);  // ア
    EXPECT_EQ(form->state.NumTbl.at(5), lit("ア"));
    clickCell(controls().GrdDsp, 1, 0);
    EXPECT_EQ(form->state.selNum(), "7");
    clickCell(controls().GrdTbl, 0, 0);
    // A character belongs to one number at a time: giving ア to 7 takes it away from 5.
    EXPECT_EQ(form->state.NumTbl.at(5), "");
    EXPECT_EQ(form->state.NumTbl.at(7), lit("ア"));
}

// Every move of the table's current cell assigns, so 8 gets ア by the click, then イ and finally ウ
// by the keys. Each replaces the one before, and no other entry may be touched on the way.
TEST_F(Entry, ArrowKeysSelectOnTheDisplayAndAssignOnTheTable) {
    setNumber(0, 0, "5");
    setNumber(0, 1, "8");
    enterAnswerMode();
    clickCell(controls().GrdDsp, 0, 0);
    QTest::keyClick(controls().GrdDsp, Qt::Key_Down);
    EXPECT_EQ(form->state.selNum(), "8");
    clickCell(controls().GrdTbl, 0, 0);
    QTest::keyClick(controls().GrdTbl, Qt::Key_Right);  // イ
    QTest::keyClick(controls().GrdTbl, Qt::Key_Right);  // ウ
    EXPECT_EQ(form->state.NumTbl.at(8), lit("ウ"));
    for (int n = 1; n <= 100; ++n) {
        if (n != 8) {
            EXPECT_EQ(form->state.NumTbl.at(n), "") << n;
        }
    }
}

TEST_F(Entry, DoubleClickAssignsFirstThenOpensTheUserGrid) {
    setNumber(0, 0, "12");
    enterAnswerMode();
    clickCell(controls().GrdDsp, 0, 0);
    doubleClickCell(controls().GrdTbl, 1, 0);  // イ
    EXPECT_EQ(form->state.NumTbl.at(12), lit("イ"));
    EXPECT_TRUE(controls().GrdUsr->isVisible());
    EXPECT_FALSE(controls().GrdTbl->isVisible());
    EXPECT_TRUE(controls().cmdAddTbl->isVisible());
    EXPECT_FALSE(controls().cmdExit->isVisible());

    controls().GrdUsr->texts().setCell(4, 4, lit("ァ"));
    form->state.Saved = true;
    controls().cmdAddTbl->click();
    // The user grid's texts are copied into the lower part of the table: row 4 arrives 15 rows
    // further down, in row 19 of the same column.
    EXPECT_EQ(controls().GrdTbl->texts().cell(4, 19), lit("ァ"));
    EXPECT_FALSE(form->state.Saved);
    EXPECT_TRUE(controls().GrdTbl->isVisible());
    EXPECT_TRUE(controls().cmdExit->isVisible());
    EXPECT_FALSE(controls().GrdUsr->isVisible());
}

// The visible and enabled flags of every control the two switches set, in a fixed order.
struct SwitchedFlags {
    // The order matters: flagsOf and the expected values fill these by position, and since all are
    // bool, a swapped pair would still compile. The first six follow the puzzle mode, the last
    // four the table area. counts stands for both count fields together.
    bool grdNum, grdDsp, cmdAns, cmdInp, counts, tblEnabled, tblShown, grdUsr, cmdExit, cmdAddTbl;
    bool operator==(const SwitchedFlags&) const = default;
};

// Lets a failed comparison print the flags as a row of digits in member order; answer mode with
// the table shown reads 0101011010.
std::ostream& operator<<(std::ostream& out, const SwitchedFlags& f) {
    for (bool b : {f.grdNum, f.grdDsp, f.cmdAns, f.cmdInp, f.counts, f.tblEnabled, f.tblShown,
                   f.grdUsr, f.cmdExit, f.cmdAddTbl})
        out << b;
    return out;
}

// isVisible is true only if the window itself is shown too, so the form must be on screen. The
// initialisers must keep the order of the struct's members.
SwitchedFlags flagsOf(TForm1& form) {
    const FormControls& w = controlsOf(form);
    return {w.GrdNum->isVisible(),
            w.GrdDsp->isVisible(),
            w.cmdAns->isVisible(),
            w.cmdInp->isVisible(),
            w.RowCnt->isEnabled() && w.ColCnt->isEnabled(),
            w.GrdTbl->isEnabled(),
            w.GrdTbl->isVisible(),
            w.GrdUsr->isVisible(),
            w.cmdExit->isVisible(),
            w.cmdAddTbl->isVisible()};
}

// The user grid opened in answer mode stays open across 入力 and 解答; 入力終了 in input mode then
// shows the table in its disabled state.
TEST_F(Entry, PuzzleModeAndTableAreaAreIndependentSwitches) {
    setNumber(0, 0, "12");
    enterAnswerMode();
    //                                   Num    Dsp    Ans    Inp    counts TblOn  TblVis Usr    Exit   Add
    EXPECT_EQ(flagsOf(*form),
              (SwitchedFlags{false, true, false, true, false, true, true, false, true, false}));
    doubleClickCell(controls().GrdTbl, 0, 0);
    EXPECT_EQ(flagsOf(*form),
              (SwitchedFlags{false, true, false, true, false, true, false, true, false, true}));
    // Only the first six flags turn over here; the four of the table area stay as the double click
    // left them.
    controls().cmdInp->click();
    EXPECT_EQ(flagsOf(*form),
              (SwitchedFlags{true, false, true, false, true, false, false, true, false, true}));
    controls().cmdAns->click();
    EXPECT_EQ(flagsOf(*form),
              (SwitchedFlags{false, true, false, true, false, true, false, true, false, true}));
    controls().cmdInp->click();
    controls().cmdAddTbl->click();
    EXPECT_EQ(flagsOf(*form),
              (SwitchedFlags{true, false, true, false, true, false, true, false, true, false}));
}

// Hiding or disabling the control with the focus hands the focus on along the tab order, so the
// order in which a switch sets its controls decides where the focus lands.
TEST_F(Entry, SwitchesHandTheFocusOnInTheirOrder) {
    setNumber(0, 0, "12");
    focusNumberCell(0, 0);
    form->cmdAnsClick();
    EXPECT_EQ(QApplication::focusWidget(), controls().GrdDsp);  // shown before GrdNum hides

    controls().GrdDsp->setFocus();
    form->cmdInpClick();
    EXPECT_EQ(QApplication::focusWidget(), controls().cmdAns);  // shown before GrdDsp hides

    // Leaving 縦 applies its text on the way: 1500 rows come down to 999 before the display is built.
    typeInto(controls().RowCnt, "1500");
    // Disabling the row field takes the focus from it, which runs its correction in the middle of
    // the switch. The display must be built after that, or it would still have 1500 rows.
    form->cmdAnsClick();
    EXPECT_EQ(controls().RowCnt->text(), "999");
    EXPECT_EQ(controls().GrdDsp->texts().rowCount(), 999);

    controls().GrdTbl->setFocus();
    doubleClickCell(controls().GrdTbl, 0, 0);
    EXPECT_EQ(QApplication::focusWidget(), controls().GrdUsr->cellEditor());  // ready for typing
}

TEST_F(Entry, UserGridTakesJapaneseTextButRefusesCharactersWithoutACp932Form) {
    setNumber(0, 0, "12");
    enterAnswerMode();
    doubleClickCell(controls().GrdTbl, 0, 0);
    controls().GrdUsr->setFocus();
    controls().GrdUsr->texts().setCol(0);
    controls().GrdUsr->texts().setRow(0);
    QApplication::processEvents();
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    commit(editor, QStringLiteral("ヴ"));  // as a Japanese input method delivers it
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("ヴ"));
    // A refused commit must leave the text already in the cell as it was, not clear it.
    commit(editor, QStringLiteral("é"));
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("ヴ"));
    // An ordinary key press carrying the character, with no key code, is the second way text can
    // arrive. It is added behind the ヴ, which also shows that the refusal before it did not
    // disturb the editor.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ァ"));
    QApplication::sendEvent(editor, &typed);
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("ヴァ"));
}

}  // namespace
