// The window beyond its design, driven by its keys and menus: the zoom, Ctrl+S, 印刷…, the F1
// list, the tooltips, the menus' commands, and the recovery file.
#include <QFontMetrics>
#include <QPdfWriter>
#include <QShortcut>
#include <QTableWidget>
#include <QWheelEvent>

#include <filesystem>

#include "app/comfort/keys_window.h"
#include "app/comfort/window_comfort.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "puzzle/layout/zoom.h"
#include "tests/app/form_fixture.h"
#include "tests/app/pdf_reader.h"
#include "tests/files/test_support.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Drives the form through Qt events, as a user would, and judges it by what can be seen from
// outside: the grids, the prompter's record of dialogs, prints and boxes, and the files written.
// Where a test needs unsaved work, it clears state.Saved itself.
class Comfort : public FormTest {
protected:
    // Focuses the grid that is in view, since a hidden widget cannot take the focus, and then
    // sends the key to whichever widget really holds it. Events are processed before the key so
    // that the focus settles, and after it so that its effects are done when the caller looks.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::ControlModifier) {
        QWidget* target = controls().GrdDsp->isVisible() ? static_cast<QWidget*>(controls().GrdDsp)
                                                         : controls().GrdNum;
        target->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        QApplication::processEvents();
    }
    // Sends one wheel event with the modifiers given. Qt counts the angle in eighths of a degree,
    // so 120 is one notch of 15 degrees; a positive angle turns away from the user. sendEvent
    // returns only after delivery, so the event can live on the stack.
    void wheel(QWidget* over, int angle, Qt::KeyboardModifiers mods) {
        const QPointF at(10, 10);
        QWheelEvent e(at, over->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    }
    int cell(ui::StringGrid* g) const { return g->defaultColWidth(); }
    std::string file(const char* name) const {
        return dir.filePath(QString::fromUtf8(name)).toStdString();
    }
    // A puzzle file of 2 x 2 numbers, loaded as a named file is.
    void openPuzzle(const std::string& path) {
        MemoryDocument d;
        d.setRowCntText("2");
        d.setColCntText("2");
        // Row i / 2 and column i % 2 give 11 and 12 in the first row, 13 and 14 in the second.
        // Number 12 then gets ヌ, which later tests look for in files and on paper.
        for (int i = 0; i < 4; ++i) d.GrdNum.setCell(i / 2, i % 2, std::to_string(i + 11));
        d.state.NumTbl.set(12, lit("ヌ"));
        writePuzzleFile(path, d);
        form->openFile(path);
        // An ASSERT needs a void function and leaves only this helper when it fails, not the test
        // that called it.
        ASSERT_EQ(form->state.CurFile, path);
    }
    // Every key of the window's shortcuts, as Qt writes them.
    QStringList shortcuts() const {
        QStringList keys;
        // findChildren searches the whole tree below the form, so shortcuts owned by inner widgets
        // are found too. Shortcuts set on menu actions are not QShortcut objects; menuKeys gathers
        // those.
        for (const QShortcut* s : form->findChildren<QShortcut*>())
            keys << s->key().toString(QKeySequence::PortableText);
        return keys;
    }
    // Walks a menu from top to bottom and puts a submenu's keys where the submenu stands, so the
    // result can be compared in order. Actions without a shortcut are left out.
    static QStringList menuKeys(QMenu* m) {
        QStringList keys;
        for (QAction* a : m->actions()) {
            if (a->menu()) keys << menuKeys(a->menu());
            else if (!a->shortcut().isEmpty())
                keys << a->shortcut().toString(QKeySequence::PortableText);
        }
        return keys;
    }
};

