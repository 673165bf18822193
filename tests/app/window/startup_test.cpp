// The window after start-up, its modes, the error report and closing.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/window/error_report.h"
#include "core/errors.h"
#include "tests/app/form_fixture.h"
#include "app/widgets/desktop/fonts.h"
#include "app/widgets/picture_button.h"
#include "app/widgets/spin_edit.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

using StartUp = FormTest;

// Visibility and the enabled flag are checked apart, because a hidden control keeps its own flag:
// GrdDsp and cmdInp are out of sight yet enabled, while GrdTbl shows but takes no input until the
// answer mode.
TEST_F(StartUp, OpensInInputModeWithTheTableShown) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ"));
    EXPECT_TRUE(form->state.Saved);
    EXPECT_TRUE(form->state.selNum().empty());
    EXPECT_TRUE(form->state.CurFile.empty());

    struct Seen {
        QWidget* control;
        bool visible;
        bool enabled;
    };
    const Seen expected[] = {
        {controls().GrdNum, true, true},   {controls().GrdDsp, false, true},
        {controls().cmdAns, true, true},   {controls().cmdInp, false, true},
        {controls().RowCnt, true, true},   {controls().ColCnt, true, true},
        {controls().GrdTbl, true, false},  {controls().GrdUsr, false, true},
        {controls().cmdExit, true, true},  {controls().cmdAddTbl, false, true},
        {controls().cmdSave, true, true},  {controls().cmdLoad, true, true},
        {controls().cmdUpTbl, true, true}, {controls().cmdDownTbl, true, true},
    };
    for (const Seen& s : expected) {
        SCOPED_TRACE(s.control->metaObject()->className());
        EXPECT_EQ(s.control->isVisible(), s.visible);
        EXPECT_EQ(s.control->isEnabled(), s.enabled);
    }
}

TEST_F(StartUp, EveryGridGetsTheCellSizeFromTheTableWidth) {
    for (ui::StringGrid* g :
         {controls().GrdNum, controls().GrdDsp, controls().GrdTbl, controls().GrdUsr}) {
        // GrdTbl is 86 pixels wide by design. 86 / 5 is cut to 17, and one less gives the 16 that
        // all four grids share.
        EXPECT_EQ(g->defaultColWidth(), 16);
        EXPECT_EQ(g->defaultRowHeight(), 16);
    }
    EXPECT_EQ(controls().GrdNum->texts().colCount(), 10);
    EXPECT_EQ(controls().GrdNum->texts().rowCount(), 10);
    EXPECT_EQ(controls().RowCnt->text(), "10");
}

