// The recovery keeper: written while unsaved, on its timer too, gone once saved; a failing write
// said once; and the start-up's offer, taken or declined.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <filesystem>

#include "app/comfort/recovery_keeper.h"
#include "files/memory_document.h"
#include "tests/app/scripted_prompter.h"
#include "tests/files/caption_ui.h"
#include "tests/files/test_support.h"

namespace vekkura {
namespace {

using testing::CaptionUi;
using testing::exists;

// Gives each test a document with one number and a file name, and a recovery folder inside the
// temporary one. The tests set doc.state.Saved and call keep() or let the timer do it, then look
// at the folder, at reports, or at what offerRecovery puts back into a second document.
class Keeper : public testing::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        doc.GrdNum.setCell(0, 0, "5");
        doc.state.CurFile = "/home/u/週刊.VKR";
    }
    std::string folder() const { return path("vekkura"); }
    // Counts everything in the folder, lock files included, so a kept document makes 2 and a
    // dropped one 0. With the error code, a folder that does not exist counts as 0 and does not
    // throw.
    std::size_t files() const {
        std::error_code ec;
        std::size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(folder(), ec);
             !ec && it != std::filesystem::directory_iterator(); ++it)
            ++n;
        return n;
    }
    MemoryDocument doc;
    // The mode that the keeper's callback reports; the lambdas read it when called, not when the
    // keeper is built.
    bool answer = true;
    QStringList reports;
};

TEST_F(Keeper, WritesWhileUnsavedAndDropsOnceSaved) {
    RecoveryKeeper keeper(
        doc, [this] { return answer; }, [this](const QString& m) { reports << m; }, folder());
    doc.state.Saved = true;
    keeper.keep();
    EXPECT_FALSE(exists(keeper.slot().path()));  // nothing unsaved: nothing kept

    doc.state.Saved = false;
    keeper.keep();
    ASSERT_TRUE(exists(keeper.slot().path()));
    MemoryDocument back;
    // The recovery file reads as an ordinary puzzle file.
    readPuzzleFile(keeper.slot().path(), back);
    EXPECT_EQ(back.GrdNum.cell(0, 0), "5");

    doc.state.Saved = true;  // a save went through elsewhere: the next keep lets it go
    keeper.keep();
    EXPECT_FALSE(exists(keeper.slot().path()));
    doc.state.Saved = false;
    keeper.keep();
    keeper.drop();
    // The lock must go along with the file.
    EXPECT_EQ(files(), 0u);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Keeper, ItsTimerKeepsTheChanges) {
    RecoveryKeeper keeper(
        doc, [this] { return answer; }, {}, folder());
    // Twenty milliseconds keep the test short; the 10 seconds below are only the limit for a slow
    // machine.
    keeper.setInterval(20);
    doc.state.Saved = false;
    // QTRY runs the event loop while it waits. Without that the keeper's timer could not fire.
    QTRY_VERIFY_WITH_TIMEOUT(exists(keeper.slot().path()), 10000);
    doc.GrdNum.setCell(0, 0, "7");
    // The lambda is called anew at each try and reads the file again, until a later tick has
    // replaced the 5 by 7.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
        MemoryDocument back;
        readPuzzleFile(keeper.slot().path(), back);
        return back.GrdNum.cell(0, 0) == "7";
        }(),
        10000);
}

TEST_F(Keeper, AFailingWriteIsSaidOnceUntilOneGoesThrough) {
    // A plain file under the folder's name stops the folder from being made, so each write fails.
    testing::writeBytes(path("vekkura"), "a file where the folder should be");
    RecoveryKeeper keeper(
        doc, [this] { return answer; }, [this](const QString& m) { reports << m; }, folder());
    doc.state.Saved = false;
    keeper.keep();
    keeper.keep();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("復元用の控えを書けません: ")))
        << reports[0].toStdString();

    ::unlink(path("vekkura").c_str());
    // A write that succeeds also ends the silence, so the next failure is reported again.
    keeper.keep();  // goes through
    EXPECT_TRUE(exists(keeper.slot().path()));
    ::unlink(keeper.slot().path().c_str());
    // A folder standing at the file's own path cannot be overwritten by a file, which makes the
    // writing fail at a second place.
    ASSERT_EQ(::mkdir(keeper.slot().path().c_str(), 0700), 0);  // fails again: said again
    keeper.keep();
    keeper.keep();
    // Four writes failed in two runs, and each run is reported once.
    EXPECT_EQ(reports.size(), 2);
    ::rmdir(keeper.slot().path().c_str());
}

