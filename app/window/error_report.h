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

}  // namespace vekkura
