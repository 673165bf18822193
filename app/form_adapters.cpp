/*
 * Lets the file commands and the placement settings work on the real window through plain values.
 * The document part hands out the count fields and the board, and the dialog part translates
 * between byte-string file names and the prompter's QString ones. The placement part speaks of
 * outer bounds while Qt's resize takes the client area, so it subtracts the frame. Until a frame
 * exists it also keeps the wanted values, which are applied again once the margins can be
 * measured.
 */
#include "app/form_adapters.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/ui_texts.h"
#include "app/widgets/prompter.h"
#include "app/widgets/spin_edit.h"

namespace vekkura {

Text FormDocument::rowCntText() const { return rowCnt_.text(); }
Text FormDocument::colCntText() const { return colCnt_.text(); }
void FormDocument::setRowCntText(const Text& t) { rowCnt_.setText(t); }
void FormDocument::setColCntText(const Text& t) { colCnt_.setText(t); }
Board& FormDocument::board() { return board_; }
const Board& FormDocument::board() const { return board_; }

// Before the window manager has framed the window, the frame is the client area.
namespace {
// QRect's right() and bottom() lie one short of the true edge, but they do so on both rectangles,
// so the differences are still the frame's thickness.
QMargins frameMargins(const QWidget& w) {
    const QRect outer = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}
}  // namespace

int FormPlacement::top() const { return window_.frameGeometry().top(); }
int FormPlacement::left() const { return window_.frameGeometry().left(); }
int FormPlacement::height() const { return window_.frameGeometry().height(); }
int FormPlacement::width() const { return window_.frameGeometry().width(); }

bool FormPlacement::framed() const { return window_.frameGeometry() != window_.geometry(); }

// A value set after the frame is there already takes the margins into account, so it needs no
// second pass and is not kept.
void FormPlacement::keepEarly(std::optional<int>& slot, int value) {
    if (!framed()) slot = value;
}

// Before the frame, a position is set only once both coordinates are known: a move fixes both,
// and the window manager would no longer place the window along the one the file lacks.
void FormPlacement::setTop(int v) {
    keepEarly(earlyTop_, v);
    if (framed() || earlyLeft_) window_.move(earlyLeft_.value_or(left()), v);
}
// For example, before the frame setTop(40) alone only stores 40; a following setLeft(100) finds it
// and moves the window to (100, 40).
void FormPlacement::setLeft(int v) {
    keepEarly(earlyLeft_, v);
    if (framed() || earlyTop_) window_.move(v, earlyTop_.value_or(top()));
}
// The value is the outer height: with a frame of 30 above and 5 below, 500 leaves 465 for the
// client area. Before the frame the margins are 0 and the client area gets all 500, which
// frameMayBeKnown corrects later.
void FormPlacement::setHeight(int v) {
    keepEarly(earlyHeight_, v);
    const QMargins m = frameMargins(window_);
    window_.resize(window_.width(), v - m.top() - m.bottom());
}
void FormPlacement::setWidth(int v) {
    keepEarly(earlyWidth_, v);
    const QMargins m = frameMargins(window_);
    window_.resize(v - m.left() - m.right(), window_.height());
}

// Qt's move takes the frame's corner but resize the client size, so only the kept sizes lose the
// margins here. What was not kept stays as the window has it now. The slots are emptied so that a
// later call does not apply old values again.
void FormPlacement::frameMayBeKnown() {
    if (!frameArrived()) return;
    const QMargins m = frameMargins(window_);
    const int left = earlyLeft_.value_or(this->left());
    const int top = earlyTop_.value_or(this->top());
    const int width = earlyWidth_ ? *earlyWidth_ - m.left() - m.right() : window_.width();
    const int height = earlyHeight_ ? *earlyHeight_ - m.top() - m.bottom() : window_.height();
    earlyTop_ = earlyLeft_ = earlyHeight_ = earlyWidth_ = std::nullopt;
    window_.move(left, top);
    window_.resize(width, height);
}

// Stops waiting for the second coordinate and takes the missing one from where the window stands
// now. Kept sizes are left in their slots for frameMayBeKnown.
void FormPlacement::applyLoneCoordinate() {
    if (!loneCoordinateWaits()) return;
    window_.move(earlyLeft_.value_or(left()), earlyTop_.value_or(top()));
    earlyTop_ = earlyLeft_ = std::nullopt;
}

// A saved position may lie on no present screen, for instance after a monitor was unplugged; the
// window's own screen then serves instead.
std::optional<ScreenArea> FormPlacement::availableArea(int left, int top) const {
    const QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen) screen = window_.screen();
    if (!screen) return std::nullopt;
    const QRect r = screen->availableGeometry();
    return ScreenArea{r.left(), r.top(), r.width(), r.height()};
}

std::optional<std::string> FormFileUi::runDialog(bool save, const DialogSetup& setup) {
    ui::FileDialogSpec request;
    request.save = save;
    request.title = QString::fromUtf8(save ? texts::kSaveDialogTitle : texts::kOpenDialogTitle);
    request.filterName = QString::fromUtf8(texts::kFilterName);
    request.pattern = QString::fromUtf8(texts::kFilterPattern);
    request.defaultSuffix = QString::fromUtf8(texts::kDefaultSuffix);
    // File names travel as bytes in the file system's encoding: decoded for the dialog here,
    // encoded again for the caller below.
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

// An answer other than Yes or No counts as Cancel, so it cannot pass for a refusal to save.
CloseAnswer FormFileUi::askSaveBeforeClose() {
    switch (prompter_.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kWarningCaption),
                                 QString::fromUtf8(texts::kSaveBeforeClose),
                                 {ui::BoxButton::Yes, ui::BoxButton::No, ui::BoxButton::Cancel})) {
        case ui::BoxButton::Yes: return CloseAnswer::Yes;
        case ui::BoxButton::No: return CloseAnswer::No;
        default: return CloseAnswer::Cancel;
    }
}

}  // namespace vekkura
