#include "app/window/form1.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "puzzle/input/answer_check.h"
#include "puzzle/display/cell_look.h"
#include "puzzle/char_table.h"
#include "puzzle/display/dsp_text.h"
#include "puzzle/input/number_entry.h"
#include "app/window/error_report.h"
#include "app/window/form_adapters.h"
#include "app/comfort/notes_painting.h"
#include "app/comfort/window_comfort.h"
#include "app/aids/solving_aids.h"
#include "core/errors.h"
#include "files/settings/profile_file.h"
#include "puzzle/display/selection.h"
#include "puzzle/layout/table_layout.h"
#include "app/texts/ui_texts.h"
#include "puzzle/input/user_rows.h"
#include "app/widgets/picture_button.h"
#include "app/widgets/desktop/prompter.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"

namespace vekkura {

namespace {

const QColor kLime(0, 255, 0);
const QColor kAqua(0, 255, 255);
const QColor kFuchsia(255, 0, 255);
// Pencil letters: grey on white in the display, a pale fuchsia in the table.
const QColor kWhite(255, 255, 255);
const QColor kPencilled(255, 190, 255);
const QColor kPencilText(96, 96, 96);

}  // namespace

void TForm1::connectHandlers() {
    auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { guarded(prompter_, [&] { (this->*handler)(); }); });
    };
    on(RowCnt, &ui::SpinEdit::changed, &TForm1::RowCntChange);
    on(RowCnt, &ui::SpinEdit::exited, &TForm1::RowCntExit);
    on(ColCnt, &ui::SpinEdit::changed, &TForm1::ColCntChange);
    on(ColCnt, &ui::SpinEdit::exited, &TForm1::ColCntExit);
    on(cmdInp, &QPushButton::clicked, &TForm1::cmdInpClick);
    on(cmdAns, &QPushButton::clicked, &TForm1::cmdAnsClick);
    on(cmdSave, &QPushButton::clicked, &TForm1::cmdSaveClick);
    on(cmdLoad, &QPushButton::clicked, &TForm1::cmdLoadClick);
    on(cmdUpTbl, &QPushButton::clicked, &TForm1::cmdUpTblClick);
    on(cmdDownTbl, &QPushButton::clicked, &TForm1::cmdDownTblClick);
    on(cmdAddTbl, &QPushButton::clicked, &TForm1::cmdAddTblClick);
    on(cmdExit, &QPushButton::clicked, &TForm1::cmdExitClick);
    on(GrdDsp, &ui::StringGrid::clicked, &TForm1::GrdDspClick);
    // A click on the table with Shift held pencils the character in; without, it is the design's.
    auto* shift = new ShiftedClicks(GrdTbl);
    connect(GrdTbl, &ui::StringGrid::clicked, this, [this, shift] {
        if (shift->shifted()) aids_->pencilFromTable();
        else guarded(prompter_, [this] { GrdTblClick(); });
    });
    on(GrdTbl, &ui::StringGrid::doubleClicked, &TForm1::GrdTblDblClick);

    connect(GrdNum, &ui::StringGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers mods) {
        guarded(prompter_, [&] { GrdNumKeyDown(key, mods); });
    });
    GrdNum->setKeyPressFilter(
        [this](unsigned char& ch) { guarded(prompter_, [&] { GrdNumKeyPress(ch); }); });
    GrdDsp->setDrawCellHandler([this](int c, int r, const QRect& rect, QPainter& canvas) {
        guarded(prompter_, [&] { GrdDspDrawCell(c, r, rect, canvas); });
    });
    GrdTbl->setDrawCellHandler([this](int c, int r, const QRect& rect, QPainter& canvas) {
        guarded(prompter_, [&] { GrdTblDrawCell(c, r, rect, canvas); });
    });

    // The focus follows the table area, after its handlers: into the user grid when it opens, so
    // the user types at once, and back to the table (in input mode, the number grid) when it closes.
    connect(GrdTbl, &ui::StringGrid::doubleClicked, this, [this] {
        if (state.tableArea == TableArea::UserGrid) GrdUsr->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdAddTbl, &QPushButton::clicked, this, [this] {
        if (state.tableArea == TableArea::CharTable)
            (state.mode == PuzzleMode::Answer ? GrdTbl : GrdNum)->setFocus(Qt::OtherFocusReason);
    });
}

