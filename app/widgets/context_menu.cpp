/*
 * Replaces an owner's open right-click menu with a newly filled one.
 */
#include "app/widgets/context_menu.h"

namespace vekkura::ui {

QMenu* popUpMenu(QPointer<QMenu>& last, QWidget& parent, const QWidget& view, const QPoint& pos,
                 const std::function<void(QMenu&)>& fill) {
    if (last) last->close();
    auto* menu = new QMenu(&parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Filled before popup(), which needs the items to size the menu.
    fill(*menu);
    last = menu;
    menu->popup(view.mapToGlobal(pos));
    return menu;
}

}  // namespace vekkura::ui
