// Windows fitted to the screen's available area: the arithmetic, and a window kept within it
// when it is shown and when it grows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "app/widgets/desktop/screen_fit.h"
#include "tests/app/widgets/widget_host.h"

// Readable rectangles in failure messages.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace vekkura::testing {
namespace {

using ui::fittedFrame;

TEST(FittedFrame, CutToTheAreaAndMovedInside) {
    const QRect area(100, 30, 800, 570);  // panels above and to the left
    struct Case {
        const char* what;
        QRect frame;
        QSize minimum;
        QRect fitted;
    };
    const Case cases[] = {
        {"inside: unchanged", {200, 100, 300, 200}, {50, 50}, {200, 100, 300, 200}},
        {"filling the area exactly", {100, 30, 800, 570}, {50, 50}, {100, 30, 800, 570}},
        {"too tall: cut and moved up", {200, 100, 300, 1280}, {50, 50}, {200, 30, 300, 570}},
        {"too wide: cut and moved left", {300, 100, 1256, 200}, {50, 50}, {100, 100, 800, 200}},
        {"past the bottom right: moved back", {850, 550, 300, 200}, {50, 50}, {600, 400, 300, 200}},
        {"above and left of the area: moved in", {0, 0, 300, 200}, {50, 50}, {100, 30, 300, 200}},
        {"contents need more than the area", {200, 100, 300, 900}, {50, 700}, {200, 30, 300, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fittedFrame(c.frame, c.minimum, area), c.fitted);
    }
}

using KeepWithinScreen = WidgetHost;

// A tool window opened larger than the screen, and one whose contents then ask for more.
TEST_F(KeepWithinScreen, ShownAndGrownWindowsStayInsideTheAvailableArea) {
    showHost();
    const QRect area = host.screen()->availableGeometry();
    QWidget tool(&host, Qt::Tool);
    auto* layout = new QVBoxLayout(&tool);
    auto* content = new QWidget(&tool);
    layout->addWidget(content);
    tool.resize(area.width() / 2, area.height() * 2);
    ui::keepWithinScreen(tool);
    tool.show();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(tool.frameGeometry()));
    EXPECT_EQ(tool.width(), area.width() / 2) << "a side that fits is kept";

    tool.resize(area.width() * 3, tool.height());  // as a layout would for wider contents
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(tool.frameGeometry()));
    EXPECT_LE(tool.frameGeometry().width(), area.width());

    // Moves by the user are theirs, also partly off the screen.
    tool.resize(200, 150);
    tool.move(area.right() - 50, area.top() + 10);
    QApplication::processEvents();
    EXPECT_EQ(tool.frameGeometry().topLeft(), QPoint(area.right() - 50, area.top() + 10));
}

}  // namespace
}  // namespace vekkura::testing
