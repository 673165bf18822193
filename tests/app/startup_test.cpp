// The window after start-up, its modes, the error report and closing.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/error_report.h"
#include "core/errors.h"
#include "tests/app/form_fixture.h"
#include "app/widgets/picture_button.h"
#include "app/widgets/spin_edit.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

using StartUp = FormTest;

TEST_F(StartUp, OpensInInputModeWithTheTableShown) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ"));
    EXPECT_TRUE(form->state.Saved);
    EXPECT_TRUE(form->state.SelNum.empty());
    EXPECT_TRUE(form->state.CurFile.empty());

    // Visibility and enabled state are separate in Qt: a hidden control still reports itself
    // enabled unless it or a parent was disabled. That is why the hidden grids and buttons below
    // are expected as false, true, while the table is the one that shows but is disabled.
    struct Seen {
        QWidget* control;
        bool visible;
        bool enabled;
    };
    const Seen expected[] = {
        {form->GrdNum, true, true},  {form->GrdDsp, false, true}, {form->cmdAns, true, true},
        {form->cmdInp, false, true}, {form->RowCnt, true, true},  {form->ColCnt, true, true},
        {form->GrdTbl, true, false}, {form->GrdUsr, false, true}, {form->cmdExit, true, true},
        {form->cmdAddTbl, false, true}, {form->cmdSave, true, true}, {form->cmdLoad, true, true},
        {form->cmdUpTbl, true, true}, {form->cmdDownTbl, true, true},
    };
    for (const Seen& s : expected) {
        // The trace names the control's class, not the member, so two grids or two buttons of one
        // class read alike in a failure.
        SCOPED_TRACE(s.control->metaObject()->className());
        EXPECT_EQ(s.control->isVisible(), s.visible);
        EXPECT_EQ(s.control->isEnabled(), s.enabled);
    }
}

TEST_F(StartUp, EveryGridGetsTheCellSizeFromTheTableWidth) {
    for (ui::StringGrid* g : {form->GrdNum, form->GrdDsp, form->GrdTbl, form->GrdUsr}) {
        EXPECT_EQ(g->defaultColWidth(), 16);
        EXPECT_EQ(g->defaultRowHeight(), 16);
    }
    EXPECT_EQ(form->GrdNum->texts().colCount(), 10);
    EXPECT_EQ(form->GrdNum->texts().rowCount(), 10);
    EXPECT_EQ(form->RowCnt->text(), "10");
}

