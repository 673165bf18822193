#include "app/widgets/desktop/prompter.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeView>

#include <utility>
#include <vector>

namespace vekkura::ui {

namespace {

struct ButtonLook {
    QMessageBox::StandardButton standard;
    const char* caption;
};

ButtonLook lookOf(BoxButton b) {
    switch (b) {
    case BoxButton::Yes: return {QMessageBox::Yes, "はい"};
    case BoxButton::No: return {QMessageBox::No, "いいえ"};
    case BoxButton::Cancel: return {QMessageBox::Cancel, "キャンセル"};
    case BoxButton::Ok: break;
    }
    return {QMessageBox::Ok, "OK"};
}

// A box closed without a button (Escape, the close box) answers as its most cautious button.
BoxButton closedAnswer(const QList<BoxButton>& buttons) {
    for (BoxButton b : {BoxButton::Cancel, BoxButton::No, BoxButton::Ok})
        if (buttons.contains(b)) return b;
    return buttons.front();
}

// Qt's own dialog (there is no desktop dialog): the list's columns beside the name (size,
// type, date) as wide as what they show, so that a type's description is never cut.
class FittedColumns : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        if (auto* list = watched->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = list->header();
            for (int i = 1; i < header->count(); ++i)
                header->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        }
        return false;
    }
};

// The suffix on a name without an extension, the rule the dialogs state for typed names.
QString withSuffix(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    if (suffix.isEmpty() || info.fileName().contains(QLatin1Char('.')) || info.isDir()) return path;
    return path + QLatin1Char('.') + suffix;
}

// Qt's own replace question, in its words: asked for a name the suffix made, which the dialog
// (the desktop's or Qt's) never saw and so could not ask about.
bool replaceConfirmed(QWidget* parent, const QString& title, const QString& path) {
    const QString text = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(path).fileName());
    return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace

QWidget* QtPrompter::parentWidget() const {
    return parent_ ? parent_ : QApplication::activeWindow();
}

BoxButton QtPrompter::messageBox(BoxIcon icon, const QString& caption, const QString& text,
                                 const QList<BoxButton>& buttons) {
    const QMessageBox::Icon shown = icon == BoxIcon::Warning    ? QMessageBox::Warning
                                    : icon == BoxIcon::Critical ? QMessageBox::Critical
                                                                : QMessageBox::Information;
    QMessageBox box(shown, caption, text, QMessageBox::NoButton, parentWidget());
    std::vector<std::pair<QAbstractButton*, BoxButton>> made;
    for (BoxButton b : buttons) {
        const ButtonLook look = lookOf(b);
        QPushButton* button = box.addButton(look.standard);
        button->setText(QString::fromUtf8(look.caption));
        made.emplace_back(button, b);
        if (made.size() == 1) box.setDefaultButton(button);
    }
    if (buttons.contains(BoxButton::Cancel)) box.setEscapeButton(box.button(QMessageBox::Cancel));
    box.exec();
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button) return answer;
    return closedAnswer(buttons);
}

std::optional<QString> QtPrompter::fileDialog(const FileDialogRequest& request) {
    // The desktop's own dialog where the platform offers one (a platform theme or a portal),
    // else Qt's.
    QFileDialog dialog(parentWidget(), request.title);
    FittedColumns fitter;
    dialog.installEventFilter(&fitter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(
        QFileDialog::AnyFile);  // an open dialog takes a name that does not exist, too
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QString filter =
        request.filterName + QStringLiteral(" (") + request.pattern + QLatin1Char(')');
    dialog.setNameFilter(filter);
    // No default suffix for the dialog: a desktop dialog would ask about replacing the name as
    // typed, and Qt would add the suffix only afterwards. It is added below, before the question.
    if (!request.initialDir.isEmpty()) dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return std::nullopt;
        // A name with wildcards (the "*.VKR" the dialog starts with, say) lists those files
        // instead of being taken as a file's name.
        const QFileInfo chosen(files.front());
        const QString name = chosen.fileName();
        if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
            dialog.setDirectory(chosen.absolutePath());
            dialog.setNameFilters({filter, name});
            dialog.selectNameFilter(name);
            continue;
        }
        const QString path = withSuffix(files.front(), request.defaultSuffix);
        const bool unasked =
            path != files.front() && request.confirmOverwrite && QFileInfo::exists(path);
        if (!unasked || replaceConfirmed(parentWidget(), request.title, path)) return path;
        dialog.selectFile(QFileInfo(path).fileName());  // back to the dialog, as after "no" there
    }
}

std::unique_ptr<QPagedPaintDevice> Prompter::printDialog(PrintRequest&) { return nullptr; }

std::unique_ptr<QPagedPaintDevice> QtPrompter::printDialog(PrintRequest& request) {
    const auto pageSize = [](PrintRequest::Paper p) {
        return QPageSize(p == PrintRequest::B5 ? QPageSize::JisB5 : QPageSize::A4);
    };
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(request.title);
    printer->setPageSize(pageSize(request.paper));
    printer->setFullPage(true);  // the page keeps margins of its own

    QPrintDialog dialog(printer.get(), parentWidget());
    auto* tab = new QWidget;
    tab->setWindowTitle(QStringLiteral("ナンクロ"));
    auto* paper = new QComboBox(tab);
    paper->addItems({QStringLiteral("A4"), QStringLiteral("B5（JIS）")});
    paper->setCurrentIndex(request.paper);
    auto* kana = new QComboBox(tab);
    kana->addItems({QStringLiteral("盤面と数字表に入れる"), QStringLiteral("数字表にだけ入れる"),
                    QStringLiteral("入れない")});
    kana->setCurrentIndex(request.kana);
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("用紙"), paper);
    form->addRow(QStringLiteral("見つけた文字"), kana);
    dialog.setOptionTabs({tab});
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    request.paper = static_cast<PrintRequest::Paper>(paper->currentIndex());
    request.kana = static_cast<PrintRequest::Kana>(kana->currentIndex());
    printer->setPageSize(pageSize(request.paper));
    return printer;
}

}  // namespace vekkura::ui