// cell() takes the column first, so (3, 14) is the fourth column of the fifteenth row. The filled
// rows end there and have gaps, such as (1, 12); rows 15 to 19 must stay empty in all five
// columns.
TEST_F(StartUp, FillsTheKatakanaRowsOnly) {
    const TextGrid& t = controls().GrdTbl->texts();
    EXPECT_EQ(t.cell(0, 0), lit("ア"));
    EXPECT_EQ(t.cell(3, 14), lit("ー"));
    EXPECT_EQ(t.cell(1, 12), "");
    for (int r = 15; r < 20; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(t.cell(c, r), "");
}

TEST_F(StartUp, DisabledTableIgnoresClicksAndDoubleClicks) {
    setNumber(0, 0, "5");
    // The display's current cell is put on the 5 directly, without a click, so the table has a
    // number at hand if the double click gets through. In answer mode the same double click opens
    // the user grid, so GrdUsr staying hidden shows that the disabled table ignored it.
    controls().GrdDsp->texts().setCol(0);
    controls().GrdDsp->texts().setRow(0);
    doubleClickCell(controls().GrdTbl, 0, 0);
    EXPECT_TRUE(form->state.Saved);
    EXPECT_TRUE(controls().GrdTbl->isVisible());
    EXPECT_FALSE(controls().GrdUsr->isVisible());
}

TEST_F(StartUp, ControlsSitAtTheirDesignPlaces) {
    constexpr int kLaidOut = -1;  // set by the resize layout, not by the design
    struct Place {
        QWidget* control;
        const char* name;
        int left, top, width, height;
    };
    // Controls that replace each other share a place: GrdNum and GrdDsp, GrdTbl and GrdUsr. The
    // mode buttons cmdInp and cmdAns overlap as well but differ by one pixel, 56 against 57, so
    // their tops must not be made equal.
    const Place places[] = {
        {controls().Label1, "Label1", 8, 8, 16, 16},
        {controls().Label2, "Label2", 8, 32, 16, 16},
        {controls().RowCnt, "RowCnt", 35, 5, 45, 22},
        {controls().ColCnt, "ColCnt", 35, 29, 45, 22},
        {controls().GrdNum, "GrdNum", 90, 0, kLaidOut, kLaidOut},
        {controls().GrdDsp, "GrdDsp", 90, 0, kLaidOut, kLaidOut},
        {controls().cmdInp, "cmdInp", 0, 56, 89, 25},
        {controls().cmdAns, "cmdAns", 0, 57, 89, 25},
        {controls().cmdSave, "cmdSave", 0, 88, 41, 25},
        {controls().cmdLoad, "cmdLoad", 48, 88, 41, 25},
        {controls().cmdUpTbl, "cmdUpTbl", 0, 120, 89, 17},
        {controls().GrdTbl, "GrdTbl", 1, 136, 86, kLaidOut},
        {controls().GrdUsr, "GrdUsr", 1, 136, 86, kLaidOut},
        {controls().cmdDownTbl, "cmdDownTbl", 0, kLaidOut, 89, 17},
        {controls().cmdAddTbl, "cmdAddTbl", 0, kLaidOut, 89, 25},
        {controls().cmdExit, "cmdExit", 0, kLaidOut, 89, 25},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        const QRect g = p.control->geometry();
        EXPECT_EQ(g.left(), p.left);
        // No design place is negative, so -1 can mark a value that is left unchecked here. The
        // left edge has no such mark and is compared for each control.
        if (p.top != kLaidOut) {
            EXPECT_EQ(g.top(), p.top);
        }
        if (p.width != kLaidOut) {
            EXPECT_EQ(g.width(), p.width);
        }
        if (p.height != kLaidOut) {
            EXPECT_EQ(g.height(), p.height);
        }
    }
    // The button is 25 pixels high, so this puts its lower edge on the window's lower edge,
    // whatever height the window opened with.
    EXPECT_EQ(controls().cmdExit->y(), form->height() - 25);
}

// Every control's caption and font as the design gives them; no control is bold or italic.
TEST_F(StartUp, ControlsHaveTheirDesignCaptionsAndFonts) {
    struct Look {
        QWidget* control;
        const char* name;
        const char* caption;  // nullptr: no caption
        const char* family;
        int pixels;
    };
    const char* kWindowFont = "System";
    const Look looks[] = {
        {form.get(), "TForm1", "ヴェックラ", kWindowFont, 13},
        {controls().Label1, "Label1", "縦", "ＭＳ 明朝", 16},
        {controls().Label2, "Label2", "横", "ＭＳ 明朝", 16},
        {controls().RowCnt, "RowCnt", nullptr, kWindowFont, 13},
        {controls().ColCnt, "ColCnt", nullptr, kWindowFont, 13},
        {controls().GrdNum, "GrdNum", nullptr, "System", 13},
        {controls().GrdDsp, "GrdDsp", nullptr, "ＭＳ 明朝", 13},
        {controls().cmdInp, "cmdInp", "入力", kWindowFont, 13},
        {controls().cmdAns, "cmdAns", "解答", "Terminal", 13},
        {controls().cmdSave, "cmdSave", "保存", kWindowFont, 13},
        {controls().cmdLoad, "cmdLoad", "読込", kWindowFont, 13},
        {controls().cmdUpTbl, "cmdUpTbl", "▲", kWindowFont, 13},
        {controls().GrdTbl, "GrdTbl", nullptr, kWindowFont, 13},
        {controls().GrdUsr, "GrdUsr", nullptr, "ＭＳ ゴシック", 11},
        {controls().cmdDownTbl, "cmdDownTbl", "▼", kWindowFont, 13},
        {controls().cmdAddTbl, "cmdAddTbl", "入力終了", kWindowFont, 13},
        {controls().cmdExit, "cmdExit", "Ｅｘｉｔ", kWindowFont, 13},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.name);
        // The expected families come from designFont itself. The test therefore pins which design
        // name and size each control uses, and a change of the face behind a name does not break
        // it.
        const QFont f = l.control->font();
        // The design's name after the face it stands for (fonts.h).
        EXPECT_EQ(f.families(), ui::designFont(QString::fromUtf8(l.family), l.pixels).families());
        EXPECT_EQ(f.pixelSize(), l.pixels);
        EXPECT_FALSE(f.bold());
        EXPECT_FALSE(f.italic());
        EXPECT_FALSE(f.underline());
        // This comes after the font checks, so that controls without a caption, such as the grids
        // and count fields, still have their fonts checked.
        if (!l.caption) continue;
        const QString want = QString::fromUtf8(l.caption);
        // The caption sits in a different property for each kind of widget: the text of a button
        // or a label, and otherwise the window title. The form itself takes the last branch.
        if (auto* b = qobject_cast<QPushButton*>(l.control)) {
            EXPECT_EQ(b->text(), want);
        } else if (auto* t = qobject_cast<QLabel*>(l.control)) {
            EXPECT_EQ(t->text(), want);
        } else {
            EXPECT_EQ(l.control->windowTitle(), want);
        }
    }
}