// Signals of controls being destroyed must reach no handler of a window already half gone.
void TForm1::disconnectHandlers() {
    for (QObject* child : children()) child->disconnect(this);
    GrdNum->setKeyPressFilter({});
    GrdNum->setDrawCellHandler({});
    GrdDsp->setDrawCellHandler({});
    GrdTbl->setDrawCellHandler({});
}

// --- start-up and closing ---

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;  // the window is never hidden again, so this is the start-up
    shown_ = true;
    guarded(prompter_, [this] { FormShow(); });
    placement_->watchForFrame();
    // The user starts with the row count, its text selected as when entered by Tab.
    RowCnt->setFocus(Qt::TabFocusReason);
    RowCnt->lineEdit()->selectAll();
}

void TForm1::FormShow() {
    state.Saved = true;
    readPlacement();

    const int n = cellSize(GrdTbl->width());
    for (ui::StringGrid* g : {GrdDsp, GrdNum, GrdTbl, GrdUsr}) {
        g->setDefaultColWidth(n);
        g->setDefaultRowHeight(n);
    }

    Image1.setSize(16, 16);
    Image1.setFont(QStringLiteral("ＭＳ ゴシック"), 12);

    fillCharTable(GrdTbl->texts());

    // No control of the window has the focus yet, so the order of the two switches does not matter.
    setPuzzleMode(PuzzleMode::Input);
    setTableArea(TableArea::CharTable);
    comfort_->started();
}

void TForm1::readPlacement() {
    const ProfileFile settings(settingsPath_);
    vekkura::readPlacement(*placement_, settings);
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool goesAhead = false;
    guarded(prompter_, [&] { goesAhead = FormClose(); });
    event->setAccepted(goesAhead);
}

bool TForm1::FormClose() {
    // A placement that cannot be written is reported, and the close goes on: the user can always quit.
    try {
        ProfileFile settings(settingsPath_);
        writePlacement(*placement_, settings);
    } catch (const AppError&) {
        reportCurrentError(prompter_);
    }
    const bool goesAhead = closePrompt(*document_, *fileUi_);
    if (goesAhead) comfort_->closing();
    return goesAhead;
}

void TForm1::cmdExitClick() { close(); }

// --- number entry and grid size ---

void TForm1::GrdNumKeyPress(unsigned char& ch) {
    state.Saved = false;
    if (!numberKeyPasses(ch)) ch = 0;
}

void TForm1::GrdNumKeyDown(int key, Qt::KeyboardModifiers) {
    state.Saved = false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) enterWalk(GrdNum->texts());
}

bool TForm1::applyCount(ui::SpinEdit* field, CountAxis axis) {
    return vekkura::applyCount(board_, axis, field->text(),
                               [field](const Text& t) { field->setText(t); });
}

void TForm1::RowCntChange() {
    state.Saved = false;
    applyCount(RowCnt, CountAxis::Rows);
}

void TForm1::ColCntChange() {
    state.Saved = false;
    applyCount(ColCnt, CountAxis::Cols);
}

// On an error the field shows the number grid's count again; the spin edit's change event applies it.
void TForm1::RowCntExit() {
    if (!applyCount(RowCnt, CountAxis::Rows))
        RowCnt->setText(std::to_string(GrdNum->texts().rowCount()));
}

void TForm1::ColCntExit() {
    if (!applyCount(ColCnt, CountAxis::Cols))
        ColCnt->setText(std::to_string(GrdNum->texts().colCount()));
}

// --- answer check and modes ---

void TForm1::cmdAnsClick() {
    const bool passed = checkNumbers(GrdNum->texts(), [this] {
        prompter_.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kWarningCaption),
                             QString::fromUtf8(texts::kBadNumbers), {ui::BoxButton::Yes});
    });
    if (!passed) return;
    // Leaving a count field on the way may still change the counts, so SelNum and the display
    // come after the switch. They cannot fail once the check has passed.
    setPuzzleMode(PuzzleMode::Answer);
    state.setSelNum(numberText(GrdNum->texts(), GrdDsp->texts().col(), GrdDsp->texts().row()));
    DspRefresh();
}

void TForm1::cmdInpClick() { setPuzzleMode(PuzzleMode::Input); }