TEST_F(Comfort, ZoomKeysSizeTheCellsAndTheirNumbersShowWhole) {
    // Copied before any zooming, to show at the end that Ctrl+0 brings back these very fonts and
    // not merely similar sizes.
    const QFont numFont = controls().GrdNum->font(), dspFont = controls().GrdDsp->font();
    ASSERT_EQ(cell(controls().GrdNum), 16);
    const auto expectFits = [&](int percent) {
        SCOPED_TRACE(percent);
        for (ui::StringGrid* g : {controls().GrdNum, controls().GrdDsp}) {
            EXPECT_EQ(cell(g), zoomedCell(16, percent));
            EXPECT_EQ(g->defaultRowHeight(), zoomedCell(16, percent));
            const QFontMetrics m(g->font());
            // Drawn 2 pixels in from the cell's corner: two digits fit whole.
            EXPECT_LE(m.horizontalAdvance(QStringLiteral("99")) + 2, cell(g));
            EXPECT_LE(m.ascent() + 2, cell(g));
        }
    };
    // Follows the form's zoom by the same zoomStep, so that the cells are checked after each key
    // press and not only at the two ends. Twelve presses down must arrive at kMinZoom, and
    // fourteen up from there at kMaxZoom.
    int p = kNoZoom;
    for (int i = 0; i < 12; ++i) {
        key(Qt::Key_Minus);
        p = zoomStep(p, false);
        expectFits(p);
    }
    EXPECT_EQ(form->comfort().zoom(), kMinZoom);
    for (int i = 0; i < 14; ++i) {
        key(Qt::Key_Plus);
        p = zoomStep(p, true);
        expectFits(p);
    }
    EXPECT_EQ(form->comfort().zoom(), kMaxZoom);
    // Four times the design's 16 pixels. The tile's bitmap is measured in device pixels, so on a
    // screen with a ratio of 2 it would be 128 wide.
    EXPECT_EQ(cell(controls().GrdNum), 64);
    // The characters are drawn through a tile of the cell's size, not the design's 16 pixels.
    EXPECT_EQ(form->comfort().tile().bitmap().width(),
              64 * qRound(form->comfort().tile().bitmap().devicePixelRatio()));
    key(Qt::Key_0);
    EXPECT_EQ(cell(controls().GrdDsp), 16);
    EXPECT_EQ(controls().GrdNum->font(), numFont);  // the design's own fonts again
    EXPECT_EQ(controls().GrdDsp->font(), dspFont);
}

TEST_F(Comfort, CtrlWheelZoomsAndTheZoomIsKeptOnceChanged) {
    form->close();  // the placement is written; a run that never zoomed writes no zoom
    ASSERT_FALSE(readBytes(settingsPath).empty());
    EXPECT_EQ(readBytes(settingsPath).find("Zoom"), std::string::npos);

    form = std::make_unique<TForm1>(prompter);
    // Set before the window is shown, so that it works with the test's settings file from its
    // first appearance.
    form->setSettingsPath(settingsPath);
    form->show();
    QApplication::processEvents();
    const int top = controls().GrdNum->topRow();
    wheel(controls().GrdNum->viewport(), 120, Qt::ControlModifier);
    EXPECT_EQ(form->comfort().zoom(), 110);
    EXPECT_EQ(controls().GrdNum->topRow(), top);  // zoomed, not scrolled
    // One notch up and one down must cancel out and end at 110 again.
    wheel(controls().GrdNum->viewport(), 120, Qt::ControlModifier);
    wheel(controls().GrdNum->viewport(), -120, Qt::ControlModifier);
    EXPECT_EQ(form->comfort().zoom(), 110);
    wheel(controls().GrdNum->viewport(), 120, Qt::NoModifier);  // a plain wheel scrolls as ever
    EXPECT_EQ(form->comfort().zoom(), 110);
    // The window is still open here, so the zoom is stored when it changes and does not wait for
    // the close.
    EXPECT_NE(readBytes(settingsPath).find("[Zoom]\r\nPercent=110"), std::string::npos);

    // The next window opens at that zoom.
    form->close();
    form = std::make_unique<TForm1>(prompter);
    form->setSettingsPath(settingsPath);
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->comfort().zoom(), 110);
    EXPECT_EQ(cell(controls().GrdNum), zoomedCell(16, 110));
    EXPECT_EQ(cell(controls().GrdTbl), 16);  // the table keeps the design's cells
}

