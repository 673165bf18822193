// The keyboard through the window: where the focus goes and where typed keys land, whatever was
// scrolled or switched before.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Checks focus and key handling by sending input to whichever widget holds the focus, not to a
// control named in advance, so a key that goes astray shows up as a wrong text or name. The
// helpers send keys or composed text, and focused maps the receiving widget back to a control of
// the form. Typing in a grid goes through its cell editor, and the tests read the result from the
// grid's texts. Modes and scroll positions carry over between steps, so their order matters.
class Keyboard : public FormTest {
protected:
    // The design's controls that can take the focus, with names for the failure messages.
    std::vector<std::pair<QWidget*, const char*>> focusable() const {
        return {{controls().RowCnt, "RowCnt"},     {controls().ColCnt, "ColCnt"},
                {controls().GrdNum, "GrdNum"},     {controls().GrdDsp, "GrdDsp"},
                {controls().cmdInp, "cmdInp"},     {controls().cmdAns, "cmdAns"},
                {controls().cmdUpTbl, "cmdUpTbl"}, {controls().cmdSave, "cmdSave"},
                {controls().cmdLoad, "cmdLoad"},   {controls().cmdDownTbl, "cmdDownTbl"},
                {controls().GrdTbl, "GrdTbl"},     {controls().cmdAddTbl, "cmdAddTbl"},
                {controls().GrdUsr, "GrdUsr"},     {controls().cmdExit, "cmdExit"}};
    }
    // The control that holds the focus, itself or through one of its parts.
    std::string focused() const {
        // The focus often sits in an inner widget, such as a grid's cell editor, so the search
        // climbs through the parents until one is in the list.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            for (const auto& [control, name] : focusable())
                if (w == control) return name;
        return QApplication::focusWidget() ? "another widget" : "nothing";
    }
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // goes on.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, key, mods);
    }
    static void type(const char* latin) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, QString::fromLatin1(latin));
    }
    // Composed text reaches a widget as an input method event, not as key presses. sendEvent
    // delivers it before this returns.
    static void commit(const QString& text) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }
    // Leaves the window in answer mode with GrdUsr shown; a test that wants input mode has to
    // click cmdInp afterwards.
    void openUserGrid() {
        enterAnswerMode();
        doubleClickCell(controls().GrdTbl, 0, 0);
        ASSERT_TRUE(controls().GrdUsr->isVisible());
    }
};

TEST_F(Keyboard, TabAndShiftTabWalkTheDesignOrderInEveryMode) {
    struct Case {
        const char* mode;
        bool answer, userGrid;
        std::vector<std::string> order;  // from the first control, wrapping round
    };
    const Case cases[] = {
        {"input, table",
         false,
         false,
         {"RowCnt", "ColCnt", "GrdNum", "cmdAns", "cmdUpTbl", "cmdSave", "cmdLoad", "cmdDownTbl",
          "cmdExit"}},
        {"answer, table",
         true,
         false,
         {"GrdDsp", "cmdInp", "cmdUpTbl", "cmdSave", "cmdLoad", "cmdDownTbl", "GrdTbl", "cmdExit"}},
        {"answer, user grid",
         true,
         true,
         {"GrdDsp", "cmdInp", "cmdUpTbl", "cmdSave", "cmdLoad", "cmdDownTbl", "cmdAddTbl",
          "GrdUsr"}},
        {"input, user grid",
         false,
         true,
         {"RowCnt", "ColCnt", "GrdNum", "cmdAns", "cmdUpTbl", "cmdSave", "cmdLoad", "cmdDownTbl",
          "cmdAddTbl", "GrdUsr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The cases share one window, so each sets up its own mode. cmdInp comes last because
        // openUserGrid switches to answer mode.
        if (c.answer || c.userGrid) openUserGrid();
        if (!c.userGrid) controls().cmdAddTbl->click();
        if (!c.answer) controls().cmdInp->click();
        ASSERT_EQ(controls().GrdUsr->isVisible(), c.userGrid);
        ASSERT_EQ(controls().GrdDsp->isVisible(), c.answer);
        const std::size_t n = c.order.size();
        QWidget* first = c.answer ? static_cast<QWidget*>(controls().GrdDsp) : controls().RowCnt;

        first->setFocus(Qt::TabFocusReason);
        std::vector<std::string> forward{focused()};
        for (std::size_t i = 0; i < n; ++i) {
            press(Qt::Key_Tab);
            forward.push_back(focused());
        }
        std::vector<std::string> want(c.order);
        // n key presses give n + 1 names, the start included: the 9 controls of the first case
        // give 10, with RowCnt at both ends. Reversed, the list is therefore also the backward
        // walk from the same control.
        want.push_back(c.order[0]);
        EXPECT_EQ(forward, want);

        first->setFocus(Qt::TabFocusReason);
        std::vector<std::string> backward{focused()};
        for (std::size_t i = 0; i < n; ++i) {
            press(Qt::Key_Backtab, Qt::ShiftModifier);
            backward.push_back(focused());
        }
        std::reverse(want.begin(), want.end());
        EXPECT_EQ(backward, want);
    }
}

TEST_F(Keyboard, TabAndShiftTabInTheNumberGridAreKeysOfTheGrid) {
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        clickCell(controls().GrdNum, 1, 1);
        ASSERT_EQ(QApplication::focusWidget(), controls().GrdNum->cellEditor());
        // Set after the click, so that the false below comes from the key. The grid handles Tab
        // itself, marking the puzzle unsaved, and the focus still moves on.
        form->state.Saved = true;
        press(key, key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_FALSE(form->state.Saved);
        EXPECT_EQ(focused(), key == Qt::Key_Tab ? "cmdAns" : "ColCnt");
    }
}

// The current cell scrolled out of view and back, by the scroll bar or by ▼, then typed into.
TEST_F(Keyboard, KeysReachTheEditedCellWhateverWasScrolled) {
    controls().RowCnt->setText("100");
    QApplication::processEvents();
    clickCell(controls().GrdNum, 0, 0);
    QScrollBar* bar = controls().GrdNum->verticalScrollBar();
    bar->setValue(50);
    QApplication::processEvents();
    type("4");  // out of view: still the cell's
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "4");
    bar->setValue(0);
    QApplication::processEvents();
    // The caret is still behind the 4, so the 2 makes 42. The number grid drops the A.
    type("2A");
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "42");
    press(Qt::Key_Backspace);
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "4");

    bar->setValue(50);
    QApplication::processEvents();
    bar->setValue(0);
    QApplication::processEvents();
    clickCell(controls().GrdNum, 2, 3);  // another cell
    type("7");
    EXPECT_EQ(controls().GrdNum->texts().cell(2, 3), "7");
    press(Qt::Key_Return);
    EXPECT_EQ(controls().GrdNum->texts().row(), 4);
    type("8");
    EXPECT_EQ(controls().GrdNum->texts().cell(2, 4), "8");
    EXPECT_EQ(QApplication::focusWidget(), controls().GrdNum->cellEditor());

    // The user grid has no scroll bars; ▼ moves its rows away from the current cell.
    form->resize(200, 194);  // the smallest window: one row of the table shows
    QApplication::processEvents();
    openUserGrid();
    controls().cmdDownTbl->click();
    // Had ▼ moved nothing, the click below would stay in the row that was current already.
    ASSERT_GT(controls().GrdUsr->topRow(), 0);
    const int top = controls().GrdUsr->topRow();
    clickCell(controls().GrdUsr, 1, top);
    type("A");
    EXPECT_EQ(controls().GrdUsr->texts().cell(1, top), "A");
}

