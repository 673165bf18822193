/*
 * Takes a puzzle picture from the command to a checked grid. run() starts a helper with a progress
 * box and returns; the helper's finished signal leads to readingEnded(), which reports a failure,
 * asks before replacing numbers, applies the puzzle and opens the list of cells to check. The list
 * and the number grid then follow each other: choosing an entry moves the grid's current cell, and
 * changes reported by the grid's model relabel or drop entries.
 */
#include "app/aids/import_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "app/commands/import_command.h"
#include "app/texts/import_texts.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/context_menu.h"
#include "app/widgets/desktop/prompter.h"
#include "app/widgets/desktop/screen_fit.h"
#include "app/widgets/string_grid.h"
#include "core/cp932.h"
#include "files/import_apply.h"
#include "files/puzzle_document.h"

namespace vekkura {

// QRect::right() is the last column inside, so right() + 1 is the first one outside. On a screen
// 1920 wide, a main window at 100 and 800 wide puts a 220 wide window at 900; with the main window
// at 1000, 1800 + 220 passes 1920 and the window goes left, to 780.
QRect besideWindow(const QRect& main, QSize want, const QRect& screen) {
    const QSize size = want.boundedTo(screen.size());
    int x;
    if (main.right() + 1 + size.width() <= screen.right() + 1) x = main.right() + 1;
    else if (main.left() - size.width() >= screen.left()) x = main.left() - size.width();
    else x = screen.right() + 1 - size.width();
    // The size was cut to the screen above, so the upper bound cannot fall below the lower one,
    // which std::clamp requires.
    const int y = std::clamp(main.top(), screen.top(), screen.bottom() + 1 - size.height());
    return {QPoint(std::clamp(x, screen.left(), screen.right() + 1 - size.width()), y), size};
}

// --- the list of cells to check ---

namespace {

// Laid over a listed cell of the number grid, its text still showing: a colour of no answer-mode
// look.
const QColor kToCheck(255, 160, 0, 110);

// What a cell shows in the list: the digits, ■ for a black square (an empty cell), ？ for a
// white cell whose number was not read.
QString shown(std::string_view cell) {
    return cell.empty() ? QStringLiteral("■") : QString::fromStdString(cp932::toUtf8(cell));
}

}  // namespace

UnsureCellsWindow::UnsureCellsWindow(const ImportingWindow& window, QWidget* parent)
    : QWidget(parent, Qt::Tool), window_(window), list_(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8(texts::kImportUnsureTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_);
    // The filter sees a key press before the list does, which lets eventFilter() pass typed digits
    // on to the grid.
    list_->installEventFilter(this);
    ui::keepWithinScreen(*this);
    connect(list_, &QListWidget::currentRowChanged, this, &UnsureCellsWindow::chosen);
    // Activating the entry that is already current emits no row change, so this second path brings
    // the grid back to its cell.
    connect(list_, &QListWidget::itemActivated, this, [this] { chosen(list_->currentRow()); });
    // Every change of the number grid's cells or counts reaches the view's model.
    QAbstractItemModel* cells = window_.GrdNum.model();
    connect(cells, &QAbstractItemModel::dataChanged, this, &UnsureCellsWindow::cellsChanged);
    connect(cells, &QAbstractItemModel::rowsRemoved, this, &UnsureCellsWindow::cellsChanged);
    connect(cells, &QAbstractItemModel::columnsRemoved, this, &UnsureCellsWindow::cellsChanged);
    connect(cells, &QAbstractItemModel::modelReset, this, &UnsureCellsWindow::cellsChanged);
}

// The list and the grid's model go after this; they must reach nothing of it.
UnsureCellsWindow::~UnsureCellsWindow() {
    list_->disconnect(this);
    list_->removeEventFilter(this);
}

void UnsureCellsWindow::show(const ImportedPuzzle& puzzle) {
    // Refilling the list could emit currentRowChanged and run chosen() on half-built entries. The
    // blocker lasts to the end of the function, which is why chosen(0) is called by hand below.
    const QSignalBlocker quiet(list_);
    list_->clear();
    entries_.clear();
    current_ = -1;
    const TextGrid& g = window_.GrdNum.texts();
    for (int r = 0; r < puzzle.rows; ++r)
        for (int c = 0; c < puzzle.cols; ++c) {
            // Cells are stored row after row: with 10 columns, column 3 of row 2 is index 23.
            const int i = r * puzzle.cols + c;
            if (!puzzle.lowConfidence[i]) continue;
            const QString read = puzzle.black[i]           ? QStringLiteral("■")
                                 : puzzle.texts[i].empty() ? QStringLiteral("？")
                                                           : QString::fromStdString(puzzle.texts[i]);
            // The text is taken from the grid as it is now and is what changed() later compares
            // with, so the import must have been applied before this call.
            entries_.push_back({c, r, Text(g.cell(c, r)), read});
            list_->addItem(label(entries_.back()));
        }
    // Each given the page prints, at the first cell of its number, to be checked against the page
    // as its kana now stands over the number's cells.
    for (const ImportedPuzzle::Given& given : puzzle.givens)
        for (int i = 0; i < puzzle.rows * puzzle.cols; ++i) {
            const int c = i % puzzle.cols, r = i / puzzle.cols;
            // A cell that is already listed is passed over, so the given goes to the next cell of
            // its number, and gets no entry if all of them are listed.
            if (puzzle.texts[i] != std::to_string(given.number) || marks(c, r)) continue;
            const QString read = QString::fromUtf8(texts::kImportGivenRead)
                                     .arg(given.number)
                                     .arg(QString::fromStdString(given.kana));
            entries_.push_back({c, r, Text(g.cell(c, r)), read});
            list_->addItem(label(entries_.back()));
            break;
        }
    place();
    QWidget::show();
    raise();
    if (!entries_.empty()) {
        list_->setCurrentRow(0);
        chosen(0);
    }
}

std::vector<std::pair<int, int>> UnsureCellsWindow::cells() const {
    std::vector<std::pair<int, int>> out;
    for (const Entry& e : entries_) out.emplace_back(e.col, e.row);
    return out;
}

bool UnsureCellsWindow::marks(int col, int row) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.col == col && e.row == row; });
}

