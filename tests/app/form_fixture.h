// A shown main window with scripted boxes and a settings file of its own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "core/cp932.h"
#include "solver/words/dictionary.h"
#include "solver/words/kana.h"
#include "app/aids/solving_aids.h"
#include "app/window/form_controls.h"
#include "tests/app/scripted_prompter.h"
#include "app/widgets/picture_button.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"

namespace vekkura::testing {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settingsPath = dir.filePath(QStringLiteral("Vekkura.INI")).toStdString();
        form = std::make_unique<TForm1>(prompter);
        form->setSettingsPath(settingsPath);
        form->show();
        QApplication::processEvents();
    }

    void TearDown() override {
        if (form) {
            form->state.Saved = true;  // no close question left waiting
            form->close();
        }
        form.reset();
    }

    static Text lit(const char* utf8) { return cp932::lit(utf8); }
    FormControls& controls() const { return controlsOf(*form); }

    QPoint cellCenter(ui::StringGrid* g, int col, int row) {
        return g->visualRect(g->model()->index(row, col)).center();
    }
    void clickCell(ui::StringGrid* g, int col, int row) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, col, row));
    }
    // The cell's 16 x 16 content area as the screen shows it, in device pixels.
    QImage shownCell(ui::StringGrid* g, int col, int row) {
        QApplication::processEvents();
        const QRect r = g->visualRect(g->model()->index(row, col));
        const QImage all = g->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal d = all.devicePixelRatio();
        QImage cell =
            all.copy(QRect((QPointF(r.topLeft()) * d).toPoint(), (QSizeF(16, 16) * d).toSize()));
        cell.setDevicePixelRatio(d);
        return cell;
    }
    void doubleClickCell(ui::StringGrid* g, int col, int row) {
        // A real double click: press, release, then the double-click press and its release.
        const QPoint p = cellCenter(g, col, row);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    // The right button's press and release, then the context-menu event the windowing system
    // sends with them; the menu of the display grid or the table that opened.
    QMenu* rightClick(ui::StringGrid* g, int col, int row) {
        const QPoint p = cellCenter(g, col, row);
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, p);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, p, g->viewport()->mapToGlobal(p));
        QApplication::sendEvent(g->viewport(), &menuEvent);
        QApplication::processEvents();
        return form->aids().menu();
    }
    // The menu's item of that text (before any tab and the key after it); null when none.
    static QAction* item(QMenu* m, const char* text) {
        for (QAction* a : m->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == QString::fromUtf8(text)) return a;
        return nullptr;
    }
    // Fills the number grid and passes the check, so the window is in answer mode.
    void enterAnswerMode() {
        form->cmdAnsClick();
        ASSERT_TRUE(controls().GrdDsp->isVisible());
    }
    void setNumber(int col, int row, const char* text) {
        controls().GrdNum->texts().setCell(col, row, text);
    }
    // Input mode: `size` x `size` cells without a black square, numbered 1 to 60 in a fixed
    // pattern, then answer mode. Its 2 x `size` runs all fit no word of an empty word list.
    void enterSquarePuzzle(int size) {
        controls().RowCnt->setValue(size);
        controls().ColCnt->setValue(size);
        for (int c = 0; c < size; ++c)
            for (int r = 0; r < size; ++r)
                setNumber(c, r, std::to_string((c * 7 + r * 3) % 60 + 1).c_str());
        enterAnswerMode();
    }

    QTemporaryDir dir;
    std::string settingsPath;
    ScriptedPrompter prompter;
    std::unique_ptr<TForm1> form;
};

// サ カ ナ / ク ■ ミ / ラ ク ダ in answer mode with サ given (1 サ, 2 カ, 3 ナ, 4 ク, 5 ミ, 6 ラ,
// 7 ダ), and the words of its runs and one more for the aids to use.
class SquareTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        for (const char* w : {"サカナ", "サクラ", "ナミダ", "ラクダ", "イルカ"})
            words.add(*solver::wordFromUtf8(w));
        const char* rows[3][3] = {{"1", "2", "3"}, {"4", "", "5"}, {"6", "4", "7"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) setNumber(c, r, rows[r][c]);
        controls().RowCnt->setValue(3);
        controls().ColCnt->setValue(3);
        enterAnswerMode();
        clickCell(controls().GrdDsp, 0, 0);
        clickCell(controls().GrdTbl, 0, 3);  // サ
        ASSERT_EQ(form->state.NumTbl.at(1), lit("サ"));
    }
    solver::Dictionary words;
};

}  // namespace vekkura::testing
