/*
 * Fits a window to its desktop through Qt's own hooks: a palette, event filters and accessible
 * texts. Each filter is a child of the owner widget, which deletes it, and swallows a single event
 * type while the rest pass on to the watched widget. The cell descriptions read the board through
 * the look functions and turn its CP932 text into a QString.
 */
#include "app/window/desktop_fit.h"

#include <QInputMethodQueryEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QWheelEvent>

#include <memory>

#include "app/texts/ui_texts.h"
#include "app/widgets/drawing_tile.h"
#include "core/cp932.h"
#include "puzzle/display/cell_look.h"

namespace vekkura {

void useLightPalette(QWidget& window, ui::DrawingTile& tile) {
    const std::unique_ptr<QStyle> light(QStyleFactory::create(QStringLiteral("Fusion")));
    // The factory returns null for a style it can't make, and the window's own style then supplies
    // the palette. QPalette is a value, so it outlives the style freed on return.
    const QPalette palette = light ? light->standardPalette() : window.style()->standardPalette();
    window.setPalette(palette);
    tile.setTextColor(palette.color(QPalette::WindowText));
}

namespace {

class InputMethodOff : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::InputMethodQuery) return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        // One event may ask several things at once, as bits of a mask, and each needs its own
        // answer: ImEnabled | ImCursorRectangle stores false for the first and the widget's
        // rectangle for the second.
        for (int bit = 0; bit < 32; ++bit) {
            const auto q = static_cast<Qt::InputMethodQuery>(int(query->queries()) & (1 << bit));
            if (q)
                query->setValue(q,
                                q == Qt::ImEnabled ? QVariant(false) : widget->inputMethodQuery(q));
        }
        query->accept();
        // Stops the event here; the widget's own handler would otherwise answer ImEnabled again
        // over the false.
        return true;
    }
};

// Trimming also drops full-width spaces, so a cell holding only blanks comes out empty, which
// tableCellSaid relies on.
QString shownText(std::string_view cp932) {
    return QString::fromStdString(cp932::toUtf8(cp932)).trimmed();
}

class WheelPages : public QObject {
public:
    WheelPages(QWidget& owner, std::function<void()> up, std::function<void()> down)
        : QObject(&owner), up_(std::move(up)), down_(std::move(down)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        notches_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        // A step is 120 units. Deltas of 50, 50 and 50 add up to 150: `up_` runs once and 30 stays
        // for the next event. A single -240 from zero runs `down_` twice.
        for (; notches_ >= QWheelEvent::DefaultDeltasPerStep;
             notches_ -= QWheelEvent::DefaultDeltasPerStep)
            up_();
        for (; notches_ <= -QWheelEvent::DefaultDeltasPerStep;
             notches_ += QWheelEvent::DefaultDeltasPerStep)
            down_();
        event->accept();
        return true;
    }

private:
    std::function<void()> up_, down_;
    int notches_ = 0;  // eighths of a degree not yet turned into a step (fine-grained wheels)
};

}  // namespace

void takeNoInputMethod(QWidget& owner, std::initializer_list<QWidget*> fields) {
    auto* off = new InputMethodOff(&owner);
    for (QWidget* w : fields) {
        w->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
        w->installEventFilter(off);
    }
}

void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> names) {
    for (const auto& [widget, name] : names) widget->setAccessibleName(QString::fromUtf8(name));
}

ui::StringGrid::AccessibleCell displayCellSaid(const Board& board, int col, int row) {
    const CellLook look = displayCellLook(board.GrdNum, board.state, col, row);
    // Grid means the look paints nothing over the cell, so the text comes from the display grid
    // itself.
    const bool own = look.paint == CellPaint::Grid;
    return ui::StringGrid::AccessibleCell{
        shownText(own ? board.GrdDsp.cell(col, row) : std::string_view(look.text)),
        look.paint == CellPaint::Lime ? QString::fromUtf8(texts::kCellSelected) : QString()};
}

ui::StringGrid::AccessibleCell tableCellSaid(const Board& board, int col, int row) {
    const QString ch = shownText(board.GrdTbl.cell(col, row));
    // A blank cell gets no state either, or it would be announced as a free character.
    if (ch.isEmpty()) return ui::StringGrid::AccessibleCell{};
    const bool used =
        tableCellLook(board.GrdTbl, board.state.NumTbl, col, row).paint == CellPaint::Fuchsia;
    const QString state = QString::fromUtf8(used ? texts::kCharInUse : texts::kCharFree);
    return ui::StringGrid::AccessibleCell{
        used ? ch + QStringLiteral("（") + state + QStringLiteral("）") : ch, state};
}

void pageByWheel(QWidget& owner, std::initializer_list<QWidget*> views, std::function<void()> up,
                 std::function<void()> down) {
    // One filter serves all the views, so they share one remainder; whatever the callbacks capture
    // must stay valid as long as it can run.
    auto* wheel = new WheelPages(owner, std::move(up), std::move(down));
    for (QWidget* v : views) v->installEventFilter(wheel);
}

}  // namespace vekkura
