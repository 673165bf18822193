// Saving, loading and closing through the window's buttons, dialogs and close question.
#include <QFile>
#include <QPushButton>
#include <QScreen>

#include "files/memory_document.h"
#include "files/settings/profile_file.h"
#include "files/format/puzzle_file.h"
#include "tests/app/form_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Drives the form through saving, loading and closing while the fixture's prompter answers in
// place of dialogs and message boxes. A test queues file and box answers, clicks a button or calls
// openFile, then compares what the prompter recorded with the window's state and the files on
// disk. Windows opened within a test share that prompter, so its records add up until they are
// cleared. For a stored placement to apply, setSettingsPath has to come before show; closing
// writes the placement back.
class Files : public FormTest {
protected:
    QString path(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
    static QByteArray contents(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Files, SaveWritesTheFileNamesItInTheCaptionAndMarksSaved) {
    setNumber(0, 0, "12");
    form->state.Saved = false;
    prompter.fileAnswers.push_back(path("パズル.VKR"));
    controls().cmdSave->click();
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_TRUE(prompter.dialogs[0].save);
    EXPECT_EQ(prompter.dialogs[0].title, QStringLiteral("ファイルの保存"));
    EXPECT_EQ(prompter.dialogs[0].filterName, QStringLiteral("ナンクロ"));
    EXPECT_EQ(prompter.dialogs[0].pattern, QStringLiteral("*.VKR"));
    EXPECT_EQ(prompter.dialogs[0].defaultSuffix, QStringLiteral("VKR"));
    EXPECT_EQ(prompter.dialogs[0].fileName, QStringLiteral("*.VKR"));
    EXPECT_TRUE(prompter.dialogs[0].confirmOverwrite);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - パズル.VKR"));
    EXPECT_TRUE(form->state.Saved);
    const QByteArray bytes = contents(path("パズル.VKR"));
    // One value per line: the two counts, the 12 of cell 0,0, then an empty line for the empty
    // cell after it. Empty cells keep their line, and the total of 227 line ends checks that none
    // was dropped further down.
    EXPECT_TRUE(bytes.startsWith("10\r\n10\r\n12\r\n\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 227);
}

TEST_F(Files, LoadRestoresThePuzzleAndTheNextDialogStartsThere) {
    setNumber(2, 3, "42");
    controls().GrdUsr->texts().setCell(1, 1, lit("ァ"));
    form->state.NumTbl.set(42, lit("カ"));
    prompter.fileAnswers.push_back(path("a.VKR"));
    controls().cmdSave->click();

    TForm1 other(prompter);
    other.setSettingsPath(settingsPath);
    other.show();
    prompter.fileAnswers.push_back(path("a.VKR"));
    controlsOf(other).cmdLoad->click();
    EXPECT_EQ(controlsOf(other).GrdNum->texts().cell(2, 3), "42");
    // User rows start at table row 15, so user row 1 shows up at 15 + 1 = 16, in the same column.
    EXPECT_EQ(controlsOf(other).GrdTbl->texts().cell(1, 16), lit("ァ"));
    EXPECT_EQ(other.state.NumTbl.at(42), lit("カ"));
    EXPECT_EQ(controlsOf(other).GrdDsp->texts().cell(2, 3), "42");
    EXPECT_TRUE(other.state.Saved);  // same counts as on screen

    // A null name cancels the dialog. It is opened just for its recorded starting name and folder,
    // which must come from the load before.
    prompter.fileAnswers.push_back(QString());
    controlsOf(other).cmdSave->click();
    EXPECT_EQ(prompter.dialogs.back().fileName, QStringLiteral("a.VKR"));
    EXPECT_EQ(prompter.dialogs.back().initialDir, dir.path());
    other.state.Saved = true;
}

// A cancel skips the reading, but the steps after it still run: the user text reaches table row 15
// and the number appears in the display, padded to two characters. After a reading error these
// steps are left out, as the missing-file test checks.
TEST_F(Files, CancelledLoadStillRefreshesTheDisplayAndTheUserRows) {
    controls().GrdUsr->texts().setCell(0, 0, lit("ヴ"));
    setNumber(0, 0, "3");
    controls().cmdLoad->click();  // cancelled
    EXPECT_EQ(controls().GrdTbl->texts().cell(0, 15), lit("ヴ"));
    EXPECT_EQ(controls().GrdDsp->texts().cell(0, 0), " 3");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ"));
}

// A file that cannot be loaded is reported as before, and the window keeps its puzzle, its
// caption and Saved: 縦 does not take a line of a text file, and the next 保存 works.
TEST_F(Files, AFailedLoadIsReportedAndChangesNothing) {
    QFile text(path("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The expected message quotes the line feed too: a lone LF stays part of the value, whereas
    // saved files end their lines with CRLF.
    text.write("hello\n");
    text.close();
    const struct {
        QString file;
        QString shown;
    } cases[] = {
        {path("nothing.VKR"), QStringLiteral("ファイルが見つかりません。")},
        {path("notes.txt"), QStringLiteral("'hello\n' は整数ではありません。")},
    };
    // The save gives the window a file name, a caption and a true Saved to lose. With Saved true
    // the load also skips its save question, so the single box counted below is the error.
    setNumber(1, 1, "42");
    prompter.fileAnswers.push_back(path("first.VKR"));
    controls().cmdSave->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        prompter.boxes.clear();
        prompter.fileAnswers.push_back(c.file);
        controls().cmdLoad->click();
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Critical);
        EXPECT_EQ(prompter.boxes[0].text, c.shown);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - first.VKR"));
        EXPECT_EQ(form->state.CurFile, path("first.VKR").toStdString());
        EXPECT_EQ(controls().RowCnt->text(), "10");
        EXPECT_EQ(controls().GrdNum->texts().cell(1, 1), "42");
        EXPECT_TRUE(form->state.Saved);
    }
    prompter.boxes.clear();
    prompter.fileAnswers.push_back(path("second.VKR"));
    controls().cmdSave->click();
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(QFile::exists(path("second.VKR")));
}

// With unsaved changes 読込 first asks whether to save, as closing does but in words of its own;
// キャンセル keeps everything and opens no dialog, いいえ loads.
TEST_F(Files, LoadAsksTheCloseQuestionFirstWhenUnsaved) {
    MemoryDocument doc;
    doc.GrdNum.setCell(0, 0, "5");
    writePuzzleFile(path("other.VKR").toStdString(), doc);
    setNumber(0, 0, "42");
    form->state.Saved = false;

    prompter.boxAnswers = {ui::BoxButton::Cancel};
    controls().cmdLoad->click();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Warning);
    EXPECT_EQ(prompter.boxes[0].caption, QStringLiteral("警告"));
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("読み込む前に、今のファイルを保存しますか？"));
    EXPECT_EQ(prompter.boxes[0].buttons,
              (QList<ui::BoxButton>{ui::BoxButton::Yes, ui::BoxButton::No, ui::BoxButton::Cancel}));
    EXPECT_TRUE(prompter.dialogs.empty());
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "42");
    EXPECT_FALSE(form->state.Saved);

    // Saved is still false after the cancel, so the second click asks again. The boxes are not
    // cleared in between: 2 counts both questions, while the 1 dialog belongs to this click alone.
    prompter.boxAnswers = {ui::BoxButton::No};
    prompter.fileAnswers.push_back(path("other.VKR"));
    controls().cmdLoad->click();
    EXPECT_EQ(prompter.boxes.size(), 2u);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(controls().GrdNum->texts().cell(0, 0), "5");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - other.VKR"));
}

// A file named on the command line: as a confirmed 読込, without a dialog.
TEST_F(Files, FileFromTheCommandLineLoadsAsAConfirmedLoad) {
    setNumber(2, 3, "42");
    controls().GrdUsr->texts().setCell(1, 1, lit("ァ"));
    prompter.fileAnswers.push_back(path("b.VKR"));
    controls().cmdSave->click();

    TForm1 other(prompter);
    other.setSettingsPath(settingsPath);
    other.show();
    // The first window's save is recorded in the shared prompter. Without this clear, the empty
    // check below would fail on that dialog and say nothing about openFile.
    prompter.dialogs.clear();
    other.openFile(path("b.VKR").toStdString());
    EXPECT_TRUE(prompter.dialogs.empty());
    EXPECT_EQ(other.state.CurFile, path("b.VKR").toStdString());
    EXPECT_EQ(other.windowTitle(), QStringLiteral("ヴェックラ - b.VKR"));
    EXPECT_EQ(controlsOf(other).GrdNum->texts().cell(2, 3), "42");
    EXPECT_EQ(controlsOf(other).GrdDsp->texts().cell(2, 3), "42");  // the refresh after loading
    EXPECT_EQ(controlsOf(other).GrdTbl->texts().cell(1, 16), lit("ァ"));
    EXPECT_TRUE(prompter.boxes.empty());

    prompter.fileAnswers.push_back(QString());
    controlsOf(other).cmdLoad->click();
    EXPECT_EQ(prompter.dialogs.back().fileName, QStringLiteral("b.VKR"));
    EXPECT_EQ(prompter.dialogs.back().initialDir, dir.path());
    other.state.Saved = true;
}

TEST_F(Files, MissingFileFromTheCommandLineIsReportedAsByTheLoadCommand) {
    // A marker for the refresh: had it run, this text would stand in table row 15, as it does
    // after a cancelled load.
    controls().GrdUsr->texts().setCell(0, 0, lit("ヴ"));
    form->openFile(path("nothing.VKR").toStdString());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Critical);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("ファイルが見つかりません。"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ"));
    EXPECT_EQ(controls().GrdTbl->texts().cell(0, 15), "");  // no refresh after a reading error
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Files, CloseQuestionAnswers) {
    struct Case {
        const char* name;
        ui::BoxButton answer;
        QString saveAs;  // the save dialog's answer, for Yes; null: cancelled
        bool closes;
        bool fileWritten;
    };
    const Case cases[] = {
        {"cancel", ui::BoxButton::Cancel, QString(), false, false},
        {"yes then cancelled dialog", ui::BoxButton::Yes, QString(), false, false},
        {"yes and saved", ui::BoxButton::Yes, path("closing.VKR"), true, true},
        {"no", ui::BoxButton::No, QString(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the pass before would satisfy the exists checks below, so both are removed
        // before the window opens.
        QFile::remove(path("closing.VKR"));
        QFile::remove(QString::fromStdString(settingsPath));
        TForm1 w(prompter);
        w.setSettingsPath(settingsPath);
        w.show();
        w.state.Saved = false;
        prompter.boxes.clear();
        prompter.boxAnswers = {c.answer};
        // Assigned, not appended: where no dialog asks for the name it stays unused, and it must
        // not be handed to a later case.
        prompter.fileAnswers = {c.saveAs};
        controlsOf(w).cmdExit->click();
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("終了前にファイルを保存しますか？"));
        EXPECT_EQ(prompter.boxes[0].caption, QStringLiteral("警告"));
        EXPECT_EQ(prompter.boxes[0].buttons.size(), 3);
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(QFile::exists(path("closing.VKR")), c.fileWritten);
        EXPECT_TRUE(QFile::exists(QString::fromStdString(settingsPath)));  // the placement, always
        // Neither a cancelled question nor a cancelled dialog may count as a save.
        if (!c.closes) {
            EXPECT_FALSE(w.state.Saved);
        }
        w.state.Saved = true;
    }
}

TEST_F(Files, PlacementIsWrittenBeforeTheCloseQuestion) {
    const QString ini = QString::fromStdString(settingsPath);
    QFile::remove(ini);
    form->state.Saved = false;
    QByteArray atQuestion;
    // The hook runs while the question is up and copies the settings file as it is then. Were the
    // placement written after the answer, the copy would be empty, since the old file is removed
    // above, and both contains checks would fail.
    prompter.onBox = [&] { atQuestion = contents(ini); };
    prompter.boxAnswers = {ui::BoxButton::Cancel};
    controls().cmdExit->click();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_TRUE(atQuestion.contains("[Pos]"));
    EXPECT_TRUE(atQuestion.contains("Width="));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Files, AFailedSaveFromTheCloseQuestionIsReportedAndTheWindowStays) {
    form->state.Saved = false;
    prompter.boxAnswers = {ui::BoxButton::Yes};
    prompter.fileAnswers = {path("no such folder/a.VKR")};
    controls().cmdExit->click();
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].icon, ui::BoxIcon::Critical);
    EXPECT_EQ(prompter.boxes[1].text, QStringLiteral("不正なファイル名です。"));  // no such folder
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->state.Saved);
    // The window takes on the chosen name before the write succeeds, so the caption shows a.VKR
    // while Saved stays false.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ヴェックラ - a.VKR"));
}

