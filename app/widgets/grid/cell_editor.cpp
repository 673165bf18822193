#include "app/widgets/grid/cell_editor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>
#include <optional>

#include "app/widgets/grid/grid_model.h"
#include "core/cp932.h"

namespace vekkura::ui::detail {

namespace {

bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::size_t charLength(const Text& t, std::size_t at) {
    return isLeadByte(static_cast<unsigned char>(t[at])) && at + 1 < t.size() ? 2 : 1;
}

// At most `n` bytes of `t`, never half a double-byte character.
Text cutAtCharacter(const Text& t, std::size_t n) {
    std::size_t end = 0;
    while (end < t.size() && end + charLength(t, end) <= n) end += charLength(t, end);
    return t.substr(0, end);
}

// The characters of `text` that have a CP932 form.
Text representable(const QString& text) {
    Text kept;
    const QList<uint> points = text.toUcs4();
    for (const uint u : points) {
        const char32_t c = u;
        if (const std::optional<Text> b = cp932::fromUtf8(QString::fromUcs4(&c, 1).toStdString()))
            kept += *b;
    }
    return kept;
}

Text bytesOf(const QString& text) { return cp932::fromUtf8(text.toStdString()).value_or(Text()); }

}  // namespace

// --- typed keys ---

QString typedText(const QKeyEvent& event) {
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

bool filterTypedText(QString& text, const ByteFilter& filter, QObject* owner) {
    std::optional<Text> bytes = cp932::fromUtf8(text.toStdString());
    if (!bytes) {
        // Characters this program cannot hold are dropped, the others go on; one beep for all.
        bytes = representable(text);
        QApplication::beep();
        if (bytes->empty()) return false;
        text = shownText(*bytes);
    }
    if (!filter || bytes->empty()) return true;
    // Every byte goes through the filter; a character goes on only if none of its bytes was dropped.
    QPointer<QObject> alive(owner);
    Text kept;
    for (std::size_t i = 0; i < bytes->size();) {
        const std::size_t len = charLength(*bytes, i);
        Text ch = bytes->substr(i, len);
        bool dropped = false;
        for (char& c : ch) {
            unsigned char b = static_cast<unsigned char>(c);
            filter(b);
            if (!alive) return false;
            dropped = dropped || b == 0;
            c = static_cast<char>(b);
        }
        if (!dropped) kept += ch;
        i += len;
    }
    if (kept.empty()) return false;
    if (kept != *bytes) text = shownText(kept);
    return true;
}

bool isTabKey(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

// --- the editor ---

CellEditor::CellEditor(EditorHost& host, QWidget* parent) : QLineEdit(parent), host_(host) {
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);  // the grid hands its focus on; Tab never stops here
    hide();
    connect(this, &QLineEdit::textEdited, this, &CellEditor::edited);
}

void CellEditor::showText(std::string_view bytes, bool selectAll) {
    const QString t = shownText(bytes);
    if (text() != t) setText(t);
    if (selectAll) this->selectAll();
}

bool CellEditor::event(QEvent* event) {
    // Tab and Shift+Tab move the focus before any key handler sees them; the grid's key-down
    // hook hears of them first.
    if (event->type() == QEvent::KeyPress && isTabKey(*static_cast<QKeyEvent*>(event))) {
        QPointer<CellEditor> self(this);
        host_.keyPressed(*static_cast<QKeyEvent*>(event));
        if (!self) return true;
    }
    return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
    QPointer<CellEditor> self(this);
    host_.keyPressed(*event);
    if (!self) return;
    if (moveByKey(*event)) {
        event->accept();
        return;
    }
    const QString typed = typedText(*event);
    QString text = typed;
    if (!text.isEmpty()) {
        if (!host_.filterTyped(text) || !self) {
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

bool CellEditor::moveByKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    CellMove move;
    switch (event.key()) {
    case Qt::Key_Up: move = CellMove::Up; break;
    case Qt::Key_Down: move = CellMove::Down; break;
    case Qt::Key_PageUp: move = CellMove::PageUp; break;
    case Qt::Key_PageDown: move = CellMove::PageDown; break;
    // Left and Right move inside the text and leave the cell only from its ends.
    case Qt::Key_Left:
        if (!plain || hasSelectedText() || cursorPosition() > 0) return false;
        move = CellMove::Left;
        break;
    case Qt::Key_Right:
        if (!plain || hasSelectedText() || cursorPosition() < text().size()) return false;
        move = CellMove::Right;
        break;
    default: return false;
    }
    host_.moveCurrent(move, mods & ~Qt::ShiftModifier);
    return true;
}

void CellEditor::inputMethodEvent(QInputMethodEvent* event) {
    QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QPointer<CellEditor> self(this);
    const bool taken = host_.filterTyped(commit);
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

void CellEditor::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    host_.editorFocusChanged(*event);
}

void CellEditor::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    host_.editorFocusChanged(*event);
}

void CellEditor::edited(const QString& text) {
    std::optional<Text> bytes = cp932::fromUtf8(text.toStdString());
    const std::string_view stored = host_.currentText();
    if (bytes && bytes->size() > kCellBytes) {
        // Too long (a paste): the inserted text keeps what fits, cut at a character boundary.
        const QString old = shownText(stored);
        qsizetype head = 0;
        while (head < old.size() && head < text.size() && old[head] == text[head]) ++head;
        qsizetype tail = 0;
        while (tail < old.size() - head && tail < text.size() - head &&
               old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
            ++tail;
        if (head > 0 && text[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
        const Text before = bytesOf(text.left(head));
        const Text after = bytesOf(text.right(tail));
        const Text inserted = bytesOf(text.mid(head, text.size() - head - tail));
        const Text fitted = cutAtCharacter(
            inserted, kCellBytes - std::min(kCellBytes, before.size() + after.size()));
        bytes = before + fitted + after;
        setText(shownText(*bytes));
        setCursorPosition(int(shownText(before + fitted).size()));
        QApplication::beep();
    }
    if (!bytes) {
        // Refused (pasted text with no CP932 form): the cell's text comes back.
        const int pos = cursorPosition();
        const QString old = shownText(stored);
        setText(old);
        setCursorPosition(std::clamp(pos - int(text.size() - old.size()), 0, int(old.size())));
        QApplication::beep();
        return;
    }
    host_.storeCurrent(*bytes);
}

}  // namespace vekkura::ui::detail