TEST_F(Comfort, CtrlSSavesToTheFileWithoutADialog) {
    // No file yet: the save's dialog.
    setNumber(0, 0, "7");
    // The prompter hands out its scripted answers in place of a real dialog and records each
    // dialog asked for.
    prompter.fileAnswers = {QString::fromStdString(file("first.VKR"))};
    key(Qt::Key_S);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_TRUE(prompter.dialogs[0].save);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - first.VKR"));
    EXPECT_TRUE(form->state.Saved);

    openPuzzle(file("a.VKR"));
    setNumber(1, 1, "99");
    // Cleared by hand because setNumber changes the grid without marking the document unsaved.
    form->state.Saved = false;
    key(Qt::Key_S);
    // Still the one dialog of the first save: the count runs through the whole test.
    EXPECT_EQ(prompter.dialogs.size(), 1u);  // no dialog this time
    EXPECT_TRUE(form->state.Saved);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - a.VKR"));
    MemoryDocument back;
    // Read into a fresh document, so the values can only come from the file. The edited number and
    // the untouched character must both be there.
    readPuzzleFile(file("a.VKR"), back);
    EXPECT_EQ(back.GrdNum.cell(1, 1), "99");
    EXPECT_EQ(back.state.NumTbl.at(12), lit("ヌ"));

    // A file that cannot be written is reported as a save's error, and stays unsaved.
    ASSERT_EQ(::chmod(file("a.VKR").c_str(), 0444), 0);
    // The file is now read-only. Permission bits bind an ordinary user but not root, so this part
    // relies on the tests running without root's rights.
    form->state.Saved = false;
    key(Qt::Key_S);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, QStringLiteral("ファイルへのアクセスが拒否されました。"));
    EXPECT_FALSE(form->state.Saved);
}

TEST_F(Comfort, PrintPutsThePuzzleOnThePaperAndWithTheKanaChosen) {
    openPuzzle(file("週刊.VKR"));
    const std::string pdf = file("page.pdf");
    // Captured by reference below, so assigning it later changes what the same callback answers at
    // the next print.
    ui::PrintRequest::Kana choice = ui::PrintRequest::AllKana;
    // Plays the print dialog: it writes the user's choices into the request and returns the device
    // to print on. No device means the dialog was cancelled.
    prompter.onPrint = [&](ui::PrintRequest& r) -> std::unique_ptr<QPagedPaintDevice> {
        r.paper = ui::PrintRequest::B5;
        r.kana = choice;
        auto w = std::make_unique<QPdfWriter>(QString::fromStdString(pdf));
        w->setPageSize(QPageSize(QPageSize::JisB5));
        w->setPageMargins(QMarginsF(0, 0, 0, 0));
        return w;
    };
    key(Qt::Key_P);
    ASSERT_EQ(prompter.prints.size(), 1u);
    EXPECT_EQ(prompter.prints[0].title, QStringLiteral("週刊.VKR"));
    // The callback has set B5 by now, yet A4 is expected, so the prompter's record holds the
    // request as it was before the dialog's choices.
    EXPECT_EQ(prompter.prints[0].paper, ui::PrintRequest::A4);  // the first dialog: A4
    PdfText r = readPdfFile(QString::fromStdString(pdf));
    // JIS B5 is 182 x 257 mm; at 72 points to 25.4 mm that is 515.9 x 728.5, which rounds to 516 x
    // 729.
    EXPECT_TRUE(r.info.contains(QStringLiteral("516 x 729 pts"))) << r.info.toStdString();
    for (const char* t : {"週刊.VKR", "11", "14", "ヌ"})
        EXPECT_TRUE(r.text.contains(QString::fromUtf8(t))) << t << r.text.toStdString();

    // The next dialog starts from the choices made; without the kana, none is printed.
    choice = ui::PrintRequest::NoKana;
    key(Qt::Key_P);
    ASSERT_EQ(prompter.prints.size(), 2u);
    EXPECT_EQ(prompter.prints[1].paper, ui::PrintRequest::B5);
    r = readPdfFile(QString::fromStdString(pdf));
    // A number still on the page shows that it was printed; otherwise a blank page would also pass
    // the check that ヌ is missing.
    EXPECT_TRUE(r.text.contains(QStringLiteral("13")));
    EXPECT_FALSE(r.text.contains(QStringLiteral("ヌ"))) << r.text.toStdString();

    // Cancelled: nothing printed, and nothing said.
    std::filesystem::remove(pdf);
    prompter.onPrint = nullptr;
    // Compared with the count before the key, so boxes from earlier steps do not matter.
    const std::size_t boxes = prompter.boxes.size();
    key(Qt::Key_P);
    EXPECT_EQ(prompter.prints.size(), 3u);
    // The earlier PDF was removed above, so a file here could only come from this print.
    EXPECT_FALSE(exists(pdf));
    EXPECT_EQ(prompter.boxes.size(), boxes);

    // A device that takes no page (here a file in no folder) is said, not passed over.
    prompter.onPrint = [&](ui::PrintRequest&) -> std::unique_ptr<QPagedPaintDevice> {
        // Unlike a cancel, a device is returned, but its folder does not exist and painting cannot
        // begin. That case must produce exactly one box.
        return std::make_unique<QPdfWriter>(QString::fromStdString(file("none/page.pdf")));
    };
    key(Qt::Key_P);
    ASSERT_EQ(prompter.boxes.size(), boxes + 1);
    EXPECT_EQ(prompter.boxes.back().text, QStringLiteral("週刊.VKR を印刷できませんでした。"));
}

