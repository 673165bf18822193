#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>

#include "core/cp932.h"
#include "core/errors.h"
#include "files/file_commands.h"
#include "files/io_error.h"
#include "files/memory_document.h"
#include "tests/files/test_support.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Answers the dialogs and the question from a script and records what it was shown.
class ScriptedUi : public FileCommandUi {
public:
    std::deque<std::optional<std::string>> saveAnswers, openAnswers;
    std::deque<CloseAnswer> closeAnswers;
    std::vector<DialogSetup> saveSetups, openSetups;
    std::vector<std::string> fileNames;
    int questions = 0;

    std::optional<std::string> runSaveDialog(const DialogSetup& s) override {
        saveSetups.push_back(s);
        return next(saveAnswers);
    }
    std::optional<std::string> runOpenDialog(const DialogSetup& s) override {
        openSetups.push_back(s);
        return next(openAnswers);
    }
    void showFileName(const std::string& name) override { fileNames.push_back(name); }
    CloseAnswer askSaveBeforeClose() override {
        ++questions;
        if (closeAnswers.empty()) {
            ADD_FAILURE() << "unexpected question";
            return CloseAnswer::Cancel;
        }
        const CloseAnswer a = closeAnswers.front();
        closeAnswers.pop_front();
        return a;
    }

private:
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
    const DialogSetup first = prepareDialog("");
    EXPECT_EQ(first.fileName, "*.VKR");
    EXPECT_EQ(first.initialDir, "");
}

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
    ASSERT_EQ(ui.saveSetups.size(), 1u);
    EXPECT_EQ(ui.saveSetups[0].fileName, "old.VKR");
    EXPECT_EQ(ui.saveSetups[0].initialDir, dir_);
}

TEST_F(FileCommandsTest, SaveWritesNamesAndMarksSaved) {
    doc.GrdNum.setCell(0, 0, "12");
    ui.saveAnswers = {path("A.VKR"), path("A.VKR")};
    EXPECT_TRUE(FileSave(doc, ui));
    EXPECT_EQ(doc.state.CurFile, path("A.VKR"));
    EXPECT_TRUE(doc.state.Saved);
    ASSERT_EQ(ui.fileNames.size(), 1u);
    EXPECT_EQ(ui.fileNames[0], "A.VKR");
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
    EXPECT_EQ(entryCount(), 1);
}

TEST_F(FileCommandsTest, BadCountStopsTheSaveBeforeTheFile) {
    doc.setRowCntText("");
    ui.saveAnswers = {path("n.VKR")};
    EXPECT_THROW(FileSave(doc, ui), ConvertError);
    EXPECT_EQ(doc.state.CurFile, path("n.VKR"));
    EXPECT_EQ(ui.fileNames.size(), 1u);
    EXPECT_FALSE(doc.state.Saved);
    EXPECT_FALSE(exists(path("n.VKR")));
}

TEST_F(FileCommandsTest, LoadReadsThenRefreshes) {
    writeBytes(path("L.VKR"), "1\r\n2\r\n5\r\n\r\n" + std::string("\x83\x41\r\n"));
    ui.openAnswers = {path("L.VKR")};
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
    EXPECT_EQ(doc.GrdDsp.cell(0, 0), " 7");
    EXPECT_EQ(doc.GrdTbl.cell(0, 15), "U");
    ASSERT_EQ(ui.openSetups.size(), 1u);
    EXPECT_EQ(ui.openSetups[0].fileName, "prev.VKR");
    EXPECT_EQ(ui.openSetups[0].initialDir, dir_);
}

TEST_F(FileCommandsTest, FailedLoadNamesTheFileAndSkipsTheRefresh) {
    doc.GrdUsr.setCell(0, 0, "U");
    ui.openAnswers = {path("missing.VKR")};
    EXPECT_RAISES(loadCommand(doc, ui), InOutError, HasCode(2));
    EXPECT_EQ(doc.state.CurFile, path("missing.VKR"));
    ASSERT_EQ(ui.fileNames.size(), 1u);
    EXPECT_EQ(ui.fileNames[0], "missing.VKR");
    EXPECT_EQ(doc.GrdTbl.cell(0, 15), "");
    EXPECT_EQ(doc.GrdDsp.cell(0, 0), "");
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
        EXPECT_EQ(closePrompt(d, u), c.closes);
        EXPECT_EQ(u.questions, c.answer ? 1 : 0);
        EXPECT_EQ(u.saveSetups.size(), c.dialog.size());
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
    EXPECT_THROW(closePrompt(doc, ui), InOutError);
    EXPECT_FALSE(doc.state.Saved);
}

}  // namespace
