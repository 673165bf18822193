// The string grid: deferred repaints, big counts, click order, key filter and editor, drawing,
// and top rows beyond what scrolling reaches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "tests/app/widgets/widget_host.h"
#include "app/widgets/string_grid.h"

namespace vekkura::testing {
namespace {

using ui::StringGrid;

// Drives a grid of text cells through its store, its item model and real input events, and checks
// what is signalled and painted. Writes to texts() are gathered and reach the view as one
// dataChanged in the next event loop turn; the paint that follows calls the draw handler, which
// fills drawn. Keys pass keyDown and the key filter before the cell editor, whose text goes back
// into the store. Clicks are logged with the current cell in events. A derived fixture repeats the
// drawing checks on a small grid without scroll bars, where the top row may go past the normal end
// of scrolling.
class StringGridTest : public WidgetHost {
protected:
    void SetUp() override {
        grid = new StringGrid(&host);
        grid->setDefaultColWidth(16);
        grid->setDefaultRowHeight(16);
        grid->texts().setColCount(10);
        grid->texts().setRowCount(10);
        grid->setGeometry(0, 0, 243, 280);
        other = new QLineEdit(&host);
        other->setGeometry(300, 0, 80, 20);
        // Records the cell first and then hands over to paintOver, which is looked up at each
        // paint, so a test can set it after the grid is shown.
        grid->setDrawCellHandler([this](int c, int r, const QRect& rect, QPainter& p) {
            drawn.push_back({c, r});
            if (paintOver) paintOver(c, r, rect, p);
        });
        connect(grid);
        showHost();
    }

    // Logs the current cell as the click slot finds it, which shows that the cell has moved before
    // the signal is raised.
    void connect(StringGrid* g) {
        QObject::connect(g, &StringGrid::clicked, [this, g] {
            events.push_back("click " + std::to_string(g->texts().col()) + "," +
                             std::to_string(g->texts().row()));
        });
        QObject::connect(g, &StringGrid::doubleClicked, [this] { events.push_back("dbl"); });
    }

    // The model takes the row first, while the fixture and the texts take the column first.
    QModelIndex at(int col, int row) const { return grid->model()->index(row, col); }
    QPoint centre(int col, int row) const { return grid->visualRect(at(col, row)).center(); }
    QLineEdit* editor() const { return qobject_cast<QLineEdit*>(grid->cellEditor()); }
    // Events are run before the editor is looked for, and both its presence and its focus are
    // asserted, because keys typed afterwards go to the focused widget.
    void focusEditor() {
        grid->setFocus();
        QApplication::processEvents();
        ASSERT_NE(editor(), nullptr);
        ASSERT_TRUE(editor()->hasFocus());
    }
    bool drewCell(int col, int row) const {
        for (const auto& d : drawn)
            if (d.first == col && d.second == row) return true;
        return false;
    }
    // Grabbing paints the viewport at once, so it also runs the draw handler and adds to drawn.
    QImage picture() { return grid->viewport()->grab().toImage(); }

    StringGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    // Column and row of the cells painted since the last clear, with repeats when a cell is
    // painted again.
    std::vector<std::pair<int, int>> drawn;
    StringGrid::DrawCellHandler paintOver;
    std::vector<std::string> events;
};

// A digits-only filter, as the number grid uses.
void digitsOnly(unsigned char& ch) {
    // Setting the byte to 0 drops it. Digits, 48 to 57, and control codes below 32 are left alone,
    // so Backspace (8) passes while 'A' (65) does not.
    if ((ch >= 32 && ch <= 47) || ch >= 58) ch = 0;
}

TEST_F(StringGridTest, WriteRepaintsItsCellLaterWithOneSignalPerTurn) {
    // Lets the repaints left over from showing the grid finish, so that the spy and drawn see only
    // what the writes cause.
    QApplication::processEvents();
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
    drawn.clear();

    grid->texts().setCell(3, 4, "12");
    grid->texts().setCell(3, 4, "12");
    EXPECT_EQ(changes.count(), 0) << "repainted inside the write";
    EXPECT_TRUE(drawn.empty());

    // The first turn delivers the gathered signal; painting may need a second one.
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);
    QApplication::processEvents();  // the paint the signal asked for
    EXPECT_TRUE(drewCell(3, 4));