TEST_F(Keyboard, UserGridTakesTheFocusWhenOpenedAndTheTableWhenClosed) {
    openUserGrid();
    EXPECT_EQ(QApplication::focusWidget(), controls().GrdUsr->cellEditor());
    commit(QStringLiteral("ヴ"));
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("ヴ"));
    // Space presses a button that has the focus. cmdAddTbl would have closed the grid here.
    press(Qt::Key_Space);
    EXPECT_TRUE(controls().GrdUsr->isVisible());  // no button pressed

    // Unlike click(), a simulated mouse click can give the button the focus, so the switch has to
    // pass it on to the table.
    QTest::mouseClick(controls().cmdAddTbl, Qt::LeftButton);
    ASSERT_TRUE(controls().GrdTbl->isVisible());
    EXPECT_EQ(focused(), "GrdTbl");
    press(Qt::Key_Space);
    EXPECT_TRUE(prompter.boxes.empty());  // Ｅｘｉｔ was not pressed

    // In input mode the table takes no focus: the number grid does.
    doubleClickCell(controls().GrdTbl, 0, 0);
    controls().cmdInp->click();
    QTest::mouseClick(controls().cmdAddTbl, Qt::LeftButton);
    EXPECT_EQ(focused(), "GrdNum");
}

TEST_F(Keyboard, CountFieldsAreEnteredWithTheirTextSelected) {
    EXPECT_EQ(focused(), "RowCnt");
    EXPECT_EQ(controls().RowCnt->lineEdit()->selectedText(), QStringLiteral("10"));
    // Typing replaces the selected 10, giving 5 rows and not 105, and the count applies without
    // leaving the field.
    type("5");
    EXPECT_EQ(controls().GrdNum->texts().rowCount(), 5);

    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "ColCnt");
    type("7");
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 7);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    type("8");
    EXPECT_EQ(controls().GrdNum->texts().rowCount(), 8);
}

TEST_F(Keyboard, LongPasteKeepsItsFirst255BytesOnACharacterBoundary) {
    openUserGrid();
    // Text holds code page bytes, two for each ア, while the clipboard takes a QString, so the
    // characters are built in both forms.
    auto kana = [this](int n) {
        Text t;
        for (int i = 0; i < n; ++i) t += lit("ア");
        return t;
    };
    const QString kana150(150, QChar(u'ア'));
    struct Case {
        const char* name;
        Text before;  // the cell's text, the caret at its end
        QString paste;
        Text want;
    };
    // The 150 pasted characters are 300 bytes. Alone, 127 fit in 254 bytes, as the next would end
    // at 256. After one single byte, 127 fill exactly 255; after 12, only 126 fit, again 254
    // bytes.
    const Case cases[] = {
        {"double-byte characters only", "", kana150, kana(127)},
        {"one byte first", "", QStringLiteral("1") + kana150, "1" + kana(127)},
        {"after a text", "12", kana150, "12" + kana(126)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controls().GrdUsr->texts().setCell(0, 0, c.before);
        clickCell(controls().GrdUsr, 0, 0);
        // End puts the caret behind the old text, so that the paste adds to the 12 of the third
        // case.
        press(Qt::Key_End);
        QApplication::clipboard()->setText(c.paste);
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), c.want);
        // The editor has to be cut at the same character as the stored text.
        EXPECT_EQ(controls().GrdUsr->cellEditor()->property("text").toString().toStdString(),
                  cp932::toUtf8(c.want));
    }
}

TEST_F(Keyboard, InputMethodCommitKeepsWhatTheCodePageHolds) {
    openUserGrid();
    // The emoji has no code in code page 932 and is dropped alone: its neighbours stay, and no
    // substitute character appears.
    commit(QStringLiteral("ア😀イ"));
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("アイ"));
    commit(QStringLiteral("😀"));
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("アイ"));
}

}  // namespace
