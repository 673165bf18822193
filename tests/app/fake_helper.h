// Shell scripts standing in for vekkura-import: helpers that print without end, never end or
// answer what the test wants; and whether a process they started is still there.
#pragma once

#include <signal.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fstream>
#include <string>

namespace vekkura::testing {

// An executable script `name` in `dir` running `body` under /bin/sh; gives its path.
inline QString fakeHelper(const QTemporaryDir& dir, const QString& name, const QString& body) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Gone, or dead and not yet reaped by whoever adopted it.
inline bool processGone(qint64 pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    stat >> id >> name >> state;
    return state == "Z";
}

// The process id a script wrote into `file`, once it is there; 0 when it does not come.
inline qint64 pidFrom(const QString& file) {
    qint64 pid = 0;
    (void)QTest::qWaitFor(
        [&] {
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly)) return false;
            pid = f.readAll().trimmed().toLongLong();
            return pid > 0;
        },
        10000);
    return pid;
}

// Waits for `pid` to be gone, for at most a few seconds.
inline bool goneSoon(qint64 pid) {
    return QTest::qWaitFor([&] { return processGone(pid); }, 5000);
}

}  // namespace vekkura::testing
