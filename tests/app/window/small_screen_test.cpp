// The windows on a screen smaller than they are made for (run on a small offscreen screen, at
// scale 1 and 2; see tests/app/CMakeLists.txt): each lies within the available area, the main
// window with its design's places and sizes, the 候補 window with every button in reach.
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWindow>

#include "app/aids/candidates_window.h"
#include "app/aids/solving_aids.h"
#include "solver/words/dictionary.h"
#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

QSize frameExtra(const QWidget& w) {
    const QMargins m = w.windowHandle()->frameMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

class SmallScreen : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        area = form->screen()->availableGeometry();
        // The 候補 window opens 640 pixels high: a screen that holds it proves nothing here.
        ASSERT_LT(area.height(), 640) << "run these on a small screen";
    }
    // A widget lies inside its window's client area, at least as high as its least height.
    static void expectWhollyShown(const QWidget* w) {
        ASSERT_TRUE(w->isVisible());
        const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(w->window()->rect().contains(inWindow));
        EXPECT_GE(w->height(),
                  w->minimumHeight() > 0 ? w->minimumHeight() : w->minimumSizeHint().height());
    }
    QRect area;
};

TEST_F(SmallScreen, TheMainWindowLiesWithinTheScreenAtItsDesignsSizeOrCutToIt) {
    EXPECT_TRUE(area.contains(form->frameGeometry()));
    const int designHeight = 313;  // the design's client height
    EXPECT_EQ(form->height(), std::min(designHeight, area.height() - frameExtra(*form).height()));
    EXPECT_EQ(form->width(), 361);
    // The resize layout has placed what it places for that height.
    EXPECT_EQ(controls().GrdNum->height(), form->height());
    EXPECT_EQ(controls().cmdExit->y(), form->height() - 25);
    EXPECT_EQ(controls().cmdDownTbl->y(), form->height() - 25 - 17);

    // Made larger than the screen, as a stored placement from a larger screen would.
    form->resize(361, area.height() * 2);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(form->frameGeometry()));
    EXPECT_EQ(controls().cmdExit->y(), form->height() - 25);
}

// 解く on a 20 x 20 puzzle without any black square or word: all 40 runs are unknown, and their
// names once made the window as wide as their line.
TEST_F(SmallScreen, TheCandidatesWindowKeepsEveryButtonInReachAfterSolving) {
    enterSquarePuzzle(20);
    const solver::Dictionary none;
    form->aids().useWords(&none);
    form->aids().showCandidates();
    CandidatesWindow* w = form->aids().candidates();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w->frameGeometry()));

    QSignalSpy ended(w, &CandidatesWindow::aidEnded);
    QTest::mouseClick(w->solveButton, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));
    QApplication::processEvents();
    EXPECT_EQ(w->unknownRuns->count(), 40);
    EXPECT_TRUE(area.contains(w->frameGeometry()));
    EXPECT_LE(w->width(), 320);
    for (const QWidget* b :
         {static_cast<QWidget*>(w->hintButton), static_cast<QWidget*>(w->allHintsButton),
          static_cast<QWidget*>(w->solveButton), static_cast<QWidget*>(w->cancelButton),
          static_cast<QWidget*>(w->secondsField), static_cast<QWidget*>(w->applyChosen),
          static_cast<QWidget*>(w->applyAll), static_cast<QWidget*>(w->unknownRuns)})
        expectWhollyShown(b);
}

}  // namespace
