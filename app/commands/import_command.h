// vekkura --import PICTURE OUT.VKR, and the window's import: both run the helper program
// vekkura-import, which alone links the picture reader (OpenCV, Tesseract). Every run of it is
// bounded in time and in what it may print, and is killed with the program.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "files/import_apply.h"

namespace vekkura {

// The helper beside the program (a build folder), else in ../libexec/vekkura (an install);
// empty when neither exists.
QString importHelperPath();
// Runs `path` as the helper from now on, wherever the program lies (the window tests).
void useImportHelper(const QString& path);

// What one run of the helper may take. A picture of the most pixels it decodes is read in some
// seconds on a busy machine; its answer for the largest grid is some MB.
struct HelperLimits {
    std::chrono::milliseconds time{60000};
    qint64 outputBytes = qint64{16} << 20;  // both channels together
};
// The limits of every later run (the tests shorten them).
void useHelperLimits(const HelperLimits& limits);
HelperLimits helperLimits();

// One run of the helper, without blocking: finished() comes from the event loop whatever
// happens. The helper runs in a process group of its own, which is killed whole on cancel(),
// past a limit and with this object; it also dies with the program, should the program be
// killed first.
class HelperRun : public QObject {
    Q_OBJECT
public:
    enum class End { Exited, Crashed, TimedOut, TooMuchOutput, Cancelled, NotStarted };

    explicit HelperRun(QObject* parent = nullptr);
    ~HelperRun() override;
    // Starts the helper with `arguments`; at most once.
    void start(const QStringList& arguments);
    void cancel();
    bool running() const { return started_ && !done_; }
    // The process id while it runs, for the tests; 0 otherwise.
    qint64 processId() const { return running() ? process_.processId() : 0; }

    const HelperLimits& limits() const { return limits_; }
    // After finished():
    End end() const { return end_; }
    int exitCode() const { return exitCode_; }  // when Exited
    const QByteArray& standardOutput() const { return out_; }
    const QByteArray& standardError() const { return err_; }

signals:
    void finished();

private:
    void take();
    void stop(End why);
    void finish();

    QProcess process_;
    QTimer timer_;
    HelperLimits limits_;
    QByteArray out_, err_;
    End end_ = End::Exited;
    bool stopped_ = false;  // end_ was decided by us
    bool started_ = false, done_ = false;
    int exitCode_ = -1;
};

// Runs the helper on PICTURE and OUT and passes on what it prints; gives its exit code: 0
// written, 1 no grid in the picture, 2 the picture unreadable or OUT not written (also when the
// helper is missing, fails, or passes a limit, with a message on `err`).
int importCommand(const QString& picture, const QString& out, std::ostream& outStream,
                  std::ostream& err);

struct HelperAnswer {
    int code = 2;                    // as importCommand's
    std::string message;             // UTF-8; what went wrong when code is not 0; empty when cancelled
    std::vector<std::string> notes;  // UTF-8; what to know of a reading that went through
    ImportedPuzzle puzzle;           // when code is 0
    bool cancelled = false;
};

// The window's reading: `vekkura-import --cells PICTURE`.
QStringList cellsArguments(const QString& picture);
HelperAnswer answerOf(const HelperRun& run);

}  // namespace vekkura