    // The same text again still repaints the cell.
    drawn.clear();
    grid->texts().setCell(3, 4, "12");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(drewCell(3, 4));

    // Cells beyond the counts keep their text but are not on screen.
    grid->texts().setCell(50, 50, "7");
    QApplication::processEvents();
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(grid->texts().cell(50, 50), "7");
}

TEST_F(StringGridTest, RedrawRequestRepaintsItsCellsLaterWithoutAWrite) {
    grid->texts().setCell(3, 2, "12");
    QApplication::processEvents();
    QApplication::processEvents();
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);
    drawn.clear();

    // Bit n of the mask stands for the row n below the given start row, so bits 2 and 5 from row 0
    // are rows 2 and 5.
    grid->texts().redrawCells(3, 0, 1u << 2 | 1u << 5);  // (3, 2) and (3, 5)
    grid->texts().redrawCells(6, 4, 1);                  // (6, 4)
    // The end column and end row are not part of the block: columns 7 and 8, row 7 alone.
    grid->texts().redrawBlock(7, 7, 9, 8);               // (7, 7) and (8, 7)
    EXPECT_EQ(changes.count(), 0) << "repainted inside the request";
    QApplication::processEvents();
    // The three requests are joined into one signal.
    EXPECT_EQ(changes.count(), 1);
    QApplication::processEvents();
    for (const auto& [c, r] : {std::pair{3, 2}, {3, 5}, {6, 4}, {7, 7}, {8, 7}})
        EXPECT_TRUE(drewCell(c, r)) << c << "," << r;
    // Lies outside columns 3 to 8 and rows 2 to 7, which hold all the requested cells.
    EXPECT_FALSE(drewCell(0, 0));
    EXPECT_EQ(grid->texts().cell(3, 2), "12");
    EXPECT_EQ(grid->texts().cell(3, 5), "");

    // Cells far down a column in one request: the view is told of the rows they span.
    grid->texts().setRowCount(300);
    QApplication::processEvents();
    // Removes what the new row count may have signalled, so index 0 below is the request's own
    // signal.
    changes.clear();
    // Each word holds 64 rows: bit 3 of word 1 is row 64 + 3 = 67, and bit 5 of word 3 is row 192
    // + 5 = 197. The five words reach over 320 rows, enough for the 300 of the grid.
    const std::uint64_t runs[] = {0, 1u << 3, 0, 1u << 5, 0};
    grid->texts().redrawCells(2, 0, runs);  // (2, 67) and (2, 197)
    QApplication::processEvents();
    ASSERT_EQ(changes.count(), 1);
    // The signal's first two arguments are the top left and bottom right index of the changed
    // span, here within the single column 2.
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), at(2, 67));
    EXPECT_EQ(changes[0][1].value<QModelIndex>(), at(2, 197));
}

TEST_F(StringGridTest, FullRewriteOf999By999IsOneRepaint) {
    grid->setScrollBarsShown(true);
    grid->texts().setColCount(999);
    grid->texts().setRowCount(999);
    QApplication::processEvents();
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);

    // 998,001 writes with no event loop turn between them, so they must end up in a single signal.
    for (int c = 0; c < 999; ++c)
        for (int r = 0; r < 999; ++r) grid->texts().setCell(c, r, "12");
    QApplication::processEvents();

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(grid->texts().cell(998, 998), "12");
}

TEST_F(StringGridTest, RunWritesOfAWholeGridAreOneRepaintToo) {
    // DspRefresh writes the display grid a column run at a time.
    grid->setScrollBarsShown(true);
    grid->texts().setColCount(999);
    grid->texts().setRowCount(999);
    QApplication::processEvents();
    QSignalSpy changes(grid->model(), &QAbstractItemModel::dataChanged);

    // One buffer serves every run, as all cells get the same text. The last run of a column is cut
    // to the rows left before 999, so no run writes past the grid.
    std::vector<CellSlot> run(CellStore::kSide, CellSlot::of("12"));
    for (int c = 0; c < 999; ++c)
        for (int r = 0; r < 999; r += CellStore::kSide)
            grid->texts().setRun(c, r, run.data(), std::min(CellStore::kSide, 999 - r));
    QApplication::processEvents();

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(grid->texts().cell(998, 998), "12");
}

