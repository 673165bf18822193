/*
 * Sets Qt's offscreen platform before the application object is made, installs the font
 * substitutions, then runs the tests.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/widgets/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vekkura::ui::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
