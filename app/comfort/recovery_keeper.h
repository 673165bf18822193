// The recovery file of the puzzle on screen: written every 30 s while there are unsaved changes
// and on every mode switch, taken away by a save and a normal close; and the offer, at the next
// start, of what a run that ended without closing left behind (復元しますか).
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

#include "files/recovery.h"

namespace vekkura {
namespace ui {
class Prompter;
}

class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 30'000;

    // `answerMode` tells the puzzle mode to keep with it; `report` shows an error, the first time
    // a write fails after one went through (a recovery that cannot be written every 30 s must not
    // bring a box every 30 s).
    RecoveryKeeper(PuzzleDocument& doc, std::function<bool()> answerMode,
                   std::function<void(const QString&)> report, std::string folder,
                   QObject* parent = nullptr);

    // With unsaved changes, the puzzle into the recovery file; without, the file goes.
    void keep();
    // A save went through or the window closes normally: the file goes.
    void drop();
    void setInterval(int ms) { timer_.setInterval(ms); }
    const RecoverySlot& slot() const { return slot_; }

private:
    PuzzleDocument& doc_;
    std::function<bool()> answerMode_;
    std::function<void(const QString&)> report_;
    RecoverySlot slot_;
    QTimer timer_;
    bool failing_ = false;
};

// What the start-up offers: the newest recovery left in `folder`, named by its puzzle file and
// the time it was written. はい puts it back (restoreRecovery) and the file goes; いいえ lets the
// file go. Gives the mode the puzzle was in when one was put back. Errors of the restore
// propagate, with the file left for the next start.
std::optional<bool> offerRecovery(ui::Prompter& prompter, PuzzleDocument& doc, FileCommandUi& ui,
                                  const std::string& folder);

// The question's text for a recovery (the puzzle's file name, or that it had none, and the time
// written in local time).
QString recoveryQuestion(const RecoveryInfo& info);

}  // namespace vekkura
