// The 候補 window over a small puzzle in the real window, with a word list of five words.
#pragma once

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <string>
#include <vector>

#include "app/aids/candidates_window.h"
#include "app/aids/solving_aids.h"
#include "solver/dictionary.h"
#include "tests/app/form_fixture.h"

namespace vekkura::testing {

// サ カ ナ / ク ■ ミ / ラ ク ダ
class Candidates : public FormTest {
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
    CandidatesWindow* open(const solver::Dictionary* list, std::vector<std::string> notes = {}) {
        form->aids().useWords(list, std::move(notes));
        controls().GrdDsp->setFocus();
        QApplication::processEvents();
        QTest::keyClick(controls().GrdDsp, Qt::Key_F2);
        return form->aids().candidates();
    }
    static QStringList texts(QListWidget* l) {
        QStringList out;
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
        return out;
    }
    static void doubleClick(QListWidget* l, int row) {
        const QPoint p = l->visualItemRect(l->item(row)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    }
    // Clicks `button`; when that starts ヒント or 解く, waits until its result is shown.
    static void press(CandidatesWindow* w, QPushButton* button) {
        QSignalSpy ended(w, &CandidatesWindow::aidEnded);
        QTest::mouseClick(button, Qt::LeftButton);
        if (w->runner().busy()) {
            ASSERT_TRUE(ended.wait(kLongWaitMs));
        }
    }
    static constexpr int kLongWaitMs = 30000;
    void undoKey() {
        controls().GrdDsp->setFocus();
        QApplication::processEvents();
        QTest::keyClick(controls().GrdDsp, Qt::Key_Z, Qt::ControlModifier);
    }
    solver::Dictionary words;
};

}  // namespace vekkura::testing