TEST_F(Comfort, F1ListsEveryKeyTheWindowHas) {
    // Answer mode brings up GrdDsp, whose menu is opened below.
    enterAnswerMode();
    key(Qt::Key_F1, Qt::NoModifier);
    KeysWindow* w = form->comfort().keysWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    QString listed;
    // Only the first column is collected, and a cell without an item gives null and is skipped.
    for (int r = 0; r < w->table->rowCount(); ++r)
        if (const QTableWidgetItem* i = w->table->item(r, 0))
            listed += i->text() + QLatin1Char('\n');
    // The keys come from the running window, not from a fixed list, so a shortcut or menu key
    // added later fails this test until the F1 window lists it.
    QStringList keys = shortcuts();
    keys << menuKeys(rightClick(controls().GrdDsp, 0, 0));
    // Guards the loop below, which would pass without checking anything if the collecting found no
    // keys.
    ASSERT_GE(keys.size(), 10);
    for (const QString& k : keys) EXPECT_TRUE(listed.contains(k)) << k.toStdString();
    for (const char* k :
         {"F2", "Ctrl+I", "Ctrl+Z", "Ctrl+Y", "Ctrl+S", "Ctrl+P", "Ctrl++", "Shift+"})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(k))) << k;
}

TEST_F(Comfort, TheDesignedButtonsNameTheirKeysInTooltips) {
    // cmdExit has another type than the rest; the cast gives the braced list the single pointer
    // type that the loop needs.
    for (QPushButton* b : {controls().cmdInp, controls().cmdAns, controls().cmdSave,
                           controls().cmdLoad, controls().cmdUpTbl, controls().cmdDownTbl,
                           controls().cmdAddTbl, static_cast<QPushButton*>(controls().cmdExit)})
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->text().toStdString();
    EXPECT_TRUE(controls().cmdSave->toolTip().contains(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(controls().cmdExit->toolTip().contains(QStringLiteral("F1")));
    EXPECT_EQ(controls().cmdSave->text(), QStringLiteral("保存"));  // the caption as designed
}

TEST_F(Comfort, EachGridsMenuHoldsItsCommandsWithTheirKeys) {
    enterAnswerMode();
    QMenu* dsp = rightClick(controls().GrdDsp, 0, 0);
    ASSERT_NE(dsp, nullptr);
    const QStringList want{
        QStringLiteral("Ctrl+Z"), QStringLiteral("Ctrl+Shift+Z"), QStringLiteral("F2"),
        QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+P"),       QStringLiteral("Ctrl++"),
        QStringLiteral("Ctrl+-"), QStringLiteral("Ctrl+0"),       QStringLiteral("F1")};
    // Compares order as well as content, so moving a command within the menu fails here too.
    EXPECT_EQ(menuKeys(dsp), want);
    for (const char* t :
         {"答えのマス", "鉛筆の文字を確定", "鉛筆の文字を消す", "語にならない列に印"})
        EXPECT_NE(item(dsp, t), nullptr) << t;
    dsp->close();
    QMenu* tbl = rightClick(controls().GrdTbl, 0, 0);
    ASSERT_NE(tbl, nullptr);
    QAction* pencil = item(tbl, "鉛筆で入れる");
    ASSERT_NE(pencil, nullptr);
    // Qt draws the text after a tab in the menu's shortcut column. A click with Shift is no key
    // sequence, so it can stand only in the text and does not show up in menuKeys.
    EXPECT_TRUE(pencil->text().endsWith(QStringLiteral("\tShift+クリック")));
    EXPECT_TRUE(menuKeys(tbl).contains(QStringLiteral("Ctrl+S")));
}

// --- the recovery file ---

TEST_F(Comfort, AModeSwitchKeepsUnsavedWorkAndASaveOrACloseLetsItGo) {
    // The slot knows its path before anything is written, which lets the test check that the file
    // is absent.
    const std::string recovery = form->comfort().recovery().slot().path();
    setNumber(0, 0, "5");
    enterAnswerMode();  // nothing unsaved yet: nothing kept
    EXPECT_FALSE(exists(recovery));
    form->cmdInpClick();
    form->state.Saved = false;
    enterAnswerMode();
    ASSERT_TRUE(exists(recovery));
    {
        const std::string bytes = readBytes(recovery);
        LineSource lines(bytes);
        const PuzzleValues v = readPuzzleValues(lines);
        // Must stop the test when it fails, since the next line reads through both optionals.
        ASSERT_TRUE(v.notes && v.notes->answerMode);
        // The file was written on the way into answer mode and must record the mode entered, not
        // the one left.
        EXPECT_TRUE(*v.notes->answerMode);
        EXPECT_EQ(v.numbers.get(0, 0), "5");
    }
    prompter.fileAnswers = {QString::fromStdString(file("saved.VKR"))};
    key(Qt::Key_S);
    EXPECT_FALSE(exists(recovery));  // saved: nothing to recover

    form->state.Saved = false;
    // Leaving answer mode keeps the work just as entering it does.
    form->cmdInpClick();
    ASSERT_TRUE(exists(recovery));
    // Answers the question about saving. The user has given the work up, so the recovery file goes
    // although nothing was saved.
    prompter.boxAnswers = {ui::BoxButton::No};  // close without saving
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(exists(recovery));
}

TEST_F(Comfort, TheNextStartOffersWhatARunLeftAndPutsItBack) {
    // A folder of this test's own, so that no other test's file is offered here.
    EnvVar state("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toUtf8().constData());
    // The fixture's window was made before the variable was set, so the test goes on with one
    // built after it.
    form->close();
    form = std::make_unique<TForm1>(prompter);
    form->setSettingsPath(settingsPath);
    form->show();
    QApplication::processEvents();
    openPuzzle(file("b.VKR"));
    setNumber(1, 0, "42");
    form->state.Saved = false;
    enterAnswerMode();
    ASSERT_TRUE(exists(form->comfort().recovery().slot().path()));
    // Destroying the form without close() skips the closing question and the removal of the
    // recovery file that goes with it.
    form.reset();  // gone without a close, as a killed program

    form = std::make_unique<TForm1>(prompter);
    form->setSettingsPath(settingsPath);
    form->show();
    QApplication::processEvents();
    // Emptied so that the counts below speak of the offer alone.
    prompter.boxes.clear();
    prompter.boxAnswers = {ui::BoxButton::Yes};
    EXPECT_TRUE(form->offerRecovery());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, QStringLiteral("復元"));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("b.VKR")));
    // b.VKR on disk still has 13 in this cell, so 42 can only come from the recovery file.
    EXPECT_EQ(controls().GrdNum->texts().cell(1, 0), "42");
    EXPECT_EQ(form->state.NumTbl.at(12), lit("ヌ"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - b.VKR"));
    EXPECT_TRUE(controls().GrdDsp->isVisible());  // back in answer mode
    // The restored work differs from b.VKR on disk, so it must still count as unsaved.
    EXPECT_FALSE(form->state.Saved);
    // Offered once: the file went with the answer.
    EXPECT_FALSE(form->offerRecovery());
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

}  // namespace
