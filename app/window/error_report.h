// The application's error report: every error that ends a handler is shown here, then the
// program goes on with the next event.
#pragma once

#include <QString>

namespace vekkura {
class AppError;
namespace ui {
class Prompter;
}

// The program file's name without folder and extension, the first letter in upper case and every
// other in lower case: "/usr/bin/vekkura" gives "Vekkura", as the program's own name is spelt.
QString applicationTitle(const QString& programPath);

// A modal box with the stop icon, the application's title and the message followed by "。".
void reportError(ui::Prompter& prompter, const QString& title, const AppError& error);
void reportError(ui::Prompter& prompter, const QString& title, const QString& message);

}  // namespace vekkura
