// Measurements that need a process of their own, run by the benchmark program:
//   probe startup vekkura|baseline T0   nanoseconds from T0 (CLOCK_MONOTONIC, taken by the parent
//                                       before starting this process) to the first painted window
//   probe memory counts                 resident KiB grown by setting 32767 x 32767 counts
//   probe memory load FILE              resident KiB in all after loading FILE into the window
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/form1.h"
#include "files/puzzle_file.h"
#include "app/widgets/fonts.h"
#include "app/widgets/prompter.h"
#include "app/widgets/spin_edit.h"

namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long value = 0;
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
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
    vekkura::ui::installFontSubstitutions();
    vekkura::ui::QtPrompter prompter;
    vekkura::TForm1 form(prompter);
    form.setSettingsPath("/nonexistent/Vekkura.INI");
    form.show();
    QApplication::processEvents();
    const long before = residentKiB();
    if (what == "counts") {
        form.ColCnt->setText("32767");
        form.RowCnt->setText("32767");
        QApplication::processEvents();
        std::printf("%ld\n", residentKiB() - before);
    } else {
        vekkura::readPuzzleFile(file, *form.document());
        form.DspRefresh();
        QApplication::processEvents();
        std::printf("%ld\n", residentKiB());
    }
    form.state.Saved = true;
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
    std::fprintf(stderr, "usage: probe startup vekkura|baseline T0 | probe memory counts|load FILE\n");
    return 2;
}
