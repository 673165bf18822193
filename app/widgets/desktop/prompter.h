// The one way to the user's modal answers: message boxes and file dialogs. The window asks
// through a Prompter; tests put a scripted one in place of the real one.
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QWidget;

namespace vekkura::ui {

enum class BoxIcon { Warning, Critical, Information };
enum class BoxButton { Yes, No, Cancel, Ok };

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filterName;  // shown as "name (pattern)"
    QString pattern;
    QString defaultSuffix;  // added to a typed name without an extension
    QString fileName;
    QString initialDir;  // empty: the dialog's own choice
    bool confirmOverwrite = false;
};

// The print dialog's own choices, beside the printer's: the paper and which kana go on the page.
struct PrintRequest {
    QString title;  // the document's name for the printer's queue
    enum Paper { A4, B5 } paper = A4;  // B5: JIS
    enum Kana { AllKana, TableKana, NoKana } kana = AllKana;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // `buttons` is not empty; the first is the default. Returns the button chosen.
    virtual BoxButton messageBox(BoxIcon icon, const QString& caption, const QString& text,
                                 const QList<BoxButton>& buttons) = 0;
    // A full path, or nullopt when cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
    // The printer chosen, on the paper chosen, with `request` holding the choices made; null when
    // cancelled (or when there is no way to print).
    virtual std::unique_ptr<QPagedPaintDevice> printDialog(PrintRequest& request);
};

// Qt's message box and the desktop's file dialog (Qt's own where the desktop has none), over
// the active window.
class QtPrompter : public Prompter {
public:
    // `parent` owns the boxes while they are open; nullptr: the active window at the time.
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}

    BoxButton messageBox(BoxIcon icon, const QString& caption, const QString& text,
                         const QList<BoxButton>& buttons) override;
    std::optional<QString> fileDialog(const FileDialogRequest& request) override;
    // Qt's print dialog with a tab of the request's choices; the printer prints the whole paper.
    std::unique_ptr<QPagedPaintDevice> printDialog(PrintRequest& request) override;

private:
    QWidget* parentWidget() const;
    QWidget* parent_;
};

}  // namespace vekkura::ui