TEST_F(StringGridTest, CountsUpTo32767KeepCells) {
    grid->setScrollBarsShown(true);
    // Text and current cell are put in the last corner of the 10 by 10 grid, where shrinking to 5
    // by 5 cuts both off.
    grid->texts().setCell(9, 9, "99");
    grid->texts().setCol(9);
    grid->texts().setRow(9);

    grid->texts().setColCount(32767);
    grid->texts().setRowCount(32767);
    QApplication::processEvents();
    EXPECT_EQ(grid->model()->columnCount(), 32767);
    EXPECT_EQ(grid->model()->rowCount(), 32767);

    // Shrinking hides cells without erasing them: the text at (9, 9) is back once the counts are
    // 10 again, while the current cell stops at 4, the last valid index.
    grid->texts().setColCount(5);
    grid->texts().setRowCount(5);
    QApplication::processEvents();

    // The current cell is pulled inside, in the texts and in the view alike.
    EXPECT_EQ(grid->texts().col(), 4);
    EXPECT_EQ(grid->texts().row(), 4);
    EXPECT_EQ(grid->currentIndex(), at(4, 4));
    EXPECT_EQ(grid->model()->rowCount(), 5);

    grid->texts().setColCount(10);
    grid->texts().setRowCount(10);
    EXPECT_EQ(grid->texts().cell(9, 9), "99");
    EXPECT_EQ(grid->model()->data(at(9, 9)).toString(), QStringLiteral("99"));
}

TEST_F(StringGridTest, CellsAreSizedByTheDefaultsPlusTheGridLine) {
    StringGrid g(&host);  // starts with its own defaults, resized afterwards
    g.texts().setColCount(3);
    g.texts().setRowCount(3);
    g.setDefaultColWidth(23);
    g.setDefaultRowHeight(11);
    EXPECT_EQ(g.visualRect(g.model()->index(0, 0)).size(), QSize(23, 11));
    // Row 2, column 1: one column of 23 + 1 pixels gives x = 24, and two rows of 11 + 1 give y =
    // 24.
    EXPECT_EQ(g.visualRect(g.model()->index(2, 1)).topLeft(), QPoint(24, 24));
    g.setDefaultColWidth(16);
    g.setDefaultRowHeight(16);
    // Two cells of 16 + 1 pixels come before it either way, hence 34. The cell itself leaves out
    // the grid line.
    EXPECT_EQ(g.visualRect(g.model()->index(2, 2)), QRect(34, 34, 16, 16));
    EXPECT_EQ(g.defaultColWidth(), 16);
    EXPECT_EQ(g.defaultRowHeight(), 16);
}

TEST_F(StringGridTest, ClickOnReleaseAndOnKeyboardMoveDoubleClickAfterClick) {
    QWidget* vp = grid->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, centre(2, 3));
    EXPECT_TRUE(events.empty()) << "click before the release";
    // The press has already moved the current cell; only the click waits for the release.
    EXPECT_EQ(grid->texts().col(), 2);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(2, 3));
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(2, 3));  // the current cell again
    // Neither clicks nor moves the current cell: the Down key below still starts from (2, 3) and
    // logs "click 2,4".
    QTest::mouseClick(vp, Qt::RightButton, {}, centre(5, 5));

    grid->setFocus();
    typeKey(Qt::Key_Down);
    typeKey(Qt::Key_Up);
    typeKey(Qt::Key_Up);

    // A double click as the platform delivers it: press, release, double-click press, release.
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(6, 1));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, centre(6, 1));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(6, 1));

    // Two clicks on (2, 3), then Down, Up and Up, then the double click. Its second release adds
    // no further "click 6,1" after "dbl".
    const std::vector<std::string> want{"click 2,3", "click 2,3", "click 2,4", "click 2,3",
                                        "click 2,2", "click 6,1", "dbl"};
    EXPECT_EQ(events, want);
}