// The cell size follows the table's width, cut toward zero: 85 to 89 pixels give 16, 90 gives 17.
TEST_F(StartUp, CellSizeIsTheTableWidthByFiveCutDownLessOne) {
    // 84 is the step below the range: 84 / 5 is 16.8, cut to 16, less one gives 15. Rounding to
    // the nearest would give 16 there and 17 at 88, so both values tell cutting from rounding.
    const std::pair<int, int> cases[] = {{85, 16}, {86, 16}, {87, 16}, {88, 16},
                                         {89, 16}, {90, 17}, {84, 15}};
    for (const auto& [width, cell] : cases) {
        SCOPED_TRACE(width);
        // This form hides the fixture's member of the same name, and its controls must be read
        // through w, since controls() belongs to the fixture. A new window for each width lets the
        // table be resized before the window is first shown.
        TForm1 form(prompter);
        const FormControls& w = controlsOf(form);
        form.setSettingsPath(settingsPath);
        w.GrdTbl->resize(width, w.GrdTbl->height());
        form.show();
        QApplication::processEvents();
        // The resize touched GrdTbl alone, yet the other three grids must follow its width too.
        for (ui::StringGrid* g : {w.GrdDsp, w.GrdNum, w.GrdTbl, w.GrdUsr}) {
            EXPECT_EQ(g->defaultColWidth(), cell);
            EXPECT_EQ(g->defaultRowHeight(), cell);
        }
    }
}

