// A repaint of the visible display grid of a full 999 x 999 puzzle, beside a plain table view;
// the window's handlers; the string grid's writes and counts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>
#include <string>

#include "app/widgets/string_grid.h"
#include "bench/window_support.h"

namespace vekkura::bench {
namespace {

void BM_Baseline_PlainTableViewRepaint(benchmark::State& st) {
    QStandardItemModel model(40, 40);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c) model.setItem(r, c, new QStandardItem(QString::number(r + c)));
    QTableView view;
    view.setModel(&model);
    view.horizontalHeader()->hide();
    view.verticalHeader()->hide();
    view.horizontalHeader()->setDefaultSectionSize(17);
    view.verticalHeader()->setDefaultSectionSize(17);
    view.resize(710, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : st) view.viewport()->repaint();
}
BENCHMARK(BM_Baseline_PlainTableViewRepaint)->Unit(benchmark::kMillisecond);

void BM_DisplayGridRepaint(benchmark::State& st) {
    ShownForm shown;
    fillNumbers(shown.form);
    shown.form.cmdAnsClick();
    TForm1& f = shown.form;
    const FormControls& controls = shown.controls;
    f.state.NumTbl.set(5, "\x83\x41");  // ア: some cells aqua
    controls.GrdDsp->texts().setCol(3);
    controls.GrdDsp->texts().setRow(3);
    f.GrdDspClick();  // and some lime
    QApplication::processEvents();
    for (auto _ : st) controls.GrdDsp->viewport()->repaint();
    st.counters["visible_cells"] =
        static_cast<double>((controls.GrdDsp->viewport()->width() / 17 + 1) *
                            (controls.GrdDsp->viewport()->height() / 17 + 1));
}
BENCHMARK(BM_DisplayGridRepaint)->Unit(benchmark::kMillisecond);

// 解答, a table click and a display click as the window runs them, its grids' repaint bookkeeping
// included. The repaint between clicks is not timed; a fixed count of clicks keeps it from making
// a run take minutes when the click itself is quick.
constexpr int kClicks = 200;

// After 入力 and one number typed again, so that the display is rebuilt whole.
void BM_WindowAnswerClick(benchmark::State& st) {
    ShownForm shown;
    fillNumbers(shown.form);
    TextGrid& num = shown.controls.GrdNum->texts();
    const Text typed(num.cell(0, 0));
    for (auto _ : st) {
        shown.form.cmdAnsClick();
        st.PauseTiming();
        shown.form.cmdInpClick();
        num.setCell(0, 0, typed);
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_WindowAnswerClick)->Iterations(kClicks)->Unit(benchmark::kMillisecond);

void BM_WindowTableClick(benchmark::State& st) {
    ShownForm shown;
    fillNumbers(shown.form);
    shown.form.cmdAnsClick();
    shown.controls.GrdDsp->texts().setCol(500);
    shown.controls.GrdDsp->texts().setRow(500);
    int row = 0;
    for (auto _ : st) {
        shown.controls.GrdTbl->texts().setRow(row = (row + 1) % 15);
        shown.form.GrdTblClick();
        st.PauseTiming();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_WindowTableClick)->Iterations(kClicks)->Unit(benchmark::kMillisecond);

// A string grid on its own: every cell of 999 x 999 rewritten and the one repaint signal that
// follows; and its counts grown to 32767 and back, as a count field may apply while typed in.
void BM_GridRewrite999(benchmark::State& st) {
    QWidget host;
    ui::StringGrid grid(&host);
    grid.setGeometry(0, 0, 243, 280);
    grid.texts().setColCount(kSide);
    grid.texts().setRowCount(kSide);
    host.show();
    QApplication::processEvents();
    int pass = 0;
    for (auto _ : st) {
        const std::string text = std::to_string(++pass % 99 + 1);
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r) grid.texts().setCell(c, r, text);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridRewrite999)->Unit(benchmark::kMillisecond);

void BM_GridCountsTo32767AndBack(benchmark::State& st) {
    QWidget host;
    ui::StringGrid grid(&host);
    grid.setGeometry(0, 0, 243, 280);
    grid.setScrollBarsShown(true);
    host.show();
    QApplication::processEvents();
    for (auto _ : st) {
        grid.texts().setColCount(32767);
        grid.texts().setRowCount(32767);
        QApplication::processEvents();
        grid.texts().setColCount(5);
        grid.texts().setRowCount(5);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_GridCountsTo32767AndBack)->Unit(benchmark::kMillisecond);

// Clicks on cells in view, as the mouse gives them (each holds another number): the move of the
// current cell and the handler.
void BM_WindowDisplayClick(benchmark::State& st) {
    ShownForm shown;
    fillNumbers(shown.form);
    shown.form.cmdAnsClick();
    int col = 0;
    for (auto _ : st) {
        shown.controls.GrdDsp->texts().setCol(col = (col + 7) % 20);
        shown.form.GrdDspClick();
        st.PauseTiming();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_WindowDisplayClick)->Iterations(kClicks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
