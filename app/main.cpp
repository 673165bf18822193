// Program entry: the command line, then the one main window and the event loop.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>

#include <iostream>

#include "app/build_config.h"
#include "app/commands/command_line.h"
#include "app/window/form1.h"
#include "app/widgets/desktop/fonts.h"
#include "app/widgets/desktop/prompter.h"
#include "files/io/posix_file.h"
#include "app/widgets/desktop/translation.h"

int main(int argc, char* argv[]) {
    vekkura::ignoreFileSizeSignal();
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    vekkura::CommandLine commandLine;
    commandLine.parse(arguments);
    if (commandLine.commandPaints()) {
        // A PDF needs fonts and a painter but no screen: Qt's offscreen one, whatever the
        // desktop has.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QGuiApplication::setApplicationName(QStringLiteral("vekkura"));
        vekkura::ui::installFontSubstitutions();
        vekkura::ui::installJapaneseQtTexts();
        return commandLine.runWithoutWindow(std::cout, std::cerr);
    }
    if (!commandLine.wantsWindow()) {
        // Help, version, errors and the commands without a window need no screen.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("vekkura"));
        vekkura::ui::installJapaneseQtTexts();
        return commandLine.runWithoutWindow(std::cout, std::cerr);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vekkura"));
    QApplication::setApplicationVersion(QLatin1String(vekkura::build::programVersion));
    QApplication::setDesktopFileName(QLatin1String(vekkura::build::desktopId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/mainicon.png")));
    vekkura::ui::installFontSubstitutions();
    vekkura::ui::installJapaneseQtTexts();

    vekkura::ui::QtPrompter prompter;
    vekkura::TForm1 Form1(prompter);  // the one main window
    Form1.show();
    // Work a crash or a kill left unsaved comes first; put back, it takes the named file's place.
    const bool restored = Form1.offerRecovery();
    if (!restored && !commandLine.fileToOpen().isEmpty())
        Form1.openFile(QFile::encodeName(commandLine.fileToOpen()).toStdString());
    app.exec();
    return 0;
}