namespace {

// One control of a switch: the flag the switch sets, and its value in each of the two states.
struct SwitchRow {
    QWidget* control;
    enum Flag { Visible, Enabled } flag;
    bool first, second;
};

// Rows apply in their order. Hiding or disabling the control with the focus hands the focus on
// to the next one in the tab order that can take it (and a count field's exit handler runs), so
// the order decides where the focus lands.
void applySwitch(std::initializer_list<SwitchRow> rows, bool second) {
    for (const SwitchRow& r : rows) {
        const bool on = second ? r.second : r.first;
        if (r.flag == SwitchRow::Visible) r.control->setVisible(on);
        else r.control->setEnabled(on);
    }
}

}  // namespace

void TForm1::setPuzzleMode(PuzzleMode mode) {
    const bool switched = mode != state.mode;
    state.mode = mode;
    using R = SwitchRow;
    applySwitch(
        {
            // control   flag        input  answer
            {cmdInp, R::Visible, false, true},
            {cmdAns, R::Visible, true, false},
            {RowCnt, R::Enabled, true, false},
            {ColCnt, R::Enabled, true, false},
            {GrdDsp, R::Visible, false, true},
            {GrdNum, R::Visible, true, false},
            {GrdTbl, R::Enabled, false, true},  // input mode: shown, but takes no click
        },
        mode == PuzzleMode::Answer);
    if (switched) comfort_->modeSwitched();
}

void TForm1::setTableArea(TableArea area) {
    state.tableArea = area;
    using R = SwitchRow;
    applySwitch(
        {
            // control      flag        table  user grid
            {cmdAddTbl, R::Visible, false, true},
            {cmdExit, R::Visible, true, false},
            {GrdUsr, R::Visible, false, true},
            {GrdTbl, R::Visible, true, false},
        },
        area == TableArea::UserGrid);
}

// --- selection, assignment, user rows ---

void TForm1::DspRefresh() { refreshDisplay(board_); }

void TForm1::GrdDspClick() { selectNumber(board_); }

void TForm1::GrdTblClick() {
    aids_->asStep([&] { assignCharacter(board_); });
}

void TForm1::GrdTblDblClick() {
    state.Saved = false;
    setTableArea(TableArea::UserGrid);
}

void TForm1::cmdAddTblClick() {
    state.Saved = false;
    copyUserRows(GrdUsr->texts(), GrdTbl->texts());
    setTableArea(TableArea::CharTable);
}

// --- cell drawing ---

namespace {
const QColor& colourOf(CellPaint paint) {
    switch (paint) {
    case CellPaint::Lime: return kLime;
    case CellPaint::Aqua: return kAqua;
    case CellPaint::Pencil: return kWhite;
    case CellPaint::Pencilled: return kPencilled;
    default: return kFuchsia;
    }
}
}  // namespace

void TForm1::GrdDspDrawCell(int col, int row, const QRect& rect, QPainter& canvas) {
    paintThroughTile(displayCellLookWithPencil(GrdNum->texts(), state, col, row), rect, canvas);
    paintNotes(col, row, rect, canvas);
}

void TForm1::GrdTblDrawCell(int col, int row, const QRect& rect, QPainter& canvas) {
    paintThroughTile(tableCellLookWithPencil(GrdTbl->texts(), state, col, row), rect, canvas);
}

// Every painted cell goes through the one tile: colour and text on it, then the tile into the
// cell. At a zoom the tile is one of the cell's size.
void TForm1::paintThroughTile(const CellLook& look, const QRect& rect, QPainter& canvas) {
    if (look.paint == CellPaint::Grid) return;
    ui::DrawingTile& tile = comfort_->tile();
    tile.setBrushColor(colourOf(look.paint));
    if (look.pencil) {
        const QColor text = tile.textColor();
        tile.setTextColor(kPencilText);
        tile.textOut(look.text);
        tile.setTextColor(text);
    } else {
        tile.textOut(look.text);
    }
    tile.stretchDraw(canvas, rect);
}

void TForm1::paintNotes(int col, int row, const QRect& rect, QPainter& canvas) {
    const std::uint8_t sides = aids_->framesShown() ? aids_->frames().sides(col, row) : 0;
    vekkura::paintNotes(canvas, rect, state.Keyword.letterAt({col, row}), sides, GrdDsp->font());
}

