// The window on a desktop: its colours under a dark colour scheme, the input methods per field,
// what a screen reader is told, and the mouse wheel over the character table.
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QImage>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWheelEvent>

#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Numbers 5 5 7 ■ 9 in the first row: 5 has ア (aqua once 7 is selected), 7 is selected and
// has nothing (lime), ■ is a black square, 9 is a plain white cell.
class OnTheDesktop : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        setNumber(0, 0, "5");
        setNumber(1, 0, "5");
        setNumber(2, 0, "7");
        setNumber(4, 0, "9");
        enterAnswerMode();
        clickCell(controls().GrdDsp, 0, 0);
        clickCell(controls().GrdTbl, 0, 0);  // ア to 5
        clickCell(controls().GrdDsp, 2, 0);  // 7 selected
    }
};

// The same window made under a dark scheme.
class UnderADarkScheme : public OnTheDesktop {
protected:
    void SetUp() override {
        saved = QApplication::palette();
        QPalette dark(
            QColor(0x35, 0x35, 0x35));  // a dark button colour gives dark roles throughout
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::ButtonText, Qt::white);
        QApplication::setPalette(dark);
        OnTheDesktop::SetUp();
    }
    void TearDown() override {
        OnTheDesktop::TearDown();
        QApplication::setPalette(saved);
    }

    // Per cent of the pixels that are `c`, or, for black, dark (smoothed type has grey edges).
    static int share(const QImage& img, QColor c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor p = img.pixelColor(x, y);
                n += c == Qt::black ? p.lightness() < 80 : p == c;
            }
        return 100 * n / (img.width() * img.height());
    }
    QPalette saved;
};

TEST_F(UnderADarkScheme, CellsKeepTheDesignsColours) {
    const struct {
        const char* name;
        int col;
        QColor ground;  // the cell's background, most of its pixels
        int groundAtLeast;
        int blackAtLeast;  // the black text on it
    } cases[] = {
        {"aqua with ア", 0, QColor(0, 255, 255), 40, 5},
        {"lime with 7", 2, QColor(0, 255, 0), 40, 3},
        {"white with 9", 4, Qt::white, 50, 1},
        {"black square", 3, Qt::white, 0, 25},  // ■ in black on white
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage cell = shownCell(controls().GrdDsp, c.col, 0);
        EXPECT_GE(share(cell, c.ground), c.groundAtLeast);
        EXPECT_GE(share(cell, Qt::black), c.blackAtLeast);
        EXPECT_EQ(share(cell, QColor(0x2a, 0x2a, 0x2a)), 0) << "the dark scheme's base shows";
    }
    // The table's used character: black on fuchsia, not white.
    const QImage used = shownCell(controls().GrdTbl, 0, 0);
    EXPECT_GE(share(used, QColor(255, 0, 255)), 40);
    EXPECT_GE(share(used, Qt::black), 5);
    EXPECT_EQ(share(used, Qt::white), 0);
}

TEST_F(UnderADarkScheme, LabelsAreBlackOnLightWhileBoxesFollowTheDesktop) {
    // As the window shows it: the label draws no background of its own.
    const QImage label =
        form->grab(controls().Label1->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(label.pixelColor(0, 0).lightness(), 200);
    EXPECT_GE(share(label, Qt::black), 5);

    QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("x"),
                    QMessageBox::Ok, form.get());
    EXPECT_EQ(box.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window));
    EXPECT_EQ(box.palette().color(QPalette::WindowText), QColor(Qt::white));
}

