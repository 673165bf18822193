// 画像から読み込む… in the window: Ctrl+I and the number grid's right-click menu, the question
// before numbers are replaced, a picture without a grid, and the list of unsure cells driven with
// the mouse and the keys.
#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>

#include <fstream>
#include <sstream>

#include "files/import_apply.h"
#include "app/commands/import_command.h"
#include "app/texts/import_texts.h"
#include "app/aids/import_window.h"
#include "app/widgets/spin_edit.h"
#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

const QString kPictures = QStringLiteral(VEKKURA_PICTURES);

class ImportWindow : public FormTest {
protected:
    void SetUp() override {
        useImportHelper(QStringLiteral(VEKKURA_IMPORT_HELPER));
        FormTest::SetUp();
        form->state.Saved = true;
    }
    PictureImport* import() { return form->findChild<PictureImport*>(); }
    void ctrlI() {
        form->GrdNum->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QApplication::processEvents();
    }
    QMenu* rightClick(int col, int row) {
        ui::StringGrid* g = form->GrdNum;
        const QPoint p = cellCenter(g, col, row);
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, p);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QApplication::sendEvent(g->viewport(), &menuEvent);
        QApplication::processEvents();
        return import()->menu();
    }
    // The menu's command, reached with the mouse: unlike a key in the grid, it leaves Saved alone
    // until the import changes something.
    void menuImport() {
        QMenu* m = rightClick(0, 0);
        ASSERT_NE(m, nullptr);
        m->actions()[0]->trigger();
        m->close();
        QApplication::processEvents();
    }
    // What the helper reads from the picture, as the window gets it.
    ImportedPuzzle reading(const QString& picture) {
        const HelperAnswer a = readPictureWithHelper(picture);
        EXPECT_EQ(a.code, 0) << a.message;
        return a.puzzle;
    }
    void expectGridHolds(const ImportedPuzzle& p) {
        EXPECT_EQ(form->RowCnt->text(), std::to_string(p.rows));
        EXPECT_EQ(form->ColCnt->text(), std::to_string(p.cols));
        EXPECT_EQ(form->GrdNum->texts().rowCount(), p.rows);
        EXPECT_EQ(form->GrdNum->texts().colCount(), p.cols);
        EXPECT_EQ(form->GrdDsp->texts().rowCount(), p.rows);
        EXPECT_EQ(form->GrdDsp->texts().colCount(), p.cols);
        for (int r = 0; r < p.rows; ++r)
            for (int c = 0; c < p.cols; ++c)
                EXPECT_EQ(form->GrdNum->texts().cell(c, r), p.texts[r * p.cols + c])
                    << c << "," << r;
    }
};

TEST_F(ImportWindow, CtrlIImportsAPictureIntoAnEmptyGrid) {
    const QString picture = kPictures + QStringLiteral("/clean_gothic_6x7.png");
    prompter.fileAnswers.push_back(picture);
    ctrlI();
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_FALSE(prompter.dialogs[0].save);
    for (const char* p : {"*.png", "*.jpg", "*.jpeg", "*.tif", "*.tiff", "*.bmp"})
        EXPECT_TRUE(prompter.dialogs[0].pattern.contains(QString::fromLatin1(p))) << p;
    EXPECT_TRUE(prompter.boxes.empty());  // an empty grid: nothing to ask
    expectGridHolds(reading(picture));
}

TEST_F(ImportWindow, CancelledDialogChangesNothing) {
    prompter.fileAnswers.push_back(QString());
    menuImport();
    EXPECT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(form->RowCnt->text(), "10");
    EXPECT_TRUE(form->state.Saved);
}

TEST_F(ImportWindow, RightClickMenuInInputModeOnly) {
    form->GrdNum->texts().setCol(2);
    form->GrdNum->texts().setRow(3);
    QMenu* m = rightClick(5, 5);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->actions().size(), 1);
    EXPECT_EQ(m->actions()[0]->text(), QString::fromUtf8(texts::kImportMenu));
    EXPECT_EQ(m->actions()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    // The right button picks no cell.
    EXPECT_EQ(form->GrdNum->texts().col(), 2);
    EXPECT_EQ(form->GrdNum->texts().row(), 3);
    prompter.fileAnswers.push_back(kPictures + QStringLiteral("/clean_mincho_5x5.png"));
    m->actions()[0]->trigger();
    QApplication::processEvents();
    EXPECT_EQ(form->RowCnt->text(), "5");
    m->close();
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
    const QString picture = kPictures + QStringLiteral("/clean_mincho_5x5.png");
    setNumber(3, 2, "42");
    prompter.fileAnswers.push_back(picture);
    prompter.boxAnswers.push_back(ui::BoxButton::No);
    menuImport();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QString::fromUtf8(texts::kImportReplace));
    EXPECT_EQ(prompter.boxes[0].buttons,
              (QList<ui::BoxButton>{ui::BoxButton::Yes, ui::BoxButton::No}));
    EXPECT_EQ(form->GrdNum->texts().cell(3, 2), "42");
    EXPECT_EQ(form->RowCnt->text(), "10");
    EXPECT_TRUE(form->state.Saved);

    prompter.fileAnswers.push_back(picture);
    prompter.boxAnswers.push_back(ui::BoxButton::Yes);
    menuImport();
    EXPECT_EQ(prompter.boxes.size(), 2u);
    expectGridHolds(reading(picture));
    EXPECT_FALSE(form->state.Saved);
}

TEST_F(ImportWindow, PictureWithoutGridWarnsAndChangesNothing) {
    setNumber(1, 1, "7");
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"/no_grid.png", texts::kImportNoGrid},
                 {"/damaged.png", texts::kImportUnreadable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompter.boxes.clear();
        prompter.fileAnswers.push_back(kPictures + QString::fromLatin1(c.file));
        menuImport();
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Warning);
        EXPECT_EQ(form->GrdNum->texts().cell(1, 1), "7");
        EXPECT_EQ(form->RowCnt->text(), "10");
        EXPECT_TRUE(form->state.Saved);
    }
}

TEST_F(ImportWindow, UnsureCellsListMovesTheCurrentCell) {
    // Spoiled beyond what the reader is sure of: it leaves cells to check.
    const QString picture = kPictures + QStringLiteral("/smudged_6x6.jpg");
    const ImportedPuzzle want = reading(picture);
    ASSERT_GE(want.lowConfidenceCount(), 2) << "the photo should leave cells to check";
    prompter.fileAnswers.push_back(picture);
    ctrlI();
    UnsureCellsWindow* w = import()->unsureCells();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    ASSERT_EQ(w->list()->count(), want.lowConfidenceCount());
    std::vector<std::pair<int, int>> unsure;
    for (int i = 0; i < want.rows * want.cols; ++i)
        if (want.lowConfidence[i]) unsure.emplace_back(i % want.cols, i / want.cols);
    EXPECT_EQ(w->cells(), unsure);

    // A click on the second entry, then Down to the third (or back to the first).
    QListWidget* list = w->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    QApplication::processEvents();
    EXPECT_EQ(form->GrdNum->texts().col(), unsure[1].first);
    EXPECT_EQ(form->GrdNum->texts().row(), unsure[1].second);
    const int next = unsure.size() > 2 ? 2 : 0;
    QTest::keyClick(list, next == 2 ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(form->GrdNum->texts().col(), unsure[next].first);
    EXPECT_EQ(form->GrdNum->texts().row(), unsure[next].second);
}

}  // namespace