// --- layout and table scrolling ---

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    guarded(prompter_, [this] { FormResize(); });
    placement_->frameMayBeKnown();
}

// The frame of a new window is known by its first paint at the latest, where no move or resize
// event need come; the stored bounds are applied again from the event loop, not inside the paint.
bool TForm1::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::Paint &&
        (placement_->frameArrived() || placement_->loneCoordinateWaits()))
        QMetaObject::invokeMethod(
            this,
            [this] {
            placement_->frameMayBeKnown();
            placement_->applyLoneCoordinate();
            },
            Qt::QueuedConnection);
    return handled;
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    placement_->frameMayBeKnown();
}

void TForm1::FormResize() {
    const LayoutInputs in{
        GrdUsr->y(),         GrdUsr->defaultRowHeight(), GrdTbl->y(), GrdTbl->defaultRowHeight(),
        GrdDsp->x(),         GrdDsp->defaultColWidth(),  GrdNum->x(), cmdDownTbl->height(),
        cmdAddTbl->height(), cmdExit->height()};
    const Layout l = layoutFor(in, width(), height());
    setMinimumSize(minClientWidth(in), minClientHeight(in));
    if (l.clientWidth != width() || l.clientHeight != height())
        resize(l.clientWidth, l.clientHeight);

    GrdNum->resize(l.gridWidth, l.gridHeight);
    GrdDsp->resize(l.gridWidth, l.gridHeight);
    cmdAddTbl->move(cmdAddTbl->x(), l.addTop);
    cmdExit->move(cmdExit->x(), l.exitTop);
    cmdDownTbl->move(cmdDownTbl->x(), l.downTop);
    GrdTbl->resize(GrdTbl->width(), l.tableHeight);
    GrdUsr->resize(GrdUsr->width(), l.tableHeight);

    const int pitch = GrdTbl->defaultRowHeight() + 1;
    GrdTbl->setTopRow(fittedTopRow(GrdTbl->height(), pitch, kTblRows, GrdTbl->topRow()));
    GrdUsr->setTopRow(fittedTopRow(GrdUsr->height(), pitch, kUsrRows, GrdUsr->topRow()));
}

void TForm1::cmdUpTblClick() {
    const int pitch = GrdTbl->defaultRowHeight() + 1;
    GrdTbl->setTopRow(pageUpTopRow(GrdTbl->height(), pitch, GrdTbl->topRow()));
    GrdUsr->setTopRow(pageUpTopRow(GrdUsr->height(), pitch, GrdUsr->topRow()));
}

void TForm1::cmdDownTblClick() {
    const int pitch = GrdTbl->defaultRowHeight() + 1;
    GrdTbl->setTopRow(pageDownTopRow(GrdTbl->height(), pitch, kTblRows, GrdTbl->topRow()));
    GrdUsr->setTopRow(pageDownTopRow(GrdUsr->height(), pitch, kUsrRows, GrdUsr->topRow()));
}

// --- files ---

bool TForm1::FileSave() {
    const bool saved = vekkura::FileSave(*document_, *fileUi_);
    if (saved) comfort_->saved();
    return saved;
}

PuzzleDocument* TForm1::document() { return document_.get(); }

void TForm1::cmdSaveClick() { FileSave(); }

void TForm1::cmdLoadClick() {
    const Snapshot before = snapshotOf(state);
    const std::string fileBefore = state.CurFile;
    try {
        loadCommand(*document_, *fileUi_);
    } catch (...) {
        aids_->afterLoad(before, fileBefore);
        throw;
    }
    aids_->afterLoad(before, fileBefore);
}

bool TForm1::offerRecovery() {
    bool restored = false;
    guarded(prompter_, [&] {
        const Snapshot before = snapshotOf(state);
        const std::string fileBefore = state.CurFile;
        const std::optional<bool> answerMode = comfort_->offerRecovery();
        if (!answerMode) return;
        restored = true;
        aids_->afterLoad(before, fileBefore);
        aids_->history().clear();
        if (*answerMode) cmdAnsClick();
    });
    return restored;
}

void TForm1::openFile(const std::string& path) {
    guarded(prompter_, [&] {
        aids_->history().clear();
        loadFile(*document_, *fileUi_, path);
    });
}

}  // namespace vekkura
