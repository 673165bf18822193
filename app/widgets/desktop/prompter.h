// The one way to the user's modal answers: message boxes and file dialogs. The window asks
// through a Prompter; tests put a scripted one in place of the real one.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace vekkura::ui {

enum class BoxIcon { Warning, Critical };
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

class Prompter {
public:
    virtual ~Prompter() = default;
    // `buttons` is not empty; the first is the default. Returns the button chosen.
    virtual BoxButton messageBox(BoxIcon icon, const QString& caption, const QString& text,
                                 const QList<BoxButton>& buttons) = 0;
    // A full path, or nullopt when cancelled.
    virtual std::optional<QString> fileDialog(const FileDialogRequest& request) = 0;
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

private:
    QWidget* parentWidget() const;
    QWidget* parent_;
};

}  // namespace vekkura::ui
