#include "app/commands/import_command.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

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

// One thread is as fast for one picture and leaves the other cores alone.
void startHelper(QProcess& p, const QString& helper, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(helper, arguments);
}

}  // namespace

void useImportHelper(const QString& path) { helperOverride() = path; }

QString importHelperPath() {
    if (!helperOverride().isEmpty()) return helperOverride();
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& p : {dir + QStringLiteral("/vekkura-import"),
                             dir + QStringLiteral("/../libexec/vekkura/vekkura-import")})
        if (QFileInfo(p).isExecutable()) return QFileInfo(p).canonicalFilePath();
    return {};
}

int importCommand(const QString& picture, const QString& out, std::ostream& err) {
    const QString helper = importHelperPath();
    if (helper.isEmpty()) {
        err << texts::kImportNoHelper << texts::kReportEnd << '\n';
        return 2;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    startHelper(p, helper, {picture, out});
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
        err << texts::kImportUnreadable << texts::kReportEnd << '\n';
        return 2;
    }
    return p.exitCode();
}

HelperAnswer readPictureWithHelper(const QString& picture) {
    HelperAnswer a;
    const QString helper = importHelperPath();
    if (helper.isEmpty()) {
        a.message = texts::kImportNoHelper;
        return a;
    }
    QProcess p;
    startHelper(p, helper, {QStringLiteral("--cells"), picture});
    if (!p.waitForStarted() || !p.waitForFinished(60000) ||
        p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        a.message = texts::kImportUnreadable;
        return a;
    }
    a.code = p.exitCode();
    if (a.code != 0) {
        a.message = a.code == 1 ? texts::kImportNoGrid : texts::kImportUnreadable;
        return a;
    }
    std::istringstream in(p.readAllStandardOutput().toStdString());
    if (!readCells(in, a.puzzle)) {
        a.code = 2;
        a.message = texts::kImportUnreadable;
    }
    return a;
}

}  // namespace vekkura
