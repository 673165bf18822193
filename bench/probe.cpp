// Measurements that need a process of their own, run by the benchmark program:
//   probe startup vekkura|baseline T0   nanoseconds from T0 (CLOCK_MONOTONIC, taken by the parent
//                                       before starting this process) to the first painted window
//   probe memory bare                   resident KiB of a bare shown window of the same Qt
//   probe memory form                   resident KiB in all of the window at its design counts
//   probe memory counts                 resident KiB in all with the grids at 32767 x 32767
//   probe memory words                  resident KiB in all of the window once the word list is loaded
//   probe memory load FILE              resident KiB in all after loading FILE into the window
//   probe memory answer FILE            the same in answer mode, with the word list loaded
//   probe memory candidates FILE        the same with the 候補 window open, after clicks on the
//                                       display grid and the table
//   probe userwords DICTIONARY LINES    KiB that adding LINES lines of user words to the list
//                                       takes at its peak
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/aids/solving_aids.h"
#include "app/aids/word_list.h"
#include "app/window/form_controls.h"
#include "bench/bench_support.h"
#include "files/format/puzzle_file.h"
#include "app/widgets/desktop/fonts.h"
#include "app/widgets/desktop/prompter.h"
#include "app/widgets/spin_edit.h"
#include "app/widgets/string_grid.h"

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long statusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long value = 0;
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

long residentKiB() { return statusKiB("VmRSS:"); }

// With VEKKURA_PROBE_MAPS set, lists on stderr what is resident, by mapping, largest first: where
// the memory goes.
void listResidentMappings() {
    if (qEnvironmentVariableIsEmpty("VEKKURA_PROBE_MAPS")) return;
    std::ifstream maps("/proc/self/smaps");
    std::vector<std::pair<long, std::string>> sizes;
    std::string line, name;
    while (std::getline(maps, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            const auto path = line.find('/');
            name = path == std::string::npos ? line.substr(line.rfind(' ') + 1) : line.substr(path);
            if (name.empty()) name = "[anonymous]";
        } else if (line.rfind("Rss:", 0) == 0) {
            sizes.emplace_back(std::atol(line.c_str() + 4), name);
        }
    }
    std::map<std::string, long> byName;
    for (const auto& [kib, n] : sizes) byName[n] += kib;
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [n, kib] : byName) sorted.emplace_back(kib, n);
    std::sort(sorted.rbegin(), sorted.rend());
    for (std::size_t i = 0; i < sorted.size() && i < 25; ++i)
        std::fprintf(stderr, "%8ld KiB  %s\n", sorted[i].first, sorted[i].second.c_str());
}

// Prints the time to the first paint of `window`, then quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long t0) : t0_(t0) {}
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::printf("%lld\n", monotonicNs() - t0_);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(obj, e);
    }

private:
    long long t0_;
    bool done_ = false;
};

int startup(int argc, char** argv, bool vekkura, long long t0) {
    QApplication app(argc, argv);
    FirstPaint probe(t0);
    vekkura::ui::QtPrompter prompter;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<QStandardItemModel> model;
    if (vekkura) {
        // As the program's entry does it.
        vekkura::ui::installFontSubstitutions();
        auto form = std::make_unique<vekkura::TForm1>(prompter);
        form->setSettingsPath("/nonexistent/Vekkura.INI");
        window = std::move(form);
    } else {
        // A minimal program: one table view with a 10 x 10 model.
        model = std::make_unique<QStandardItemModel>(10, 10);
        auto view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->horizontalHeader()->setDefaultSectionSize(17);
        view->verticalHeader()->setDefaultSectionSize(17);
        view->resize(361, 313);
        window = std::move(view);
    }
    window->installEventFilter(&probe);
    window->show();
    app.exec();
    if (auto* form = dynamic_cast<vekkura::TForm1*>(window.get())) form->state.Saved = true;
    return 0;
}

int memory(int argc, char** argv, const std::string& what, const char* file) {
    QApplication app(argc, argv);
    if (what == "bare") {
        QWidget window;
        window.resize(361, 313);
        window.show();
        QApplication::processEvents();
        std::printf("%ld\n", residentKiB());
        listResidentMappings();
        return 0;
    }
    vekkura::ui::installFontSubstitutions();
    vekkura::ui::QtPrompter prompter;
    vekkura::TForm1 form(prompter);
    form.setSettingsPath("/nonexistent/Vekkura.INI");
    form.show();
    QApplication::processEvents();
    if (what == "form") {
        std::printf("%ld\n", residentKiB());
    } else if (what == "words") {
        // As the 候補 window's first use loads it.
        if (!vekkura::wordList().found) return 1;
        std::printf("%ld\n", residentKiB());
    } else if (what == "counts") {
        const vekkura::FormControls& controls = vekkura::controlsOf(form);
        controls.ColCnt->setText("32767");
        controls.RowCnt->setText("32767");
        // The fields stop at 999; a file or a program may still set the grids' counts.
        for (vekkura::ui::StringGrid* g : {controls.GrdNum, controls.GrdDsp}) {
            g->texts().setColCount(32767);
            g->texts().setRowCount(32767);
        }
        QApplication::processEvents();
        std::printf("%ld\n", residentKiB());
    } else if (what == "answer" || what == "candidates") {
        vekkura::readPuzzleFile(file, *form.document());
        form.cmdAnsClick();
        if (!vekkura::wordList().found) return 1;
        QApplication::processEvents();
        if (what == "candidates") {
            form.aids().showCandidates();
            const vekkura::FormControls& controls = vekkura::controlsOf(form);
            for (int i = 0; i < 20; ++i) {
                controls.GrdDsp->texts().setCol(i);
                emit controls.GrdDsp->clicked();
                controls.GrdTbl->texts().setRow(i % 15);
                emit controls.GrdTbl->clicked();
                QApplication::processEvents();
            }
        }
        std::printf("%ld\n", residentKiB());
    } else {
        vekkura::readPuzzleFile(file, *form.document());
        form.DspRefresh();
        QApplication::processEvents();
        std::printf("%ld\n", residentKiB());
    }
    listResidentMappings();
    form.state.Saved = true;
    return 0;
}

// The most the user's words take while they are added to the built list, above what the text
// and the list took before.
int userWordsPeak(const char* dictionary, long long lines) {
    const std::string text = vekkura::bench::userWordsText(std::size_t(lines));
    vekkura::WordList w = vekkura::loadWordList({dictionary}, "");
    if (!w.found) return 1;
    const long before = std::max(residentKiB(), statusKiB("VmHWM:"));
    w.words.addUserWords(text);
    std::printf("%ld\n", statusKiB("VmHWM:") - before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "startup" && argc > 3)
        return startup(1, argv, std::string(argv[2]) == "vekkura", std::atoll(argv[3]));
    if (mode == "memory") return memory(1, argv, argv[2], argc > 3 ? argv[3] : "");
    if (mode == "userwords" && argc > 3) return userWordsPeak(argv[2], std::atoll(argv[3]));
    std::fprintf(stderr,
                 "usage: probe startup vekkura|baseline T0 | probe memory "
                 "bare|form|counts|words|load FILE|answer FILE|candidates FILE | probe userwords "
                 "DICTIONARY LINES\n");
    return 2;
}
