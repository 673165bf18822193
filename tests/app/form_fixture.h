// A shown main window with scripted boxes and a settings file of its own.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "core/cp932.h"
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

}  // namespace vekkura::testing