TEST_F(StringGridTest, TabLeavesTheGridEditedOrNot) {
    for (bool editable : {false, true}) {
        SCOPED_TRACE(editable ? "edited" : "not edited");
        grid->setEditable(editable);
        grid->setFocus();
        events.clear();
        typeKey(Qt::Key_Tab);
        EXPECT_TRUE(other->hasFocus());
        EXPECT_TRUE(events.empty());
        // Tab goes on to the next widget instead of stepping to column 1.
        EXPECT_EQ(grid->texts().col(), 0);
    }
}

TEST_F(StringGridTest, PressOutsideTheCellsIsNoClick) {
    // Ten cells of 17 pixels end at 170 in both directions, so the point is inside the viewport
    // but on no cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(220, 250));
    EXPECT_TRUE(events.empty());
}

TEST_F(StringGridTest, DisabledGridTakesNoClickNorDoubleClick) {
    grid->setEnabled(false);
    QWidget* vp = grid->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(4, 4));
    QTest::mouseDClick(vp, Qt::LeftButton, {}, centre(4, 4));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(4, 4));
    EXPECT_TRUE(events.empty());
    // The press is ignored as a whole: the current cell has not moved to column 4 either.
    EXPECT_EQ(grid->texts().col(), 0);

    grid->setEnabled(true);
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(4, 4));
    EXPECT_EQ(events, std::vector<std::string>{"click 4,4"});
}

TEST_F(StringGridTest, KeyPressFilterDropsCharactersBeforeTheEditor) {
    grid->setEditable(true);
    std::vector<int> seen;
    // Notes the byte before the filter can set it to 0, so dropped bytes are listed as well.
    grid->setKeyPressFilter([&](unsigned char& ch) {
        seen.push_back(ch);
        digitsOnly(ch);
    });
    focusEditor();

    typeChars("12A");
    EXPECT_EQ(grid->texts().cell(0, 0), "12");
    commitInput(QStringLiteral("１２"));  // an input method's full-width digits
    EXPECT_EQ(grid->texts().cell(0, 0), "12");
    EXPECT_EQ(editor()->text(), QStringLiteral("12"));
    typeText(QStringLiteral("ア"));
    EXPECT_EQ(grid->texts().cell(0, 0), "12");

    typeKey(Qt::Key_Backspace);  // control codes pass on to the editor
    EXPECT_EQ(grid->texts().cell(0, 0), "1");
    commitInput(QStringLiteral("3"));
    EXPECT_EQ(grid->texts().cell(0, 0), "13");

    // Each byte of a double-byte character, and the control code of Backspace.
    const std::vector<int> want{'1', '2', 'A', 0x82, 0x50, 0x82, 0x51, 0x83, 0x41, 8, '3'};
    // The full-width digits come as the bytes 82 50 and 82 51. None of them lies between 48 and
    // 57, so digitsOnly clears them all and neither character reaches the cell.
    EXPECT_EQ(seen, want);
}

TEST_F(StringGridTest, PastedTextIsNotFiltered) {
    grid->setEditable(true);
    grid->setKeyPressFilter(digitsOnly);
    focusEditor();
    QApplication::clipboard()->setText(QStringLiteral("A1"));
    typeKey(Qt::Key_V, Qt::ControlModifier);
    // The same filter would drop a typed A; a paste goes round it.
    EXPECT_EQ(grid->texts().cell(0, 0), "A1");
}

TEST_F(StringGridTest, TextWithoutCp932FormIsRefusedCp932TextStored) {
    grid->setEditable(true);
    focusEditor();
    typeChars("5");
    typeText(QStringLiteral("é"));
    typeText(QStringLiteral("😀"));
    commitInput(QStringLiteral("é"));
    EXPECT_EQ(grid->texts().cell(0, 0), "5");
    EXPECT_EQ(editor()->text(), QStringLiteral("5"));

    // The paste is refused as a whole: the x could be stored, but it does not get in without the
    // é.
    QApplication::clipboard()->setText(QStringLiteral("xé"));
    typeKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->texts().cell(0, 0), "5");
    EXPECT_EQ(editor()->text(), QStringLiteral("5"));

    typeText(QStringLiteral("ァ"));
    // Kept as its two CP932 bytes behind the 5 that was typed before.
    EXPECT_EQ(grid->texts().cell(0, 0), "5\x83\x40");
    commitInput(QStringLiteral("■"));
    EXPECT_EQ(grid->texts().cell(0, 0), "5\x83\x40" + Text(cp932::kBlackSquare));
}

