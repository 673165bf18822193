/*
 * Runs the save, quick save, load and close commands against an in-memory document, real files in
 * a temporary folder and a UI that answers from a script. A test queues the answers, calls the
 * command, then checks the document, the caption names shown and the bytes on disk. A prompt that
 * finds its queue empty fails the test, so the queues also state which prompts may appear. A save
 * takes on the chosen name before it writes, while a load changes the document only after the file
 * has been read and checked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <deque>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/file_commands.h"
#include "files/io/io_error.h"
#include "files/memory_document.h"
#include "files/format/puzzle_file.h"
#include "tests/files/test_support.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Answers the dialogs and the question from a script and records what it was shown.
class ScriptedUi : public FileCommandUi {
public:
    // Answers are used from the front, one for each dialog. A queued nullopt is a user cancelling,
    // which is not the same as an empty queue: that means the dialog was not expected at all.
    std::deque<std::optional<std::string>> saveAnswers, openAnswers;
    std::deque<CloseAnswer> closeAnswers;
    std::vector<DialogSetup> saveSetups, openSetups;
    std::vector<std::string> fileNames;
    int questions = 0;
    std::vector<SaveQuestion> asked;

    std::optional<std::string> runSaveDialog(const DialogSetup& s) override {
        saveSetups.push_back(s);
        return next(saveAnswers);
    }
    std::optional<std::string> runOpenDialog(const DialogSetup& s) override {
        openSetups.push_back(s);
        return next(openAnswers);
    }
    void showFileName(const std::string& name) override { fileNames.push_back(name); }
    CloseAnswer askToSave(SaveQuestion q) override {
        ++questions;
        asked.push_back(q);
        // ADD_FAILURE records the failure without leaving the function, so an answer is still
        // needed. Cancel ends the command without a save or a load.
        if (closeAnswers.empty()) {
            ADD_FAILURE() << "unexpected question";
            return CloseAnswer::Cancel;
        }
        const CloseAnswer a = closeAnswers.front();
        closeAnswers.pop_front();
        return a;
    }

private:
    // Shared by both dialogs. The empty check must come first, since front() on an empty deque is
    // undefined; the nullopt then returned lets the command finish as if cancelled.
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& q) {
        if (q.empty()) {
            ADD_FAILURE() << "unexpected dialog";
            return std::nullopt;
        }
        auto a = q.front();
        q.pop_front();
        return a;
    }
};

// The split is at the last slash, and the slash belongs to neither part, except that a file in the
// root keeps "/" as its folder. The work is on the text alone: none of these paths has to exist.
TEST(FilePaths, NameAndFolderParts) {
    const std::string longName(300, 'n');
    const struct {
        std::string path, name, folder;
    } cases[] = {
        {"/home/u/PUZ/A.VKR", "A.VKR", "/home/u/PUZ"},
        {"/A.VKR", "A.VKR", "/"},
        {"A.VKR", "A.VKR", ""},
        {"/home/u/", "", "/home/u"},
        {"/tmp/パズル/問題.VKR", "問題.VKR", "/tmp/パズル"},
        {"/x\\y/a\\b.VKR", "a\\b.VKR", "/x\\y"},  // a backslash is an ordinary byte here
        {"/d/" + longName, longName, "/d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(namePart(c.path), c.name);
        EXPECT_EQ(folderPart(c.path), c.folder);
        const DialogSetup s = prepareDialog(c.path);
        EXPECT_EQ(s.fileName, c.name);
        EXPECT_EQ(s.initialDir, c.folder);
    }
    // The *.VKR pattern stands in only when there is no path at all. The row "/home/u/" above also
    // has an empty name, yet prepareDialog leaves that one empty.
    const DialogSetup first = prepareDialog("");
    EXPECT_EQ(first.fileName, "*.VKR");
    EXPECT_EQ(first.initialDir, "");
}

// GoogleTest builds a new fixture for each test, so doc and ui start fresh every time. The tests
// that loop over a table make their own pair for each row instead.
class FileCommandsTest : public TempDirTest {
protected:
    MemoryDocument doc;
    ScriptedUi ui;
};

TEST_F(FileCommandsTest, CancelledSaveChangesNothing) {
    doc.state.CurFile = path("old.VKR");
    doc.state.Saved = false;
    ui.saveAnswers = {std::nullopt};
    EXPECT_FALSE(FileSave(doc, ui));
    EXPECT_EQ(doc.state.CurFile, path("old.VKR"));
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_TRUE(ui.fileNames.empty());
    EXPECT_EQ(entryCount(), 0);
    // An ASSERT, because the lines below index the vector and must not run when no dialog was
    // recorded.
    ASSERT_EQ(ui.saveSetups.size(), 1u);
    EXPECT_EQ(ui.saveSetups[0].fileName, "old.VKR");
    EXPECT_EQ(ui.saveSetups[0].initialDir, dir_);
}

TEST_F(FileCommandsTest, SaveWritesNamesAndMarksSaved) {
    doc.GrdNum.setCell(0, 0, "12");
    // One answer for each of the two saves below.
    ui.saveAnswers = {path("A.VKR"), path("A.VKR")};
    EXPECT_TRUE(FileSave(doc, ui));
    EXPECT_EQ(doc.state.CurFile, path("A.VKR"));
    EXPECT_TRUE(doc.state.Saved);
    ASSERT_EQ(ui.fileNames.size(), 1u);
    EXPECT_EQ(ui.fileNames[0], "A.VKR");
    // The file starts with the row count, the column count and the first cell, each ended by CR
    // LF. A new document is 10 x 10, so the first 12 bytes are 10, 10 and the 12 set above, at
    // four bytes each.
    EXPECT_EQ(readBytes(path("A.VKR")).substr(0, 12), "10\r\n10\r\n12\r\n");
    EXPECT_EQ(ui.saveSetups[0].fileName, "*.VKR");
    EXPECT_EQ(ui.saveSetups[0].initialDir, "");

    // Every save asks again, starting from the file just saved.
    doc.state.Saved = false;
    EXPECT_TRUE(FileSave(doc, ui));
    EXPECT_EQ(ui.saveSetups[1].fileName, "A.VKR");
    EXPECT_EQ(ui.saveSetups[1].initialDir, dir_);
}

TEST_F(FileCommandsTest, FailedSaveNamesTheFileButKeepsSaved) {
    writeBytes(path("ro.VKR"), "old");
    ASSERT_EQ(::chmod(path("ro.VKR").c_str(), 0444), 0);
    doc.state.Saved = false;
    ui.saveAnswers = {path("ro.VKR")};
    // The write is refused with code 5, access denied, but by then CurFile and the caption have
    // already taken the chosen name. Only Saved and the bytes on disk stay as they were.
    EXPECT_RAISES(FileSave(doc, ui), InOutError, HasCode(5));
    EXPECT_EQ(doc.state.CurFile, path("ro.VKR"));
    ASSERT_EQ(ui.fileNames.size(), 1u);
    EXPECT_EQ(ui.fileNames[0], "ro.VKR");
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_EQ(readBytes(path("ro.VKR")), "old");
}

TEST_F(FileCommandsTest, DiskFullDuringSaveKeepsOldFileAndSaved) {
    writeBytes(path("full.VKR"), "previous\r\n");
    doc.setRowCntText("80");
    doc.setColCntText("80");
    // 6400 cells of "42" and CR LF come to 25600 bytes, far above the 1000-byte limit set below,
    // so the write is sure to fail partway.
    for (int i = 0; i < 80; ++i)
        for (int j = 0; j < 80; ++j) doc.GrdNum.setCell(i, j, "42");
    doc.state.Saved = false;
    ui.saveAnswers = {path("full.VKR")};
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        EXPECT_RAISES(FileSave(doc, ui), InOutError, HasCode(101));
    }
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_EQ(readBytes(path("full.VKR")), "previous\r\n");
    // Just the old file is in the folder: the failed save leaves no partial or temporary file
    // beside it.
    EXPECT_EQ(entryCount(), 1);
}

// Ctrl+S: straight to CurFile with the save's writer and errors; a dialog only while there is none.
TEST_F(FileCommandsTest, QuickSaveWritesToCurFileWithoutADialog) {
    doc.GrdNum.setCell(0, 0, "12");
    doc.state.CurFile = path("B.VKR");
    doc.state.Saved = false;
    EXPECT_TRUE(quickSave(doc, ui));
    EXPECT_TRUE(doc.state.Saved);
    EXPECT_TRUE(ui.saveSetups.empty());
    EXPECT_TRUE(ui.fileNames.empty());  // the caption already names it
    // Read back into a second document, so the 12 can only have come from the file.
    MemoryDocument back;
    readPuzzleFile(path("B.VKR"), back);
    EXPECT_EQ(back.GrdNum.cell(0, 0), "12");
    EXPECT_EQ(entryCount(), 1);

    // A failure is the save's: reported by its code, the old file whole, Saved kept.
    ASSERT_EQ(::chmod(path("B.VKR").c_str(), 0444), 0);
    // The quick save above set this to true, so it is cleared again to show that the failing one
    // does not set it.
    doc.state.Saved = false;
    doc.GrdNum.setCell(0, 0, "13");
    EXPECT_RAISES(quickSave(doc, ui), InOutError, HasCode(5));
    EXPECT_FALSE(doc.state.Saved);
    readPuzzleFile(path("B.VKR"), back);
    EXPECT_EQ(back.GrdNum.cell(0, 0), "12");
}

TEST_F(FileCommandsTest, QuickSaveWithoutAFileIsTheSave) {
    doc.state.Saved = false;
    // CurFile is empty in a new document, and the cancelled first dialog leaves it so; that is why
    // the second quick save asks again.
    ui.saveAnswers = {std::nullopt, path("C.VKR")};
    EXPECT_FALSE(quickSave(doc, ui));  // cancelled: nothing written
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_EQ(entryCount(), 0);
    EXPECT_TRUE(quickSave(doc, ui));
    EXPECT_EQ(doc.state.CurFile, path("C.VKR"));
    EXPECT_EQ(ui.fileNames, (std::vector<std::string>{"C.VKR"}));
    EXPECT_TRUE(doc.state.Saved);
    EXPECT_EQ(ui.saveSetups.size(), 2u);
}

TEST_F(FileCommandsTest, BadCountStopsTheSaveBeforeTheFile) {
    // An empty row count is not a number, so the save raises ConvertError. This comes after the
    // name is taken on and before a file is created, as the checks below show.
    doc.setRowCntText("");
    ui.saveAnswers = {path("n.VKR")};
    EXPECT_THROW(FileSave(doc, ui), ConvertError);
    EXPECT_EQ(doc.state.CurFile, path("n.VKR"));
    EXPECT_EQ(ui.fileNames.size(), 1u);
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_FALSE(exists(path("n.VKR")));
}

TEST_F(FileCommandsTest, LoadReadsThenRefreshes) {
    // One row and two columns, then the cells 5 and empty, then the first user character. The
    // grids are addressed column first, so the empty cell is (1, 0).
    writeBytes(path("L.VKR"), "1\r\n2\r\n5\r\n\r\n" + std::string("\x83\x41\r\n"));
    ui.openAnswers = {path("L.VKR")};
    // Marked saved so that the load does not ask about unsaved changes; no answer is queued for
    // that question.
    doc.state.Saved = true;
    loadCommand(doc, ui);
    EXPECT_EQ(doc.state.CurFile, path("L.VKR"));
    ASSERT_EQ(ui.fileNames.size(), 1u);
    EXPECT_EQ(ui.fileNames[0], "L.VKR");
    EXPECT_EQ(doc.GrdNum.cell(0, 0), "5");
    EXPECT_EQ(doc.GrdUsr.cell(0, 0), "\x83\x41");
    EXPECT_FALSE(doc.state.Saved);  // the counts changed
    // Refresh: display rebuilt from the numbers, user characters in table row 15.
    EXPECT_EQ(doc.GrdDsp.cell(0, 0), " 5");
    // A cell without a number is shown as a black square, while the 5 is padded to two places.
    EXPECT_EQ(doc.GrdDsp.cell(1, 0), cp932::kBlackSquare);
    EXPECT_EQ(doc.GrdTbl.cell(0, 15), "\x83\x41");
}

TEST_F(FileCommandsTest, CancelledLoadStillRefreshes) {
    doc.state.CurFile = path("prev.VKR");
    doc.state.Saved = true;
    doc.GrdNum.setCell(0, 0, "7");
    doc.GrdUsr.setCell(0, 0, "U");
    ui.openAnswers = {std::nullopt};
    loadCommand(doc, ui);
    EXPECT_EQ(doc.state.CurFile, path("prev.VKR"));
    EXPECT_TRUE(ui.fileNames.empty());
    EXPECT_TRUE(doc.state.Saved);
    EXPECT_EQ(doc.GrdNum.cell(0, 0), "7");
    // No file was read, so these two values come from the refresh, which carries the 7 from GrdNum
    // to the display and the U from GrdUsr to the table.
    EXPECT_EQ(doc.GrdDsp.cell(0, 0), " 7");
    EXPECT_EQ(doc.GrdTbl.cell(0, 15), "U");
    ASSERT_EQ(ui.openSetups.size(), 1u);
    EXPECT_EQ(ui.openSetups[0].fileName, "prev.VKR");
    EXPECT_EQ(ui.openSetups[0].initialDir, dir_);
}

// Everything a load may change, to see that a failed one changed none of it.
struct Loaded {
    Text rows, cols;
    int numRows, numCols, dspRows, dspCols, fieldChanges;
    std::vector<std::string> num, dsp, usr, tbl, answers;
    std::string curFile;
    bool saved;
    // The defaulted comparison takes in every member, but a member added here also has to be
    // filled in by loaded(), or it compares equal without testing anything.
    bool operator==(const Loaded&) const = default;
};

Loaded loaded(const MemoryDocument& d) {
    // The values follow the order of the members in Loaded; the five empty braces are the vectors
    // filled below.
    Loaded l{d.rowCntText(), d.colCntText(), d.GrdNum.rowCount(), d.GrdNum.colCount(),
             d.GrdDsp.rowCount(), d.GrdDsp.colCount(), d.fieldChanges(), {}, {}, {}, {}, {},
             d.state.CurFile, d.state.Saved};
    // A fixed 12 x 12 window, larger than the documents compared here, so that a change to a cell
    // outside the current counts is seen too.
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 12; ++r) {
            l.num.emplace_back(d.GrdNum.cell(c, r));
            l.dsp.emplace_back(d.GrdDsp.cell(c, r));
        }
    for (int c = 0; c < kTblCols; ++c)
        for (int r = 0; r < kTblRows; ++r) l.tbl.emplace_back(d.GrdTbl.cell(c, r));
    for (int c = 0; c < kUsrCols; ++c)
        for (int r = 0; r < kUsrRows; ++r) l.usr.emplace_back(d.GrdUsr.cell(c, r));
    // NumTbl is numbered from 1, so the loop includes kSize.
    for (int n = 1; n <= NumberTable::kSize; ++n) l.answers.push_back(d.state.NumTbl.at(n));
    return l;
}

// A load that fails, on any step, leaves the puzzle, CurFile, the caption and Saved as they
// were, and says why as before: the file is read and checked whole before anything changes.
TEST_F(FileCommandsTest, AFailedLoadChangesNothing) {
    ASSERT_EQ(::mkdir(path("folder.VKR").c_str(), 0700), 0);
    writeBytes(path("huge.VKR"), "");
    // truncate gives the file its length, one byte above the cap, without the test having to write
    // that much data.
    ASSERT_EQ(::truncate(path("huge.VKR").c_str(), off_t(kMaxPuzzleFileBytes) + 1), 0);
    // Each row fails at a different step: opening, size, counts, or building the display. In the
    // text file row the message quotes both words, because a line ends at CR LF and a lone LF does
    // not end it.
    const struct {
        const char* what;
        std::string bytes;  // empty: the file is set up above
        std::string file;
        std::string message;
    } cases[] = {
        {"a missing file", "", "none.VKR", "ファイルが見つかりません"},
        {"a folder", "", "folder.VKR", "ファイルへのアクセスが拒否されました"},
        {"a file above the cap", "", "huge.VKR", "ファイルが大きすぎます（上限 384 MB）"},
        {"a text file", "hello\nworld\n", "t.VKR", "'hello\nworld\n' は整数ではありません"},
        {"a bad column count", "3\r\nx\r\n", "c.VKR", "'x' は整数ではありません"},
        {"a count above 999", "5\r\n1000\r\n", "r.VKR", "範囲チェックエラー"},
        {"a number the display cannot show", "2\r\n2\r\n1\r\n\r\nab\r\n", "n.VKR",
         "'ab' は整数ではありません"},
        // Row count 0: the display is built from the cells the file leaves, and one is bad.
        {"a count 0 over a cell marked bad", "0\r\n3\r\n", "z.VKR", "'＊' は整数ではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes.empty()) writeBytes(path(c.file), c.bytes);
        MemoryDocument d;
        d.setRowCntText("4");
        d.setColCntText("3");
        // The last row needs this cell: its file has a row count of 0 and brings no cells, so the
        // ＊ stays and building the display from it fails.
        d.GrdNum.setCell(0, 0, cp932::lit("＊"));
        d.GrdNum.setCell(1, 2, "12");
        d.GrdDsp.setCell(1, 2, "12");
        d.GrdUsr.setCell(0, 0, "U");
        d.state.NumTbl.set(12, cp932::lit("ア"));
        d.state.CurFile = "/old/A.VKR";
        d.state.Saved = false;
        const Loaded before = loaded(d);
        ScriptedUi u;
        // Saved is false, so the load asks first; No takes it on to the open dialog without
        // saving.
        u.closeAnswers = {CloseAnswer::No};
        u.openAnswers = {path(c.file)};
        // The rows raise different error types, so the check names their common base and tells
        // them apart by message.
        EXPECT_RAISES(loadCommand(d, u), AppError, HasMessage(cp932::lit(c.message.c_str())));
        EXPECT_TRUE(u.fileNames.empty());  // the caption still names the old file
        EXPECT_TRUE(loaded(d) == before);
    }
}

// With unsaved changes 読込 asks first, as closing does.
TEST_F(FileCommandsTest, LoadAsksFirstWhenThereAreUnsavedChanges) {
    writeBytes(path("L.VKR"), "1\r\n1\r\n5\r\n");
    const struct {
        const char* what;
        bool saved;
        std::optional<CloseAnswer> answer;  // nullopt: no question expected
        std::deque<std::optional<std::string>> saveDialog;
        bool opens, written;
    } cases[] = {
        {"saved: no question", true, std::nullopt, {}, true, false},
        {"yes and saved, then loaded", false, CloseAnswer::Yes, {path("S.VKR")}, true, true},
        {"yes, then a cancelled save: no load", false, CloseAnswer::Yes, {std::nullopt}, false,
         false},
        {"no: loaded without saving", false, CloseAnswer::No, {}, true, false},
        {"cancel: nothing at all", false, CloseAnswer::Cancel, {}, false, false},
    };
    // The row that saves leaves S.VKR behind. Each row removes it first, or the exists check would
    // find it in the rows that must not write.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path("S.VKR").c_str());
        MemoryDocument d;
        d.GrdNum.setCell(0, 0, "7");
        d.GrdUsr.setCell(0, 0, "U");
        d.state.Saved = c.saved;
        const Loaded before = loaded(d);
        ScriptedUi u;
        // Only the prompts a row expects get an answer. An extra prompt meets an empty queue and
        // fails, and the counts checked after the call catch a missing one.
        if (c.answer) u.closeAnswers = {*c.answer};
        u.saveAnswers = c.saveDialog;
        if (c.opens) u.openAnswers = {path("L.VKR")};
        loadCommand(d, u);
        EXPECT_EQ(u.questions, c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(u.asked, std::vector{SaveQuestion::BeforeLoad});
        }
        EXPECT_EQ(u.saveSetups.size(), c.saveDialog.size());
        EXPECT_EQ(u.openSetups.size(), c.opens ? 1u : 0u);
        EXPECT_EQ(exists(path("S.VKR")), c.written);
        if (c.written) {
            // The 7 shows that the old puzzle was saved before the load replaced it with the 5.
            EXPECT_EQ(readBytes(path("S.VKR")).substr(0, 11), "10\r\n10\r\n7\r\n");
        }
        if (c.opens) {
            EXPECT_EQ(d.state.CurFile, path("L.VKR"));
            EXPECT_EQ(d.GrdNum.cell(0, 0), "5");
        } else {
            // Stopping at the question also skips the refresh, unlike cancelling the open dialog:
            // GrdDsp and GrdTbl are part of this comparison and must not change.
            EXPECT_TRUE(loaded(d) == before);
        }
    }
}

TEST_F(FileCommandsTest, ClosePromptAnswers) {
    const struct {
        const char* name;
        bool saved;
        std::optional<CloseAnswer> answer;  // nullopt: no question expected
        std::deque<std::optional<std::string>> dialog;
        bool closes, savedAfter, written;
    } cases[] = {
        {"saved closes without a question", true, std::nullopt, {}, true, true, false},
        {"yes, then a cancelled dialog",
         false,
         CloseAnswer::Yes,
         {std::nullopt},
         false,
         false,
         false},
        {"yes, then a name", false, CloseAnswer::Yes, {path("c.VKR")}, true, true, true},
        {"no closes without writing", false, CloseAnswer::No, {}, true, false, false},
        {"cancel keeps the window", false, CloseAnswer::Cancel, {}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDocument d;
        ScriptedUi u;
        d.state.Saved = c.saved;
        if (c.answer) u.closeAnswers = {*c.answer};
        u.saveAnswers = c.dialog;
        // True means the window may close: nothing was unsaved, the user answered No, or the save
        // went through. A cancelled save dialog counts as not closing.
        EXPECT_EQ(closePrompt(d, u), c.closes);
        EXPECT_EQ(u.questions, c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(u.asked, std::vector{SaveQuestion::BeforeClose});
        }
        EXPECT_EQ(u.saveSetups.size(), c.dialog.size());
        // No closes the window but leaves Saved false, since nothing was written.
        EXPECT_EQ(d.state.Saved, c.savedAfter);
        EXPECT_EQ(exists(path("c.VKR")), c.written);
        ::unlink(path("c.VKR").c_str());
    }
}

TEST_F(FileCommandsTest, FailedSaveFromThePromptPropagates) {
    writeBytes(path("ro.VKR"), "old");
    ASSERT_EQ(::chmod(path("ro.VKR").c_str(), 0444), 0);
    doc.state.Saved = false;
    ui.closeAnswers = {CloseAnswer::Yes};
    ui.saveAnswers = {path("ro.VKR")};
    // A failed save leaves closePrompt as an exception and not as false, so the caller gets the
    // error to report and no permission to close.
    EXPECT_THROW(closePrompt(doc, ui), InOutError);
    EXPECT_FALSE(doc.state.Saved);
}

}  // namespace
