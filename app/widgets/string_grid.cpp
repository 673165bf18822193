#include "app/widgets/string_grid.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>

namespace vekkura::ui {

using detail::shownText;

namespace {

// The drawing hook of the view: every cell is painted by the grid.
class GridDelegate final : public QStyledItemDelegate {
public:
    using Paint = std::function<void(QPainter& p, const QRect& rect, int col, int row)>;
    GridDelegate(Paint paint, QObject* parent)
        : QStyledItemDelegate(parent), paint_(std::move(paint)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        paint_(*painter, option.rect, index.column(), index.row());
    }

private:
    Paint paint_;
};

}  // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), texts_(*this), model_(new detail::GridModel(texts_, this)) {
    setModel(model_);
    setItemDelegate(new GridDelegate(
        [this](QPainter& p, const QRect& rect, int col, int row) { paintCell(p, rect, col, row); },
        this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    // Tab goes to the next control, from the editor too; it never walks the cells.
    setTabKeyNavigation(false);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->hide();
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
    }
    horizontalHeader()->setDefaultSectionSize(colWidth_ + 1);
    verticalHeader()->setDefaultSectionSize(rowHeight_ + 1);
    selectionModel()->setCurrentIndex(model_->index(0, 0), QItemSelectionModel::ClearAndSelect);
}

// The editor goes first, while the grid it calls back is whole.
StringGrid::~StringGrid() {
    delete editor_;
    editor_ = nullptr;
}

void StringGrid::setAccessibleCellHandler(AccessibleCellHandler h) {
    model_->accessibleCell = std::move(h);
}

QWidget* StringGrid::cellEditor() const { return editor_; }

// --- sizes and scrolling ---

void StringGrid::setDefaultColWidth(int w) {
    colWidth_ = std::max(w, 0);
    horizontalHeader()->setDefaultSectionSize(colWidth_ + 1);
    placeEditor();
}

void StringGrid::setDefaultRowHeight(int h) {
    rowHeight_ = std::max(h, 0);
    verticalHeader()->setDefaultSectionSize(rowHeight_ + 1);
    if (freeTop_) applyTopRow();
    placeEditor();
}

int StringGrid::topRow() const { return freeTop_ ? topRow_ : verticalScrollBar()->value(); }

void StringGrid::setTopRow(int row) {
    if (!freeTop_) {
        verticalScrollBar()->setValue(row);
        return;
    }
    topRow_ = std::clamp(row, 0, texts_.rowCount());
    applyTopRow();
}

// Qt's own scrolling stops where the last row reaches the bottom; the hidden scroll bar is given
// room for every top row up to the row count, and the header's offset follows it.
void StringGrid::applyTopRow() {
    const int offset = topRow_ * rowPitch();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(offset, model_->rowCount() * rowPitch()));
    bar->setValue(offset);
    if (verticalHeader()->offset() != offset) {
        verticalHeader()->setOffset(offset);
        viewport()->update();
    }
    placeEditor();
}

void StringGrid::setScrollBarsShown(bool shown) {
    const int top = topRow();
    freeTop_ = !shown;
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    // Pixel steps let the offset sit past the last row; drag scrolling would move it behind our back.
    setVerticalScrollMode(freeTop_ ? ScrollPerPixel : ScrollPerItem);
    setAutoScroll(!freeTop_);
    if (freeTop_) {
        topRow_ = std::clamp(top, 0, texts_.rowCount());
        applyTopRow();
    } else {
        verticalScrollBar()->setValue(top);
    }
}

void StringGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (freeTop_) applyTopRow();
}

void StringGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (freeTop_) applyTopRow();
    placeEditor();
}

void StringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    placeEditor();
}

void StringGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!freeTop_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    if (!index.isValid()) return;
    // Whole rows, as the rest of the program counts them.
    const int fit = std::max(1, viewport()->height() / rowPitch());
    int top = topRow_;
    if (index.row() < top) top = index.row();
    else if (index.row() >= top + fit) top = index.row() - fit + 1;
    QTableView::scrollTo(index, hint);  // the columns; the rows are set again below
    topRow_ = top;
    applyTopRow();
}

void StringGrid::wheelEvent(QWheelEvent* event) {
    if (freeTop_) {
        event->accept();  // without scroll bars the program alone moves the rows
        return;
    }
    QTableView::wheelEvent(event);
}

void StringGrid::setRangeSelect(bool on) {
    setSelectionMode(on ? ContiguousSelection : SingleSelection);
}

// --- texts to view ---

void StringGrid::cellsWritten(int col0, int row0, int col1, int row1) {
    model_->markWritten(col0, row0, col1, row1);
    // The editor shows its cell's text at all times.
    if (editor_ && !editorWriting_) {
        const int c = texts_.col(), r = texts_.row();
        if (c >= col0 && c < col1 && r >= row0 && r < row1) loadEditorText(false);
    }
}