TEST_F(Keeper, TheOfferNamesTheFileAndPutsItBack) {
    {
        // The inner scope ends the keeper without drop(). Its destructor must leave the file
        // behind, or there would be nothing to offer.
        RecoveryKeeper keeper(
            doc, [this] { return answer; }, {}, folder());
        doc.state.Saved = false;
        keeper.keep();
    }                        // ended without closing, as a kill
    ASSERT_EQ(files(), 2u);  // the file and its lock

    testing::ScriptedPrompter prompter;
    prompter.boxAnswers = {ui::BoxButton::Yes};
    MemoryDocument fresh;
    // Starts as saved, so that the false expected below is the restore's doing.
    fresh.state.Saved = true;
    CaptionUi ui;
    const std::optional<bool> mode = offerRecovery(prompter, fresh, ui, folder());
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, QStringLiteral("復元"));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("週刊.VKR")));
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("復元しますか？")));
    EXPECT_EQ(prompter.boxes[0].buttons,
              (QList<ui::BoxButton>{ui::BoxButton::Yes, ui::BoxButton::No}));
    // The value is the mode that was kept, true for answer mode; an empty optional means nothing
    // was restored.
    EXPECT_EQ(mode, std::optional<bool>(true));
    EXPECT_EQ(fresh.GrdNum.cell(0, 0), "5");
    EXPECT_EQ(fresh.state.CurFile, "/home/u/週刊.VKR");
    // The caption gets the bare file name, while CurFile above keeps the whole path.
    EXPECT_EQ(ui.names, (std::vector<std::string>{"週刊.VKR"}));
    EXPECT_FALSE(fresh.state.Saved);
    EXPECT_EQ(files(), 0u);

    // Nothing left: nothing asked.
    EXPECT_EQ(offerRecovery(prompter, fresh, ui, folder()), std::nullopt);
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

TEST_F(Keeper, ADeclinedOfferLetsTheFileGo) {
    {
        RecoveryKeeper keeper(
            doc, [this] { return false; }, {}, folder());
        doc.state.Saved = false;
        // Without a file name the question has to call the puzzle 名前のないパズル.
        doc.state.CurFile.clear();
        keeper.keep();
    }
    testing::ScriptedPrompter prompter;
    prompter.boxAnswers = {ui::BoxButton::No};
    MemoryDocument fresh;
    CaptionUi ui;
    // A declined offer returns the same as no offer at all; only the box shows that something was
    // asked.
    EXPECT_EQ(offerRecovery(prompter, fresh, ui, folder()), std::nullopt);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_TRUE(prompter.boxes[0].text.contains(QStringLiteral("名前のないパズル")));
    EXPECT_EQ(fresh.GrdNum.cell(0, 0), "");
    EXPECT_EQ(files(), 0u);
}

TEST(RecoveryQuestion, NamesTheTimeInLocalTime) {
    const RecoveryInfo info{"/a/b/c.VKR", 1700000000, false};
    const QString q = recoveryQuestion(info);
    EXPECT_TRUE(q.contains(QStringLiteral("c.VKR")));
    // The question shows the file's name without its folder.
    EXPECT_FALSE(q.contains(QStringLiteral("/a/b")));
    // The expected text goes through the same conversion to local time, so the test holds in any
    // time zone.
    EXPECT_TRUE(q.contains(
        QDateTime::fromSecsSinceEpoch(1700000000).toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
}

}  // namespace
}  // namespace vekkura
