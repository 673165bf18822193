/*
 * Keeps a recovery copy of an unsaved document on a timer, and offers a leftover copy at start-up.
 * The timer and outside callers both go through keep(), which looks at the board's Saved flag to
 * decide between writing the slot and removing it. offerRecovery() works on the folder alone and
 * needs no keeper.
 */
#include "app/comfort/recovery_keeper.h"

#include <QDateTime>

#include <ctime>

#include "app/texts/ui_texts.h"
#include "app/widgets/desktop/prompter.h"
#include "app/window/error_report.h"
#include "files/io/paths.h"

namespace vekkura {

RecoveryKeeper::RecoveryKeeper(PuzzleDocument& doc, std::function<bool()> answerMode,
                               std::function<void(const QString&)> report, std::string folder,
                               QObject* parent)
    : QObject(parent),
      doc_(doc),
      answerMode_(std::move(answerMode)),
      report_(std::move(report)),
      slot_(std::move(folder)) {
    // Nothing is written at construction; the first timed keep() comes one full interval later.
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::keep);
    timer_.start();
}

void RecoveryKeeper::keep() {
    if (doc_.board().state.Saved) {
        slot_.remove();
        return;
    }
    try {
        slot_.write(doc_, answerMode_(), std::time(nullptr));
        failing_ = false;
    } catch (...) {
        const QString message = currentErrorMessage();
        // One report per run of failures: if three writes in a row fail, only the first reports. A
        // write that succeeds clears failing_, so the next failure reports again.
        if (!failing_ && report_)
            report_(QString::fromUtf8(texts::kRecoveryUnwritable).arg(message));
        failing_ = true;
    }
}

void RecoveryKeeper::drop() { slot_.remove(); }

QString recoveryQuestion(const RecoveryInfo& info) {
    const QString file = info.puzzleFile.empty()
                             ? QString::fromUtf8(texts::kUntitledPuzzle)
                             : QString::fromStdString(namePart(info.puzzleFile));
    const QString when =
        QDateTime::fromSecsSinceEpoch(info.writtenAt).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    // Both texts go in with one arg() call, so a file name that itself contains "%2" is not filled
    // in.
    return QString::fromUtf8(texts::kRestoreQuestion).arg(file, when);
}

std::optional<bool> offerRecovery(ui::Prompter& prompter, PuzzleDocument& doc, FileCommandUi& ui,
                                  const std::string& folder) {
    // An empty result means nothing was restored, while false means a puzzle was restored that was
    // not in answer mode; callers must test for a value first.
    std::vector<LeftRecovery> left = leftRecoveries(folder);
    if (left.empty()) return std::nullopt;
    const LeftRecovery& newest = left.front();
    const ui::BoxButton answer =
        prompter.messageBox(ui::BoxIcon::Warning, QString::fromUtf8(texts::kRestoreCaption),
                            recoveryQuestion(newest.info), {ui::BoxButton::Yes, ui::BoxButton::No});
    // Every answer but Yes deletes this file. Older recoveries in the list are not touched here.
    if (answer != ui::BoxButton::Yes) {
        discardRecovery(newest.path);
        return std::nullopt;
    }
    // Restore first, delete second: if the restore throws, the file is still there.
    restoreRecovery(doc, ui, newest);
    discardRecovery(newest.path);
    return newest.info.answerMode;
}

}  // namespace vekkura
