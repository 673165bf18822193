// 画像から読み込む… in the window: Ctrl+I and the number grid's right-click menu, the question
// before numbers are replaced, pictures that cannot be read, the reading's progress box (the
// window goes on while the helper runs; cancel, limits and a lost window kill it), and the list
// of unsure cells: where it opens, typed digits, entries that go, the marks in the number grid,
// and 解答 closing it. Scripts stand in for the helper where the test needs it to misbehave or
// to give a known answer.
#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/aids/import_window.h"
#include "app/commands/import_command.h"
#include "app/texts/import_texts.h"
#include "app/widgets/spin_edit.h"
#include "core/cp932.h"
#include "files/import_apply.h"
#include "tests/app/fake_helper.h"
#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

const QString kPictures = QStringLiteral(VEKKURA_PICTURES);
const QString kHelper = QStringLiteral(VEKKURA_IMPORT_HELPER);

// A known answer: 2 rows of 3, the cells (0,0), (0,1) and (2,1) read with low confidence.
const char* const kAnswer = "2 3\n1 !\n2\n#\n3 !\n4\n5 !\n";

class ImportWindow : public FormTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(scripts.isValid());
        useImportHelper(kHelper);
        useHelperLimits({});
        FormTest::SetUp();
        form->state.Saved = true;
    }
    void TearDown() override {
        FormTest::TearDown();
        useImportHelper(kHelper);
        useHelperLimits({});
    }
    PictureImport* import() { return form->findChild<PictureImport*>(); }
    void waitForReading() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !import()->reading(); }, 60000));
        QApplication::processEvents();
    }
    // Ctrl+I with `picture` chosen; waits for the reading unless told not to.
    void ctrlI(const QString& picture, bool wait = true) {
        prompter.fileAnswers.push_back(picture);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        controls().GrdNum->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QApplication::processEvents();
        if (wait) waitForReading();
    }
    QMenu* rightClick(int col, int row) {
        ui::StringGrid* g = controls().GrdNum;
        const QPoint p = cellCenter(g, col, row);
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, p);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QApplication::sendEvent(g->viewport(), &menuEvent);
        QApplication::processEvents();
        return import()->menu();
    }
    // The menu's command, reached with the mouse: unlike a key in the grid, it leaves Saved alone
    // until the import changes something.
    void menuImport(const QString& picture, bool wait = true) {
        prompter.fileAnswers.push_back(picture);
        const QPointer<QMenu> m = rightClick(0, 0);  // gone once the progress box opens
        ASSERT_NE(m, nullptr);
        m->actions()[0]->trigger();
        if (m) m->close();
        if (wait) waitForReading();
    }
    // What the real helper reads from the picture, as the window gets it.
    ImportedPuzzle reading(const QString& picture) {
        HelperRun run;
        QEventLoop loop;
        QObject::connect(&run, &HelperRun::finished, &loop, &QEventLoop::quit);
        run.start(cellsArguments(picture));
        if (run.running()) loop.exec();
        const HelperAnswer a = answerOf(run);
        EXPECT_EQ(a.code, 0) << a.message;
        return a.puzzle;
    }
    void expectGridHolds(const ImportedPuzzle& p) {
        EXPECT_EQ(controls().RowCnt->text(), std::to_string(p.rows));
        EXPECT_EQ(controls().ColCnt->text(), std::to_string(p.cols));
        EXPECT_EQ(controls().GrdNum->texts().rowCount(), p.rows);
        EXPECT_EQ(controls().GrdNum->texts().colCount(), p.cols);
        EXPECT_EQ(controls().GrdDsp->texts().rowCount(), p.rows);
        EXPECT_EQ(controls().GrdDsp->texts().colCount(), p.cols);
        for (int r = 0; r < p.rows; ++r)
            for (int c = 0; c < p.cols; ++c)
                EXPECT_EQ(controls().GrdNum->texts().cell(c, r), p.texts[r * p.cols + c])
                    << c << "," << r;
    }
    // The helper is a script giving `answer` as its reading.
    void answerWith(const char* answer) {
        std::ofstream(scripts.filePath("answer").toStdString()) << answer;
        useImportHelper(fakeHelper(scripts, "answers", "cat '" + scripts.filePath("answer") + "'"));
    }
    UnsureCellsWindow* importKnownAnswer(const char* answer = kAnswer) {
        answerWith(answer);
        ctrlI(QStringLiteral("any.png"));
        UnsureCellsWindow* w = import()->unsureCells();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    // Whether the number grid's cell shows the mark's colour anywhere: text and paper are gray.
    bool marked(int col, int row) {
        const QImage cell = shownCell(controls().GrdNum, col, row);
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QColor c = cell.pixelColor(x, y);
                if (c.red() - c.blue() > 60) return true;
            }
        return false;
    }
    void expectNothingChanged() {
        EXPECT_EQ(controls().GrdNum->texts().cell(1, 1), "7");
        EXPECT_EQ(controls().RowCnt->text(), "10");
        EXPECT_TRUE(form->state.Saved);
        EXPECT_EQ(import()->unsureCells(), nullptr);
    }

    QTemporaryDir scripts;
};

