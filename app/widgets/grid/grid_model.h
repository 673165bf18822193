// Inside the string grid: its stored cells, and the table model the view draws them from.
// Written cells reach the view as one repaint per turn of the event loop.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <bit>
#include <functional>
#include <string_view>

#include "core/cp932.h"
#include "core/stored_grid.h"

namespace vekkura::ui::detail {

// CP932 bytes as the screen shows them.
inline QString shownText(std::string_view t) { return QString::fromStdString(cp932::toUtf8(t)); }

// Hears of every change of the stored cells, counts and current cell, inside the change.
class TextsObserver {
public:
    // A half-open block of cells was written (one cell, a run of a column, or a cleared block),
    // or asked to be drawn again.
    virtual void cellsWritten(int col0, int row0, int col1, int row1) = 0;
    virtual void countsChanged() = 0;
    virtual void currentCellChanged() = 0;
    // The cells on screen now (see TextGrid::shownCells).
    virtual CellBlock shownCells() const = 0;

protected:
    ~TextsObserver() = default;
};

// The grid's cells, counts and current cell; every change is passed on to the observer.
class GridTexts final : public StoredGrid {
public:
    explicit GridTexts(TextsObserver& observer) : StoredGrid(5, 5), observer_(observer) {}

protected:
    void cellWritten(int col, int row) override {
        observer_.cellsWritten(col, row, col + 1, row + 1);
    }
    void runWritten(int col, int row0, int row1) override {
        observer_.cellsWritten(col, row0, col + 1, row1);
    }
    // A redraw is a write that changed no text: the block that spans its cells.
    void cellsRedrawn(int col, int row0, std::span<const std::uint64_t> rows) override {
        const int last = static_cast<int>(rows.size()) - 1;
        observer_.cellsWritten(col, row0 + std::countr_zero(rows.front()), col + 1,
                               row0 + 64 * last + 64 - std::countl_zero(rows.back()));
    }
    void blockRedrawn(int col0, int row0, int col1, int row1) override {
        observer_.cellsWritten(col0, row0, col1, row1);
    }
    void blockCleared(int col0, int row0, int col1, int row1) override {
        observer_.cellsWritten(col0, row0, col1, row1);
    }
    CellBlock shownCells() const override { return observer_.shownCells(); }
    void countsChanged() override { observer_.countsChanged(); }
    void currentChanged() override { observer_.currentCellChanged(); }

private:
    TextsObserver& observer_;
};

// What a screen reader is told of a cell, where that is not its text (an owner-drawn cell).
struct AccessibleCell {
    QString text;
    QString description;
};

// The view's picture of the texts. Counts are its own copy, so that the view hears of a change
// between the begin and end of an insertion or removal, as Qt requires.
class GridModel final : public QAbstractTableModel {
public:
    GridModel(const TextGrid& texts, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Brings the model's counts to the texts'. Counts grow and shrink at the end only, so an
    // insertion or removal is one cheap signal.
    void syncCounts();

    // Collects written cells into one block; a single change signal for it follows from the
    // event loop, never inside the write.
    void markWritten(int col0, int row0, int col1, int row1);

    bool editable = false;
    // Unset: a screen reader is told the cell's text.
    std::function<AccessibleCell(int col, int row)> accessibleCell;

private:
    void flushWritten();

    const TextGrid& texts_;
    int cols_, rows_;
    // Cells written since the last signal, as a half-open block.
    int dirtyCol0_ = 0, dirtyRow0_ = 0, dirtyCol1_ = 0, dirtyRow1_ = 0;
    bool flushPosted_ = false;
};

}  // namespace vekkura::ui::detail
