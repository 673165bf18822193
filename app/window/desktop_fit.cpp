#include "app/window/desktop_fit.h"

#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>

#include <memory>

#include "app/window/form1.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/screen_fit.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"
#include "core/cp932.h"
#include "puzzle/cell_look.h"

namespace vekkura {
namespace {

// The design assumes black text on white cells and on the lime, aqua and fuchsia backgrounds:
// a light palette of its own for the window and its controls. Boxes and dialogs are windows of
// their own and keep the desktop's palette.
void fixLightPalette(TForm1& form) {
    const std::unique_ptr<QStyle> light(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = light ? light->standardPalette() : form.style()->standardPalette();
    form.setPalette(palette);
    form.Image1.setTextColor(palette.color(QPalette::WindowText));
}

// Digits only: an input method would commit full-width digits, which the fields drop. The
// widget is told that it takes no input method, whatever else it answers.
class InputMethodOff : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery) return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        for (int bit = 0; bit < 32; ++bit) {
            const auto q = static_cast<Qt::InputMethodQuery>(int(query->queries()) & (1 << bit));
            if (q)
                query->setValue(q,
                                q == Qt::ImEnabled ? QVariant(false) : widget->inputMethodQuery(q));
        }
        query->accept();
        return true;
    }
};

void setInputMethods(TForm1& form) {
    auto* off = new InputMethodOff(&form);
    for (QWidget* w : {static_cast<QWidget*>(form.GrdNum), form.GrdNum->cellEditor(),
                       static_cast<QWidget*>(form.RowCnt->lineEdit()),
                       static_cast<QWidget*>(form.ColCnt->lineEdit())}) {
        w->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
        w->installEventFilter(off);
    }
    // The user grid keeps the input method: katakana and symbols are typed there.
}

QString shownText(std::string_view cp932) {
    return QString::fromStdString(cp932::toUtf8(cp932)).trimmed();
}

void nameControls(TForm1& form) {
    form.Label1->setBuddy(form.RowCnt);
    form.Label2->setBuddy(form.ColCnt);
    const std::pair<QWidget*, const char*> names[] = {
        {form.RowCnt, texts::kNameRowCnt},
        {form.RowCnt->lineEdit(), texts::kNameRowCnt},
        {form.ColCnt, texts::kNameColCnt},
        {form.ColCnt->lineEdit(), texts::kNameColCnt},
        {form.GrdNum, texts::kNameGrdNum},
        {form.GrdDsp, texts::kNameGrdDsp},
        {form.GrdTbl, texts::kNameGrdTbl},
        {form.GrdUsr, texts::kNameGrdUsr},
        // The in-place editors have the focus while the user types: they carry their grid's name.
        {form.GrdNum->cellEditor(), texts::kNameGrdNum},
        {form.GrdUsr->cellEditor(), texts::kNameGrdUsr},
    };
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromUtf8(name));

    // A display cell says what it shows: the character of its number, else the number.
    form.GrdDsp->setAccessibleCellHandler([&form](int col, int row) {
        const CellLook look = displayCellLook(form.GrdNum->texts(), form.state, col, row);
        const bool own = look.paint == CellPaint::Grid;
        return ui::StringGrid::AccessibleCell{
            shownText(own ? form.GrdDsp->texts().cell(col, row) : std::string_view(look.text)),
            look.paint == CellPaint::Lime ? QString::fromUtf8(texts::kCellSelected) : QString()};
    });
    // A table cell says its character and whether a number has it.
    form.GrdTbl->setAccessibleCellHandler([&form](int col, int row) {
        const QString ch = shownText(form.GrdTbl->texts().cell(col, row));
        if (ch.isEmpty()) return ui::StringGrid::AccessibleCell{};
        const bool used = tableCellLook(form.GrdTbl->texts(), form.state.NumTbl, col, row).paint ==
                          CellPaint::Fuchsia;
        const QString state = QString::fromUtf8(used ? texts::kCharInUse : texts::kCharFree);
        return ui::StringGrid::AccessibleCell{
            used ? ch + QStringLiteral("（") + state + QStringLiteral("）") : ch, state};
    });
}

// Over the character table or the user grid, each notch of the wheel does what ▲ or ▼ does:
// the rows of the view move, nothing is picked.
class WheelScrollsTable : public QObject {
public:
    WheelScrollsTable(TForm1& form) : QObject(&form), form_(form) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        notches_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        for (; notches_ >= QWheelEvent::DefaultDeltasPerStep;
             notches_ -= QWheelEvent::DefaultDeltasPerStep)
            form_.cmdUpTblClick();
        for (; notches_ <= -QWheelEvent::DefaultDeltasPerStep;
             notches_ += QWheelEvent::DefaultDeltasPerStep)
            form_.cmdDownTblClick();
        event->accept();
        return true;
    }

private:
    TForm1& form_;
    int notches_ = 0;  // eighths of a degree not yet turned into a step (fine-grained wheels)
};

}  // namespace

void fitToDesktop(TForm1& form) {
    fixLightPalette(form);
    setInputMethods(form);
    nameControls(form);
    auto* wheel = new WheelScrollsTable(form);
    for (ui::StringGrid* g : {form.GrdTbl, form.GrdUsr}) g->viewport()->installEventFilter(wheel);
    // A sizeable window: on a screen smaller than the design's size it is made smaller, as the
    // user could drag it, and the resize layout places the grids and the lower buttons.
    ui::keepWithinScreen(form);
}

}  // namespace vekkura
