// A number field with up and down buttons whose text stays free while it is typed: only the
// steps and the exit pull it into the range.
#pragma once

#include <QWidget>

#include <limits>

#include "core/text.h"

class QLineEdit;
class QToolButton;

namespace vekkura::ui {

namespace detail {
class SpinField;
}

class SpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
    ~SpinEdit() override;

    // min <= max; a reversed pair is swapped. The text is not touched.
    void setRange(int min, int max);
    int minimum() const { return min_; }
    int maximum() const { return max_; }

    // The CP932 bytes shown; bytes set by the program are kept exactly until the text changes.
    Text text() const { return text_; }
    // An equal text does nothing and raises no changed().
    void setText(const Text& t);
    void setValue(int v);

    QLineEdit* lineEdit() const;

signals:
    // After every change of the text (typing, stepping, the program's writes), synchronously: a
    // slot that writes the text runs nested before the first changed() returns.
    void changed();
    // The field lost the focus to another control. Once its slots have run, a number outside the
    // range is replaced by the nearest bound (raising changed()); a text that is no number stays.
    void exited();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class detail::SpinField;
    void step(int delta);
    void edited(const QString& text);
    void leave();
    // Typed characters: digits, signs, the decimal separator and control codes except Enter.
    static bool isTakenChar(QChar c);

    detail::SpinField* field_;
    QToolButton* up_;
    QToolButton* down_;
    Text text_;
    int min_ = std::numeric_limits<int>::min();
    int max_ = std::numeric_limits<int>::max();
};

}  // namespace vekkura::ui