// Which controls show and take input, in each state of the two switches.
TEST_F(StartUp, ModesShowAndEnableTheirControls) {
    // The flags follow two independent switches. Input or answer mode decides the first six,
    // grdNum to tblEnabled; kana table or user grid decides the last four, grdTbl to cmdAddTbl.
    // That makes the four states below, and a new flag belongs with the switch that drives it.
    struct Seen {
        bool grdNum, grdDsp, cmdAns, cmdInp, countsEnabled, tblEnabled, grdTbl, grdUsr, cmdExit,
            cmdAddTbl;
    };
    auto seen = [this] {
        return Seen{controls().GrdNum->isVisible(),
                    controls().GrdDsp->isVisible(),
                    controls().cmdAns->isVisible(),
                    controls().cmdInp->isVisible(),
                    controls().RowCnt->isEnabled() && controls().ColCnt->isEnabled(),
                    controls().GrdTbl->isEnabled(),
                    controls().GrdTbl->isVisible(),
                    controls().GrdUsr->isVisible(),
                    controls().cmdExit->isVisible(),
                    controls().cmdAddTbl->isVisible()};
    };
    auto expect = [&](const Seen& want) {
        const Seen got = seen();
        EXPECT_EQ(got.grdNum, want.grdNum);
        EXPECT_EQ(got.grdDsp, want.grdDsp);
        EXPECT_EQ(got.cmdAns, want.cmdAns);
        EXPECT_EQ(got.cmdInp, want.cmdInp);
        // The two count fields are compared one by one, not through got.countsEnabled. That flag
        // joins them with "and", so it would also be false if just one of them were disabled, and
        // a field left enabled in answer mode would go unnoticed.
        EXPECT_EQ(controls().RowCnt->isEnabled(), want.countsEnabled);
        EXPECT_EQ(controls().ColCnt->isEnabled(), want.countsEnabled);
        EXPECT_EQ(got.tblEnabled, want.tblEnabled);
        EXPECT_EQ(got.grdTbl, want.grdTbl);
        EXPECT_EQ(got.grdUsr, want.grdUsr);
        EXPECT_EQ(got.cmdExit, want.cmdExit);
        EXPECT_EQ(got.cmdAddTbl, want.cmdAddTbl);
        // These six depend on neither switch, so they must show and take input in all four states.
        for (QWidget* w :
             {static_cast<QWidget*>(controls().Label1), static_cast<QWidget*>(controls().Label2),
              static_cast<QWidget*>(controls().cmdSave), static_cast<QWidget*>(controls().cmdLoad),
              static_cast<QWidget*>(controls().cmdUpTbl),
              static_cast<QWidget*>(controls().cmdDownTbl)})
            EXPECT_TRUE(w->isVisible() && w->isEnabled());
    };
    const Seen inputTable{true, false, true, false, true, false, true, false, true, false};
    const Seen answerTable{false, true, false, true, false, true, true, false, true, false};
    const Seen answerUser{false, true, false, true, false, true, false, true, false, true};
    const Seen inputUser{true, false, true, false, true, false, false, true, false, true};
    struct Step {
        const char* action;
        QPushButton* button;  // nullptr: double click on the table
        Seen want;
    };
    // The steps form a chain: each starts from the state the one before it left, so their order
    // matters. The double click needs the answer mode, where the table is enabled. The later mode
    // changes show that the user grid stays open across them, and the last step brings the table
    // back without leaving input mode.
    const Step steps[] = {
        {"解答", controls().cmdAns, answerTable},
        {"入力", controls().cmdInp, inputTable},
        {"解答 again", controls().cmdAns, answerTable},
        {"double click", nullptr, answerUser},
        {"入力 with the user grid", controls().cmdInp, inputUser},
        {"解答 with the user grid", controls().cmdAns, answerUser},
        {"入力 again", controls().cmdInp, inputUser},
        {"入力終了 in input mode", controls().cmdAddTbl, inputTable},
    };
    // The starting state is checked before the first click, so that a failure inside the loop
    // belongs to the action named in its trace.
    expect(inputTable);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        if (s.button) s.button->click();
        else doubleClickCell(controls().GrdTbl, 0, 0);
        expect(s.want);
    }
}

// The title is the file name without directory and extension, its first letter in upper case and
// the rest in lower case: "/opt/VEKKURA.EXE" gives "Vekkura". An underscore starts no new word, so
// "form_tests" becomes "Form_tests". No window is needed, hence the plain TEST.
TEST(ErrorReport, TitleComesFromTheProgramFileName) {
    EXPECT_EQ(applicationTitle(QStringLiteral("/usr/bin/vekkura")), QStringLiteral("Vekkura"));
    EXPECT_EQ(applicationTitle(QStringLiteral("/opt/VEKKURA.EXE")), QStringLiteral("Vekkura"));
    EXPECT_EQ(applicationTitle(QStringLiteral("form_tests")), QStringLiteral("Form_tests"));
}

