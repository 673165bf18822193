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
        clickCell(form->GrdDsp, 0, 0);
        clickCell(form->GrdTbl, 0, 0);  // ア to 5
        clickCell(form->GrdDsp, 2, 0);  // 7 selected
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
        const QImage cell = shownCell(form->GrdDsp, c.col, 0);
        EXPECT_GE(share(cell, c.ground), c.groundAtLeast);
        EXPECT_GE(share(cell, Qt::black), c.blackAtLeast);
        EXPECT_EQ(share(cell, QColor(0x2a, 0x2a, 0x2a)), 0) << "the dark scheme's base shows";
    }
    // The table's used character: black on fuchsia, not white.
    const QImage used = shownCell(form->GrdTbl, 0, 0);
    EXPECT_GE(share(used, QColor(255, 0, 255)), 40);
    EXPECT_GE(share(used, Qt::black), 5);
    EXPECT_EQ(share(used, Qt::white), 0);
}

TEST_F(UnderADarkScheme, LabelsAreBlackOnLightWhileBoxesFollowTheDesktop) {
    // As the window shows it: the label draws no background of its own.
    const QImage label =
        form->grab(form->Label1->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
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
        {"number grid editor", form->GrdNum->cellEditor(), false},
        {"number grid", form->GrdNum, false},
        {"縦", form->RowCnt->lineEdit(), false},
        {"横", form->ColCnt->lineEdit(), false},
        {"user grid editor", form->GrdUsr->cellEditor(), true},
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
    form->RowCnt->lineEdit()->setCursorPosition(1);
    QInputMethodQueryEvent cursor(Qt::ImCursorPosition);
    QCoreApplication::sendEvent(form->RowCnt->lineEdit(), &cursor);
    EXPECT_EQ(cursor.value(Qt::ImCursorPosition).toInt(), 1);

    // The user grid takes what the input method commits.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ヵ"));
    QCoreApplication::sendEvent(form->GrdUsr->cellEditor(), &commit);
    EXPECT_EQ(form->GrdUsr->texts().cell(0, 0), lit("ヵ"));
}

TEST_F(OnTheDesktop, ScreenReadersHearNamesLabelsAndWhatCellsShow) {
    const std::pair<QWidget*, const char*> names[] = {
        {form->RowCnt, "縦のマス数"},
        {form->ColCnt, "横のマス数"},
        {form->RowCnt->lineEdit(), "縦のマス数"},
        {form->GrdNum, "数字の入力盤"},
        {form->GrdDsp, "解答盤"},
        {form->GrdTbl, "文字表"},
        {form->GrdUsr, "自分の文字"},
        {form->GrdNum->cellEditor(), "数字の入力盤"},
        {form->GrdUsr->cellEditor(), "自分の文字"},
    };
    for (const auto& [widget, name] : names) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(name));
    }
    for (const auto& [label, field] :
         {std::pair{form->Label1, form->RowCnt}, std::pair{form->Label2, form->ColCnt}}) {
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
        {form->GrdDsp, 0, 0, "ア", ""},       // 5 has ア
        {form->GrdDsp, 2, 0, "7", "選択中"},  // selected, nothing assigned
        {form->GrdDsp, 3, 0, "■", ""},
        {form->GrdDsp, 4, 0, "9", ""},
        {form->GrdTbl, 0, 0, "ア（使用中）", "使用中"},
        {form->GrdTbl, 1, 0, "イ", "未使用"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* a = cell(c.grid, c.col, c.row);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(a->text(QAccessible::Description), QString::fromUtf8(c.description));
    }
    // Cells follow the state: ア moved from 5 to 7.
    clickCell(form->GrdTbl, 0, 0);
    EXPECT_EQ(cell(form->GrdDsp, 0, 0)->text(QAccessible::Name), QStringLiteral("5"));
    EXPECT_EQ(cell(form->GrdDsp, 2, 0)->text(QAccessible::Name), QStringLiteral("ア"));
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
    const int current = form->GrdTbl->texts().row();
    std::vector<int> byButton, byWheel;
    for (int i = 0; i < 6; ++i) {
        form->cmdDownTbl->click();
        byButton.push_back(form->GrdTbl->topRow());
    }
    for (int i = 0; i < 6; ++i) {
        form->cmdUpTbl->click();
        byButton.push_back(form->GrdTbl->topRow());
    }
    for (int i = 0; i < 6; ++i) {
        turnWheel(form->GrdTbl, -120);
        byWheel.push_back(form->GrdTbl->topRow());
    }
    for (int i = 0; i < 6; ++i) {
        turnWheel(form->GrdTbl, 120);
        byWheel.push_back(form->GrdTbl->topRow());
    }
    EXPECT_EQ(byWheel, byButton);
    EXPECT_GT(*std::max_element(byWheel.begin(), byWheel.end()), 0);
    EXPECT_EQ(byWheel.back(), 0);
    // A fine-grained wheel: two half notches make one step.
    turnWheel(form->GrdTbl, -60);
    EXPECT_EQ(form->GrdTbl->topRow(), 0);
    turnWheel(form->GrdTbl, -60);
    EXPECT_EQ(form->GrdTbl->topRow(), byButton[0]);

    EXPECT_EQ(entries(), before);
    EXPECT_TRUE(form->state.Saved);
    EXPECT_EQ(form->GrdTbl->texts().row(), current);

    // The same over the user grid, both tables moving together as with the buttons.
    form->GrdTbl->setTopRow(0);
    form->GrdUsr->setTopRow(0);
    doubleClickCell(form->GrdTbl, 0, 0);
    ASSERT_TRUE(form->GrdUsr->isVisible());
    form->cmdDownTbl->click();
    const int tblDown = form->GrdTbl->topRow(), usrDown = form->GrdUsr->topRow();
    form->cmdUpTbl->click();
    turnWheel(form->GrdUsr, -120);
    EXPECT_EQ(form->GrdTbl->topRow(), tblDown);
    EXPECT_EQ(form->GrdUsr->topRow(), usrDown);
}

}  // namespace
