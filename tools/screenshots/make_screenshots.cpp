// Draws the README's pictures of the window: input mode with a small puzzle typed in, answer
// mode with part of it solved, the 候補 window beside it, pencil letters and the keyword's cells,
// the page 印刷… prints, and a picture imported with its cells to check. Run by
// scripts/screenshots.sh under Xvfb.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

#include "core/cp932.h"
#include "app/aids/candidates_window.h"
#include "app/window/form_controls.h"
#include "app/commands/import_command.h"
#include "app/aids/import_window.h"
#include "app/aids/solving_aids.h"
#include "app/aids/word_list.h"
#include "app/print/page_painter.h"
#include "app/comfort/window_comfort.h"
#include "core/errors.h"
#include "puzzle/layout/page_layout.h"
#include "app/widgets/desktop/fonts.h"
#include "app/widgets/desktop/prompter.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"

namespace {

// A small puzzle, row by row; 0 is a black square.
constexpr int kRows = 8, kCols = 8;
constexpr int kPuzzle[kRows][kCols] = {
    {1, 2, 3, 0, 4, 5, 6, 7},       {8, 0, 9, 10, 11, 0, 12, 0},    {13, 14, 0, 15, 0, 16, 17, 18},
    {0, 19, 20, 21, 22, 23, 0, 2},  {24, 25, 0, 26, 0, 27, 28, 9},  {3, 0, 29, 30, 31, 0, 32, 0},
    {33, 34, 35, 0, 1, 36, 37, 38}, {14, 0, 39, 40, 41, 0, 42, 43},
};

void typePuzzle(vekkura::TForm1& form) {
    const vekkura::FormControls& controls = vekkura::controlsOf(form);
    controls.RowCnt->setText(std::to_string(kRows));
    controls.ColCnt->setText(std::to_string(kCols));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (kPuzzle[r][c])
                controls.GrdNum->texts().setCell(c, r, std::to_string(kPuzzle[r][c]));
}

// Gives number n the table character at (col, row), as a click there would.
void assign(vekkura::TForm1& form, int numberCol, int numberRow, int tableCol, int tableRow) {
    const vekkura::FormControls& controls = vekkura::controlsOf(form);
    controls.GrdDsp->texts().setCol(numberCol);
    controls.GrdDsp->texts().setRow(numberRow);
    controls.GrdTbl->texts().setCol(tableCol);
    controls.GrdTbl->texts().setRow(tableRow);
    form.GrdTblClick();
}

bool save(QWidget& w, const QString& path) {
    QApplication::processEvents();
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Answers the import's file dialog with one picture, and every question with its first button.
class PicturePrompter : public vekkura::ui::Prompter {
public:
    explicit PicturePrompter(QString picture) : picture_(std::move(picture)) {}
    vekkura::ui::BoxButton messageBox(vekkura::ui::BoxIcon, const QString&, const QString&,
                                      const QList<vekkura::ui::BoxButton>& buttons) override {
        return buttons.front();
    }
    std::optional<QString> fileDialog(const vekkura::ui::FileDialogRequest&) override {
        return picture_;
    }

private:
    QString picture_;
};

// The photo, the window after 画像から読み込む… and the list of cells to check, side by side.
bool importShot(const QString& picture, const QString& path) {
    PicturePrompter prompter(picture);
    vekkura::TForm1 form(prompter);
    form.setSettingsPath("/nonexistent/Vekkura.INI");
    form.show();
    form.resize(361, 313);
    form.findChild<vekkura::PictureImport*>()->run();
    vekkura::UnsureCellsWindow* unsure = form.findChild<vekkura::PictureImport*>()->unsureCells();
    QApplication::processEvents();
    const QImage photo = QImage(picture).scaledToHeight(form.height(), Qt::SmoothTransformation);
    const QPixmap window = form.grab();
    const QPixmap list = unsure ? unsure->grab() : QPixmap();
    QImage all(photo.width() + window.width() + list.width() + 16,
               std::max(photo.height(), window.height()), QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter p(&all);
    p.drawImage(0, 0, photo);
    p.drawPixmap(photo.width() + 8, 0, window);
    p.drawPixmap(photo.width() + window.width() + 16, 0, list);
    p.end();
    form.state.Saved = true;
    const bool ok = unsure && all.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The page 印刷… puts on A4, as a picture of 3 pixels a millimetre, cut to the part with the puzzle.
bool printedPage(vekkura::TForm1& form, const QString& path) {
    constexpr double kPixelsPerMm = 3;
    vekkura::PageOptions options;
    options.title = vekkura::cp932::lit("週刊ナンクロ 12 月号");
    const vekkura::PageLayout page = vekkura::layoutPage(form.board(), options);
    QImage image(int(page.size.width * kPixelsPerMm), int(page.size.height * kPixelsPerMm),
                 QImage::Format_RGB32);
    QPainter p(&image);
    vekkura::paintPage(p, page, QRectF(image.rect()));
    p.end();
    double bottom = 0;
    for (const vekkura::PageItem& i : page.items) bottom = std::max(bottom, i.box.y + i.box.h);
    const QImage cut = image.copy(0, 0, image.width(), int((bottom + vekkura::kPageMargin) * kPixelsPerMm));
    const bool ok = cut.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Pencil letters beside the real ones and the keyword's letters, at 150 %, where the letters
// show in their corners; the zoom back at 100 % after.
bool pencilShot(vekkura::TForm1& form, const vekkura::FormControls& controls, const QString& path) {
    controls.GrdDsp->texts().setCol(4);
    controls.GrdDsp->texts().setRow(1);  // 11
    form.GrdDspClick();
    form.aids().pencilAt(0, 8);  // ハ
    controls.GrdDsp->texts().setCol(0);
    controls.GrdDsp->texts().setRow(1);  // 8
    form.GrdDspClick();
    form.aids().pencilAt(3, 0);  // エ
    form.aids().markKeyword(0, {2, 0});
    form.aids().markKeyword(1, {4, 1});
    form.aids().markKeyword(2, {1, 2});
    // At 150 %, where the keyword's letters show in their corners.
    try {
        form.comfort().setZoom(150);
    } catch (const vekkura::AppError&) {
        // the zoom is kept in a settings file this tool does not have
    }
    form.resize(361, 360);
    controls.GrdDsp->setFocus();
    const bool ok = save(form, path);
    try {
        form.comfort().setZoom(100);
    } catch (const vekkura::AppError&) {
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    vekkura::ui::installFontSubstitutions();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    vekkura::ui::QtPrompter prompter;
    // The built word list, wherever this program lies; it outlives the window that uses it.
    const vekkura::WordList words = vekkura::loadWordList({VEKKURA_DICTIONARY}, "");
    vekkura::TForm1 form(prompter);
    form.setSettingsPath("/nonexistent/Vekkura.INI");
    form.aids().useWords(words.usable(), words.notes);
    form.show();
    form.resize(361, 313);
    const vekkura::FormControls& controls = vekkura::controlsOf(form);
    typePuzzle(form);
    controls.GrdNum->setFocus();
    bool ok = save(form, out.filePath(QStringLiteral("input-mode.png")));

    form.cmdAnsClick();
    assign(form, 0, 0, 0, 0);   // 1 ア
    assign(form, 1, 0, 1, 0);   // 2 イ
    assign(form, 2, 0, 2, 3);   // 3 ス
    assign(form, 4, 0, 0, 1);   // 4 カ
    assign(form, 1, 2, 2, 13);  // 14 ル
    controls.GrdDsp->texts().setCol(2);
    controls.GrdDsp->texts().setRow(0);
    form.GrdDspClick();  // 3 selected
    controls.GrdDsp->setFocus();
    ok = save(form, out.filePath(QStringLiteral("answer-mode.png"))) && ok;

    // The 候補 window on the same cell, with the built word list.
    form.aids().showCandidates();
    vekkura::CandidatesWindow* candidates = form.aids().candidates();
    if (candidates) {
        candidates->move(form.frameGeometry().topRight() + QPoint(8, 0));
        // Every hint at once; they are found beside the window, within half a minute at most.
        QEventLoop hinted;
        QObject::connect(candidates, &vekkura::CandidatesWindow::aidEnded, &hinted,
                         &QEventLoop::quit);
        QTimer::singleShot(30000, &hinted, &QEventLoop::quit);
        candidates->allHintsButton->click();
        if (candidates->runner().busy()) hinted.exec();
    }
    ok = candidates && save(*candidates, out.filePath(QStringLiteral("candidates.png"))) && ok;
    if (candidates) candidates->hide();

    ok = pencilShot(form, controls, out.filePath(QStringLiteral("pencil.png"))) && ok;
    ok = printedPage(form, out.filePath(QStringLiteral("printed-page.png"))) && ok;
    form.state.Saved = true;

    vekkura::useImportHelper(QStringLiteral(VEKKURA_IMPORT_HELPER));
    ok =
        importShot(QStringLiteral(VEKKURA_PHOTO), out.filePath(QStringLiteral("import.png"))) && ok;
    return ok ? 0 : 1;
}