TEST_F(ImportWindow, CtrlIImportsAPictureIntoAnEmptyGrid) {
    const QString picture = kPictures + QStringLiteral("/grids/clean_gothic_6x7.png");
    ctrlI(picture);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_FALSE(prompter.dialogs[0].save);
    for (const char* p : {"*.png", "*.jpg", "*.jpeg", "*.tif", "*.tiff", "*.bmp"})
        EXPECT_TRUE(prompter.dialogs[0].pattern.contains(QString::fromLatin1(p))) << p;
    EXPECT_TRUE(prompter.boxes.empty());  // an empty grid: nothing to ask
    expectGridHolds(reading(picture));
    EXPECT_EQ(import()->progress(), nullptr);
}

TEST_F(ImportWindow, CancelledDialogChangesNothing) {
    prompter.fileAnswers.push_back(QString());
    QMenu* m = rightClick(0, 0);
    ASSERT_NE(m, nullptr);
    m->actions()[0]->trigger();
    EXPECT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_FALSE(import()->reading());
    EXPECT_EQ(controls().RowCnt->text(), "10");
    EXPECT_TRUE(form->state.Saved);
}

TEST_F(ImportWindow, RightClickMenuInInputModeOnly) {
    controls().GrdNum->texts().setCol(2);
    controls().GrdNum->texts().setRow(3);
    const QPointer<QMenu> m = rightClick(5, 5);
    ASSERT_NE(m, nullptr);
    // The import first; after it only the window's own commands (saving, printing, the zoom,
    // the list of keys), which every grid's menu ends with.
    ASSERT_GE(m->actions().size(), 1);
    EXPECT_EQ(m->actions()[0]->text(), QString::fromUtf8(texts::kImportMenu));
    EXPECT_EQ(m->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    QStringList after;
    for (QAction* a : m->actions().mid(1))
        if (!a->isSeparator()) after << (a->menu() ? QStringLiteral("menu") : a->shortcut().toString());
    EXPECT_EQ(after, (QStringList{QStringLiteral("Ctrl+S"), QStringLiteral("Ctrl+P"),
                                  QStringLiteral("menu"), QStringLiteral("F1")}));
    // The right button picks no cell.
    EXPECT_EQ(controls().GrdNum->texts().col(), 2);
    EXPECT_EQ(controls().GrdNum->texts().row(), 3);
    prompter.fileAnswers.push_back(kPictures + QStringLiteral("/grids/clean_mincho_5x5.png"));
    m->actions()[0]->trigger();
    waitForReading();
    EXPECT_EQ(controls().RowCnt->text(), "5");
    if (m) m->close();
    QApplication::processEvents();

    // In answer mode the number grid is hidden and Ctrl+I does nothing.
    setNumber(0, 0, "1");
    enterAnswerMode();
    const std::size_t dialogs = prompter.dialogs.size();
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(prompter.dialogs.size(), dialogs);
}

TEST_F(ImportWindow, AsksBeforeReplacingNumbers) {
    const QString picture = kPictures + QStringLiteral("/grids/clean_mincho_5x5.png");
    setNumber(3, 2, "42");
    prompter.boxAnswers.push_back(ui::BoxButton::No);
    menuImport(picture);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QString::fromUtf8(texts::kImportReplace));
    EXPECT_EQ(prompter.boxes[0].buttons,
              (QList<ui::BoxButton>{ui::BoxButton::Yes, ui::BoxButton::No}));
    EXPECT_EQ(controls().GrdNum->texts().cell(3, 2), "42");
    EXPECT_EQ(controls().RowCnt->text(), "10");
    EXPECT_TRUE(form->state.Saved);

    prompter.boxAnswers.push_back(ui::BoxButton::Yes);
    menuImport(picture);
    EXPECT_EQ(prompter.boxes.size(), 2u);
    expectGridHolds(reading(picture));
    EXPECT_FALSE(form->state.Saved);
}

