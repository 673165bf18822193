// The F1 tool window: every key and menu of the window, grouped by where they act.
#pragma once

#include <QWidget>

class QTableWidget;

namespace vekkura {

class KeysWindow : public QWidget {
    Q_OBJECT
public:
    explicit KeysWindow(QWidget* owner);

    QTableWidget* table;  // for the tests: the key in column 0, what it does in column 1
};

}  // namespace vekkura
