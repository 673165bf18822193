// 画像から読み込む… in input mode: the number grid's right-click menu and Ctrl+I choose a picture,
// the helper reads it, and the counts and cells are set as typing them would. The cells read
// with low confidence are then listed in a small tool window; choosing one moves the number
// grid's current cell there. With none of this used, the window behaves as it always has.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class QListWidget;
#include <QMenu>
class QPoint;

namespace vekkura {
class TForm1;
struct ImportedPuzzle;
namespace ui {
class Prompter;
}

// The list of cells to check against the page.
class UnsureCellsWindow : public QWidget {
    Q_OBJECT
public:
    UnsureCellsWindow(TForm1& form, QWidget* parent);
    void show(const ImportedPuzzle& puzzle);
    QListWidget* list() const { return list_; }
    // (column, row) of each entry.
    const std::vector<std::pair<int, int>>& cells() const { return cells_; }

private:
    void goTo(int entry);
    TForm1& form_;
    QListWidget* list_;
    std::vector<std::pair<int, int>> cells_;
};

class PictureImport : public QObject {
    Q_OBJECT
public:
    PictureImport(TForm1& form, ui::Prompter& prompter);
    // Chooses a picture and imports it; nothing when not in input mode.
    void run();
    // The right-click menu last opened and the list window, for the tests; null when none.
    QMenu* menu() const { return menu_.data(); }
    UnsureCellsWindow* unsureCells() const { return unsure_.data(); }

private:
    bool inputMode() const;
    void openMenu(const QPoint& pos);
    TForm1& form_;
    ui::Prompter& prompter_;
    QPointer<QMenu> menu_;
    QPointer<UnsureCellsWindow> unsure_;
};

}  // namespace vekkura
