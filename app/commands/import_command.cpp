#include "app/commands/import_command.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <ostream>
#include <sstream>

#include "app/texts/import_texts.h"
#include "app/texts/ui_texts.h"

namespace vekkura {

namespace {

QString& helperOverride() {
    static QString path;
    return path;
}

HelperLimits& currentLimits() {
    static HelperLimits l;
    return l;
}

// Kills the helper and whatever it started.
void killGroup(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    const qint64 pid = p.processId();
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
    p.kill();
}

}  // namespace

void useImportHelper(const QString& path) { helperOverride() = path; }

void useHelperLimits(const HelperLimits& l) { currentLimits() = l; }

HelperLimits helperLimits() { return currentLimits(); }

QString importHelperPath() {
    if (!helperOverride().isEmpty()) return helperOverride();
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& p : {dir + QStringLiteral("/vekkura-import"),
                             dir + QStringLiteral("/../libexec/vekkura/vekkura-import")})
        if (QFileInfo(p).isExecutable()) return QFileInfo(p).canonicalFilePath();
    return {};
}

HelperRun::HelperRun(QObject* parent) : QObject(parent), limits_(currentLimits()) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { stop(End::TimedOut); });
    connect(&process_, &QProcess::readyReadStandardOutput, this, &HelperRun::take);
    connect(&process_, &QProcess::readyReadStandardError, this, &HelperRun::take);
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        take();
        if (!stopped_) end_ = status == QProcess::NormalExit ? End::Exited : End::Crashed;
        exitCode_ = code;
        finish();
    });
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || done_) return;
        if (!stopped_) end_ = End::NotStarted;
        finish();
    });
}

HelperRun::~HelperRun() {
    process_.disconnect(this);
    killGroup(process_);
    // Reaps it; a killed process ends at once.
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(5000);
}

void HelperRun::start(const QStringList& arguments) {
    if (started_) return;
    started_ = true;
    const QString helper = importHelperPath();
    if (helper.isEmpty()) {
        end_ = End::NotStarted;
        QMetaObject::invokeMethod(this, &HelperRun::finish, Qt::QueuedConnection);
        return;
    }
    // One thread is as fast for one picture and leaves the other cores alone.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process_.setProcessEnvironment(env);
    process_.setStandardInputFile(QProcess::nullDevice());
    const pid_t parent = ::getpid();
    process_.setChildProcessModifier([parent] {
        // In the child, between fork and exec: a group of its own to be killed as one, and
        // death with the program (a parent already gone leaves it to end itself at once).
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
    });
    timer_.start(limits_.time);
    process_.start(helper, arguments);
}

void HelperRun::cancel() {
    if (running()) stop(End::Cancelled);
}

void HelperRun::take() {
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
    if (out_.size() + err_.size() > limits_.outputBytes) {
        // What is past the cap is not kept.
        out_.truncate(std::min<qint64>(out_.size(), limits_.outputBytes));
        err_.truncate(std::min<qint64>(err_.size(), limits_.outputBytes - out_.size()));
        stop(End::TooMuchOutput);
    }
}

void HelperRun::stop(End why) {
    if (stopped_ || done_) return;
    stopped_ = true;
    end_ = why;
    killGroup(process_);  // finished() follows when the process is gone
}

void HelperRun::finish() {
    if (done_) return;
    done_ = true;
    timer_.stop();
    emit finished();
}

namespace {

std::string failureMessage(const HelperRun& run) {
    switch (run.end()) {
    case HelperRun::End::TimedOut:
        return QString::fromUtf8(texts::kImportTimedOut)
            .arg(std::chrono::duration_cast<std::chrono::seconds>(run.limits().time).count())
            .toStdString();
    case HelperRun::End::TooMuchOutput: return texts::kImportTooMuchOutput;
    case HelperRun::End::Crashed: return texts::kImportCrashed;
    case HelperRun::End::NotStarted: return texts::kImportNoHelper;
    default: return {};
    }
}

// Runs the helper to its end in a loop of its own (the command line has no window).
void runToEnd(HelperRun& run, const QStringList& arguments) {
    QEventLoop loop;
    QObject::connect(&run, &HelperRun::finished, &loop, &QEventLoop::quit);
    run.start(arguments);
    if (run.running()) loop.exec();  // else it ended already, in start()
}

}  // namespace

int importCommand(const QString& picture, const QString& out, std::ostream& outStream,
                  std::ostream& err) {
    HelperRun run;
    runToEnd(run, {picture, out});
    if (run.end() != HelperRun::End::Exited) {
        err << failureMessage(run) << texts::kReportEnd << '\n';
        return 2;
    }
    outStream << run.standardOutput().toStdString();
    err << run.standardError().toStdString();
    const int code = run.exitCode();
    return code == 0 || code == 1 ? code : 2;
}

QStringList cellsArguments(const QString& picture) { return {QStringLiteral("--cells"), picture}; }

HelperAnswer answerOf(const HelperRun& run) {
    HelperAnswer a;
    if (run.end() == HelperRun::End::Cancelled) {
        a.cancelled = true;
        return a;
    }
    if (run.end() != HelperRun::End::Exited) {
        a.message = failureMessage(run);
        return a;
    }
    std::istringstream in(run.standardOutput().toStdString());
    const int code = run.exitCode();
    if (code != 0) {
        // Its first line says why; a helper that said nothing gets the plain reason.
        a.code = code == 1 ? 1 : 2;
        std::getline(in, a.message);
        constexpr std::size_t kLongest = 1000;  // one line of the helper's, not a flood
        if (a.message.size() > kLongest) a.message.resize(kLongest);
        if (a.message.empty())
            a.message = code == 1 ? texts::kImportNoGrid : texts::kImportUnreadable;
        return a;
    }
    if (!readCells(in, a.puzzle)) {
        a.message = texts::kImportUnreadable;
        return a;
    }
    a.code = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) a.notes.push_back(line);
    return a;
}

}  // namespace vekkura
