// Inside the string grid: the in-place editor on the current cell, and the routing of typed keys
// and input-method text through the grid's key hooks before the editor acts on them.
#pragma once

#include <QLineEdit>

#include <functional>
#include <string_view>

#include "core/text.h"

class QObject;

namespace vekkura::ui::detail {

// Sees every typed CP932 byte and may set it to 0 to drop the character.
using ByteFilter = std::function<void(unsigned char& ch)>;

// The characters a key types, as the byte filter sees them: Control with a letter types its
// control code, Delete types nothing.
QString typedText(const QKeyEvent& event);
// Runs typed `text` through `filter` byte by byte; a character goes on only if none of its bytes
// was dropped. Characters with no CP932 form are dropped first, with one beep. False: nothing is
// left, or `owner` was destroyed by the filter. `text` becomes what is left.
bool filterTypedText(QString& text, const ByteFilter& filter, QObject* owner);
// Tab or Shift+Tab as the focus moves on it: without Ctrl and Alt.
bool isTabKey(const QKeyEvent& event);

// The moves of the current cell that keys in the editor make.
enum class CellMove { Up, Down, PageUp, PageDown, Left, Right };

// What the editor needs of its grid.
class EditorHost {
public:
    // The grid's key-down hook, before the editor acts on the key.
    virtual void keyPressed(const QKeyEvent& event) = 0;
    // Typed text through the grid's key-press hook; false: dropped.
    virtual bool filterTyped(QString& text) = 0;
    virtual void moveCurrent(CellMove move, Qt::KeyboardModifiers mods) = 0;
    // The current cell's bytes, and a change of them made in the editor.
    virtual std::string_view currentText() const = 0;
    virtual void storeCurrent(const Text& bytes) = 0;
    virtual void editorFocusChanged(const QFocusEvent& event) = 0;

protected:
    ~EditorHost() = default;
};

// A frameless line editor: every change of its text goes to the current cell at once. Pasted
// text with no CP932 form is refused; one that makes the cell too long keeps what fits. Up, Down,
// Page Up and Page Down move the current cell; Left and Right move it from the text's ends.
class CellEditor final : public QLineEdit {
public:
    CellEditor(EditorHost& host, QWidget* parent);

    // Shows the current cell's bytes, all selected or with the caret kept.
    void showText(std::string_view bytes, bool selectAll);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Up, Down, Page Up, Page Down, and Left and Right at the text's ends; true: the cell moved.
    bool moveByKey(const QKeyEvent& event);
    void edited(const QString& text);

    EditorHost& host_;
};

}  // namespace vekkura::ui::detail
