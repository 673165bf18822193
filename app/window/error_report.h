// The application's error report: every error that ends a handler is shown here, then the
// program goes on with the next event.
#pragma once

#include <QString>

namespace vekkura {
namespace ui {
class Prompter;
}

// The program file's name without folder and extension, the first letter in upper case and every
// other in lower case: "/usr/bin/vekkura" gives "Vekkura", as the program's own name is spelt.
QString applicationTitle(const QString& programPath);

// A modal box with the stop icon, the application's title and the message followed by "。".
void reportError(ui::Prompter& prompter, const QString& title, const QString& message);

// The message of the exception being handled; called only inside a catch block. The program's
// own errors say theirs; running out of memory and whatever else a library throws get a
// Japanese message of their own, so that no exception leaves a handler unreported.
QString currentErrorMessage();

// The error report of the exception being handled, titled by the program's name; called only
// inside a catch block.
void reportCurrentError(ui::Prompter& prompter);

// Runs one handler or command; an error it raises goes to the error report, and the program goes
// on with the next event.
template <class F>
void guarded(ui::Prompter& prompter, F&& handler) {
    try {
        handler();
    } catch (...) {
        reportCurrentError(prompter);
    }
}

}  // namespace vekkura