// The real helper's reasons, each in one warning, with nothing changed.
TEST_F(ImportWindow, PicturesThatCannotBeReadWarnAndChangeNothing) {
    setNumber(1, 1, "7");
    // A PNG header of 30000 x 30000 pixels: some MB that would decode to 900 MP.
    const QString huge = scripts.filePath("huge.png");
    {
        std::ofstream out(huge.toStdString(), std::ios::binary);
        out << std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x75\x30\0\0\x75\x30\x08\x02\0\0\0", 29)
            << std::string(4, '\0');
    }
    // A photo cut off at 60 %: libjpeg would fill the rest with gray.
    const QString cutOff = scripts.filePath("cut.jpg");
    {
        std::ifstream in((kPictures + QStringLiteral("/photos/photo_6x6.jpg")).toStdString(),
                         std::ios::binary);
        const std::string all{std::istreambuf_iterator<char>(in), {}};
        std::ofstream(cutOff.toStdString(), std::ios::binary) << all.substr(0, all.size() * 6 / 10);
    }
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {kPictures + QStringLiteral("/limits/no_grid.png"),
         QString::fromUtf8(texts::kImportNoGrid)},
        {kPictures + QStringLiteral("/limits/damaged.png"),
         QString::fromUtf8(texts::kImportUnreadable)},
        {cutOff, QString::fromUtf8(texts::kImportDamaged)},
        {huge, QStringLiteral("画像が大きすぎます（30000 × 30000 ピクセル。読めるのは 5200 "
                              "万ピクセルまでです）")},
        {QStringLiteral("/dev/zero"), QStringLiteral("'/dev/zero' は通常のファイルではありません")},
        {kPictures, QStringLiteral("'%1' はフォルダです").arg(kPictures)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prompter.boxes.clear();
        menuImport(c.file);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, c.message);
        EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Warning);
        expectNothingChanged();
    }
}

// Of a TIFF of two puzzles (clean_mincho_5x5.png, then clean_gothic_6x7.png, written with
// OpenCV's imwritemulti) the first is read, and the window says so.
TEST_F(ImportWindow, MultiPageTiffSaysWhichPageWasRead) {
    ctrlI(kPictures + QStringLiteral("/limits/two_pages_5x5_6x7.tif"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("2 ページの TIFF の 1 ページ目を読みました"));
    EXPECT_EQ(controls().RowCnt->text(), "5");
    EXPECT_EQ(controls().ColCnt->text(), "5");
}

// While the helper reads, the window goes on: the progress box counts the seconds, キャンセル
// (or Esc) kills the helper with what it started, and nothing changes.
TEST_F(ImportWindow, ReadingRunsBesideTheWindowAndCancelKillsIt) {
    setNumber(1, 1, "7");
    const QString pid = scripts.filePath("pid"), child = scripts.filePath("child");
    useImportHelper(fakeHelper(scripts, "never",
                               "sleep 1000 & echo $! > '" + child + "'; echo $$ > '" + pid +
                                   "'; wait"));
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "キャンセル");
        QFile::remove(pid);
        QFile::remove(child);
        menuImport(QStringLiteral("any.png"), false);
        // Back from Ctrl+I while the helper runs.
        ASSERT_TRUE(import()->reading());
        ImportProgress* progress = import()->progress();
        ASSERT_NE(progress, nullptr);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        const qint64 helper = pidFrom(pid), started = pidFrom(child);
        ASSERT_GT(helper, 0);
        ASSERT_GT(started, 0);
        // The event loop runs: the seconds go on (a busy machine may be past the first one
        // already when the helper's pid is known).
        const auto seconds = [&] {
            const auto match = QRegularExpression(QStringLiteral("（(\\d+) 秒）")).match(progress->text());
            return match.hasMatch() ? match.captured(1).toInt() : -1;
        };
        const int before = seconds();
        ASSERT_GE(before, 0) << progress->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return seconds() > before; }, 5000))
            << progress->text().toStdString();
        EXPECT_TRUE(progress->text().contains(QStringLiteral("any.png")));
        if (byEscape) QTest::keyClick(progress, Qt::Key_Escape);
        else QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        waitForReading();
        EXPECT_TRUE(goneSoon(helper));
        EXPECT_TRUE(goneSoon(started));
        EXPECT_EQ(import()->progress(), nullptr);
        EXPECT_TRUE(prompter.boxes.empty());
        expectNothingChanged();
    }
}

