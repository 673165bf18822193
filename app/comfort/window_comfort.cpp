/*
 * Adds zoom, quick save, printing, a key list and crash recovery to a window it only holds
 * references to. Shortcuts, menu entries and Ctrl+wheel lead to the same methods, so each behaves
 * alike however it is reached. started() must run once the grids have their design size, because
 * zooming is always worked out from the cell width and fonts it records. A zoom change resizes
 * both grids, swaps the tile that tile() hands out and then stores the percentage.
 */
#include "app/comfort/window_comfort.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QShortcut>
#include <QWheelEvent>

#include <cmath>

#include "app/comfort/keys_window.h"
#include "app/print/page_painter.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/context_menu.h"
#include "app/widgets/string_grid.h"
#include "app/window/error_report.h"
#include "core/cp932.h"
#include "files/file_commands.h"
#include "files/io/paths.h"
#include "files/settings/zoom_setting.h"
#include "puzzle/layout/zoom.h"

namespace vekkura {

namespace {

// The design's tile has a 12-point font at 100 %.
constexpr int kTilePoints = 12;

const QKeySequence kZoomInKey(Qt::CTRL | Qt::Key_Plus);
const QKeySequence kZoomOutKey(Qt::CTRL | Qt::Key_Minus);
const QKeySequence kZoomResetKey(Qt::CTRL | Qt::Key_0);
const QKeySequence kSaveKey(Qt::CTRL | Qt::Key_S);
const QKeySequence kPrintKey(Qt::CTRL | Qt::Key_P);
const QKeySequence kKeysKey(Qt::Key_F1);

}  // namespace

// The order of the members matters: w_ is declared before recovery_, so the document reference and
// both lambdas given to the keeper find w_ already built.
WindowComfort::WindowComfort(ComfortedWindow window, std::string recoveryFolder)
    : QObject(&window.window),
      w_(std::move(window)),
      recovery_(
          w_.document, [this] { return w_.board.state.mode == PuzzleMode::Answer; },
          [this](const QString& message) {
    w_.prompter.messageBox(ui::BoxIcon::Critical, QString::fromUtf8(texts::kRestoreCaption),
                           message, {ui::BoxButton::Ok});
          },
          std::move(recoveryFolder), this) {
    // Each shortcut runs its action inside guarded(), since Qt does not support exceptions leaving
    // a slot.
    auto key = [this](const QKeySequence& seq, void (WindowComfort::*action)()) {
        auto* s = new QShortcut(seq, &w_.window);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this,
                [this, action] { guarded(w_.prompter, [&] { (this->*action)(); }); });
    };
    key(kZoomInKey, &WindowComfort::zoomIn);
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), &WindowComfort::zoomIn);  // + unshifted
    key(kZoomOutKey, &WindowComfort::zoomOut);
    key(kZoomResetKey, &WindowComfort::zoomReset);
    key(kSaveKey, &WindowComfort::quickSave);
    key(kPrintKey, &WindowComfort::print);
    key(kKeysKey, &WindowComfort::showKeys);
    // Wheel events arrive at a scroll area's viewport, not at the grid itself, so the filter goes
    // there.
    for (ui::StringGrid* g : {&w_.GrdNum, &w_.GrdDsp}) g->viewport()->installEventFilter(this);
}

WindowComfort::~WindowComfort() = default;

// --- zoom ---

QFont WindowComfort::fittedFont(const QFont& design, int cell, int percent) {
    // At 100 % the design font comes back untouched, without the fitting below, so the grid looks
    // exactly as designed.
    if (clampZoom(percent) == kNoZoom) return design;
    QFont f = design;
    // Rounded to the nearest pixel and never below 1: a 13-pixel font at 150 % is 19.5, so the
    // search starts at 20.
    int px =
        std::max(1, static_cast<int>(std::lround(design.pixelSize() * clampZoom(percent) / 100.0)));
    // The grid draws its text 2 pixels in from the cell's top left corner.
    const int room = cell - 2;
    // Goes down one pixel at a time until "99", the widest text expected, fits the room in width
    // and its ascent fits in height. The metrics belong to one size and are built anew on each
    // pass.
    for (; px > 1; --px) {
        f.setPixelSize(px);
        const QFontMetrics m(f);
        if (m.horizontalAdvance(QStringLiteral("99")) <= room && m.ascent() <= room) break;
    }
    // Needed when the loop runs out: px is then 1, a size the loop never set on the font.
    f.setPixelSize(px);
    return f;
}

