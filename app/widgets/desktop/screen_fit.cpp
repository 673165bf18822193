#include "app/widgets/desktop/screen_fit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace vekkura::ui {

namespace {

// Where a window of `extent` may start so that it lies in [areaStart, areaStart + areaExtent).
int within(int start, int areaStart, int areaExtent, int extent) {
    return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaExtent - extent));
}

// The frame as the windowing system sees it now (the widget's own frame geometry is cached at its
// last move or resize); none while the window manager is still building it.
QMargins frameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0) return {};
    return m;
}

bool fits(const QRect& frame, const QRect& area) {
    return frame.width() <= area.width() && frame.height() <= area.height();
}

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || fitting_) return false;
        switch (event->type()) {
        case QEvent::Show: fit(); break;
        // A frame that comes after the show brings a move; contents that grow bring a resize.
        case QEvent::Move:
        case QEvent::Resize:
            if (!fits(window_.geometry().marginsAdded(frameMargins(window_)),
                      availableArea(window_)))
                fit();
            break;
        default: break;
        }
        return false;
    }

private:
    void fit() {
        fitting_ = true;
        fitToScreen(window_);
        fitting_ = false;
    }
    QWidget& window_;
    bool fitting_ = false;
};

}  // namespace

QRect fittedFrame(const QRect& frame, const QSize& minimum, const QRect& area) {
    const int width = std::max(std::min(frame.width(), area.width()), minimum.width());
    const int height = std::max(std::min(frame.height(), area.height()), minimum.height());
    return {within(frame.left(), area.left(), area.width(), width),
            within(frame.top(), area.top(), area.height(), height), width, height};
}

QRect availableArea(const QWidget& window) {
    const QWidget* on =
        window.isVisible() || !window.parentWidget() ? &window : window.parentWidget()->window();
    const QScreen* screen = on->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void fitToScreen(QWidget& window) {
    const QRect area = availableArea(window);
    if (area.isEmpty()) return;
    const QMargins m = frameMargins(window);
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    const QSize least =
        window.minimumSize().expandedTo(window.minimumSizeHint()).expandedTo({1, 1});
    const QRect inner =
        fittedFrame(window.geometry().marginsAdded(m), least + frame, area).marginsRemoved(m);
    // A size alone leaves the place to the window manager, which has not placed a new window yet.
    if (inner.size() != window.size()) window.resize(inner.size());
    if (inner.topLeft() != window.geometry().topLeft()) window.setGeometry(inner);
}

void keepWithinScreen(QWidget& window) { window.installEventFilter(new ScreenKeeper(window)); }

}  // namespace vekkura::ui
