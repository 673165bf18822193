// A string grid: CP932 cell texts shown in a table view, drawn cell by cell with an owner-draw
// hook, optionally edited in place with the editor always shown on the current cell.
#pragma once

#include <QTableView>

#include <functional>

#include "app/widgets/grid/cell_editor.h"
#include "app/widgets/grid/grid_model.h"

namespace vekkura::ui {

// The view over the stored cells (grid/grid_model.h), with the in-place editor
// (grid/cell_editor.h): the sizes, the scrolling and the drawing hook (string_grid.cpp), the
// focus, the mouse and the keys (string_grid_input.cpp).
class StringGrid : public QTableView, private detail::TextsObserver, private detail::EditorHost {
    Q_OBJECT
public:
    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    // Cells (CP932), counts and current cell. A write repaints its cell when control returns
    // to the event loop, never inside the write.
    TextGrid& texts() { return texts_; }
    const TextGrid& texts() const { return texts_; }

    // Content sizes; each column and row also carries its 1-pixel grid line, so the row pitch is
    // defaultRowHeight() + 1. Negative sizes count as 0.
    void setDefaultColWidth(int w);
    int defaultColWidth() const { return colWidth_; }
    void setDefaultRowHeight(int h);
    int defaultRowHeight() const { return rowHeight_; }

    // Index of the row shown at the top. With scroll bars it follows the view's scrolling and a
    // set value is limited to what scrolling reaches. Without scroll bars any value in
    // 0..rowCount is kept and shown as it is (rowCount shows no row); others are pulled into it.
    int topRow() const;
    void setTopRow(int row);

    // In-place editing: a line editor always shown on the current cell; each change of its text
    // is stored at once. Pasted text with no CP932 form is refused; pasted text that would make
    // the cell longer than it holds keeps what fits, cut at a character boundary. Up, Down,
    // Page Up, Page Down move the current cell, Left and Right from the text's ends. Keys typed
    // while the current cell is scrolled out of view still go to the editor.
    void setEditable(bool editable);
    // Scroll bars as needed (the default), or none, which frees the top row (see topRow()).
    void setScrollBarsShown(bool shown);
    // Lets the mouse and Shift+arrows select a block; the selection is not drawn.
    void setRangeSelect(bool on);

    // Sees every typed CP932 byte, control codes 0..31 included, before it acts; setting it to 0
    // drops the whole typed character. Text committed by an input method goes through it too;
    // pasted text does not. Typed characters with no CP932 form are dropped before, with a beep.
    using KeyPressFilter = std::function<void(unsigned char& ch)>;
    void setKeyPressFilter(KeyPressFilter f) { keyFilter_ = std::move(f); }

    // Runs for each painted cell after the grid filled it (white, or the highlight colour for the
    // current cell while the grid lacks the focus) and drew its text 2 pixels in, clipped; before
    // the focus rectangle. `rect` is in the painter's coordinates.
    using DrawCellHandler =
        std::function<void(int col, int row, const QRect& rect, QPainter& canvas)>;
    void setDrawCellHandler(DrawCellHandler h) { drawCell_ = std::move(h); }

    // What a screen reader is told of each cell, for cells whose picture is not their text.
    using AccessibleCell = detail::AccessibleCell;
    using AccessibleCellHandler = std::function<AccessibleCell(int col, int row)>;
    void setAccessibleCellHandler(AccessibleCellHandler h);

    // The in-place editor, or nullptr when the grid is not editable.
    QWidget* cellEditor() const;

signals:
    // Every key pressed in the grid or its editor, before it acts there; Tab and Shift+Tab too,
    // which then move the focus to the next or previous control.
    void keyDown(int key, Qt::KeyboardModifiers mods);
    // The left button released after pressing on a cell, or the current cell moved by a key.
    // Presses inside the in-place editor are the editor's; other buttons pick nothing.
    void clicked();
    // A left double click; comes after the clicked() of its first press and release.
    void doubleClicked();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void updateEditorGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

public:
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void keyboardSearch(const QString&) override {}

private:
    // From the texts.
    void cellsWritten(int col0, int row0, int col1, int row1) override;
    void countsChanged() override;
    void currentCellChanged() override;
    CellBlock shownCells() const override;

    // For the editor.
    void keyPressed(const QKeyEvent& event) override;
    bool filterTyped(QString& text) override;
    void moveCurrent(detail::CellMove move, Qt::KeyboardModifiers mods) override;
    std::string_view currentText() const override;
    void storeCurrent(const Text& bytes) override;
    void editorFocusChanged(const QFocusEvent& event) override;

    // Drawing, called by the delegate.
    void paintCell(QPainter& p, const QRect& rect, int col, int row) const;
    bool gridHasFocus() const;
    void updateCurrentCell();

    void placeEditor();
    void loadEditorText(bool selectAll);
    void applyTopRow();
    int rowPitch() const { return rowHeight_ + 1; }

    detail::GridTexts texts_;
    detail::GridModel* model_;
    detail::CellEditor* editor_ = nullptr;
    KeyPressFilter keyFilter_;
    DrawCellHandler drawCell_;

    int colWidth_ = 64;
    int rowHeight_ = 24;
    bool freeTop_ = false;  // no scroll bars: the top row is ours, not the scroll bar's
    int topRow_ = 0;

    bool syncing_ = false;        // the view and the texts are being brought to one current cell
    bool editorWriting_ = false;  // the editor is storing its text
    bool keepFocusHere_ = false;  // the editor is being hidden: do not hand the focus back to it
    bool pressedOnCell_ = false;  // a left press on a cell waits for its release
    bool backtabbedFromEditor_ = false;  // the editor lost the focus to Shift+Tab
};

}  // namespace vekkura::ui
