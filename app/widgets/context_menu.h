// Right-click menus over a view: one open at a time for each owner, each deleted once closed.
#pragma once

#include <QKeySequence>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

namespace vekkura::ui {

// Closes the menu `last` holds (the one its owner opened before, if still open), makes a new one
// owned by `parent`, lets `fill` add its items, and pops it up at `pos` in `view`'s coordinates.
// `last` then holds the new menu, and is null again once the menu is closed.
QMenu* popUpMenu(QPointer<QMenu>& last, QWidget& parent, const QWidget& view, const QPoint& pos,
                 const std::function<void(QMenu&)>& fill);

// A menu item that runs `slot` of `receiver`, with the key that does the same shown beside it.
template <class Receiver, class Slot>
QAction* addCommand(QMenu& menu, const char* utf8, const QKeySequence& key,
                    const Receiver* receiver, Slot slot) {
    QAction* a = menu.addAction(QString::fromUtf8(utf8), receiver, slot);
    a->setShortcut(key);
    return a;
}

}  // namespace vekkura::ui
