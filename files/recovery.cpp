/*
 * Saves a run's unsaved puzzle beside a lock file and finds such files again at a later start.
 * RecoverySlot takes the lock at its first write and keeps the descriptor, so the system frees it
 * when the process ends, however it ends. leftRecoveries probes those locks, reads the files
 * nobody holds and returns their values, which restoreRecovery puts into the document without
 * reading the disk again.
 */
#include "files/recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/errors.h"
#include "files/io/io_error.h"
#include "files/io/paths.h"
#include "puzzle/display/load_refresh.h"

namespace vekkura {

namespace {

constexpr std::string_view kPrefix = "recovery-";
constexpr std::string_view kSuffix = ".VKR";
constexpr std::string_view kLockSuffix = ".lock";

// The path must end in kSuffix, as the cut goes by length alone: "recovery-12-34.VKR" gives
// "recovery-12-34.lock".
std::string lockPathOf(const std::string& path) {
    return path.substr(0, path.size() - kSuffix.size()) + std::string(kLockSuffix);
}

// Compares device and inode, so a link or another spelling of the path still counts as the same
// file. False when either cannot be looked up, as before the first write.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Whether a running program holds the lock at `lockPath`. A lock file that is gone is held by
// nobody; one that cannot be opened is taken for held, so that its file is left alone.
bool lockHeld(const std::string& lockPath) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return errno != ENOENT;
    const UniqueFd owned(fd);
    // A lock won here is only a probe: `owned` closes the descriptor on return, which lets it go
    // again.
    return ::flock(fd, LOCK_EX | LOCK_NB) != 0;
}

}  // namespace

std::string recoveryFolder() {
    const std::string state = userFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/vekkura";
}

RecoverySlot::RecoverySlot(std::string folder) : folder_(std::move(folder)) {
    // The process and the moment make the name: two runs never share one, and a later run of
    // the same process number is told apart by its lock.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const std::string base = folder_ + "/" + std::string(kPrefix) + std::to_string(::getpid()) +
                             "-" + std::to_string(ns);
    path_ = base + std::string(kSuffix);
    lockPath_ = base + std::string(kLockSuffix);
}

void RecoverySlot::write(const PuzzleDocument& doc, bool answerMode, std::int64_t now) {
    // Without a folder path_ would begin with "/" and name a file in the root directory.
    if (folder_.empty()) throw InOutError(kInvalidNameCode);
    const std::string& own = doc.board().state.CurFile;
    if (!own.empty() && (own == path_ || sameFile(own, path_))) throw InOutError(5);
    // The lock comes before the puzzle file: lockHeld takes a missing lock file for unheld, so
    // another start could otherwise offer this run's file as left behind.
    if (lock_.get() < 0) {
        makeFoldersFor(path_);
        const int fd = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) throw InOutError(ioCodeFromErrno(errno));
        // Held locally until flock succeeds; on failure the descriptor is closed and lock_ stays
        // unset, so the next write tries again.
        UniqueFd lock(fd);
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) throw InOutError(ioCodeFromErrno(errno));
        lock_ = std::move(lock);
    }
    FileNotes notes = notesOf(doc.board().state).value_or(FileNotes{});
    notes.recoveryOf = own;
    notes.writtenAt = now;
    notes.answerMode = answerMode;
    writePuzzleFile(path_, doc, notes);
    written_ = true;
}

void RecoverySlot::remove() {
    // Either one is enough: a first write that failed after taking the lock has left a lock file
    // but no written_.
    if (lock_.get() < 0 && !written_) return;
    ::unlink(path_.c_str());
    ::unlink(lockPath_.c_str());
    // Released only after both files are unlinked, so no other run finds the recovery file
    // unlocked in between.
    lock_ = UniqueFd();
    written_ = false;
}

std::vector<LeftRecovery> leftRecoveries(const std::string& folder) {
    std::vector<LeftRecovery> left;
    DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!dir) return left;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        // Strictly longer, so something must stand between the two: "recovery-.VKR" has just 9 + 4
        // characters and is passed over.
        if (name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
            name.ends_with(kSuffix))
            names.emplace_back(name);
    }
    ::closedir(dir);

    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        if (lockHeld(lockPathOf(path))) continue;
        try {
            PuzzleValues values = readPuzzleFileValues(path);
            if (!values.notes || !values.notes->writtenAt) continue;
            // Copied out first, because the values are moved away in the next statement.
            RecoveryInfo info{values.notes->recoveryOf.value_or(""), *values.notes->writtenAt,
                              values.notes->answerMode.value_or(false)};
            left.push_back({path, std::move(info), std::move(values)});
        } catch (const AppError&) {
            // no puzzle of ours: left alone
        }
    }
    std::stable_sort(left.begin(), left.end(), [](const LeftRecovery& a, const LeftRecovery& b) {
        return a.info.writtenAt > b.info.writtenAt;
    });
    return left;
}

void discardRecovery(const std::string& path) {
    ::unlink(path.c_str());
    // Without the suffix lockPathOf would cut off part of the name and could point at an unrelated
    // file.
    if (path.ends_with(kSuffix)) ::unlink(lockPathOf(path).c_str());
}

void restoreRecovery(PuzzleDocument& doc, FileCommandUi& ui, const LeftRecovery& left) {
    checkRefreshAfterLoad(left.values, doc);
    PuzzleState& state = doc.board().state;
    if (!left.info.puzzleFile.empty()) {
        state.CurFile = left.info.puzzleFile;
        ui.showFileName(namePart(state.CurFile));
    }
    applyPuzzle(left.values, doc);
    refreshAfterLoad(doc.board());
    state.Saved = false;
}

}  // namespace vekkura
