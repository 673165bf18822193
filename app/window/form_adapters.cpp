#include "app/window/form_adapters.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/texts/ui_texts.h"
#include "app/widgets/desktop/prompter.h"
#include "app/widgets/spin_edit.h"

namespace vekkura {

Text FormDocument::rowCntText() const { return rowCnt_.text(); }
Text FormDocument::colCntText() const { return colCnt_.text(); }
void FormDocument::setRowCntText(const Text& t) { rowCnt_.setText(t); }
void FormDocument::setColCntText(const Text& t) { colCnt_.setText(t); }
Board& FormDocument::board() { return board_; }
const Board& FormDocument::board() const { return board_; }

// The frame as the windowing system sees it now. The window's own frame geometry is cached at
// its last move or resize, and the window manager's extents may come after that without another
// one; the platform window reads them again after each configure notification. While the window
// manager is still building the frame, the frame may be smaller than the window: no frame yet.
FormPlacement::Frame FormPlacement::frame() const {
    const QWindow* handle = window_.windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return {FrameState::Building, {}};
    // Not yet inside a frame, the platform compares the window with the size it last asked for,
    // which the window manager may not have granted yet: that gives right and bottom margins only.
    if (m.left() == 0 && m.top() == 0) return {FrameState::None, {}};
    return {FrameState::Known, m};
}

int FormPlacement::top() const { return window_.geometry().top() - frame().margins.top(); }
int FormPlacement::left() const { return window_.geometry().left() - frame().margins.left(); }
int FormPlacement::height() const {
    const QMargins m = frame().margins;
    return window_.geometry().height() + m.top() + m.bottom();
}
int FormPlacement::width() const {
    const QMargins m = frame().margins;
    return window_.geometry().width() + m.left() + m.right();
}

bool FormPlacement::framed() const { return frame().state == FrameState::Known; }

bool FormPlacement::loneCoordinateWaits() const {
    return frame().state == FrameState::None && earlyTop_.has_value() != earlyLeft_.has_value();
}

// QWidget::move goes by the frame the widget cached at its last move or resize, which may be stale
// for the reason above; the client area's place is set instead, from the frame seen now.
void FormPlacement::moveTo(int left, int top) {
    const QMargins m = frame().margins;
    window_.setGeometry(QRect(QPoint(left + m.left(), top + m.top()), window_.size()));
}

void FormPlacement::keepEarly(std::optional<int>& slot, int value) {
    if (!framed()) slot = value;
}

// Before the frame, a position is set only once both coordinates are known: a move fixes both,
// and the window manager would no longer place the window along the one the file lacks.
void FormPlacement::setTop(int v) {
    keepEarly(earlyTop_, v);
    if (framed() || earlyLeft_) moveTo(earlyLeft_.value_or(left()), v);
}
void FormPlacement::setLeft(int v) {
    keepEarly(earlyLeft_, v);
    if (framed() || earlyTop_) moveTo(v, earlyTop_.value_or(top()));
}
void FormPlacement::setHeight(int v) {
    keepEarly(earlyHeight_, v);
    const QMargins m = frame().margins;
    window_.resize(window_.width(), v - m.top() - m.bottom());
}
void FormPlacement::setWidth(int v) {
    keepEarly(earlyWidth_, v);
    const QMargins m = frame().margins;
    window_.resize(v - m.left() - m.right(), window_.height());
}

void FormPlacement::frameMayBeKnown() {
    if (!frameArrived()) return;
    const QMargins m = frame().margins;
    const int left = earlyLeft_.value_or(this->left());
    const int top = earlyTop_.value_or(this->top());
    const int width = earlyWidth_ ? *earlyWidth_ - m.left() - m.right() : window_.width();
    const int height = earlyHeight_ ? *earlyHeight_ - m.top() - m.bottom() : window_.height();
    earlyTop_ = earlyLeft_ = earlyHeight_ = earlyWidth_ = std::nullopt;
    window_.setGeometry(QRect(left + m.left(), top + m.top(), width, height));
}

void FormPlacement::watchForFrame(int checksLeft) {
    if (!waitsForFrame() || checksLeft <= 0) return;
    QTimer::singleShot(kFrameCheckMs, &window_, [this, checksLeft] {
        frameMayBeKnown();
        watchForFrame(checksLeft - 1);
    });
}

void FormPlacement::applyLoneCoordinate() {
    if (!loneCoordinateWaits()) return;
    moveTo(earlyLeft_.value_or(left()), earlyTop_.value_or(top()));
    earlyTop_ = earlyLeft_ = std::nullopt;
}

std::optional<ScreenArea> FormPlacement::availableArea(int left, int top) const {
    const QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen) screen = window_.screen();
    if (!screen) return std::nullopt;
    const QRect r = screen->availableGeometry();
    return ScreenArea{r.left(), r.top(), r.width(), r.height()};
}

std::optional<std::string> FormFileUi::runDialog(bool save, const DialogSetup& setup) {
    ui::FileDialogRequest request;
    request.save = save;
    request.title = QString::fromUtf8(save ? texts::kSaveDialogTitle : texts::kOpenDialogTitle);
    request.filterName = QString::fromUtf8(texts::kFilterName);
    request.pattern = QString::fromUtf8(texts::kFilterPattern);
    request.defaultSuffix = QString::fromUtf8(texts::kDefaultSuffix);
    request.fileName = QFile::decodeName(QByteArray::fromStdString(setup.fileName));
    request.initialDir = QFile::decodeName(QByteArray::fromStdString(setup.initialDir));
    request.confirmOverwrite = save;
    const std::optional<QString> chosen = prompter_.fileDialog(request);
    if (!chosen) return std::nullopt;
    return QFile::encodeName(*chosen).toStdString();
}

std::optional<std::string> FormFileUi::runSaveDialog(const DialogSetup& setup) {
    return runDialog(true, setup);
}

std::optional<std::string> FormFileUi::runOpenDialog(const DialogSetup& setup) {
    return runDialog(false, setup);
}

void FormFileUi::showFileName(const std::string& name) {
    window_.setWindowTitle(QString::fromStdString(texts::kCaptionWithFile + name));
}

CloseAnswer FormFileUi::askToSave(SaveQuestion question) {
    const char* text =
        question == SaveQuestion::BeforeLoad ? texts::kSaveBeforeLoad : texts::kSaveBeforeClose;
    switch (prompter_.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kWarningCaption),
                                 QString::fromUtf8(text),
                                 {ui::BoxButton::Yes, ui::BoxButton::No, ui::BoxButton::Cancel})) {
    case ui::BoxButton::Yes: return CloseAnswer::Yes;
    case ui::BoxButton::No: return CloseAnswer::No;
    default: return CloseAnswer::Cancel;
    }
}

}  // namespace vekkura