// The columns and rows the viewport reaches, whole or in part; none while the grid is not shown.
CellBlock StringGrid::shownCells() const {
    if (!isVisible()) return {};
    const QRect area = viewport()->rect();
    const int cols = model_->columnCount(), rows = model_->rowCount();
    const auto first = [](int at) { return at < 0 ? 0 : at; };
    const auto last = [](int at, int count) { return at < 0 ? count : at + 1; };
    return {first(columnAt(area.left())), first(rowAt(area.top())),
            last(columnAt(area.right()), cols), last(rowAt(area.bottom()), rows)};
}

void StringGrid::countsChanged() {
    syncing_ = true;  // rows removed under the current cell move Qt's current index on its own
    model_->syncCounts();
    syncing_ = false;
    currentCellChanged();
    if (freeTop_ && topRow_ > texts_.rowCount()) setTopRow(topRow_);
}

void StringGrid::currentCellChanged() {
    if (syncing_) return;
    const QModelIndex want = model_->index(texts_.row(), texts_.col());
    if (currentIndex() == want) {
        placeEditor();
        return;
    }
    syncing_ = true;
    selectionModel()->setCurrentIndex(want, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

// --- view to texts ---

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    if (!syncing_) {
        syncing_ = true;
        texts_.setCol(current.column());
        texts_.setRow(current.row());
        syncing_ = false;
    }
    if (freeTop_ && isVisible()) scrollTo(current);
    placeEditor();
    loadEditorText(true);
}

// --- drawing ---

bool StringGrid::gridHasFocus() const { return hasFocus() || (editor_ && editor_->hasFocus()); }

void StringGrid::updateCurrentCell() { viewport()->update(visualRect(currentIndex())); }

void StringGrid::paintCell(QPainter& p, const QRect& rect, int col, int row) const {
    const bool current = col == texts_.col() && row == texts_.row();
    const bool focused = gridHasFocus();
    const bool highlighted = current && !focused;
    // A disabled grid or an inactive window draws its cells as ever: no greyed text.
    const QPalette& pal = palette();
    const QPalette::ColorGroup group = QPalette::Active;

    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.fillRect(rect, pal.color(group, highlighted ? QPalette::Highlight : QPalette::Base));
    const std::string_view text = texts_.cell(col, row);
    if (!text.empty()) {
        p.setFont(font());
        p.setPen(pal.color(group, highlighted ? QPalette::HighlightedText : QPalette::Text));
        p.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   shownText(text));
    }
    p.restore();

    if (drawCell_) {
        p.save();
        drawCell_(col, row, rect, p);
        p.restore();
    }

    if (current && focused) {
        p.save();
        p.setPen(QPen(pal.color(group, QPalette::Text), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(0, 0, -1, -1));
        p.restore();
    }
}

// --- the editor ---

void StringGrid::setEditable(bool editable) {
    model_->editable = editable;
    if (editable == (editor_ != nullptr)) return;
    if (!editable) {
        delete editor_;
        editor_ = nullptr;
        return;
    }
    editor_ = new detail::CellEditor(*this, viewport());
    // Right after the grid in the focus chain, so that Tab from the editor goes where Tab from
    // the grid goes.
    QWidget::setTabOrder(this, editor_);
    placeEditor();
    loadEditorText(true);
    if (hasFocus() && editor_->isVisibleTo(this)) editor_->setFocus();
}

std::string_view StringGrid::currentText() const { return texts_.cell(texts_.col(), texts_.row()); }

void StringGrid::storeCurrent(const Text& bytes) {
    editorWriting_ = true;
    texts_.setCell(texts_.col(), texts_.row(), bytes);
    editorWriting_ = false;
}

void StringGrid::editorFocusChanged(const QFocusEvent& event) {
    // Shift+Tab from the editor lands on the grid, the editor's predecessor in the chain.
    backtabbedFromEditor_ = event.lostFocus() && event.reason() == Qt::BacktabFocusReason;
    updateCurrentCell();
}

void StringGrid::loadEditorText(bool selectAll) {
    if (editor_) editor_->showText(currentText(), selectAll);
}

void StringGrid::updateEditorGeometries() {
    QTableView::updateEditorGeometries();
    placeEditor();
}

void StringGrid::placeEditor() {
    if (!editor_) return;
    const QRect r = visualRect(currentIndex());
    if (r.isValid() && r.intersects(viewport()->rect())) {
        editor_->setGeometry(r);
        if (!editor_->isVisibleTo(this)) {
            editor_->show();
            // Back in view: the grid kept the focus meanwhile and hands it on again.
            if (hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (editor_->isHidden()) return;
    // Hiding the focused editor would pass the focus to the next control; the grid keeps it.
    if (editor_->hasFocus()) {
        keepFocusHere_ = true;
        setFocus(Qt::OtherFocusReason);
        keepFocusHere_ = false;
    }
    editor_->hide();
}

}  // namespace vekkura::ui