// The entry of the window and widget tests: one application object, without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/widgets/fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // also for the test listing at build time
    QApplication app(argc, argv);
    vekkura::ui::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
