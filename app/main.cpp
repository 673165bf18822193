// Program entry: the one main window and the event loop.
#include <QApplication>
#include <QIcon>

#include "app/form1.h"
#include "app/widgets/fonts.h"
#include "app/widgets/prompter.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vekkura"));
    QApplication::setDesktopFileName(QStringLiteral(VEKKURA_DESKTOP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.png")));
    vekkura::ui::installFontSubstitutions();

    vekkura::ui::QtPrompter prompter;
    vekkura::TForm1 form(prompter);
    form.show();
    app.exec();
    return 0;
}