TEST_F(Files, UnwritableSettingsAreReportedAndTheCloseGoesOn) {
    // The form is already shown, so this path matters only for the write at closing.
    form->setSettingsPath(dir.filePath(QStringLiteral("no/Vekkura.INI")).toStdString());
    // A plain file named "no" rules out a folder of that name, so the write fails whether or not
    // missing folders are created first.
    QFile blocker(dir.filePath(QStringLiteral("no")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where a folder should be
    blocker.close();
    controls().cmdExit->click();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].icon, ui::BoxIcon::Critical);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("Vekkura.INI に書き込めません。"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Files, StoredPlacementIsAppliedAtStartUp) {
    QFile ini(QString::fromStdString(settingsPath));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Pos]\r\nTop=40\r\nLeft=30\r\nHeight=100\r\nWidth=500\r\n");
    ini.close();
    TForm1 w(prompter);
    w.setSettingsPath(settingsPath);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.frameGeometry().top(), 40);
    EXPECT_EQ(w.frameGeometry().left(), 30);
    // The stored width covers the window frame, while width() does not. If the borders add 16, for
    // example, a stored 500 leaves 484 inside.
    EXPECT_EQ(w.width(), 500 - (w.frameGeometry().width() - w.width()));
    EXPECT_EQ(w.height(), 194);                  // 100 is below the minimum: the layout enlarges it
    // The start-up went on after the placement.
    EXPECT_EQ(controlsOf(w).GrdNum->defaultColWidth(), 16);
    w.state.Saved = true;
}