// What a helper may do wrong, each reported in a warning that says what happened; the helper is
// gone afterwards, the puzzle as it was.
TEST_F(ImportWindow, HelperFaultsAreBoundedAndReported) {
    setNumber(1, 1, "7");
    const QString pid = scripts.filePath("pid");
    const QString first = "echo $$ > '" + pid + "'; ";
    const struct {
        const char* what;
        QString script;
        HelperLimits limits;
        QString message;
    } cases[] = {
        {"never ends", first + "exec sleep 1000", {std::chrono::milliseconds(1500), 1 << 20},
         QString::fromUtf8(texts::kImportTimedOut).arg(1)},
        {"prints without end", first + "exec yes 12", {std::chrono::seconds(60), 1 << 20},
         QString::fromUtf8(texts::kImportTooMuchOutput)},
        {"prints on its errors without end", first + "exec yes 12 >&2",
         {std::chrono::seconds(60), 1 << 20},
         QString::fromUtf8(texts::kImportTooMuchOutput)},
        {"dies of a signal", first + "kill -SEGV $$", {}, QString::fromUtf8(texts::kImportCrashed)},
        {"says why", first + "echo 'なにかが変です'; exit 2", {}, QStringLiteral("なにかが変です")},
        {"says nothing", first + "exit 2", {}, QString::fromUtf8(texts::kImportUnreadable)},
        {"gives no answer", first + "echo garbage", {}, QString::fromUtf8(texts::kImportUnreadable)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(pid);
        prompter.boxes.clear();
        useImportHelper(fakeHelper(scripts, "fake", c.script));
        useHelperLimits(c.limits);
        menuImport(QStringLiteral("any.png"));
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, c.message);
        EXPECT_TRUE(goneSoon(pidFrom(pid)));
        expectNothingChanged();
    }
    prompter.boxes.clear();
    useImportHelper(scripts.filePath("no such helper"));
    menuImport(QStringLiteral("any.png"));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QString::fromUtf8(texts::kImportNoHelper));
}

TEST_F(ImportWindow, HelperDiesWithTheWindow) {
    const QString pid = scripts.filePath("pid"), child = scripts.filePath("child");
    useImportHelper(fakeHelper(scripts, "never",
                               "sleep 1000 & echo $! > '" + child + "'; echo $$ > '" + pid +
                                   "'; wait"));
    ctrlI(QStringLiteral("any.png"), false);
    const qint64 helper = pidFrom(pid), started = pidFrom(child);
    ASSERT_GT(helper, 0);
    ASSERT_GT(started, 0);
    form.reset();
    EXPECT_TRUE(goneSoon(helper));
    EXPECT_TRUE(goneSoon(started));
}

