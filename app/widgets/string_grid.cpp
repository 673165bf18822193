#include "app/widgets/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "core/cp932.h"

namespace vekkura::ui {

namespace {
QString shown(std::string_view t) { return QString::fromStdString(cp932::toUtf8(t)); }
}  // namespace

namespace detail {

// The view's picture of the texts. Counts are its own copy, so that the view hears of a change
// between the begin and end of an insertion or removal, as Qt requires.
class GridModel final : public QAbstractTableModel {
public:
    GridModel(const TextGrid& texts, QObject* parent)
        : QAbstractTableModel(parent), texts_(texts), cols_(texts.colCount()), rows_(texts.rowCount()) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return shown(texts_.cell(index.column(), index.row()));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
    }

    // Counts grow and shrink at the end only, so an insertion or removal is one cheap signal.
    void syncCounts() {
        const int rows = texts_.rowCount();
        if (rows > rows_) {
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

    // One signal for a block of written cells; cells outside the counts are not on screen.
    void cellsChanged(int col0, int row0, int col1, int row1) {
        col1 = std::min(col1, cols_);
        row1 = std::min(row1, rows_);
        if (col0 >= col1 || row0 >= row1) return;
        emit dataChanged(index(row0, col0), index(row1 - 1, col1 - 1), {Qt::DisplayRole});
    }

    bool editable = false;

private:
    const TextGrid& texts_;
    int cols_, rows_;
};

// The in-place editor. Keys and input-method text go to the grid first.
class CellEditor final : public QLineEdit {
public:
    explicit CellEditor(StringGrid& grid) : QLineEdit(grid.viewport()), grid_(grid) {
        setFrame(false);
        setFocusPolicy(Qt::ClickFocus);  // the grid hands its focus on; Tab never stops here
        hide();
    }

protected:
    bool event(QEvent* event) override {
        // Tab and Shift+Tab move the focus before any key handler sees them; the grid's key-down
        // hook hears of them first.
        if (event->type() == QEvent::KeyPress && StringGrid::isTabKey(*static_cast<QKeyEvent*>(event))) {
            QPointer<CellEditor> self(this);
            grid_.tabPressed(*static_cast<QKeyEvent*>(event));
            if (!self) return true;
        }
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        QPointer<CellEditor> self(this);
        if (grid_.editorKeyPress(event) || !self) return;
        const QString typed = StringGrid::typedText(*event);
        QString text = typed;
        if (!text.isEmpty()) {
            if (!grid_.filterTyped(text) || !self) {
                event->accept();
                return;
            }
            // A printable character the filter replaced goes in as replaced; control codes act
            // through their key.
            if (text != typed && typed == event->text()) {
                QKeyEvent changed(event->type(), event->key(), event->modifiers(), text,
                                  event->isAutoRepeat(), static_cast<quint16>(event->count()));
                QLineEdit::keyPressEvent(&changed);
                event->accept();
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
        event->accept();  // never to the view behind: it would move the cell a second time
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        QString commit = event->commitString();
        if (commit.isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        QPointer<CellEditor> self(this);
        const bool taken = grid_.filterTyped(commit);
        if (!self) return;
        if (taken && commit == event->commitString()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // Keep the composition's end (the pre-edit text goes away) but commit nothing, or the
        // filter's replacement.
        QInputMethodEvent changed(event->preeditString(), event->attributes());
        changed.setCommitString(taken ? commit : QString(), event->replacementStart(),
                                event->replacementLength());
        QLineEdit::inputMethodEvent(&changed);
    }

    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        grid_.backtabbedFromEditor_ = false;
        grid_.updateCurrentCell();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Shift+Tab from the editor lands on the grid, the editor's predecessor in the chain.
        grid_.backtabbedFromEditor_ = event->reason() == Qt::BacktabFocusReason;
        grid_.updateCurrentCell();
    }

private:
    StringGrid& grid_;
};

void GridTexts::cellWritten(int col, int row) { grid_.cellsWritten(col, row, col + 1, row + 1); }
void GridTexts::runWritten(int col, int row0, int row1) { grid_.cellsWritten(col, row0, col + 1, row1); }
void GridTexts::blockCleared(int col0, int row0, int col1, int row1) {
    grid_.cellsWritten(col0, row0, col1, row1);
}
void GridTexts::countsChanged() { grid_.countsChanged(); }
void GridTexts::currentChanged() { grid_.textsCurrentChanged(); }

}  // namespace detail

// The grid's own drawing of a cell, then the owner's.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(StringGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        grid_.paintCell(*painter, option.rect, index.column(), index.row());
    }

private:
    StringGrid& grid_;
};

StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent), texts_(*this), model_(new detail::GridModel(texts_, this)) {
    setModel(model_);
    setItemDelegate(new GridDelegate(*this));
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectItems);
    setSelectionMode(SingleSelection);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    // Tab goes to the next control, from the editor too; it never walks the cells and never
    // reaches the key-down hook, as a dialog key.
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
    if (editor_) editor_->disconnect(this);
    delete editor_;
    editor_ = nullptr;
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

void StringGrid::setRangeSelect(bool on) { setSelectionMode(on ? ContiguousSelection : SingleSelection); }

// --- texts to view ---

void StringGrid::cellsWritten(int col0, int row0, int col1, int row1) {
    if (col0 >= col1 || row0 >= row1) return;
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
        QMetaObject::invokeMethod(this, &StringGrid::flushWrites, Qt::QueuedConnection);
    }
    // The editor shows its cell's text at all times.
    if (editor_ && !editorWriting_) {
        const int c = texts_.col(), r = texts_.row();
        if (c >= col0 && c < col1 && r >= row0 && r < row1) loadEditorText(false);
    }
}

void StringGrid::flushWrites() {
    flushPosted_ = false;
    const int c0 = dirtyCol0_, r0 = dirtyRow0_, c1 = dirtyCol1_, r1 = dirtyRow1_;
    dirtyCol0_ = dirtyRow0_ = dirtyCol1_ = dirtyRow1_ = 0;
    model_->cellsChanged(c0, r0, c1, r1);
}

void StringGrid::countsChanged() {
    syncing_ = true;  // rows removed under the current cell move Qt's current index on its own
    model_->syncCounts();
    syncing_ = false;
    textsCurrentChanged();
    if (freeTop_ && topRow_ > texts_.rowCount()) setTopRow(topRow_);
}

void StringGrid::textsCurrentChanged() {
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
        p.drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown(text));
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

void StringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    const bool backtabbed = backtabbedFromEditor_ && event->reason() == Qt::BacktabFocusReason;
    backtabbedFromEditor_ = false;
    if (backtabbed) {
        // Going backwards from the editor passes the grid by, to the control before it.
        focusNextPrevChild(false);
        return;
    }
    if (editor_ && editor_->isVisibleTo(this) && !keepFocusHere_) editor_->setFocus(event->reason());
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

namespace {
bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// At most `n` bytes of `t`, never half a double-byte character.
Text cutAtCharacter(const Text& t, std::size_t n) {
    std::size_t end = 0;
    while (end < t.size()) {
        const std::size_t len = isLeadByte(static_cast<unsigned char>(t[end])) && end + 1 < t.size() ? 2 : 1;
        if (end + len > n) break;
        end += len;
    }
    return t.substr(0, end);
}
}  // namespace

QString StringGrid::typedText(const QKeyEvent& event) {
    QString text = event.text();
    if (text == QLatin1String("\x7f")) return {};  // Delete is a key, not a character
    // Control with a letter types its control code, whatever the platform put in the text.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && text.size() == 1) {
        const char16_t u = text.at(0).toUpper().unicode();
        if (u >= '@' && u <= '_') text = QChar(u - '@');
    }
    return text;
}