// Places are shown counted from 1. The texts go into one arg() call, which fills all the places in
// one pass, so a percent sign in what was read is not taken for a place marker.
QString UnsureCellsWindow::label(const Entry& e) const {
    const QString place = QString::number(e.col + 1), row = QString::number(e.row + 1);
    if (!changed(e))
        return QString::fromUtf8(texts::kImportUnsureEntry).arg(place, row, e.read);
    return QString::fromUtf8(texts::kImportUnsureChanged)
        .arg(place, row, e.read, shown(window_.GrdNum.texts().cell(e.col, e.row)));
}

// A cell cut off by smaller counts is reported as changed, and the bounds are tested before the
// cell is read. Only the texts are compared: typing the imported text back makes the entry
// unchanged again.
bool UnsureCellsWindow::changed(const Entry& e) const {
    const TextGrid& g = window_.GrdNum.texts();
    return e.col >= g.colCount() || e.row >= g.rowCount() || g.cell(e.col, e.row) != e.written;
}

// Removes the entry and its list item together, because an index must mean the same in both. With
// entry 3 current, dropping 1 makes it 2; dropping the current one leaves none chosen.
void UnsureCellsWindow::drop(int entry) {
    // Taking an item out can move the list's current row, which would call chosen() in the middle
    // of the removal.
    const QSignalBlocker quiet(list_);
    entries_.erase(entries_.begin() + entry);
    delete list_->takeItem(entry);
    if (current_ > entry) --current_;
    else if (current_ == entry) current_ = -1;
    list_->setCurrentRow(current_);
    window_.GrdNum.viewport()->update();
}

void UnsureCellsWindow::chosen(int entry) {
    // The entry left behind goes once its cell was changed: it has been checked.
    if (current_ >= 0 && current_ != entry && changed(entries_[current_])) {
        const int left = current_;
        // Going from entry 1 to entry 3 drops 1, so the target has become 2.
        if (entry > left) --entry;
        current_ = -1;
        drop(left);
        const QSignalBlocker quiet(list_);
        // drop() left the list without a current row, as current_ was already -1, so the target is
        // selected again here.
        list_->setCurrentRow(entry);
    }
    if (entries_.empty()) {
        close();
        return;
    }
    if (entry < 0 || entry >= static_cast<int>(entries_.size())) return;
    // Activating the same entry again does not set this, so typing that has begun in its cell goes
    // on.
    if (current_ != entry) retype_ = true;
    current_ = entry;
    TextGrid& g = window_.GrdNum.texts();
    g.setCol(entries_[entry].col);
    g.setRow(entries_[entry].row);
}