TEST_F(StringGridTest, KeyDownComesBeforeTheEditorActs) {
    grid->setEditable(true);
    focusEditor();
    std::vector<std::pair<int, QString>> seen;
    QObject::connect(grid, &StringGrid::keyDown, [&](int key, Qt::KeyboardModifiers) {
        seen.push_back({key, editor()->text()});
    });
    typeChars("7");
    typeKey(Qt::Key_Left);
    EXPECT_EQ(grid->texts().cell(0, 0), "7");
    ASSERT_EQ(seen.size(), 2u);
    // The text is still empty when the signal for 7 arrives, so a slot sees the cell as it was
    // before the key.
    EXPECT_EQ(seen[0], std::make_pair(int(Qt::Key_7), QString()));
    EXPECT_EQ(seen[1].first, int(Qt::Key_Left));
}

TEST_F(StringGridTest, EnterReachesKeyDownAndTheEditorFollowsTheMovedCell) {
    grid->setEditable(true);
    grid->texts().setCell(0, 1, "34");
    // As the number grid's handler does: Enter walks down the column.
    QObject::connect(grid, &StringGrid::keyDown, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            grid->texts().setRow(grid->texts().row() + 1);
    });
    focusEditor();
    typeChars("12");
    typeKey(Qt::Key_Return);
    // No events are run between the key and these checks: the editor has to follow inside the
    // slot's setRow call, or the next character would land in the old cell.
    EXPECT_EQ(grid->texts().row(), 1);
    EXPECT_EQ(editor()->geometry(), grid->visualRect(at(0, 1)));
    EXPECT_EQ(editor()->text(), QStringLiteral("34"));
    EXPECT_TRUE(editor()->hasFocus());
    typeChars("5");  // the selected text of the new cell is replaced
    EXPECT_EQ(grid->texts().cell(0, 1), "5");
    EXPECT_EQ(grid->texts().cell(0, 0), "12");
}

TEST_F(StringGridTest, EditorShowsTheCurrentCellWhateverMovesIt) {
    grid->setEditable(true);
    grid->texts().setCell(3, 2, "8");
    focusEditor();

    // Column and row are set one after the other, so the editor also passes through (3, 0) and
    // must leave that cell's text behind.
    grid->texts().setCol(3);
    grid->texts().setRow(2);
    EXPECT_EQ(editor()->geometry(), grid->visualRect(at(3, 2)));
    EXPECT_EQ(editor()->text(), QStringLiteral("8"));
    grid->texts().setCell(3, 2, "9");  // the program writes the cell being edited
    EXPECT_EQ(editor()->text(), QStringLiteral("9"));

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int col, row;
    };
    // From (3, 2) with the text "9" selected; Left first takes the selection away.
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 3, 3},     {Qt::Key_Up, Qt::NoModifier, 3, 2},
        {Qt::Key_End, Qt::NoModifier, 3, 2},      {Qt::Key_Left, Qt::NoModifier, 3, 2},
        {Qt::Key_Left, Qt::NoModifier, 2, 2},     {Qt::Key_Right, Qt::NoModifier, 3, 2},
        {Qt::Key_PageDown, Qt::NoModifier, 3, 9},
    };
    std::vector<int> keyDowns;  // Shift, pressed on its own first, counts as a key as well
    QObject::connect(grid, &StringGrid::keyDown,
                     [&](int key, Qt::KeyboardModifiers) { keyDowns.push_back(key); });
    // The cases form a chain, each starting where the one before ended. End and the first Left
    // stay within the text; the second Left leaves for (2, 2). That cell is empty, so Right goes
    // straight back to (3, 2). PageDown stops at the last row, 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        const QModelIndex before = grid->currentIndex();
        events.clear();
        keyDowns.clear();
        typeKey(c.key, c.mods);
        // Keys that the editor handles itself are reported too, and just once, not again when they
        // are passed on to the grid.
        EXPECT_EQ(std::count(keyDowns.begin(), keyDowns.end(), int(c.key)), 1);
        EXPECT_EQ(grid->texts().col(), c.col);
        EXPECT_EQ(grid->texts().row(), c.row);
        EXPECT_EQ(editor()->geometry(), grid->visualRect(at(c.col, c.row)));
        // A move by key counts as one click; a key that stays within the cell's text gives none.
        EXPECT_EQ(events.size(), grid->currentIndex() != before ? 1u : 0u);
        EXPECT_TRUE(editor()->hasFocus());
    }
}

