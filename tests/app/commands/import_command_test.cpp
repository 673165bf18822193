// vekkura --import with helpers that answer, fail, never end or print without end: what it
// passes on, the exit code, and that it neither waits nor keeps output without a limit.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>

#include "app/commands/import_command.h"
#include "app/texts/import_texts.h"
#include "app/texts/ui_texts.h"
#include "tests/app/fake_helper.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Runs importCommand with shell scripts in the helper's place and checks the exit code, both
// streams and that the script's process is gone afterwards. withEnd() builds the text expected
// when the command itself reports the failure. The helper path and limits outlast a call, so each
// case sets both and the test puts them back at the end.
std::string withEnd(const QString& message) {
    return message.toStdString() + texts::kReportEnd + "\n";
}

TEST(ImportCommand, HelperAnswersFailuresAndLimits) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pid = dir.filePath("pid");
    // The script notes its shell's pid first; exec keeps that pid, so it is also the pid of sleep
    // or yes.
    const QString first = "echo $$ > '" + pid + "'; ";
    const HelperLimits quick{std::chrono::milliseconds(1500), 1 << 20};
    const struct {
        const char* what;
        QString script;
        HelperLimits limits;
        int code;
        std::string out, err;
    } cases[] = {
        {"written", first + "echo \"$1|$2\"; echo 'ひとこと' >&2", {}, 0, "in.png|out.VKR\n",
         "ひとこと\n"},
        {"no grid", first + "echo 'なし' >&2; exit 1", {}, 1, "", "なし\n"},
        {"an exit code of its own", first + "exit 5", {}, 2, "", ""},
        {"never ends", first + "exec sleep 1000", quick, 2, "",
         withEnd(QString::fromUtf8(texts::kImportTimedOut).arg(1))},
        {"prints without end", first + "exec yes 12", quick, 2, "",
         withEnd(QString::fromUtf8(texts::kImportTooMuchOutput))},
        {"dies of a signal", first + "kill -KILL $$", {}, 2, "",
         withEnd(QString::fromUtf8(texts::kImportCrashed))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A pid left from the previous case would pass as gone at once.
        QFile::remove(pid);
        useImportHelper(fakeHelper(dir, "fake", c.script));
        useHelperLimits(c.limits);
        std::ostringstream out, err;
        EXPECT_EQ(importCommand(QStringLiteral("in.png"), QStringLiteral("out.VKR"), out, err),
                  c.code);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
        // If no pid comes, pidFrom gives 0, which does not count as gone, so a helper that never
        // ran fails too.
        EXPECT_TRUE(goneSoon(pidFrom(pid)));
    }
    useImportHelper(dir.filePath("missing"));
    std::ostringstream out, err;
    EXPECT_EQ(importCommand(QStringLiteral("in.png"), QStringLiteral("out.VKR"), out, err), 2);
    EXPECT_EQ(err.str(), withEnd(QString::fromUtf8(texts::kImportNoHelper)));
    useImportHelper(QStringLiteral(VEKKURA_IMPORT_HELPER));
    useHelperLimits({});
}

}  // namespace