// A key the file lacks leaves that coordinate where a new window has it, also when the placement
// is written back; a stored size beyond the screen is cut to its available area.
TEST_F(Files, StoredPlacementKeepsMissingKeysAndFitsTheScreen) {
    const QRect fresh = form->frameGeometry();  // shown without a settings file
    const QRect screen = form->screen()->availableGeometry();
    // In the second case Top=x is not a number and counts as a missing key, so the top stays fresh
    // while Left=30 applies. In the third the size is cut to the whole available area; only one
    // position then fits, so 9000 and -9000 give way to the screen's own corner.
    const struct {
        const char* file;
        QRect expected;  // frame bounds
    } cases[] = {
        {"[Pos]\r\nTop=40\r\n", QRect(fresh.left(), 40, fresh.width(), fresh.height())},
        {"[Pos]\r\nLeft=30\r\nTop=x\r\n", QRect(30, fresh.top(), fresh.width(), fresh.height())},
        {"[Pos]\r\nTop=9000\r\nLeft=-9000\r\nHeight=32767\r\nWidth=32767\r\n", screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QFile ini(QString::fromStdString(settingsPath));
        // Closing the window of the pass before wrote all four keys. The old text has to go
        // completely, or a key meant to be missing would still be there.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.file);
        ini.close();
        TForm1 w(prompter);
        w.setSettingsPath(settingsPath);
        w.show();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(w.frameGeometry(), c.expected);
        w.close();
        const QRect& e = c.expected;
        // Keys the file lacked are now present with the values in use: after the first case Left,
        // Height and Width hold the fresh bounds beside the stored Top of 40. The sizes are again
        // those of the frame.
        const ProfileFile written(settingsPath);
        EXPECT_EQ(written.readInteger("Pos", "Top"), e.top());
        EXPECT_EQ(written.readInteger("Pos", "Left"), e.left());
        EXPECT_EQ(written.readInteger("Pos", "Height"), e.height());
        EXPECT_EQ(written.readInteger("Pos", "Width"), e.width());
    }
}

}  // namespace
