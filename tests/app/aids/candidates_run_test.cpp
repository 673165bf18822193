// ヒント and 解く off the window's thread: the window goes on while they run, キャンセル keeps
// what they have, the time limit is the window's setting and holds as wall time, closing stops a
// run, and ヒント gives one number at a time.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <map>
#include <set>
#include <vector>
#include <thread>

#include "files/settings/profile_file.h"
#include "tests/app/aids/candidates_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;
using namespace std::chrono_literals;

namespace {

solver::Kana kanaOf(const char* utf8) { return solver::wordFromUtf8(utf8)->front(); }

// A solver that tells of a best answer so far and goes on until it is asked to stop (half a
// minute at most), then gives what it has found: 3 is ナ, sure, and 5 is ミ, not sure.
struct SolveUntilStopped {
    std::shared_ptr<std::atomic<bool>> started = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> stopSeen = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<double>> seconds = std::make_shared<std::atomic<double>>(-1);
    std::shared_ptr<std::atomic<bool>> returned = std::make_shared<std::atomic<bool>>(false);

    solver::SolveResult operator()(const solver::Problem& p, const solver::Dictionary&,
                                   const solver::SolveOptions& o) const {
        *seconds = o.seconds;
        solver::SolveResult best;
        best.numbers = 7;
        best.assigned = 1;
        best.unknownRuns = {0, 1};
        if (o.progress) o.progress({solver::SolvePhase::Improving, 0.01, &best});
        *started = true;
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!o.stop.stop_requested() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        *stopSeen = o.stop.stop_requested();
        std::this_thread::sleep_for(20ms);  // a last step before it returns
        solver::SolveResult r;
        r.kana = p.given;
        r.kana[3] = kanaOf("ナ");
        r.sure[3] = true;
        r.kana[5] = kanaOf("ミ");
        r.numbers = int(p.numbers.size());
        r.assigned = 2;
        r.timedOut = true;
        *returned = true;
        return r;
    }
};

class CandidatesRun : public Candidates {
protected:
    void SetUp() override {
        Candidates::SetUp();
        w = open(&words);
        ASSERT_NE(w, nullptr);
    }
    // Starts 解く with the solver above.
    void startSolving() {
        w->runner().setSolver(solver);
        QTest::mouseClick(w->solveButton, Qt::LeftButton);
        ASSERT_TRUE(w->runner().busy());
    }
    bool waitForEnd() {
        QSignalSpy ended(w, &CandidatesWindow::aidEnded);
        return ended.wait(kLongWaitMs);
    }
    QStringList proposalTexts() const { return texts(w->proposals); }
    // A new 候補 window in place of the open one, as after the program's next start.
    void reopen() {
        delete w;
        form->aids().showCandidates();
        w = form->aids().candidates();
    }

    CandidatesWindow* w = nullptr;
    SolveUntilStopped solver;
};

TEST_F(CandidatesRun, TheWindowGoesOnWhileSolvingAndCancelKeepsWhatWasFound) {
    startSolving();
    EXPECT_TRUE(w->cancelButton->isEnabled());
    for (QPushButton* b : {w->solveButton, w->hintButton, w->allHintsButton})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    // The progress line counts the seconds as it runs, with the phase and the best answer so far.
    QTRY_VERIFY_WITH_TIMEOUT(w->progress->text().startsWith(QStringLiteral("解いています… ")),
                             kLongWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(w->progress->text().endsWith(QStringLiteral(
                                 "秒　よりよい答え、いまの答え: 数字 1/7、不明の列 2")),
                             kLongWaitMs);
    const QString first = w->progress->text();
    QTRY_VERIFY_WITH_TIMEOUT(w->progress->text() != first, kLongWaitMs);

    // Clicks on the main window are handled, and the 候補 window follows them.
    clickCell(controls().GrdDsp, 2, 1);
    EXPECT_EQ(w->acrossPattern->text(), QStringLiteral("横: なし"));
    EXPECT_EQ(form->state.selNum(), "5");
    EXPECT_TRUE(w->runner().busy());

    QSignalSpy ended(w, &CandidatesWindow::aidEnded);
    QTest::mouseClick(w->cancelButton, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(kLongWaitMs));
    EXPECT_TRUE(*solver.stopSeen);
    EXPECT_EQ(proposalTexts(),
              (QStringList{QStringLiteral("3 → ナ（確か）"), QStringLiteral("5 → ミ（不確か）")}));
    EXPECT_TRUE(w->proposalInfo->text().endsWith(QStringLiteral("（キャンセル）")))
        << w->proposalInfo->text().toStdString();
    EXPECT_TRUE(w->progress->text().isEmpty());
    EXPECT_FALSE(w->cancelButton->isEnabled());
    EXPECT_TRUE(w->solveButton->isEnabled());
    EXPECT_TRUE(w->applyAll->isEnabled());
    EXPECT_EQ(form->state.NumTbl.at(3), "");  // proposed only
}

// The limit counts from the press, and the run is stopped there even when the solver does not
// keep to it; the setting is written once changed, and read back by a new window.
TEST_F(CandidatesRun, TheTimeLimitIsTheSettingAndHoldsAsWallTime) {
    EXPECT_EQ(w->secondsField->value(), 5);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settingsPath)));  // nothing written yet
    w->secondsField->setValue(1);
    EXPECT_EQ(ProfileFile(settingsPath).readInteger("Aids", "Seconds"), 1);

    startSolving();
    ASSERT_TRUE(waitForEnd());
    EXPECT_GT(*solver.seconds, 0.0);
    EXPECT_LE(*solver.seconds, 1.0);
    EXPECT_TRUE(*solver.stopSeen);
    EXPECT_TRUE(w->proposalInfo->text().endsWith(QStringLiteral("（時間切れ）")))
        << w->proposalInfo->text().toStdString();

    reopen();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->secondsField->value(), 1);
}