// cell() takes the column first, then the row: (3, 14) is the fourth column of the fifteenth row.
// A gap inside the filled rows, as at (1, 12), holds an empty text, and so do rows 15 to 19.
TEST_F(StartUp, FillsTheKatakanaRowsOnly) {
    const TextGrid& t = form->GrdTbl->texts();
    EXPECT_EQ(t.cell(0, 0), lit("ア"));
    EXPECT_EQ(t.cell(3, 14), lit("ー"));
    EXPECT_EQ(t.cell(1, 12), "");
    for (int r = 15; r < 20; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(t.cell(c, r), "");
}

// Qt gives no mouse events to a disabled widget. The "5" and the selected cell (0, 0) provide a
// target, so a double click that got through would have something to act on. Saved must still be
// true at the end, so setNumber may not clear it either.
TEST_F(StartUp, DisabledTableIgnoresClicksAndDoubleClicks) {
    setNumber(0, 0, "5");
    form->GrdDsp->texts().setCol(0);
    form->GrdDsp->texts().setRow(0);
    doubleClickCell(form->GrdTbl, 0, 0);
    EXPECT_TRUE(form->state.Saved);
    EXPECT_TRUE(form->GrdTbl->isVisible());
    EXPECT_FALSE(form->GrdUsr->isVisible());
}

TEST_F(StartUp, ControlsSitAtTheirDesignPlaces) {
    EXPECT_EQ(form->Label1->geometry(), QRect(8, 8, 16, 16));
    EXPECT_EQ(form->RowCnt->geometry(), QRect(35, 5, 45, 22));
    EXPECT_EQ(form->ColCnt->geometry(), QRect(35, 29, 45, 22));
    EXPECT_EQ(form->cmdAns->geometry(), QRect(0, 57, 89, 25));
    EXPECT_EQ(form->cmdSave->geometry(), QRect(0, 88, 41, 25));
    EXPECT_EQ(form->cmdLoad->geometry(), QRect(48, 88, 41, 25));
    // The button covers rows 120 to 136 (120 + 17 - 1), and the table below starts at 136, so the
    // two share one row of pixels. The table's place is checked by x, y and width; its height is
    // left open.
    EXPECT_EQ(form->cmdUpTbl->geometry(), QRect(0, 120, 89, 17));
    EXPECT_EQ(form->GrdTbl->x(), 1);
    EXPECT_EQ(form->GrdTbl->y(), 136);
    EXPECT_EQ(form->GrdTbl->width(), 86);
    EXPECT_EQ(form->GrdNum->x(), 90);
    // Measured from the window's present height, so the button must sit 25 pixels above the bottom
    // edge whatever that height is.
    EXPECT_EQ(form->cmdExit->y(), form->height() - 25);
}

// The folder and the extension are dropped, the first letter is made upper case and the rest lower
// case: "VEKKURA.EXE" gives "Vekkura". The underscore in "form_tests" stays.
TEST(ErrorReport, TitleComesFromTheProgramFileName) {
    EXPECT_EQ(applicationTitle(QStringLiteral("/usr/bin/vekkura")), QStringLiteral("Vekkura"));
    EXPECT_EQ(applicationTitle(QStringLiteral("/opt/VEKKURA.EXE")), QStringLiteral("Vekkura"));
    EXPECT_EQ(applicationTitle(QStringLiteral("form_tests")), QStringLiteral("Form_tests"));
}

TEST_F(StartUp, AnErrorInAHandlerIsReportedAndTheWindowGoesOn) {
    setNumber(0, 0, "5");
    // The text from lit() is a temporary, so the pointer from c_str() is good just until this
    // statement ends.
    setNumber(1, 0, lit("＊").c_str());
    form->cmdAns->click();  // the check meets "＊" and cannot read it
    // Must stop the test here on failure, because the next line indexes the first box.
    ASSERT_EQ(prompter.boxes.size(), 1u);
    const auto& box = prompter.boxes[0];
    EXPECT_EQ(box.icon, ui::BoxIcon::Critical);
    // The expected caption is worked out from the running test program's own path, since the title
    // follows the name of the executable.
    EXPECT_EQ(box.caption, applicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(box.text, QStringLiteral("'＊' は整数ではありません。"));
    EXPECT_TRUE(form->GrdNum->isVisible());
    // With the unreadable cell emptied, the same button must work again and bring up the other
    // grid; this shows that the error left the window usable.
    form->GrdNum->texts().setCell(1, 0, "");
    form->cmdAns->click();
    EXPECT_TRUE(form->GrdDsp->isVisible());
}

// The program destroys its window after the close, and the windowing system may take the focus
// away only later, so a count field can still have it while its window goes. No exit handler may
// run on the half-destroyed window. A window inside another one keeps the focus to the end, as
// that case does.
TEST_F(StartUp, DestroyingTheWindowWithACountFieldFocusedRunsNoHandler) {
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "RowCnt" : "ColCnt");
        QWidget outer;
        // The window is a child of outer, but the test deletes it itself. A deleted QWidget takes
        // itself off its parent's list, so outer does not delete it a second time.
        auto* w = new TForm1(prompter, &outer);
        w->setSettingsPath(settingsPath);
        outer.show();
        // Lets the show and activation events arrive first; without an active window the field
        // could not hold the focus asserted below.
        QApplication::processEvents();
        ui::SpinEdit* field = rows ? w->RowCnt : w->ColCnt;
        field->setFocus(Qt::TabFocusReason);
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);  // the exit would write the count back
        // Without the focus the deletion would have no exit to trigger, and a count of 0 would
        // prove nothing.
        ASSERT_TRUE(field->lineEdit()->hasFocus());
        int raised = 0;
        // Connected after the Backspace, so that a change raised by the key itself is not counted.
        // The counter is declared outside the lambdas and outlives the window, so a signal sent
        // during destruction can still add to it.
        QObject::connect(field, &ui::SpinEdit::changed, [&] { ++raised; });
        QObject::connect(field, &ui::SpinEdit::exited, [&] { ++raised; });
        QObject::connect(w->GrdNum, &ui::StringGrid::keyDown, [&] { ++raised; });
        delete w;
        EXPECT_EQ(raised, 0);
    }
}

TEST_F(StartUp, ExitClosesWithoutAQuestionAndWritesThePlacement) {
    form->cmdExit->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.boxes.empty());
    QFile ini(QString::fromStdString(settingsPath));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[Pos]"));
    // Just the presence of the keys is checked, as the values depend on where the window was
    // placed.
    for (const char* key : {"Top=", "Left=", "Height=", "Width="}) EXPECT_TRUE(text.contains(key)) << key;
}

}  // namespace