void WindowComfort::started() {
    // The time a puzzle typed in takes counts from the start, as a loaded one's from its load.
    w_.board.state.Time.start(0, false);
    // Taken before any zoom is applied. Read later, these would be zoomed values, and each further
    // zoom would multiply onto the last.
    baseCell_ = w_.GrdDsp.defaultColWidth();
    numFont_ = w_.GrdNum.font();
    dspFont_ = w_.GrdDsp.font();
    const int stored = readZoom(ProfileFile(w_.settingsPath()));
    if (stored != kNoZoom) {
        zoom_ = stored;
        applyZoom();
    }
}

void WindowComfort::setZoom(int percent) {
    const int z = clampZoom(percent);
    // baseCell_ is 0 until started() has run, and there is no cell size to scale before that. The
    // comparison uses the clamped value, so asking for 1000 when already at 400 changes and writes
    // nothing.
    if (z == zoom_ || baseCell_ == 0) return;
    zoom_ = z;
    applyZoom();
    // Written only now that the user changed it; a run that never zooms leaves the file alone.
    ProfileFile settings(w_.settingsPath());
    writeZoom(settings, zoom_);
}

void WindowComfort::zoomIn() { setZoom(zoomStep(zoom_, true)); }
void WindowComfort::zoomOut() { setZoom(zoomStep(zoom_, false)); }
void WindowComfort::zoomReset() { setZoom(kNoZoom); }

// Works from the recorded design values and not from the grids' present ones, so rounding does not
// add up over many steps and 100 % restores the design exactly.
void WindowComfort::applyZoom() {
    const int cell = zoomedCell(baseCell_, zoom_);
    w_.GrdNum.setFont(fittedFont(numFont_, cell, zoom_));
    w_.GrdDsp.setFont(fittedFont(dspFont_, cell, zoom_));
    for (ui::StringGrid* g : {&w_.GrdNum, &w_.GrdDsp}) {
        g->setDefaultColWidth(cell);
        g->setDefaultRowHeight(cell);
        // update() only schedules the repaint. It happens after this method returns, when the tile
        // for the new zoom is in place.
        g->viewport()->update();
    }
    // A tile of the cell's own size, so that the characters stay sharp: stretching the design's
    // 16 pixels four times over would blur them.
    zoomTile_.reset();
    // At 100 % zoomTile_ stays empty and tile() falls back to Image1. Otherwise the font scales
    // with the zoom: 12 points at 150 % become 18.
    if (zoom_ != kNoZoom) {
        zoomTile_.emplace();
        zoomTile_->setSize(cell, cell);
        zoomTile_->setTextColor(w_.Image1.textColor());
        zoomTile_->setFont(w_.Image1.designFamily(),
                           std::max(1, static_cast<int>(std::lround(kTilePoints * zoom_ / 100.0))));
    }
}

// The reference is good only until the next zoom change, which destroys the zoomed tile; fetch it
// again for each use.
ui::DrawingTile& WindowComfort::tile() { return zoomTile_ ? *zoomTile_ : w_.Image1; }

bool WindowComfort::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Returning false passes the event on, so a wheel turn without Ctrl still scrolls.
    if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
    const int dy = wheel->angleDelta().y();
    // A purely sideways turn has dy 0: it zooms nothing but is still swallowed.
    if (dy != 0) guarded(w_.prompter, [&] { dy > 0 ? zoomIn() : zoomOut(); });
    return true;  // Ctrl+wheel zooms and never scrolls
}

