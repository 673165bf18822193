// The entry of the window and widget tests: one application object, without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "app/widgets/desktop/fonts.h"
#include "app/widgets/desktop/translation.h"

int main(int argc, char** argv) {
    // Also for the test listing at build time; the offscreen platform's options (a screen of a
    // given size) are kept.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every window made here keeps its recovery file in a folder of this run, never the user's.
    QTemporaryDir state;
    if (state.isValid()) qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QApplication app(argc, argv);
    vekkura::ui::installFontSubstitutions();
    // As the program does; the tests of Qt's own texts check it worked.
    vekkura::ui::installJapaneseQtTexts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