TEST_F(CandidatesRun, AStoredLimitOutsideTheFieldsRangeGivesTheDefault) {
    const struct {
        const char* stored;
        int shown;
    } cases[] = {{"600", 600}, {"1", 1}, {"0", 5}, {"601", 5}, {"-3", 5}, {"x", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QFile ini(QString::fromStdString(settingsPath));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QByteArray("[Aids]\r\nSeconds=") + c.stored + "\r\n");
        ini.close();
        reopen();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->secondsField->value(), c.shown);
    }
}

TEST_F(CandidatesRun, ClosingTheWindowStopsTheRun) {
    startSolving();
    QSignalSpy ended(w, &CandidatesWindow::aidEnded);
    w->close();
    ASSERT_TRUE(ended.wait(kLongWaitMs));
    EXPECT_TRUE(*solver.stopSeen);
}

// The main window going away (the program ending) while 解く runs: its destruction stops the
// run and waits for it, so nothing runs on after the window.
TEST_F(CandidatesRun, DestroyingTheMainWindowStopsTheRun) {
    startSolving();
    QTRY_VERIFY_WITH_TIMEOUT(*solver.started, kLongWaitMs);
    form->state.Saved = true;
    form.reset();
    EXPECT_TRUE(*solver.stopSeen);
    EXPECT_TRUE(*solver.returned);
}

TEST_F(CandidatesRun, AnErrorOfTheSolverIsReportedAndTheWindowGoesOn) {
    w->runner().setSolver([](const solver::Problem&, const solver::Dictionary&,
                             const solver::SolveOptions&) -> solver::SolveResult {
        throw std::bad_alloc();
    });
    press(w, w->solveButton);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, QStringLiteral("メモリが足りません。"));
    EXPECT_TRUE(w->solveButton->isEnabled());
    EXPECT_FALSE(w->cancelButton->isEnabled());
    EXPECT_EQ(w->proposals->count(), 0);
}

// Hints as findHints gives them, for the numbers still without a character: 3, 5, 6 and 7, each
// forced by the runs named (0 and 1 the across runs, 2 and 3 the down ones).
struct FixedHints {
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    solver::HintResult operator()(const solver::Problem& p, const solver::Dictionary&,
                                  const solver::HintOptions&) const {
        ++*calls;
        solver::HintResult r;
        const struct {
            int number;
            const char* kana;
            std::vector<int> runs;
        } all[] = {{3, "ナ", {0, 3}}, {5, "ミ", {3}}, {6, "ラ", {1, 2}}, {7, "ダ", {1, 3}}};
        for (const auto& h : all)
            if (p.given[h.number] == solver::kNoKana)
                r.forced.push_back({h.number, kanaOf(h.kana), h.runs});
        return r;
    }
};

// ヒント gives one forced number a press, each with the runs that force it, none twice, from the
// hints found at the first press while the puzzle changes only by them; すべて lists those still
// open.
TEST_F(CandidatesRun, HintGivesOneNumberAPressAndAllListsTheRest) {
    const FixedHints hints;
    w->runner().setHinter(hints);
    const std::map<int, QString> shown = {
        {3, QStringLiteral("3 → ナ（横 1行1列、縦 1行3列）")},
        {5, QStringLiteral("5 → ミ（縦 1行3列）")},
        {6, QStringLiteral("6 → ラ（横 3行1列、縦 1行1列）")},
        {7, QStringLiteral("7 → ダ（横 3行1列、縦 1行3列）")},
    };
    std::set<int> seen;
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(press);
        Candidates::press(w, w->hintButton);
        EXPECT_EQ(*hints.calls, 1);  // found once, at the first press
        ASSERT_EQ(w->proposals->count(), 1);
        const int n = w->proposals->item(0)->text().split(QLatin1Char(' ')).front().toInt();
        EXPECT_TRUE(seen.insert(n).second) << n;
        ASSERT_TRUE(shown.count(n)) << n;
        EXPECT_EQ(w->proposals->item(0)->text(), shown.at(n));
        EXPECT_EQ(w->proposalInfo->text(), QStringLiteral("ヒント %1/4、不明の列 0").arg(press));
        if (press == 1) {
            // The first hint is taken: the others still hold.
            QTest::mouseClick(w->applyAll, Qt::LeftButton);
            EXPECT_FALSE(form->state.NumTbl.at(n).empty());
        }
    }
    QTest::mouseClick(w->hintButton, Qt::LeftButton);
    EXPECT_EQ(*hints.calls, 1);
    EXPECT_EQ(w->proposals->count(), 0);
    EXPECT_EQ(w->proposalInfo->text(), QStringLiteral("これ以上のヒントはありません（決まる数字 4）"));

    // すべて: the three not taken.
    QTest::mouseClick(w->allHintsButton, Qt::LeftButton);
    EXPECT_EQ(*hints.calls, 1);
    EXPECT_EQ(w->proposals->count(), 3);
    EXPECT_EQ(w->proposalInfo->text(), QStringLiteral("決まる数字 3、不明の列 0"));

    // Another change of the puzzle: the hints are found anew.
    clickCell(controls().GrdDsp, 1, 0);  // 2
    clickCell(controls().GrdTbl, 1, 3);  // シ
    press(w, w->hintButton);
    EXPECT_EQ(*hints.calls, 2);
}

}  // namespace
