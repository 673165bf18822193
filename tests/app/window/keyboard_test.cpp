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

class Keyboard : public FormTest {
protected:
    // The design's controls that can take the focus, with names for the failure messages.
    std::vector<std::pair<QWidget*, const char*>> controls() const {
        return {{form->RowCnt, "RowCnt"},     {form->ColCnt, "ColCnt"},
                {form->GrdNum, "GrdNum"},     {form->GrdDsp, "GrdDsp"},
                {form->cmdInp, "cmdInp"},     {form->cmdAns, "cmdAns"},
                {form->cmdUpTbl, "cmdUpTbl"}, {form->cmdSave, "cmdSave"},
                {form->cmdLoad, "cmdLoad"},   {form->cmdDownTbl, "cmdDownTbl"},
                {form->GrdTbl, "GrdTbl"},     {form->cmdAddTbl, "cmdAddTbl"},
                {form->GrdUsr, "GrdUsr"},     {form->cmdExit, "cmdExit"}};
    }
    // The control that holds the focus, itself or through one of its parts.
    std::string focused() const {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            for (const auto& [control, name] : controls())
                if (w == control) return name;
        return QApplication::focusWidget() ? "another widget" : "nothing";
    }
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
    static void commit(const QString& text) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(w, &e);
    }
    void openUserGrid() {
        enterAnswerMode();
        doubleClickCell(form->GrdTbl, 0, 0);
        ASSERT_TRUE(form->GrdUsr->isVisible());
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
        if (c.answer || c.userGrid) openUserGrid();
        if (!c.userGrid) form->cmdAddTbl->click();
        if (!c.answer) form->cmdInp->click();
        ASSERT_EQ(form->GrdUsr->isVisible(), c.userGrid);
        ASSERT_EQ(form->GrdDsp->isVisible(), c.answer);
        const std::size_t n = c.order.size();
        QWidget* first = c.answer ? static_cast<QWidget*>(form->GrdDsp) : form->RowCnt;

        first->setFocus(Qt::TabFocusReason);
        std::vector<std::string> forward{focused()};
        for (std::size_t i = 0; i < n; ++i) {
            press(Qt::Key_Tab);
            forward.push_back(focused());
        }
        std::vector<std::string> want(c.order);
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
        clickCell(form->GrdNum, 1, 1);
        ASSERT_EQ(QApplication::focusWidget(), form->GrdNum->cellEditor());
        form->state.Saved = true;
        press(key, key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_FALSE(form->state.Saved);
        EXPECT_EQ(focused(), key == Qt::Key_Tab ? "cmdAns" : "ColCnt");
    }
}

// The current cell scrolled out of view and back, by the scroll bar or by ▼, then typed into.
TEST_F(Keyboard, KeysReachTheEditedCellWhateverWasScrolled) {
    form->RowCnt->setText("100");
    QApplication::processEvents();
    clickCell(form->GrdNum, 0, 0);
    QScrollBar* bar = form->GrdNum->verticalScrollBar();
    bar->setValue(50);
    QApplication::processEvents();
    type("4");  // out of view: still the cell's
    EXPECT_EQ(form->GrdNum->texts().cell(0, 0), "4");
    bar->setValue(0);
    QApplication::processEvents();
    type("2A");
    EXPECT_EQ(form->GrdNum->texts().cell(0, 0), "42");
    press(Qt::Key_Backspace);
    EXPECT_EQ(form->GrdNum->texts().cell(0, 0), "4");

    bar->setValue(50);
    QApplication::processEvents();
    bar->setValue(0);
    QApplication::processEvents();
    clickCell(form->GrdNum, 2, 3);  // another cell
    type("7");
    EXPECT_EQ(form->GrdNum->texts().cell(2, 3), "7");
    press(Qt::Key_Return);
    EXPECT_EQ(form->GrdNum->texts().row(), 4);
    type("8");
    EXPECT_EQ(form->GrdNum->texts().cell(2, 4), "8");
    EXPECT_EQ(QApplication::focusWidget(), form->GrdNum->cellEditor());

    // The user grid has no scroll bars; ▼ moves its rows away from the current cell.
    form->resize(200, 194);  // the smallest window: one row of the table shows
    QApplication::processEvents();
    openUserGrid();
    form->cmdDownTbl->click();
    ASSERT_GT(form->GrdUsr->topRow(), 0);
    const int top = form->GrdUsr->topRow();
    clickCell(form->GrdUsr, 1, top);
    type("A");
    EXPECT_EQ(form->GrdUsr->texts().cell(1, top), "A");
}

TEST_F(Keyboard, UserGridTakesTheFocusWhenOpenedAndTheTableWhenClosed) {
    openUserGrid();
    EXPECT_EQ(QApplication::focusWidget(), form->GrdUsr->cellEditor());
    commit(QStringLiteral("ヴ"));
    EXPECT_EQ(form->GrdUsr->texts().cell(0, 0), lit("ヴ"));
    press(Qt::Key_Space);
    EXPECT_TRUE(form->GrdUsr->isVisible());  // no button pressed

    QTest::mouseClick(form->cmdAddTbl, Qt::LeftButton);
    ASSERT_TRUE(form->GrdTbl->isVisible());
    EXPECT_EQ(focused(), "GrdTbl");
    press(Qt::Key_Space);
    EXPECT_TRUE(prompter.boxes.empty());  // Ｅｘｉｔ was not pressed

    // In input mode the table takes no focus: the number grid does.
    doubleClickCell(form->GrdTbl, 0, 0);
    form->cmdInp->click();
    QTest::mouseClick(form->cmdAddTbl, Qt::LeftButton);
    EXPECT_EQ(focused(), "GrdNum");
}

TEST_F(Keyboard, CountFieldsAreEnteredWithTheirTextSelected) {
    EXPECT_EQ(focused(), "RowCnt");
    EXPECT_EQ(form->RowCnt->lineEdit()->selectedText(), QStringLiteral("10"));
    type("5");
    EXPECT_EQ(form->GrdNum->texts().rowCount(), 5);

    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "ColCnt");
    type("7");
    EXPECT_EQ(form->GrdNum->texts().colCount(), 7);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    type("8");
    EXPECT_EQ(form->GrdNum->texts().rowCount(), 8);
}

TEST_F(Keyboard, LongPasteKeepsItsFirst255BytesOnACharacterBoundary) {
    openUserGrid();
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
    const Case cases[] = {
        {"double-byte characters only", "", kana150, kana(127)},
        {"one byte first", "", QStringLiteral("1") + kana150, "1" + kana(127)},
        {"after a text", "12", kana150, "12" + kana(126)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->GrdUsr->texts().setCell(0, 0, c.before);
        clickCell(form->GrdUsr, 0, 0);
        press(Qt::Key_End);
        QApplication::clipboard()->setText(c.paste);
        press(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form->GrdUsr->texts().cell(0, 0), c.want);
        EXPECT_EQ(form->GrdUsr->cellEditor()->property("text").toString().toStdString(),
                  cp932::toUtf8(c.want));
    }
}

TEST_F(Keyboard, InputMethodCommitKeepsWhatTheCodePageHolds) {
    openUserGrid();
    commit(QStringLiteral("ア😀イ"));
    EXPECT_EQ(form->GrdUsr->texts().cell(0, 0), lit("アイ"));
    commit(QStringLiteral("😀"));
    EXPECT_EQ(form->GrdUsr->texts().cell(0, 0), lit("アイ"));
}

}  // namespace
