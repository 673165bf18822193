/*
 * Runs modal message boxes and file dialogs and hands back their outcome as a BoxButton, a path or
 * nothing. Both kinds take their parent from parentWidget() and live on the stack of the call,
 * which blocks in exec(). A message box pairs each added button with its BoxButton so the click
 * can be translated back; a file dialog is shown again until it yields a name without wildcards or
 * is cancelled.
 */
#include "app/widgets/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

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
    // Reached when Cancel, No and Ok are all absent, as with Yes alone; the list must not be empty
    // here.
    return buttons.front();
}

}  // namespace

QWidget* QtPrompter::parentWidget() const { return parent_ ? parent_ : QApplication::activeWindow(); }

BoxButton QtPrompter::messageBox(BoxIcon icon, const QString& caption, const QString& text,
                                 const QList<BoxButton>& buttons) {
    QMessageBox box(icon == BoxIcon::Warning ? QMessageBox::Warning : QMessageBox::Critical, caption, text,
                    QMessageBox::NoButton, parentWidget());
    std::vector<std::pair<QAbstractButton*, BoxButton>> made;
    for (BoxButton b : buttons) {
        const ButtonLook look = lookOf(b);
        QPushButton* button = box.addButton(look.standard);
        button->setText(QString::fromUtf8(look.caption));
        made.emplace_back(button, b);
        // The first entry answers Enter, so the order of `buttons` matters to the caller.
        if (made.size() == 1) box.setDefaultButton(button);
    }
    if (buttons.contains(BoxButton::Cancel)) box.setEscapeButton(box.button(QMessageBox::Cancel));
    box.exec();
    // Matching by pointer avoids mapping Qt's button codes back; with no clicked button nothing
    // matches and closedAnswer() decides.
    for (const auto& [button, answer] : made)
        if (box.clickedButton() == button) return answer;
    return closedAnswer(buttons);
}

std::optional<QString> QtPrompter::fileDialog(const FileDialogSpec& request) {
    QFileDialog dialog(parentWidget(), request.title);
    // Set before the other properties, as Qt expects of this option.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);  // an open dialog takes a name that does not exist, too
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    // Qt reads the pattern from the parentheses: "Text" with "*.txt" becomes "Text (*.txt)".
    const QString filter = request.filterName + QStringLiteral(" (") + request.pattern + QLatin1Char(')');
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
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
        if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) return files.front();
        dialog.setDirectory(chosen.absolutePath());
        dialog.setNameFilters({filter, name});
        dialog.selectNameFilter(name);
    }
}

}  // namespace vekkura::ui
