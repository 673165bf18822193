// The 候補 window on a 999 x 999 puzzle with the built word list: its first open, and a click on
// the display grid and on the table while it is open, as the window runs them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include "app/aids/candidates_window.h"
#include "app/aids/solving_aids.h"
#include "app/aids/word_list.h"
#include "bench/window_support.h"

namespace vekkura::bench {
namespace {

const WordList& builtList() {
    static const WordList list = loadWordList({VEKKURA_DICTIONARY}, "");
    return list;
}

// In answer mode, the word list given to the aids (loading it is a figure of its own).
// runLength 0: no black square, so each run through a cell is 999 cells long and no word fits
// it; 5: runs of five kana, as many words fit as in a puzzle.
struct CandidatesForm : ShownForm {
    explicit CandidatesForm(int runLength) {
        fillNumbers(form, runLength);
        form.cmdAnsClick();
        form.aids().useWords(&builtList().words);
        QApplication::processEvents();
    }
    void open() {
        form.aids().showCandidates();
        QApplication::processEvents();
    }
};

// Shown and painted once, from nothing: a new window each time.
void openCandidates(benchmark::State& st, int runLength) {
    CandidatesForm f(runLength);
    for (auto _ : st) {
        f.open();
        st.PauseTiming();
        if (f.form.aids().candidates()->acrossWords->count() == 0 && runLength > 0)
            st.SkipWithError("no word fits");
        delete f.form.aids().candidates();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
void BM_CandidatesOpen999(benchmark::State& st) { openCandidates(st, 0); }
BENCHMARK(BM_CandidatesOpen999)->Iterations(20)->Unit(benchmark::kMillisecond);
void BM_CandidatesOpen999Runs5(benchmark::State& st) { openCandidates(st, 5); }
BENCHMARK(BM_CandidatesOpen999Runs5)->Iterations(20)->Unit(benchmark::kMillisecond);

// Clicks with the window open, as the window runs them: the grid's click signal, which runs the
// window's handler and the 候補 window's following of it (kClicks of them: the repaint between
// clicks is not timed). Display clicks are each on another number, and with runs of five in
// other runs; table clicks give the current cell's number another character, so that its runs'
// words and the numbers list change.
constexpr int kClicks = 200;

struct OpenCandidates : CandidatesForm {
    explicit OpenCandidates(int runLength) : CandidatesForm(runLength), runLength_(runLength) {
        open();
        controls.GrdDsp->texts().setCol(2);
        controls.GrdDsp->texts().setRow(2);
        emit controls.GrdDsp->clicked();
        QApplication::processEvents();
    }
    void clickDisplay() {
        col_ = (col_ + 7) % 20;
        if (runLength_ > 0 && col_ % (runLength_ + 1) == runLength_) ++col_;
        controls.GrdDsp->texts().setCol(col_);
        emit controls.GrdDsp->clicked();
    }
    void clickTable() {
        controls.GrdTbl->texts().setRow(row_ = (row_ + 1) % 15);
        emit controls.GrdTbl->clicked();
    }

private:
    int runLength_, col_ = 0, row_ = 0;
};

template <void (OpenCandidates::*click)()>
void clicks(benchmark::State& st, int runLength) {
    OpenCandidates f(runLength);
    for (auto _ : st) {
        (f.*click)();
        st.PauseTiming();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
void BM_CandidatesDisplayClick999(benchmark::State& st) {
    clicks<&OpenCandidates::clickDisplay>(st, 0);
}
BENCHMARK(BM_CandidatesDisplayClick999)->Iterations(kClicks)->Unit(benchmark::kMillisecond);
void BM_CandidatesDisplayClick999Runs5(benchmark::State& st) {
    clicks<&OpenCandidates::clickDisplay>(st, 5);
}
BENCHMARK(BM_CandidatesDisplayClick999Runs5)->Iterations(kClicks)->Unit(benchmark::kMillisecond);
void BM_CandidatesTableClick999Runs5(benchmark::State& st) {
    clicks<&OpenCandidates::clickTable>(st, 5);
}
BENCHMARK(BM_CandidatesTableClick999Runs5)->Iterations(kClicks)->Unit(benchmark::kMillisecond);

// The same display clicks with the repaints they cause timed too, with the 候補 window open and
// without it: what its lists' layout and paint add to a click.
void clicksAndRepaint(benchmark::State& st, bool withCandidates) {
    CandidatesForm f(5);
    if (withCandidates) f.open();
    int col = 0;
    for (auto _ : st) {
        col = (col + 7) % 20;
        if (col % 6 == 5) ++col;
        f.controls.GrdDsp->texts().setCol(col);
        emit f.controls.GrdDsp->clicked();
        QApplication::processEvents();
    }
}
void BM_Baseline_DisplayClickAndRepaint999Runs5(benchmark::State& st) { clicksAndRepaint(st, false); }
BENCHMARK(BM_Baseline_DisplayClickAndRepaint999Runs5)
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);
void BM_CandidatesDisplayClickAndRepaint999Runs5(benchmark::State& st) {
    clicksAndRepaint(st, true);
}
BENCHMARK(BM_CandidatesDisplayClickAndRepaint999Runs5)
    ->Iterations(kClicks)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
