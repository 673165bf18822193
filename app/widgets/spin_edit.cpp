/*
 * Keeps a number as CP932 text beside two step buttons, and lets unfinished or out-of-range input
 * stand until a step or the exit. The inner line edit screens keys and input-method text, and
 * turns Up and Down into step() and a real focus loss into leave(). User edits come in through
 * edited(), while steps, range corrections and the program's writes go through setText(). Both
 * paths update text_ before raising changed(), so a slot reads the new text.
 */
#include "app/widgets/spin_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cstdint>

#include "core/cp932.h"
#include "core/text_to_int.h"

namespace vekkura::ui {

namespace detail {

// The text part: keys are sorted here, the focus loss becomes the exit.
class SpinField final : public QLineEdit {
public:
    explicit SpinField(SpinEdit& owner) : QLineEdit(&owner), owner_(&owner) {}
    // The owner is being destroyed: its focus, cleared with it, is no exit.
    void release() { owner_ = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Up:
            if (owner_) owner_->step(1);
            event->accept();
            return;
        case Qt::Key_Down:
            if (owner_) owner_->step(-1);
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            QApplication::beep();
            event->accept();
            return;
        default: break;
        }
        const QString text = event->text();
        // Keys without text, such as Left or Home, pass because all_of is true for an empty range.
        // One refused character rejects the whole key event.
        if (!std::all_of(text.begin(), text.end(), SpinEdit::isTakenChar)) {
            QApplication::beep();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString commit = event->commitString();
        if (std::all_of(commit.begin(), commit.end(), SpinEdit::isTakenChar)) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        QApplication::beep();
        // The copy carries no commit string, so "12a" loses its digits too, but the composition
        // state still reaches the line edit.
        QInputMethodEvent dropped(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&dropped);
    }

    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // Another application or a popup taking the focus is no exit from the field.
        if (owner_ && event->reason() != Qt::ActiveWindowFocusReason &&
            event->reason() != Qt::PopupFocusReason)
            owner_->leave();
    }

private:
    SpinEdit* owner_;
};

}  // namespace detail

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent),
      field_(new detail::SpinField(*this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    setFocusProxy(field_);
    setFocusPolicy(field_->focusPolicy());
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);  // stepping leaves the focus, and so the exit, alone
        b->setAutoRepeat(true);
        b->setIconSize(QSize(6, 6));
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    // textEdited, unlike textChanged, stays silent when code calls setText() on the field, so
    // program writes do not come back through edited().
    connect(field_, &QLineEdit::textEdited, this, &SpinEdit::edited);
}

SpinEdit::~SpinEdit() {
    field_->release();
    // QWidget deletes the field only after this destructor, so no signal may reach this object in
    // between.
    field_->disconnect(this);
}

QLineEdit* SpinEdit::lineEdit() const { return field_; }

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A width of 100 gives 15 to the buttons and 85 to the field; a width of 20 is split 10 and
    // 10.
    const int bw = std::min(15, width() / 2);
    const int half = height() / 2;
    field_->setGeometry(0, 0, width() - bw, height());
    up_->setGeometry(width() - bw, 0, bw, half);
    down_->setGeometry(width() - bw, half, bw, height() - half);
}

void SpinEdit::setRange(int min, int max) {
    // std::clamp in step() is undefined for reversed bounds, so the pair is ordered here.
    min_ = std::min(min, max);
    max_ = std::max(min, max);
}

void SpinEdit::setText(const Text& t) {
    if (t == text_) return;
    text_ = t;
    field_->setText(QString::fromStdString(cp932::toUtf8(t)));
    emit changed();
}

void SpinEdit::setValue(int v) { setText(std::to_string(v)); }

bool SpinEdit::isTakenChar(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.') return true;
    if (QLocale().decimalPoint() == QString(c)) return true;
    // Backspace (0x08) and Delete (0x7f) arrive as control codes and must pass for editing to
    // work.
    return (u < 0x20 && u != '\r') || u == 0x7f;
}

// A text that is no number steps from the minimum; the result stays within the range.
void SpinEdit::step(int delta) {
    // In a range of 0 to 10, "25" stepped down is first pulled to 10 and then gives 9. The 64-bit
    // sum keeps a step up from the largest int from overflowing before the second clamp.
    const std::int64_t from =
        std::clamp<std::int64_t>(tryTextToInt(text_).value_or(min_), min_, max_);
    setValue(static_cast<int>(std::clamp<std::int64_t>(from + delta, min_, max_)));
}

void SpinEdit::edited(const QString& shown) {
    const std::optional<Text> bytes = cp932::fromUtf8(shown.toStdString());
    if (!bytes) {
        // Pasted text this program cannot hold: the field keeps its text.
        field_->setText(QString::fromStdString(cp932::toUtf8(text_)));
        QApplication::beep();
        return;
    }
    text_ = *bytes;
    emit changed();
}

void SpinEdit::leave() {
    // A slot of exited() may delete this widget, so members are touched again only if it still
    // exists.
    QPointer<SpinEdit> self(this);
    emit exited();
    if (!self) return;
    // Parsed after the slots ran, so a text they wrote is the one checked: with 1 to 12, "40"
    // becomes "12".
    const std::optional<std::int32_t> v = tryTextToInt(text_);
    if (!v) return;
    if (*v < min_) setValue(min_);
    else if (*v > max_) setValue(max_);
}

}  // namespace vekkura::ui