// --- files, print, keys ---

void WindowComfort::quickSave() {
    // The recovery file goes only when the save reports success; a cancelled or throwing save
    // leaves it. The vekkura:: is needed because the member of the same name hides the free
    // function.
    if (vekkura::quickSave(w_.document, w_.fileUi)) saved();
}

void WindowComfort::print() {
    ui::PrintRequest request = lastPrint_;
    const std::string& file = w_.board.state.CurFile;
    request.title =
        file.empty() ? QString::fromUtf8(texts::kCaption) : QString::fromStdString(namePart(file));
    std::unique_ptr<QPagedPaintDevice> device = w_.prompter.printDialog(request);
    // No device means no print, and the remembered choices stay as they were.
    if (!device) return;
    lastPrint_ = request;
    PageOptions options;
    options.paper = request.paper == ui::PrintRequest::B5 ? Paper::B5 : Paper::A4;
    options.kana = request.kana == ui::PrintRequest::TableKana ? PrintedKana::TableOnly
                   : request.kana == ui::PrintRequest::NoKana  ? PrintedKana::None
                                                               : PrintedKana::All;
    // A name that cannot be written in CP932 prints as an empty title instead of stopping the
    // print.
    if (!file.empty()) options.title = cp932::fromUtf8(namePart(file)).value_or(Text());
    const PageLayout page = layoutPage(w_.board, options);
    // Declared after device so that it is destroyed first; a painter must not outlive what it
    // paints on.
    QPainter painter;
    bool printed = painter.begin(device.get());
    if (printed) {
        paintPage(painter, page, QRectF(0, 0, device->width(), device->height()));
        // end() counts too, so success is claimed only when both begin() and end() succeed.
        printed = painter.end();
    }
    // A printer or file that took nothing is said, never passed over as printed.
    if (!printed)
        w_.prompter.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kCaption),
                               QString::fromUtf8(texts::kPrintFailed).arg(request.title),
                               {ui::BoxButton::Ok});
}

void WindowComfort::showKeys() {
    // The QPointer turns null if the window is deleted, and a new one is then made. Otherwise the
    // same window is shown again, and raise() brings it forward if it was covered.
    if (!keys_) keys_ = new KeysWindow(&w_.window);
    keys_->show();
    keys_->raise();
}

KeysWindow* WindowComfort::keysWindow() const { return keys_.data(); }

void WindowComfort::addWindowCommands(QMenu& m) {
    m.addSeparator();
    ui::addCommand(m, texts::kQuickSaveMenu, kSaveKey, this, &WindowComfort::quickSave);
    ui::addCommand(m, texts::kPrintMenu, kPrintKey, this, &WindowComfort::print);
    // The percentage and the enabled states below are fixed at this call, so the menu has to be
    // filled anew each time it opens.
    QMenu* zoom = m.addMenu(QString::fromUtf8(texts::kZoomMenu).arg(zoom_));
    ui::addCommand(*zoom, texts::kZoomInMenu, kZoomInKey, this, &WindowComfort::zoomIn)
        ->setEnabled(zoom_ < kMaxZoom);
    ui::addCommand(*zoom, texts::kZoomOutMenu, kZoomOutKey, this, &WindowComfort::zoomOut)
        ->setEnabled(zoom_ > kMinZoom);
    ui::addCommand(*zoom, texts::kZoomResetMenu, kZoomResetKey, this, &WindowComfort::zoomReset)
        ->setEnabled(zoom_ != kNoZoom);
    ui::addCommand(m, texts::kKeysMenu, kKeysKey, this, &WindowComfort::showKeys);
}

// --- recovery ---

std::optional<bool> WindowComfort::offerRecovery() {
    return vekkura::offerRecovery(w_.prompter, w_.document, w_.fileUi, recovery_.slot().folder());
}

}  // namespace vekkura