// What the input method is told by each field: off with digits for numbers, on for the user grid.
TEST_F(OnTheDesktop, InputMethodOffForDigitsOnForTheUserGrid) {
    const struct {
        const char* name;
        QWidget* widget;
        bool enabled;
    } cases[] = {
        {"number grid editor", controls().GrdNum->cellEditor(), false},
        {"number grid", controls().GrdNum, false},
        {"縦", controls().RowCnt->lineEdit(), false},
        {"横", controls().ColCnt->lineEdit(), false},
        {"user grid editor", controls().GrdUsr->cellEditor(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        QCoreApplication::sendEvent(c.widget, &query);
        EXPECT_EQ(query.value(Qt::ImEnabled).toBool(), c.enabled);
        const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
        EXPECT_EQ(hints.testFlag(Qt::ImhDigitsOnly), !c.enabled);
    }
    // Other answers still come from the field itself.
    controls().RowCnt->lineEdit()->setCursorPosition(1);
    QInputMethodQueryEvent cursor(Qt::ImCursorPosition);
    QCoreApplication::sendEvent(controls().RowCnt->lineEdit(), &cursor);
    EXPECT_EQ(cursor.value(Qt::ImCursorPosition).toInt(), 1);

    // The user grid takes what the input method commits.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ヵ"));
    QCoreApplication::sendEvent(controls().GrdUsr->cellEditor(), &commit);
    EXPECT_EQ(controls().GrdUsr->texts().cell(0, 0), lit("ヵ"));
}

TEST_F(OnTheDesktop, ScreenReadersHearNamesLabelsAndWhatCellsShow) {
    const std::pair<QWidget*, const char*> names[] = {
        {controls().RowCnt, "縦のマス数"},
        {controls().ColCnt, "横のマス数"},
        {controls().RowCnt->lineEdit(), "縦のマス数"},
        {controls().GrdNum, "数字の入力盤"},
        {controls().GrdDsp, "解答盤"},
        {controls().GrdTbl, "文字表"},
        {controls().GrdUsr, "自分の文字"},
        {controls().GrdNum->cellEditor(), "数字の入力盤"},
        {controls().GrdUsr->cellEditor(), "自分の文字"},
    };
    for (const auto& [widget, name] : names) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
    }
    for (const auto& [label, field] : {std::pair{controls().Label1, controls().RowCnt},
                                       std::pair{controls().Label2, controls().ColCnt}}) {
        EXPECT_EQ(label->buddy(), field);
        bool labelled = false;
        for (const auto& [other, relation] :
             QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label))
            labelled |= other->object() == label;
        EXPECT_TRUE(labelled) << label->text().toStdString();
    }

    auto cell = [](ui::StringGrid* g, int col, int row) {
        QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(g)->tableInterface();
        return t ? t->cellAt(row, col) : nullptr;
    };
    const struct {
        ui::StringGrid* grid;
        int col, row;
        const char* name;
        const char* description;
    } cells[] = {
        {controls().GrdDsp, 0, 0, "ア", ""},       // 5 has ア
        {controls().GrdDsp, 2, 0, "7", "選択中"},  // selected, nothing assigned
        {controls().GrdDsp, 3, 0, "■", ""},
        {controls().GrdDsp, 4, 0, "9", ""},
        {controls().GrdTbl, 0, 0, "ア（使用中）", "使用中"},
        {controls().GrdTbl, 1, 0, "イ", "未使用"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* a = cell(c.grid, c.col, c.row);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(c.description));
    }
    // Cells follow the state: ア moved from 5 to 7.
    clickCell(controls().GrdTbl, 0, 0);
    EXPECT_EQ(cell(controls().GrdDsp, 0, 0)->text(QAccessible::Name), QStringLiteral("5"));
    EXPECT_EQ(cell(controls().GrdDsp, 2, 0)->text(QAccessible::Name), QStringLiteral("ア"));
}

void turnWheel(ui::StringGrid* g, int angle) {
    const QPointF at = g->viewport()->rect().center();
    QWheelEvent wheel(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(g->viewport(), &wheel);
}

// A notch down is ▼, a notch up is ▲, within their limits; nothing is picked or assigned.
TEST_F(OnTheDesktop, WheelOverTheTableScrollsAsTheArrowButtons) {
    form->state.Saved = true;
    auto entries = [this] {
        std::vector<Text> e;
        for (int n = 1; n <= 100; ++n) e.push_back(form->state.NumTbl.at(n));
        return e;
    };
    const std::vector<Text> before = entries();
    const int current = controls().GrdTbl->texts().row();
    std::vector<int> byButton, byWheel;
    for (int i = 0; i < 6; ++i) {
        controls().cmdDownTbl->click();
        byButton.push_back(controls().GrdTbl->topRow());
    }
    for (int i = 0; i < 6; ++i) {
        controls().cmdUpTbl->click();
        byButton.push_back(controls().GrdTbl->topRow());
    }
    for (int i = 0; i < 6; ++i) {
        turnWheel(controls().GrdTbl, -120);
        byWheel.push_back(controls().GrdTbl->topRow());
    }
    for (int i = 0; i < 6; ++i) {
        turnWheel(controls().GrdTbl, 120);
        byWheel.push_back(controls().GrdTbl->topRow());
    }
    EXPECT_EQ(byWheel, byButton);
    EXPECT_GT(*std::max_element(byWheel.begin(), byWheel.end()), 0);
    EXPECT_EQ(byWheel.back(), 0);
    // A fine-grained wheel: two half notches make one step.
    turnWheel(controls().GrdTbl, -60);
    EXPECT_EQ(controls().GrdTbl->topRow(), 0);
    turnWheel(controls().GrdTbl, -60);
    EXPECT_EQ(controls().GrdTbl->topRow(), byButton[0]);

    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(form->state.Saved);
    EXPECT_EQ(controls().GrdTbl->texts().row(), current);

    // The same over the user grid, both tables moving together as with the buttons.
    controls().GrdTbl->setTopRow(0);
    controls().GrdUsr->setTopRow(0);
    doubleClickCell(controls().GrdTbl, 0, 0);
    ASSERT_TRUE(controls().GrdUsr->isVisible());
    controls().cmdDownTbl->click();
    const int tblDown = controls().GrdTbl->topRow(), usrDown = controls().GrdUsr->topRow();
    controls().cmdUpTbl->click();
    turnWheel(controls().GrdUsr, -120);
    EXPECT_EQ(controls().GrdTbl->topRow(), tblDown);
    EXPECT_EQ(controls().GrdUsr->topRow(), usrDown);
}

}  // namespace
