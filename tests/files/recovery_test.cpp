// The recovery file: where it lies, what it holds, that a running program's file is never
// offered and a killed one's is, that it never goes over the puzzle's own file, and how it goes
// back into a document.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/io/io_error.h"
#include "files/memory_document.h"
#include "files/recovery.h"
#include "tests/files/caption_ui.h"
#include "tests/files/test_support.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// 2 x 1: 5 and 7, ア for 5, a pencil letter for 7, A on 7's cell; unsaved, in /home/u/A.VKR.
void work(MemoryDocument& d, const std::string& file = "/home/u/A.VKR") {
    d.setRowCntText("1");
    d.setColCntText("2");
    d.GrdNum.setCell(0, 0, "5");
    d.GrdNum.setCell(1, 0, "7");
    d.state.NumTbl.set(5, cp932::lit("ア"));
    d.state.Pencil.set(7, cp932::lit("イ"));
    d.state.Keyword.mark(0, {1, 0});
    d.state.CurFile = file;
    d.state.Saved = false;
}

class Recovery : public TempDirTest {
protected:
    std::string folder() const { return path("state/vekkura"); }
};

TEST(RecoveryFolder, FollowsTheStateFolder) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/state", "/home/u", "/x/state/vekkura"},
        {nullptr, "/home/u", "/home/u/.local/state/vekkura"},
        {"relative", "/home/u", "/home/u/.local/state/vekkura"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EnvVar xdg("XDG_STATE_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(recoveryFolder(), c.expected);
    }
}

TEST_F(Recovery, HoldsThePuzzleItsFileItsTimeAndTheMode) {
    MemoryDocument d;
    work(d);
    {
        RecoverySlot slot(folder());
        EXPECT_FALSE(exists(folder()));  // nothing on disk before the first write
        slot.write(d, true, 1700000000);
        EXPECT_TRUE(slot.written());
        EXPECT_EQ(modeOf(folder()), 0700u);
        EXPECT_EQ(folderPart(slot.path()), folder());
        // While this run holds it, no start offers it.
        EXPECT_TRUE(leftRecoveries(folder()).empty());
    }  // the run ends without removing it, as a kill would

    const std::vector<LeftRecovery> left = leftRecoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].info.puzzleFile, "/home/u/A.VKR");
    EXPECT_EQ(left[0].info.writtenAt, 1700000000);
    EXPECT_TRUE(left[0].info.answerMode);
    EXPECT_EQ(left[0].values.colLine, "2");
    EXPECT_EQ(left[0].values.numbers.get(1, 0), "7");
    EXPECT_EQ(left[0].values.answers[4], cp932::lit("ア"));
    ASSERT_TRUE(left[0].values.notes);
    EXPECT_EQ(left[0].values.notes->pencil.at(7), cp932::lit("イ"));
    EXPECT_EQ(left[0].values.notes->keyword.letterAt({1, 0}), 0);

    discardRecovery(left[0].path);
    EXPECT_TRUE(leftRecoveries(folder()).empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(Recovery, AWriteReplacesTheLastAndRemoveTakesItAway) {
    MemoryDocument d;
    work(d, "");
    RecoverySlot slot(folder());
    slot.remove();  // nothing written yet: nothing to do
    slot.write(d, false, 100);
    d.GrdNum.setCell(0, 0, "9");
    slot.write(d, false, 130);
    MemoryDocument back;
    readPuzzleFile(slot.path(), back);
    EXPECT_EQ(back.GrdNum.cell(0, 0), "9");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 2);  // file, lock

    slot.remove();
    EXPECT_FALSE(slot.written());
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
    slot.write(d, false, 160);  // written again after a save, should changes follow
    EXPECT_TRUE(exists(slot.path()));
}

TEST_F(Recovery, NeverGoesOverThePuzzlesOwnFile) {
    MemoryDocument d;
    RecoverySlot slot(folder());
    work(d, slot.path());  // the user saved the puzzle under the recovery's very name
    EXPECT_RAISES(slot.write(d, false, 1), InOutError, HasCode(5));
    EXPECT_FALSE(exists(slot.path()));

    // Through a link: the recovery's name leads to the puzzle's file.
    writeBytes(path("mine.VKR"), "mine");
    work(d, path("mine.VKR"));
    std::filesystem::create_directories(folder());
    ASSERT_EQ(::symlink(path("mine.VKR").c_str(), slot.path().c_str()), 0);
    EXPECT_RAISES(slot.write(d, false, 1), InOutError, HasCode(5));
    EXPECT_EQ(readBytes(path("mine.VKR")), "mine");
}

