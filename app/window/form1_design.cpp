// The window's design: every control with its place, size, caption, font and tab order; what the
// window's collaborators are given of it; and how it fits the desktop beyond its design.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "app/aids/import_window.h"
#include "app/aids/solving_aids.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/desktop/fonts.h"
#include "app/widgets/picture_button.h"
#include "app/widgets/desktop/screen_fit.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"
#include "app/window/desktop_fit.h"
#include "app/window/form1.h"
#include "app/window/form_adapters.h"
#include "app/comfort/window_comfort.h"
#include "files/recovery.h"
#include "files/settings/profile_file.h"

namespace vekkura {
namespace {

// The window's fonts by their character height in pixels, so that its cells and captions keep
// their sizes at any font resolution.
QFont pixelFont(const char* family, int pixels) {
    return ui::designFont(QString::fromUtf8(family), pixels);
}

// The window's client area before any stored placement.
constexpr int kDefaultClientWidth = 361;
constexpr int kDefaultClientHeight = 313;

}  // namespace

FormControls::FormControls(QWidget* window)
    : Label1(new QLabel(window)),
      Label2(new QLabel(window)),
      RowCnt(new ui::SpinEdit(window)),
      ColCnt(new ui::SpinEdit(window)),
      GrdNum(new ui::StringGrid(window)),
      GrdDsp(new ui::StringGrid(window)),
      cmdInp(new QPushButton(window)),
      cmdAns(new QPushButton(window)),
      cmdSave(new QPushButton(window)),
      cmdLoad(new QPushButton(window)),
      cmdUpTbl(new QPushButton(window)),
      GrdTbl(new ui::StringGrid(window)),
      GrdUsr(new ui::StringGrid(window)),
      cmdDownTbl(new QPushButton(window)),
      cmdAddTbl(new QPushButton(window)),
      cmdExit(new ui::PictureButton(window)) {}

TForm1::TForm1(ui::Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      FormControls(this),
      prompter_(prompter),
      board_{GrdNum->texts(), GrdDsp->texts(), GrdTbl->texts(), GrdUsr->texts(), state},
      document_(std::make_unique<FormDocument>(*RowCnt, *ColCnt, board_)),
      placement_(std::make_unique<FormPlacement>(*this)),
      fileUi_(std::make_unique<FormFileUi>(*this, prompter)),
      settingsPath_(settingsFilePath()) {
    createControls();
    setTabOrder();
    connectHandlers();
    comfort_ = new WindowComfort({*this, board_, *GrdNum, *GrdDsp, Image1, *document_, *fileUi_,
                                  prompter_, [this] { return settingsPath_; }},
                                 recoveryFolder());
    const auto windowCommands = [this](QMenu& m) { comfort_->addWindowCommands(m); };
    aids_ = new SolvingAids(
        {*this, board_, *GrdDsp, *GrdTbl, prompter_, [this] { GrdDspClick(); }, settingsPath_,
         windowCommands});
    new PictureImport({*this, *GrdNum, *cmdAns, *document_, windowCommands}, prompter_);
    fitToDesktop();
}

TForm1::~TForm1() { disconnectHandlers(); }

void TForm1::createControls() {
    setWindowTitle(QString::fromUtf8(texts::kCaption));
    setFont(pixelFont("System", 13));
    resize(kDefaultClientWidth, kDefaultClientHeight);

    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(left, top, width, height);
    };
    auto caption = [](QPushButton* b, const char* text) { b->setText(QString::fromUtf8(text)); };

    for (QLabel* l : {Label1, Label2}) {
        l->setFont(pixelFont("ＭＳ 明朝", 16));
        l->setStyleSheet(QStringLiteral("color: black"));
    }
    Label1->setText(QStringLiteral("縦"));
    Label2->setText(QStringLiteral("横"));
    place(Label1, 8, 8, 16, 16);
    place(Label2, 8, 32, 16, 16);

    for (ui::SpinEdit* s : {RowCnt, ColCnt}) {
        s->setRange(kMinCount, kMaxCount);
        s->setValue(10);
    }
    place(RowCnt, 35, 5, 45, 22);
    place(ColCnt, 35, 29, 45, 22);

    for (ui::StringGrid* g : {GrdNum, GrdDsp, GrdTbl, GrdUsr}) {
        g->setDefaultColWidth(16);
        g->setDefaultRowHeight(16);
    }
    for (ui::StringGrid* g : {GrdNum, GrdDsp}) {
        g->texts().setColCount(10);
        g->texts().setRowCount(10);
        g->setScrollBarsShown(true);
    }
    GrdNum->setFont(pixelFont("System", 13));
    GrdNum->setEditable(true);
    GrdNum->setRangeSelect(true);
    place(GrdNum, 90, 0, 243, 280);
    GrdDsp->setFont(pixelFont("ＭＳ 明朝", 13));
    place(GrdDsp, 90, 0, 211, 229);
    GrdDsp->hide();

    caption(cmdInp, "入力");
    place(cmdInp, 0, 56, 89, 25);
    caption(cmdAns, "解答");
    cmdAns->setFont(pixelFont("Terminal", 13));
    place(cmdAns, 0, 57, 89, 25);
    caption(cmdSave, "保存");
    place(cmdSave, 0, 88, 41, 25);
    caption(cmdLoad, "読込");
    place(cmdLoad, 48, 88, 41, 25);
    caption(cmdUpTbl, "▲");
    place(cmdUpTbl, 0, 120, 89, 17);

    GrdTbl->texts().setColCount(kTblCols);
    GrdTbl->texts().setRowCount(kTblRows);
    GrdTbl->setScrollBarsShown(false);
    place(GrdTbl, 1, 136, 86, 105);

    GrdUsr->texts().setColCount(kUsrCols);
    GrdUsr->texts().setRowCount(kUsrRows);
    GrdUsr->setFont(pixelFont("ＭＳ ゴシック", 11));
    GrdUsr->setEditable(true);
    GrdUsr->setRangeSelect(true);
    GrdUsr->setScrollBarsShown(false);
    GrdUsr->setDefaultColWidth(23);
    place(GrdUsr, 1, 136, 86, 64);

    caption(cmdDownTbl, "▼");
    place(cmdDownTbl, 0, 240, 89, 17);
    caption(cmdAddTbl, "入力終了");
    place(cmdAddTbl, 0, 264, 89, 25);
    caption(cmdExit, "Ｅｘｉｔ");
    cmdExit->setGlyph(QImage(QStringLiteral(":/exit_glyph.png")));
    place(cmdExit, 0, 288, 89, 25);
}

void TForm1::setTabOrder() {
    const QList<QWidget*> order{RowCnt,  ColCnt,  GrdNum,     GrdDsp, cmdInp,    cmdAns, cmdUpTbl,
                                cmdSave, cmdLoad, cmdDownTbl, GrdTbl, cmdAddTbl, GrdUsr, cmdExit};
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    // An in-place editor follows its grid, so that Tab from it goes on to the grid's successor.
    for (ui::StringGrid* g : {GrdNum, GrdUsr}) QWidget::setTabOrder(g, g->cellEditor());
}

void TForm1::fitToDesktop() {
    useLightPalette(*this, Image1);
    takeNoInputMethod(*this,
                      {GrdNum, GrdNum->cellEditor(), RowCnt->lineEdit(), ColCnt->lineEdit()});
    // The user grid keeps the input method: katakana and symbols are typed there.

    Label1->setBuddy(RowCnt);
    Label2->setBuddy(ColCnt);
    nameControls({
        {RowCnt, texts::kNameRowCnt},
        {RowCnt->lineEdit(), texts::kNameRowCnt},
        {ColCnt, texts::kNameColCnt},
        {ColCnt->lineEdit(), texts::kNameColCnt},
        {GrdNum, texts::kNameGrdNum},
        {GrdDsp, texts::kNameGrdDsp},
        {GrdTbl, texts::kNameGrdTbl},
        {GrdUsr, texts::kNameGrdUsr},
        // The in-place editors have the focus while the user types: they carry their grid's name.
        {GrdNum->cellEditor(), texts::kNameGrdNum},
        {GrdUsr->cellEditor(), texts::kNameGrdUsr},
    });
    GrdDsp->setAccessibleCellHandler(
        [this](int c, int r) { return displayCellSaid(board_, c, r); });
    GrdTbl->setAccessibleCellHandler([this](int c, int r) { return tableCellSaid(board_, c, r); });

    const auto up = [this] { cmdUpTblClick(); };
    const auto down = [this] { cmdDownTblClick(); };
    pageByWheel(*this, {GrdTbl->viewport(), GrdUsr->viewport()}, up, down);
    // A sizeable window: on a screen smaller than its default size it is made smaller, as the
    // user could drag it, and the resize layout places the grids and the lower buttons.
    ui::keepWithinScreen(*this);
    giveToolTips();
}

// Tooltips name what the buttons do and their keys; the design itself (places, captions, fonts,
// tab order) stays as it is.
void TForm1::giveToolTips() {
    const std::pair<QWidget*, const char*> tips[] = {
        {cmdInp, texts::kTipInp},       {cmdAns, texts::kTipAns},         {cmdSave, texts::kTipSave},
        {cmdLoad, texts::kTipLoad},     {cmdUpTbl, texts::kTipUpTbl},     {cmdDownTbl, texts::kTipDownTbl},
        {cmdAddTbl, texts::kTipAddTbl}, {cmdExit, texts::kTipExit},
    };
    for (const auto& [control, tip] : tips) control->setToolTip(QString::fromUtf8(tip));
}

}  // namespace vekkura