TEST_F(StartUp, AnErrorInAHandlerIsReportedAndTheWindowGoesOn) {
    setNumber(0, 0, "5");
    setNumber(1, 0, lit("＊").c_str());
    controls().cmdAns->click();  // the check meets "＊" and cannot read it
    // An assertion that stops the test, because the next line reads the first box and needs one to
    // be there.
    ASSERT_EQ(prompter.boxes.size(), 1u);
    const auto& box = prompter.boxes[0];
    EXPECT_EQ(box.icon, ui::BoxIcon::Critical);
    // The running program here is the test program, so the caption is worked out from its path and
    // not written as a fixed name.
    EXPECT_EQ(box.caption, applicationTitle(QCoreApplication::applicationFilePath()));
    EXPECT_EQ(box.text, QStringLiteral("'＊' は整数ではありません。"));
    // The failed check must leave the window in input mode. Once the unreadable cell is emptied,
    // the same click goes through and shows the display, so the error has left nothing blocked.
    EXPECT_TRUE(controls().GrdNum->isVisible());
    controls().GrdNum->texts().setCell(1, 0, "");
    controls().cmdAns->click();
    EXPECT_TRUE(controls().GrdDsp->isVisible());
}

// The program destroys its window after the close, and the windowing system may take the focus
// away only later, so a count field can still have it while its window goes. No exit handler may
// run on the half-destroyed window. A window inside another one keeps the focus to the end, as
// that case does.
TEST_F(StartUp, DestroyingTheWindowWithACountFieldFocusedRunsNoHandler) {
    for (bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "RowCnt" : "ColCnt");
        QWidget outer;
        // outer is the parent, but the test deletes w itself further down. A deleted child takes
        // itself off its parent's list, so outer does not delete it a second time.
        auto* w = new TForm1(prompter, &outer);
        w->setSettingsPath(settingsPath);
        outer.show();
        QApplication::processEvents();
        const FormControls& controls = controlsOf(*w);
        ui::SpinEdit* field = rows ? controls.RowCnt : controls.ColCnt;
        field->setFocus(Qt::TabFocusReason);
        // Selecting everything and pressing Backspace leaves the field empty, which gives an exit
        // handler something to do if it were to run.
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(),
                        Qt::Key_Backspace);  // the exit would write the count back
        // Without the focus the deletion would have no exit to raise, and the test would pass
        // while proving nothing.
        ASSERT_TRUE(field->lineEdit()->hasFocus());
        // The handlers are connected after the key press, so changes from the typing are not
        // counted; what raises the count comes from the deletion. The lambdas hold raised by
        // reference, which is sound because the senders are gone before it leaves scope.
        int raised = 0;
        QObject::connect(field, &ui::SpinEdit::changed, [&] { ++raised; });
        QObject::connect(field, &ui::SpinEdit::exited, [&] { ++raised; });
        QObject::connect(controls.GrdNum, &ui::StringGrid::keyDown, [&] { ++raised; });
        delete w;
        EXPECT_EQ(raised, 0);
    }
}

TEST_F(StartUp, ExitClosesWithoutAQuestionAndWritesThePlacement) {
    // A fresh window counts as saved, so the close asks nothing. The window must be hidden and the
    // file written by the time click() returns, since no events are processed before the checks.
    controls().cmdExit->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(prompter.boxes.empty());
    QFile ini(QString::fromStdString(settingsPath));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("[Pos]"));
    // The presence of the keys is checked and not their values, which depend on where the window
    // was placed.
    for (const char* key : {"Top=", "Left=", "Height=", "Width="})
        EXPECT_TRUE(text.contains(key)) << key;
}

}  // namespace
