// The string grid's focus, mouse and keys: what reaches the grid from the user, and how it goes
// on to the editor, the current cell and the grid's signals.
#include "app/widgets/string_grid.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace vekkura::ui {

// --- focus ---

void StringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    const bool backtabbed = backtabbedFromEditor_ && event->reason() == Qt::BacktabFocusReason;
    backtabbedFromEditor_ = false;
    if (backtabbed) {
        // Going backwards from the editor passes the grid by, to the control before it.
        focusNextPrevChild(false);
        return;
    }
    if (editor_ && editor_->isVisibleTo(this) && !keepFocusHere_)
        editor_->setFocus(event->reason());
    updateCurrentCell();
}

void StringGrid::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    updateCurrentCell();
}

// --- mouse ---

// Only the left button picks cells; the others leave the grid as it is.
void StringGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QPointer<StringGrid> self(this);
    const bool onCell = indexAt(event->position().toPoint()).isValid();
    QTableView::mousePressEvent(event);
    if (!self) return;
    pressedOnCell_ = onCell;
}

void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() != Qt::NoButton && !(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QPointer<StringGrid> self(this);
    QTableView::mouseReleaseEvent(event);
    if (!self) return;
    const bool click = pressedOnCell_;
    pressedOnCell_ = false;
    if (click) emit clicked();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QPointer<StringGrid> self(this);
    QTableView::mouseDoubleClickEvent(event);  // a press on another cell picks that cell
    if (!self) return;
    pressedOnCell_ = false;  // the release that ends a double click is no click
    emit doubleClicked();
}

// --- keys ---

bool StringGrid::filterTyped(QString& text) {
    return detail::filterTypedText(text, keyFilter_, this);
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
    if (editor_) {
        // The editor is out of view but keeps its cell: every key is still the editor's.
        QCoreApplication::sendEvent(editor_, event);
        event->accept();
        return;
    }
    QPointer<StringGrid> self(this);
    emit keyDown(event->key(), event->modifiers());
    if (!self) return;
    QString text = detail::typedText(*event);
    if (!text.isEmpty() && (!filterTyped(text) || !self)) {
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (!self) return;
    if (currentIndex() != before) emit clicked();
}

void StringGrid::keyPressed(const QKeyEvent& event) {
    emit keyDown(event.key(), event.modifiers());
}

bool StringGrid::event(QEvent* event) {
    // Tab and Shift+Tab move the focus before keyPressEvent; the key-down hook hears of them first.
    if (event->type() == QEvent::KeyPress && detail::isTabKey(*static_cast<QKeyEvent*>(event))) {
        QPointer<StringGrid> self(this);
        keyPressed(*static_cast<QKeyEvent*>(event));
        if (!self) return true;
    }
    return QTableView::event(event);
}

void StringGrid::inputMethodEvent(QInputMethodEvent* event) {
    if (editor_) {
        QCoreApplication::sendEvent(editor_, event);
        return;
    }
    QTableView::inputMethodEvent(event);
}

void StringGrid::moveCurrent(detail::CellMove move, Qt::KeyboardModifiers mods) {
    CursorAction action = MoveUp;
    switch (move) {
    case detail::CellMove::Up: action = MoveUp; break;
    case detail::CellMove::Down: action = MoveDown; break;
    case detail::CellMove::PageUp: action = MovePageUp; break;
    case detail::CellMove::PageDown: action = MovePageDown; break;
    case detail::CellMove::Left: action = MoveLeft; break;
    case detail::CellMove::Right: action = MoveRight; break;
    }
    const QModelIndex before = currentIndex();
    const QModelIndex next = moveCursor(action, mods);
    if (next.isValid() && next != before)
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    scrollTo(currentIndex());
    if (currentIndex() != before) emit clicked();
}

}  // namespace vekkura::ui