TEST_F(ImportWindow, UnsureCellsListMovesTheCurrentCell) {
    // Spoiled beyond what the reader is sure of: it leaves cells to check.
    const QString picture = kPictures + QStringLiteral("/photos/smudged_6x6.jpg");
    const ImportedPuzzle want = reading(picture);
    ASSERT_GE(want.lowConfidenceCount(), 2) << "the photo should leave cells to check";
    ctrlI(picture);
    UnsureCellsWindow* w = import()->unsureCells();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->list()->count(), want.lowConfidenceCount());
    std::vector<std::pair<int, int>> unsure;
    for (int i = 0; i < want.rows * want.cols; ++i)
        if (want.lowConfidence[i]) unsure.emplace_back(i % want.cols, i / want.cols);
    EXPECT_EQ(w->cells(), unsure);
    // The first is chosen as the list opens.
    EXPECT_EQ(controls().GrdNum->texts().col(), unsure[0].first);
    EXPECT_EQ(controls().GrdNum->texts().row(), unsure[0].second);

    // A click on the second entry, then Down to the third (or back to the first).
    QListWidget* list = w->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QApplication::processEvents();
    EXPECT_EQ(controls().GrdNum->texts().col(), unsure[1].first);
    EXPECT_EQ(controls().GrdNum->texts().row(), unsure[1].second);
    const int next = unsure.size() > 2 ? 2 : 0;
    QTest::keyClick(list, next == 2 ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(controls().GrdNum->texts().col(), unsure[next].first);
    EXPECT_EQ(controls().GrdNum->texts().row(), unsure[next].second);
}

TEST_F(ImportWindow, UnsureCellsOpenBesideTheWindowInsideTheScreen) {
    const QRect screen = form->screen()->availableGeometry();
    // At the left edge, then against the right edge, then as large as the screen.
    for (const int left : {0, screen.right() + 1 - form->frameGeometry().width(), -1}) {
        SCOPED_TRACE(left);
        if (left >= 0) form->move(left, screen.top() + 20);
        else form->setGeometry(screen);
        QApplication::processEvents();
        UnsureCellsWindow* w = importKnownAnswer();
        ASSERT_NE(w, nullptr);
        const QRect main = form->frameGeometry(), list = w->frameGeometry();
        EXPECT_TRUE(screen.contains(list)) << list.x() << "," << list.y() << " " << list.width()
                                           << "x" << list.height();
        // Beside it wherever there is room, top edges level as far as the screen lets them.
        if (main.right() + 1 + list.width() <= screen.right() + 1) {
            EXPECT_EQ(list.left(), main.right() + 1);
        } else if (main.left() - list.width() >= screen.left()) {
            EXPECT_EQ(list.right() + 1, main.left());
        }
        if (main.top() + list.height() <= screen.bottom() + 1) {
            EXPECT_EQ(list.top(), main.top());
        }
        w->close();
    }
}

TEST(BesideWindow, RightLeftOrAgainstTheEdgeAndNeverLarger) {
    const QRect screen(0, 0, 1000, 700);
    const struct {
        const char* what;
        QRect main;
        QSize want;
        QRect got;
    } cases[] = {
        {"room on the right", {100, 50, 400, 300}, {220, 260}, {500, 50, 220, 260}},
        {"just room on the right", {100, 50, 680, 300}, {220, 260}, {780, 50, 220, 260}},
        {"only room on the left", {500, 50, 400, 300}, {220, 260}, {280, 50, 220, 260}},
        {"no room either side", {100, 50, 800, 300}, {220, 260}, {780, 50, 220, 260}},
        {"main window low on the screen", {100, 600, 400, 300}, {220, 260}, {500, 440, 220, 260}},
        {"main window partly off the screen", {-200, -50, 400, 300}, {220, 260}, {200, 0, 220, 260}},
        {"larger than the screen", {100, 50, 400, 300}, {1200, 900}, {0, 0, 1000, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besideWindow(c.main, c.want, screen), c.got);
    }
    // A screen that does not start at 0.
    EXPECT_EQ(besideWindow({1900, 100, 300, 300}, {220, 260}, {1920, 0, 800, 600}),
              QRect(2200, 100, 220, 260));
}

// Digits typed in the list go to the chosen cell, the list staying where it is; an entry whose
// cell was corrected shows the new text and goes once another is chosen.
TEST_F(ImportWindow, TypedDigitsCorrectTheChosenCell) {
    UnsureCellsWindow* w = importKnownAnswer();
    ASSERT_NE(w, nullptr);
    form->state.Saved = true;
    QListWidget* list = w->list();
    list->setFocus();
    ASSERT_EQ(list->currentRow(), 0);
    QTest::keyClicks(list, "42");
    QApplication::processEvents();
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "42");
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("1 列 1 行: 1 → 42"));
    EXPECT_FALSE(form->state.Saved);  // as typing into the grid
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, 'x');  // no digit: dropped as in the grid
    QApplication::processEvents();
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "4");

    QTest::keyClick(list, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(w->cells(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}}));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(controls().GrdNum->texts().col(), 0);
    EXPECT_EQ(controls().GrdNum->texts().row(), 1);
    QTest::keyClick(list, '9');
    QApplication::processEvents();
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 1), "9");
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "4");
}