void UnsureCellsWindow::cellsChanged() {
    const TextGrid& g = window_.GrdNum.texts();
    // Running from the end keeps the indexes still to be visited right when drop() takes an entry
    // out.
    for (int i = static_cast<int>(entries_.size()) - 1; i >= 0; --i) {
        const Entry& e = entries_[i];
        const bool outside = e.col >= g.colCount() || e.row >= g.rowCount();
        // Being outside the grid removes even the current entry. A mere change keeps the current
        // one, since its number may be only half typed, and shows the new text in its label.
        if (outside || (changed(e) && i != current_)) drop(i);
        else if (i == current_) list_->item(i)->setText(label(e));
    }
    // The visibility test keeps a list that is already closed from emitting closed() again.
    if (entries_.empty() && isVisible()) close();
}

// Keys that type go to the chosen cell of the number grid, as if typed there; the list keeps the
// focus, so the arrow keys still walk through it.
bool UnsureCellsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool types = !key->text().isEmpty() && key->text().front().isPrint() &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool erases = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    QWidget* editor = window_.GrdNum.cellEditor();
    // Without a chosen entry or an open cell editor the key is left to the list, as are the arrow
    // keys, which carry no printable text.
    if ((!types && !erases) || current_ < 0 || !editor) return false;
    // The first key typed for an entry replaces what was read, as typing into a cell just entered.
    auto* line = qobject_cast<QLineEdit*>(editor);
    // For a cell read as 12, typing 1 and then 5 gives 15: the first key replaces the selected
    // text, the second is added to it. A first Backspace clears the whole cell.
    if (retype_ && line) line->selectAll();
    retype_ = false;
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                   key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(editor, &copy);
    // The key is used up here; otherwise the list would act on it too.
    return true;
}

// Every close ends in closed(), whether by the user, by 解答 or by the last entry going;
// PictureImport takes the marks off the grid on it.
void UnsureCellsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

// The position is worked out with the frame included, as move() expects for a window, but resize()
// takes the size without it. So the margins are added before besideWindow() and taken off again
// after.
void UnsureCellsWindow::place() {
    const QRect frame = window_.window.frameGeometry(), inner = window_.window.geometry();
    // The window manager frames this window as it frames the main one.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QSize want = QSize(220, 260).grownBy(margins);
    const QRect outer = besideWindow(frame, want, ui::availableArea(window_.window));
    resize(outer.size().shrunkBy(margins));
    move(outer.topLeft());
}

// --- the progress box ---

ImportProgress::ImportProgress(const QString& picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      name_(QFileInfo(picture).fileName()),
      label_(new QLabel(this)),
      cancel_(new QPushButton(QString::fromUtf8(texts::kImportCancel), this)) {
    setWindowTitle(QString::fromUtf8(texts::kImportDialogTitle));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);  // how far the reading is, nobody knows: a busy bar
    busy->setTextVisible(false);
    layout->addWidget(label_);
    layout->addWidget(busy);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, &ImportProgress::reject);
    ui::keepWithinScreen(*this);
    connect(&ticker_, &QTimer::timeout, this, &ImportProgress::tick);
    // The clock must run before the first tick() reads it. That direct call fills the label at 0
    // seconds instead of leaving it empty until the timer first fires.
    clock_.start();
    ticker_.start(1000);
    tick();
}

QString ImportProgress::text() const { return label_->text(); }

void ImportProgress::tick() {
    label_->setText(
        QString::fromUtf8(texts::kImportProgress).arg(name_).arg(clock_.elapsed() / 1000));
}

// Closing is the reading's to do, once the helper is gone.
void ImportProgress::reject() { emit cancelled(); }

// --- the command ---

PictureImport::PictureImport(ImportingWindow window, ui::Prompter& prompter)
    : QObject(&window.window), window_(window), prompter_(prompter) {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), &window_.window);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &PictureImport::run);
    // The right button still picks no cell: the menu comes from the context-menu request alone.
    window_.GrdNum.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&window_.GrdNum, &QWidget::customContextMenuRequested, this, &PictureImport::openMenu);
    // The list is of the puzzle being typed: 解答 ends that.
    connect(&window_.cmdAns, &QAbstractButton::clicked, this, [this] {
        // A click that leaves the puzzle in input mode leaves the list open.
        if (!inputMode() && unsure_) unsure_->close();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (helper_) helper_->cancel();
    });
}

// The helper, a child of this object, is killed with it; the window is not touched any more.
PictureImport::~PictureImport() = default;

bool PictureImport::inputMode() const {
    return window_.document.board().state.mode == PuzzleMode::Input;
}