bool StringGrid::filterTyped(QString& text) {
    std::optional<Text> bytes = cp932::fromUtf8(text.toStdString());
    if (!bytes) {
        // Characters this program cannot hold are dropped, the others go on; one beep for all.
        bytes = representable(text);
        QApplication::beep();
        if (bytes->empty()) return false;
        text = shown(*bytes);
    }
    if (!keyFilter_ || bytes->empty()) return true;
    // Every byte goes through the filter; a character goes on only if none of its bytes was dropped.
    QPointer<StringGrid> self(this);
    Text kept;
    for (std::size_t i = 0; i < bytes->size();) {
        const std::size_t len = isLeadByte(static_cast<unsigned char>((*bytes)[i])) && i + 1 < bytes->size() ? 2 : 1;
        Text ch = bytes->substr(i, len);
        bool dropped = false;
        for (char& c : ch) {
            unsigned char b = static_cast<unsigned char>(c);
            keyFilter_(b);
            if (!self) return false;
            dropped = dropped || b == 0;
            c = static_cast<char>(b);
        }
        if (!dropped) kept += ch;
        i += len;
    }
    if (kept.empty()) return false;
    if (kept != *bytes) text = shown(kept);
    return true;
}

Text StringGrid::representable(const QString& text) {
    Text kept;
    const QList<uint> points = text.toUcs4();
    for (const uint u : points) {
        const char32_t c = u;
        if (const std::optional<Text> b = cp932::fromUtf8(QString::fromUcs4(&c, 1).toStdString())) kept += *b;
    }
    return kept;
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
    QString text = typedText(*event);
    if (!text.isEmpty() && (!filterTyped(text) || !self)) {
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (!self) return;
    if (currentIndex() != before) emit clicked();
}

bool StringGrid::isTabKey(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

void StringGrid::tabPressed(const QKeyEvent& event) { emit keyDown(event.key(), event.modifiers()); }

bool StringGrid::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && isTabKey(*static_cast<QKeyEvent*>(event))) {
        QPointer<StringGrid> self(this);
        tabPressed(*static_cast<QKeyEvent*>(event));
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

bool StringGrid::editorKeyPress(QKeyEvent* event) {
    QPointer<StringGrid> self(this);
    emit keyDown(event->key(), event->modifiers());
    if (!self || !editor_) return true;

    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    CursorAction action;
    switch (event->key()) {
        case Qt::Key_Up: action = MoveUp; break;
        case Qt::Key_Down: action = MoveDown; break;
        case Qt::Key_PageUp: action = MovePageUp; break;
        case Qt::Key_PageDown: action = MovePageDown; break;
        // Left and Right move inside the text and leave the cell only from its ends.
        case Qt::Key_Left:
            if (!plain || editor_->hasSelectedText() || editor_->cursorPosition() > 0) return false;
            action = MoveLeft;
            break;
        case Qt::Key_Right:
            if (!plain || editor_->hasSelectedText() || editor_->cursorPosition() < editor_->text().size())
                return false;
            action = MoveRight;
            break;
        default: return false;
    }
    moveByKey(action, mods & ~Qt::ShiftModifier);
    event->accept();
    return true;
}

void StringGrid::moveByKey(CursorAction action, Qt::KeyboardModifiers mods) {
    const QModelIndex before = currentIndex();
    const QModelIndex next = moveCursor(action, mods);
    if (next.isValid() && next != before)
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    scrollTo(currentIndex());
    if (currentIndex() != before) emit clicked();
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
    editor_ = new detail::CellEditor(*this);
    // Right after the grid in the focus chain, so that Tab from the editor goes where Tab from
    // the grid goes.
    QWidget::setTabOrder(this, editor_);
    connect(editor_, &QLineEdit::textEdited, this, &StringGrid::editorEdited);
    placeEditor();
    loadEditorText(true);
    if (hasFocus() && editor_->isVisibleTo(this)) editor_->setFocus();
}

void StringGrid::editorEdited(const QString& text) {
    if (!editor_) return;
    std::optional<Text> bytes = cp932::fromUtf8(text.toStdString());
    const std::string_view stored = texts_.cell(texts_.col(), texts_.row());
    if (bytes && bytes->size() > kCellBytes) {
        // Too long (a paste): the inserted text keeps what fits, cut at a character boundary.
        const QString old = shown(stored);
        qsizetype head = 0;
        while (head < old.size() && head < text.size() && old[head] == text[head]) ++head;
        qsizetype tail = 0;
        while (tail < old.size() - head && tail < text.size() - head &&
               old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        if (head > 0 && text[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
        const Text before = cp932::fromUtf8(text.left(head).toStdString()).value_or(Text());
        const Text after = cp932::fromUtf8(text.right(tail).toStdString()).value_or(Text());
        const Text inserted =
            cp932::fromUtf8(text.mid(head, text.size() - head - tail).toStdString()).value_or(Text());
        const Text fitted = cutAtCharacter(inserted, kCellBytes - std::min(kCellBytes, before.size() + after.size()));
        bytes = before + fitted + after;
        editor_->setText(shown(*bytes));
        editor_->setCursorPosition(int(shown(before + fitted).size()));
        QApplication::beep();
    }
    if (!bytes || bytes->size() > kCellBytes) {
        // Refused (pasted text with no CP932 form): the cell's text comes back.
        const int pos = editor_->cursorPosition();
        const QString old = shown(stored);
        editor_->setText(old);
        editor_->setCursorPosition(std::clamp(pos - int(text.size() - old.size()), 0, int(old.size())));
        QApplication::beep();
        return;
    }
    editorWriting_ = true;
    texts_.setCell(texts_.col(), texts_.row(), *bytes);
    editorWriting_ = false;
}

void StringGrid::loadEditorText(bool selectAll) {
    if (!editor_) return;
    const QString text = shown(texts_.cell(texts_.col(), texts_.row()));
    if (editor_->text() != text) editor_->setText(text);
    if (selectAll) editor_->selectAll();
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
