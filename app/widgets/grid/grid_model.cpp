/*
 * Serves the stored cells to a Qt view, converting each text when the view asks for it, so no cell
 * text is kept here. Writes pass through markWritten, which merges them into one pending block and
 * queues flushWritten; changed counts pass through syncCounts. The texts are held by reference and
 * must outlive the model.
 */
#include "app/widgets/grid/grid_model.h"

#include <algorithm>

namespace vekkura::ui::detail {

GridModel::GridModel(const TextGrid& texts, QObject* parent)
    : QAbstractTableModel(parent),
      texts_(texts),
      cols_(texts.colCount()),
      rows_(texts.rowCount()) {}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if ((role == Qt::AccessibleTextRole || role == Qt::AccessibleDescriptionRole) &&
        accessibleCell) {
        const AccessibleCell a = accessibleCell(index.column(), index.row());
        return role == Qt::AccessibleTextRole ? a.text : a.description;
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    return shownText(texts_.cell(index.column(), index.row()));
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable |
           (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

void GridModel::syncCounts() {
    const int rows = texts_.rowCount();
    if (rows > rows_) {
        // Qt takes the last row inclusively: growing from 5 to 8 rows announces 5 to 7.
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
    const int cols = texts_.colCount();
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
    } else if (cols < cols_) {
        beginRemoveColumns({}, cols, cols_ - 1);
        cols_ = cols;
        endRemoveColumns();
    }
}

void GridModel::markWritten(int col0, int row0, int col1, int row1) {
    if (col0 >= col1 || row0 >= row1) return;
    // An empty column range means that nothing is pending. Otherwise the block grows to the
    // rectangle around both: cells (0, 0) and (3, 2) give columns 0 to 4 and rows 0 to 3,
    // half-open, unwritten cells included.
    if (dirtyCol0_ >= dirtyCol1_) {
        dirtyCol0_ = col0, dirtyRow0_ = row0, dirtyCol1_ = col1, dirtyRow1_ = row1;
    } else {
        dirtyCol0_ = std::min(dirtyCol0_, col0);
        dirtyRow0_ = std::min(dirtyRow0_, row0);
        dirtyCol1_ = std::max(dirtyCol1_, col1);
        dirtyRow1_ = std::max(dirtyRow1_, row1);
    }
    if (!flushPosted_) {
        flushPosted_ = true;
        QMetaObject::invokeMethod(this, &GridModel::flushWritten, Qt::QueuedConnection);
    }
}

// One signal for the block; cells outside the counts are not on screen.
void GridModel::flushWritten() {
    flushPosted_ = false;
    const int c0 = dirtyCol0_, r0 = dirtyRow0_;
    const int c1 = std::min(dirtyCol1_, cols_), r1 = std::min(dirtyRow1_, rows_);
    // Emptied before the signal, so that a write made by a connected slot starts a new block and
    // queues its own flush.
    dirtyCol0_ = dirtyRow0_ = dirtyCol1_ = dirtyRow1_ = 0;
    if (c0 >= c1 || r0 >= r1) return;
    emit dataChanged(index(r0, c0), index(r1 - 1, c1 - 1), {Qt::DisplayRole});
}

}  // namespace vekkura::ui::detail
