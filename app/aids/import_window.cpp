#include "app/aids/import_window.h"

#include <QApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/window/form1.h"
#include "files/import_apply.h"
#include "app/commands/import_command.h"
#include "app/texts/import_texts.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/prompter.h"
#include "app/widgets/string_grid.h"

namespace vekkura {

UnsureCellsWindow::UnsureCellsWindow(TForm1& form, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(form), list_(new QListWidget(this)) {
    setWindowTitle(QString::fromUtf8(texts::kImportUnsureTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list_);
    resize(220, 260);
    connect(list_, &QListWidget::currentRowChanged, this, &UnsureCellsWindow::goTo);
    connect(list_, &QListWidget::itemActivated, this, [this] { goTo(list_->currentRow()); });
}

void UnsureCellsWindow::show(const ImportedPuzzle& puzzle) {
    list_->blockSignals(true);
    list_->clear();
    cells_.clear();
    for (int r = 0; r < puzzle.rows; ++r)
        for (int c = 0; c < puzzle.cols; ++c) {
            const int i = r * puzzle.cols + c;
            if (!puzzle.lowConfidence[i]) continue;
            const std::string read = puzzle.black[i]           ? "■"
                                     : puzzle.texts[i].empty() ? "？"
                                                               : puzzle.texts[i];
            list_->addItem(QString::fromUtf8(texts::kImportUnsureEntry)
                               .arg(c + 1)
                               .arg(r + 1)
                               .arg(QString::fromStdString(read)));
            cells_.emplace_back(c, r);
        }
    list_->blockSignals(false);
    QWidget::show();
    raise();
}

void UnsureCellsWindow::goTo(int entry) {
    if (entry < 0 || entry >= static_cast<int>(cells_.size())) return;
    TextGrid& g = form_.GrdNum->texts();
    g.setCol(cells_[entry].first);
    g.setRow(cells_[entry].second);
}

PictureImport::PictureImport(TForm1& form, ui::Prompter& prompter)
    : QObject(&form), form_(form), prompter_(prompter) {
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), &form_);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, &PictureImport::run);
    // The right button still picks no cell: the menu comes from the context-menu request alone.
    form_.GrdNum->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(form_.GrdNum, &QWidget::customContextMenuRequested, this, &PictureImport::openMenu);
}

bool PictureImport::inputMode() const {
    return form_.GrdNum->isVisible() && form_.GrdNum->isEnabled();
}

void PictureImport::openMenu(const QPoint& pos) {
    if (!inputMode()) return;
    if (menu_) menu_->close();
    auto* m = new QMenu(&form_);
    m->setAttribute(Qt::WA_DeleteOnClose);
    QAction* a = m->addAction(QString::fromUtf8(texts::kImportMenu), this, &PictureImport::run);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    menu_ = m;
    m->popup(form_.GrdNum->viewport()->mapToGlobal(pos));
}

void PictureImport::run() {
    if (!inputMode()) return;
    ui::FileDialogRequest request;
    request.title = QString::fromUtf8(texts::kImportDialogTitle);
    request.filterName = QString::fromUtf8(texts::kImportFilterName);
    request.pattern = QStringLiteral(
        "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG *.tif *.TIF *.tiff *.TIFF *.bmp *.BMP");
    const std::optional<QString> path = prompter_.fileDialog(request);
    if (!path) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const HelperAnswer answer = readPictureWithHelper(*path);
    QApplication::restoreOverrideCursor();
    if (answer.code != 0) {
        // Nothing changed: the grid and the counts stay as they were.
        prompter_.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kWarningCaption),
                             QString::fromStdString(answer.message), {ui::BoxButton::Ok});
        return;
    }
    const TextGrid& g = form_.GrdNum->texts();
    bool numbers = false;
    for (int c = 0; c < g.colCount() && !numbers; ++c)
        for (int r = 0; r < g.rowCount() && !numbers; ++r) numbers = !g.cell(c, r).empty();
    if (numbers &&
        prompter_.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kWarningCaption),
                             QString::fromUtf8(texts::kImportReplace),
                             {ui::BoxButton::Yes, ui::BoxButton::No}) != ui::BoxButton::Yes)
        return;
    applyImport(answer.puzzle, *form_.document());
    if (answer.puzzle.lowConfidenceCount() > 0) {
        if (!unsure_) unsure_ = new UnsureCellsWindow(form_, &form_);
        unsure_->show(answer.puzzle);
    } else if (unsure_) {
        unsure_->hide();
    }
}

}  // namespace vekkura