void PictureImport::openMenu(const QPoint& pos) {
    if (!inputMode()) return;
    ui::popUpMenu(menu_, window_.window, *window_.GrdNum.viewport(), pos, [this](QMenu& m) {
        ui::addCommand(m, texts::kImportMenu, QKeySequence(Qt::CTRL | Qt::Key_I), this,
                       &PictureImport::run);
        if (window_.windowCommands) window_.windowCommands(m);
    });
}

void PictureImport::run() {
    // helper_ is set for as long as a reading runs, so a second one cannot start beside it.
    if (!inputMode() || helper_) return;
    ui::FileDialogRequest request;
    request.title = QString::fromUtf8(texts::kImportDialogTitle);
    request.filterName = QString::fromUtf8(texts::kImportFilterName);
    request.pattern = QStringLiteral(
        "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.tif *.TIF *.tiff *.TIFF *.bmp *.BMP");
    const std::optional<QString> path = prompter_.fileDialog(request);
    if (!path) return;
    auto* helper = new HelperRun(this);
    helper_ = helper;
    auto* progress = new ImportProgress(*path, &window_.window);
    progress_ = progress;
    // Cancelling only asks the helper to stop. The box stays until finished arrives and
    // readingEnded() puts it away.
    connect(progress, &ImportProgress::cancelled, helper, &HelperRun::cancel);
    // Connected before start(), so that even a helper that ends at once is noticed.
    connect(helper, &HelperRun::finished, this, &PictureImport::readingEnded);
    progress->show();
    helper->start(cellsArguments(*path));
}

void PictureImport::readingEnded() {
    // The answer is taken while the helper still exists. The helper is the sender of the signal
    // being handled, so it is deleted later, not here, and clearing helper_ allows a new reading.
    const HelperAnswer answer = answerOf(*helper_);
    helper_->deleteLater();
    helper_ = nullptr;
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    // A cancelled reading ends without a message, and a puzzle that arrives after input mode was
    // left is dropped.
    if (answer.cancelled || !inputMode()) return;
    const QString caption = QString::fromUtf8(texts::kWarningCaption);
    if (answer.code != 0) {
        // Nothing changed: the grid and the counts stay as they were.
        prompter_.messageBox(ui::BoxIcon::Warning, caption, QString::fromStdString(answer.message),
                             {ui::BoxButton::Ok});
        return;
    }
    const TextGrid& g = window_.GrdNum.texts();
    bool numbers = false;
    // One cell that is not empty ends both loops. An empty grid is filled without a question, and
    // any answer but Yes leaves the puzzle as it was.
    for (int c = 0; c < g.colCount() && !numbers; ++c)
        for (int r = 0; r < g.rowCount() && !numbers; ++r) numbers = !g.cell(c, r).empty();
    if (numbers &&
        prompter_.messageBox(ui::BoxIcon::Warning, caption,
                             QString::fromUtf8(texts::kImportReplace),
                             {ui::BoxButton::Yes, ui::BoxButton::No}) != ui::BoxButton::Yes)
        return;
    applyImport(answer.puzzle, window_.document);
    for (const std::string& note : answer.notes)
        prompter_.messageBox(ui::BoxIcon::Warning, caption, QString::fromStdString(note),
                             {ui::BoxButton::Ok});
    if (answer.puzzle.lowConfidenceCount() > 0 || !answer.puzzle.givens.empty()) {
        // The list window is made at the first need and used again by later imports, so closed is
        // connected just once.
        if (!unsure_) {
            unsure_ = new UnsureCellsWindow(window_, &window_.window);
            connect(unsure_, &UnsureCellsWindow::closed, this, [this] { markListedCells(false); });
        }
        unsure_->show(answer.puzzle);
        markListedCells(true);
    } else if (unsure_) {
        // This import left nothing to check, so a list from an earlier one is closed, and its
        // closed signal removes the marks.
        unsure_->close();
    }
}

void PictureImport::markListedCells(bool on) {
    ui::StringGrid::DrawCellHandler marks;
    if (on)
        marks = [list = unsure_](int c, int r, const QRect& rect, QPainter& canvas) {
            if (list && list->marks(c, r)) canvas.fillRect(rect, kToCheck);
        };
    // When `on` is false the handler is empty, which ends the marking; the update below repaints
    // the cells at once.
    window_.GrdNum.setDrawCellHandler(std::move(marks));
    window_.GrdNum.viewport()->update();
}

}  // namespace vekkura