TEST_F(StringGridTest, EditorScrolledOutOfViewLeavesTheFocusInTheGrid) {
    grid->setEditable(true);
    grid->texts().setRowCount(100);
    focusEditor();
    // Row 0, the current one, is now far above the view. Hiding a focused editor would otherwise
    // let the focus go to another widget, and later keys with it.
    grid->verticalScrollBar()->setValue(50);
    QApplication::processEvents();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    grid->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(editor()->isVisible());
}

TEST_F(StringGridTest, GridDrawsBackgroundAndTextThenTheHandlerPaints) {
    grid->texts().setCell(1, 1, "WW");
    grid->texts().setCell(2, 2, "W");
    // The handler covers the left half of (1, 1) in red.
    paintOver = [](int c, int r, const QRect& rect, QPainter& p) {
        if (c == 1 && r == 1)
            p.fillRect(QRect(rect.left(), rect.top(), rect.width() / 2, rect.height()), Qt::red);
    };
    other->setFocus();  // the grid without the focus: its current cell (0, 0) is highlighted
    QApplication::processEvents();
    const QImage img = picture();

    const QRect r11 = grid->visualRect(at(1, 1));
    const QRect r22 = grid->visualRect(at(2, 2));
    // Counts the pixels of an area that meet a condition; the bool is added as 0 or 1.
    auto count = [&](const QRect& area, auto pred) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += pred(QColor(img.pixel(x, y)));
        return n;
    };
    auto red = [](const QColor& c) { return c == QColor(Qt::red); };
    auto white = [](const QColor& c) { return c == QColor(Qt::white); };
    // Pure red sits near the middle of the lightness scale, so it is excluded by name and the
    // handler's fill is not taken for text.
    auto ink = [](const QColor& c) { return c.lightness() < 128 && c != QColor(Qt::red); };

    const QRect left11(r11.left(), r11.top(), r11.width() / 2, r11.height());
    // All 8 by 16 pixels must be red: any text drawn after the handler would show through the
    // fill.
    EXPECT_EQ(count(left11, red), left11.width() * left11.height())
        << "handler ran before the grid's text";
    EXPECT_GT(count(QRect(left11.right() + 1, r11.top(), r11.width() / 2, r11.height()), ink), 0);

    // The text starts 2 pixels in from the left and the top.
    EXPECT_EQ(count(QRect(r22.left(), r22.top(), 2, r22.height()), white), 2 * r22.height());
    // The two outer pixel lines of a 16 pixel cell make 2 * 16 = 32 white pixels; one pixel of
    // text among them fails the check.
    EXPECT_EQ(count(QRect(r22.left(), r22.top(), r22.width(), 2), white), 2 * r22.width());
    EXPECT_GT(count(r22, ink), 0);

    const QColor highlight = grid->palette().color(QPalette::Highlight);
    // Cell (0, 0) has no text, so its centre shows the bare background.
    EXPECT_EQ(QColor(img.pixel(grid->visualRect(at(0, 0)).center())), highlight);
    EXPECT_EQ(QColor(img.pixel(grid->visualRect(at(3, 3)).center())), QColor(Qt::white));

    // Disabled, the grid still draws its text in the text colour, not greyed.
    grid->setEnabled(false);
    const QImage off = picture();
    int dark = 0;
    for (int y = r22.top(); y <= r22.bottom(); ++y)
        for (int x = r22.left(); x <= r22.right(); ++x)
            dark += QColor(off.pixel(x, y)).lightness() < 100;
    // The bound is lower than the 128 used for ink above, as greyed text could still pass that
    // one.
    EXPECT_GT(dark, 0);
    EXPECT_EQ(QColor(off.pixel(grid->visualRect(at(0, 0)).center())), highlight);
}