TEST_F(Recovery, OffersTheNewestFirstAndPassesOverWhatIsNotOurs) {
    MemoryDocument d;
    work(d);
    for (const std::int64_t at : {200, 300, 100}) {
        RecoverySlot slot(folder());
        slot.write(d, false, at);
    }
    writeBytes(folder() + "/recovery-junk.VKR", "not a puzzle");
    writeBytes(folder() + "/recovery-plain.VKR", "1\r\n1\r\n");  // a puzzle, but no recovery
    writeBytes(folder() + "/other.VKR", "1\r\n1\r\n\x1AVEKKURA-NOTES 1\r\nwritten 5\r\n");
    ASSERT_EQ(::mkdir((folder() + "/recovery-dir.VKR").c_str(), 0700), 0);

    const std::vector<LeftRecovery> left = leftRecoveries(folder());
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].info.writtenAt, 300);
    EXPECT_EQ(left[1].info.writtenAt, 200);
    EXPECT_EQ(left[2].info.writtenAt, 100);
    EXPECT_TRUE(exists(folder() + "/recovery-junk.VKR"));
    EXPECT_TRUE(leftRecoveries(path("no such folder")).empty());
    EXPECT_TRUE(leftRecoveries("").empty());
}

// A program killed with its recovery written leaves it to the next start; one still running
// keeps it to itself.
TEST_F(Recovery, AKilledRunLeavesItsFileARunningOneDoesNot) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const auto child = [&](bool dies) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::close(go[1]);
        try {
            MemoryDocument d;
            work(d);
            RecoverySlot slot(folder());
            slot.write(d, false, dies ? 10 : 20);
            if (dies) ::raise(SIGKILL);
            char ch;
            if (::read(go[0], &ch, 1) < 0) {}  // until the test lets it end
        } catch (...) {
            ::_exit(1);  // never back into the tests
        }
        ::_exit(0);
    };
    const pid_t killed = child(true);
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    const pid_t running = child(false);
    // The running child has written once its lock is there: wait for its file (5 s at most).
    for (int i = 0; i < 500 && std::distance(std::filesystem::directory_iterator(folder()),
                                             std::filesystem::directory_iterator()) < 4;
         ++i)
        ::usleep(10'000);

    const std::vector<LeftRecovery> left = leftRecoveries(folder());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].info.writtenAt, 10);

    ::close(go[1]);  // the running child ends; its file stays behind as after a crash
    ASSERT_EQ(::waitpid(running, &status, 0), running);
    ::close(go[0]);
    EXPECT_EQ(leftRecoveries(folder()).size(), 2u);
}

TEST_F(Recovery, RestoringPutsItBackAsUnsavedWork) {
    MemoryDocument d;
    work(d);
    {
        RecoverySlot slot(folder());
        slot.write(d, false, 1);
    }
    const std::vector<LeftRecovery> all = leftRecoveries(folder());
    ASSERT_EQ(all.size(), 1u);
    const LeftRecovery& left = all[0];

    MemoryDocument fresh;
    fresh.state.Saved = true;
    CaptionUi ui;
    restoreRecovery(fresh, ui, left);
    EXPECT_EQ(fresh.state.CurFile, "/home/u/A.VKR");
    EXPECT_EQ(ui.names, (std::vector<std::string>{"A.VKR"}));
    EXPECT_FALSE(fresh.state.Saved);
    EXPECT_EQ(fresh.GrdNum.cell(1, 0), "7");
    EXPECT_EQ(fresh.GrdDsp.cell(0, 0), " 5");  // the display rebuilt
    EXPECT_EQ(fresh.state.NumTbl, d.state.NumTbl);
    EXPECT_EQ(fresh.state.Pencil, d.state.Pencil);
    EXPECT_EQ(fresh.state.Keyword, d.state.Keyword);
}

TEST_F(Recovery, AnUntitledPuzzleStaysUntitledAndABadOneChangesNothing) {
    MemoryDocument d;
    work(d, "");
    {
        RecoverySlot slot(folder());
        slot.write(d, false, 1);
    }
    MemoryDocument fresh;
    fresh.state.CurFile = "/before.VKR";
    CaptionUi ui;
    std::vector<LeftRecovery> all = leftRecoveries(folder());
    ASSERT_EQ(all.size(), 1u);
    restoreRecovery(fresh, ui, all[0]);
    EXPECT_EQ(fresh.state.CurFile, "/before.VKR");
    EXPECT_TRUE(ui.names.empty());
    EXPECT_EQ(fresh.GrdNum.cell(0, 0), "5");

    // A number the display cannot show: refused before anything changes.
    LeftRecovery bad = std::move(all[0]);
    bad.info.puzzleFile = "/bad.VKR";
    bad.values.numbers.set(0, 0, "x");
    bad.values.filled = 2;
    MemoryDocument other;
    other.state.Saved = true;
    EXPECT_THROW(restoreRecovery(other, ui, bad), ConvertError);
    EXPECT_EQ(other.state.CurFile, "");
    EXPECT_TRUE(other.state.Saved);
    EXPECT_EQ(other.rowCntText(), "10");
}

}  // namespace
