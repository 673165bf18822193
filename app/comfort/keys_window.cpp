/*
 * Fills a two-column, read-only table from the static key rows. A row with keys becomes a key and
 * its description; one without becomes a bold heading. The table belongs to the window, and the
 * table owns its items.
 */
#include "app/comfort/keys_window.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/texts/key_texts.h"
#include "app/texts/ui_texts.h"

namespace vekkura {

KeysWindow::KeysWindow(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setWindowTitle(QString::fromUtf8(texts::kKeysTitle));
    table = new QTableWidget(0, 2, this);
    table->setHorizontalHeaderLabels(
        {QString::fromUtf8(texts::kKeysHeading), QString::fromUtf8(texts::kWhatHeading)});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(true);
    for (const texts::KeyRow& row : texts::kKeyRows) {
        const int r = table->rowCount();
        table->insertRow(r);
        // An empty keys string marks a heading, so `keys` must point to a string and not be null.
        if (!*row.keys) {  // a group's heading over both columns
            auto* heading = new QTableWidgetItem(QString::fromUtf8(row.what));
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            table->setItem(r, 0, heading);
            // One row high and two columns wide, so the heading is not squeezed into the key
            // column.
            table->setSpan(r, 0, 1, 2);
            continue;
        }
        table->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(row.keys)));
        table->setItem(r, 1, new QTableWidgetItem(QString::fromUtf8(row.what)));
    }
    table->resizeColumnToContents(0);
    table->horizontalHeader()->setStretchLastSection(true);
    // Done after the column widths, since the height of wrapped text depends on them.
    table->resizeRowsToContents();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    resize(560, 520);
}

}  // namespace vekkura