class TableGridTest : public StringGridTest {
protected:
    void SetUp() override {
        // Has to come first, since it creates the grid and installs the handler that calls
        // paintOver.
        StringGridTest::SetUp();
        grid->setScrollBarsShown(false);
        grid->texts().setColCount(5);
        grid->texts().setRowCount(20);
        grid->resize(86, 105);
        for (int r = 0; r < 20; ++r)
            for (int c = 0; c < 5; ++c) grid->texts().setCell(c, r, "W");
        // Paints each cell fully red over its text, so a screen row shows red exactly where a cell
        // is drawn.
        paintOver = [](int, int, const QRect& rect, QPainter& p) { p.fillRect(rect, Qt::red); };
        QApplication::processEvents();
    }
    // Red pixels down the middle of column 2, away from the current cell's focus rectangle.
    int redRows() {
        // Column 2 starts at 2 * 17 = 34, and 8 more reaches its middle. A full cell adds 16 rows,
        // and the grid line between two cells adds none.
        const QImage img = picture();
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            rows += QColor(img.pixel(2 * 17 + 8, y)) == QColor(Qt::red);
        return rows;
    }
};

TEST_F(TableGridTest, TopRowIsShownAtTheTopEvenPastWhereScrollingStops) {
    const int height = grid->viewport()->height();
    // Six full rows fit at most, so ordinary scrolling would stop well before row 18. The value 20
    // equals the row count: no row is left to show, and the expected count is 0.
    for (int top : {0, 13, 18, 19, 20}) {
        SCOPED_TRACE(top);
        grid->setTopRow(top);
        QApplication::processEvents();
        EXPECT_EQ(grid->topRow(), top);
        if (top < 20) {
            EXPECT_EQ(grid->visualRect(at(0, top)).top(), 0);
            EXPECT_EQ(grid->indexAt(QPoint(5, 5)), at(0, top));
        }
        // Rows top..19 from the top edge down, each 16 pixels of cell and a grid line.
        int want = 0;
        // The row at the lower edge counts only as far as it is visible. With a viewport 105 high
        // and top row 13, six rows give 96 and the seventh, starting at 102, adds 3, so 99.
        for (int y = 0; y < (20 - top) * 17 && y < height; y += 17)
            want += std::min(16, height - y);
        // Must be empty before redRows, whose grab paints the grid again; rows above the top row
        // must not be painted even out of sight.
        drawn.clear();
        EXPECT_EQ(redRows(), want) << "viewport height " << height;
        for (const auto& d : drawn) EXPECT_GE(d.second, top);
    }
}

TEST_F(TableGridTest, TopRowSurvivesResizeAndIgnoresTheWheel) {
    grid->setTopRow(19);
    // First smaller, then larger than at the start: at 200 pixels more than ten rows would fit,
    // but those above row 19 are still not pulled in.
    grid->resize(86, 64);
    QApplication::processEvents();
    grid->resize(86, 200);
    QApplication::processEvents();
    EXPECT_EQ(grid->topRow(), 19);
    EXPECT_EQ(grid->visualRect(at(0, 19)).top(), 0);
    // One wheel notch downwards, sent straight to the viewport.
    QWheelEvent wheel(QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), {},
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_EQ(grid->topRow(), 19);
    // A click picks the row on screen.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
    // Point (20, 8) is in the second column, which spans 17 to 32, and in the topmost row on
    // screen, so the click has to name row 19 and not row 0.
    EXPECT_EQ(events, std::vector<std::string>{"click 1,19"});
}

TEST_F(StringGridTest, WithScrollBarsTopRowIsTheFirstVisibleRow) {
    grid->texts().setRowCount(100);
    QApplication::processEvents();
    // The scroll bar counts in rows, not pixels. About 16 of the 100 rows fit into the view, so
    // both 30 and 40 can be reached by plain scrolling.
    grid->verticalScrollBar()->setValue(30);
    EXPECT_EQ(grid->topRow(), 30);
    EXPECT_EQ(grid->rowAt(0), 30);
    grid->setTopRow(40);
    EXPECT_EQ(grid->rowAt(0), 40);
}

}  // namespace
}  // namespace vekkura::testing
