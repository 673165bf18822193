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
#include "solver/words/dictionary.h"
#include "tests/app/form_fixture.h"

namespace vekkura::testing {

// The square of SquareTest with the 候補 window to open over it.
class Candidates : public SquareTest {
protected:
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
};

}  // namespace vekkura::testing