// An entry whose cell changes while another is chosen goes at once; so does one that the counts
// cut off. With none left the list closes.
TEST_F(ImportWindow, EntriesGoAsTheirCellsChange) {
    UnsureCellsWindow* w = importKnownAnswer();
    ASSERT_NE(w, nullptr);
    setNumber(2, 1, "8");  // typed straight into the grid
    setNumber(1, 1, "6");  // a cell not listed
    QApplication::processEvents();
    EXPECT_EQ(w->cells(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    setNumber(0, 0, "11");  // the chosen entry's cell: shown, kept
    QApplication::processEvents();
    EXPECT_EQ(w->list()->item(0)->text(), QStringLiteral("1 列 1 行: 1 → 11"));
    EXPECT_EQ(w->cells().size(), 2u);

    // Only the second row unsure: cutting the grid to one row leaves nothing to check.
    w = importKnownAnswer("2 3\n1\n2\n#\n3 !\n4\n5 !\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cells(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}}));
    controls().RowCnt->setText("1");
    QApplication::processEvents();
    EXPECT_TRUE(w->cells().empty());
    EXPECT_FALSE(w->isVisible());
}

// The unsure cells are marked while the list is open, and only then.
TEST_F(ImportWindow, UnsureCellsAreMarkedWhileTheListIsOpen) {
    answerWith(kAnswer);
    ctrlI(QStringLiteral("any.png"));
    UnsureCellsWindow* w = import()->unsureCells();
    ASSERT_NE(w, nullptr);
    // (0,0) is chosen and under the editor; (0,1) and (2,1) wait to be checked.
    EXPECT_TRUE(marked(0, 1));
    EXPECT_TRUE(marked(2, 1));
    EXPECT_FALSE(marked(1, 1));
    EXPECT_FALSE(marked(1, 0));
    setNumber(2, 1, "8");  // checked: the entry goes, and its mark
    QApplication::processEvents();
    EXPECT_FALSE(marked(2, 1));
    EXPECT_TRUE(marked(0, 1));
    w->close();
    QApplication::processEvents();
    EXPECT_FALSE(marked(0, 1));
}

// The page's givens go into the table and are listed after the unsure cells.
TEST_F(ImportWindow, GivensGoIntoTheTableAndAreListed) {
    // 12 read surely twice, 3 unsure, and the page's given: 12 is ア.
    UnsureCellsWindow* w = importKnownAnswer("2 2\n12\n3 !\n#\n12\n= 12 ア\n");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(form->state.NumTbl.at(12), cp932::lit("ア"));
    EXPECT_FALSE(form->state.Saved);
    // The unsure cell, then the given at the first cell of 12.
    ASSERT_EQ(w->list()->count(), 2);
    EXPECT_EQ(w->list()->item(0)->text(), QStringLiteral("2 列 1 行: 3"));
    EXPECT_EQ(w->list()->item(1)->text(), QStringLiteral("1 列 1 行: 12 = ア"));
    EXPECT_EQ(w->cells(), (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
}

// 解答 ends the typing: the list closes once the check passes, its marks with it.
TEST_F(ImportWindow, AnswerClosesTheList) {
    UnsureCellsWindow* w = importKnownAnswer();
    ASSERT_NE(w, nullptr);
    controls().ColCnt->setText("4");
    setNumber(3, 0, "100");  // a bad number, in a cell not listed
    QApplication::processEvents();
    prompter.boxAnswers.push_back(ui::BoxButton::Yes);
    QTest::mouseClick(controls().cmdAns, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(controls().GrdDsp->isVisible());  // the check failed: still typing
    EXPECT_TRUE(w->isVisible());
    setNumber(3, 0, "10");
    QApplication::processEvents();
    QTest::mouseClick(controls().cmdAns, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(controls().GrdDsp->isVisible());
    EXPECT_FALSE(w->isVisible());
    QTest::mouseClick(controls().cmdInp, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(marked(0, 1));
    EXPECT_FALSE(marked(2, 1));
}

}  // namespace
