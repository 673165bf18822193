// The likeliest answer: how answers are scored, the climb to a better one, each number's margin,
// the progress of 解く and ヒント one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "solver/hints/hints.h"
#include "solver/search/improve.h"
#include "solver/search/score.h"
#include "solver/search/search.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::kana;
using testing::SolverBoard;
using testing::Square;
using testing::squareWords;

Dictionary ranked(std::initializer_list<std::pair<const char*, int>> list) {
    Dictionary d;
    for (auto [w, c] : list) d.add(kana(w), Dictionary::Commonness(c));
    return d;
}

std::map<int, std::string> named(const Assignment& a) {
    std::map<int, std::string> out;
    for (int n = 1; n <= kMaxNumber; ++n)
        if (a[n] != kNoKana) out[n] = utf8OfKana(a[n]);
    return out;
}

const std::map<int, std::string> kSquareAnswer = {{1, "サ"}, {2, "カ"}, {3, "ナ"}, {4, "ク"},
                                                  {5, "ミ"}, {6, "ラ"}, {7, "ダ"}};

TEST(Score, StringsOfEachLengthMakeUpTheWholeChance) {
    // Every string of two kana, as a word the list lacks and by the kana pairs alone: a model
    // that does not sum to one would weigh missing words wrongly against listed ones.
    const Dictionary d = ranked({{"サカナ", 200}, {"ネコ", 180}, {"イヌ", 150}, {"ネコゼ", 90}});
    const WordIndex index(d);
    const KanaModel pairs(d);
    const MissingWords missing(d, index, pairs, ScoreModel{});
    double byPairs = 0, asMissing = 0;
    for (int a = 1; a <= alphabetSize(); ++a)
        for (int b = 1; b <= alphabetSize(); ++b) {
            const Kana s[2] = {Kana(a), Kana(b)};
            byPairs += std::exp(pairs.logString(s, 2) - pairs.logLength(2));
            asMissing += std::exp(missing.logLikelihood(s, 2));
        }
    EXPECT_NEAR(byPairs, 1.0, 1e-6);
    EXPECT_NEAR(asMissing, 1.0, 1e-6);
}

TEST(Score, CommonWordsBeatRareOnesWordsBeatStringsAndCompoundsBeatNoise) {
    // One run of four cells, 1 2 3 4; each case gives its kana.
    SolverBoard b;
    b.numbers({"1 2 3 4"});
    const Dictionary d = ranked({{"ネコゼ", 40},
                                 {"サカナ", 200},
                                 {"ヤマ", 190},
                                 {"ミチ", 190},
                                 {"ペアリ", 150},
                                 {"ペアリク", 170},
                                 {"ベアリク", 60}});
    const Problem p = b.problem();
    const RunWords fitting = fittingWordsOfRuns(d, p, givenDomains(p));
    const WordIndex index(d);
    const Scorer score(p, d, fitting, index);
    auto of = [&](const char* word) {
        Assignment a{};
        const std::vector<Kana> w = kana(word);
        for (int i = 0; i < 4; ++i) a[i + 1] = w[std::size_t(i)];
        return score.run(0, a);
    };
    EXPECT_GT(of("ペアリク"), of("ベアリク"));  // commoner
    EXPECT_GT(of("ベアリク"), of("ヤマミチ"));  // a listed word against a compound of two
    EXPECT_GT(of("ヤマミチ"), of("ヌヰヲヂ"));  // two common words against noise
    Assignment none{};
    EXPECT_LT(score.run(0, none), of("ヌヰヲヂ"));  // numbers without kana: worst of all
}

TEST(Improve, ClimbsFromAWrongStartToTheAnswerAndTellsEachNumbersMargin) {
    Square b;
    const Problem p = b.problem();
    const Dictionary d = squareWords();
    const RunWords fitting = fittingWordsOfRuns(d, p, givenDomains(p));
    const WordIndex index(d);
    const Scorer score(p, d, fitting, index);
    Improver imp(p, d, fitting, score);
    Assignment a{};
    imp.complete(a);  // the likeliest kana in turn: no word at all
    EXPECT_EQ(a[1], kana("サ")[0]);
    std::mt19937 rng(1);
    const double best = imp.improve(a, 20, Deadline::after(60), rng);
    EXPECT_EQ(named(a), kSquareAnswer);
    EXPECT_NEAR(best, score.total(a), 1e-9);
    for (int n : imp.free()) {
        SCOPED_TRACE(n);
        EXPECT_GT(best - imp.bestOther(n, a), 0);  // every other answer seen is less likely
    }
}

// Number 1 is ベ or ペ: both spell a word in both runs, and the commonness decides.
struct Choice : SolverBoard {
    Choice() {
        // clang-format off
        numbers({"1 2 3",
                 "4 . .",
                 "5 . .",
                 "6 . ."});
        // clang-format on
    }
};

TEST(Solve, TheLikeliestAnswerNotTheFirstAndHowSureEachNumberIs) {
    struct Case {
        const char* what;
        int rare, common;  // commonness of the ベ words and of the ペ words
        const char* one;   // number 1's kana
        bool sure;
    };
    const Case cases[] = {
        {"far commoner", 60, 200, "ペ", true},
        {"a little commoner", 120, 130, "ペ", false},
        {"the first words the commoner", 200, 60, "ベ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ベ words come first in the list, so that the first answer found is theirs.
        const Dictionary d = ranked({{"ベアリ", c.rare},
                                     {"ベニヤマ", c.rare},
                                     {"ペアリ", c.common},
                                     {"ペニヤマ", c.common}});
        Choice b;
        const SolveResult r = solve(b.problem(), d);
        EXPECT_EQ(utf8OfKana(r.answer[1]), c.one);
        EXPECT_EQ(r.sure[1], c.sure) << r.margin[1];
        EXPECT_TRUE(r.sure[2]);  // ア in both answers
        EXPECT_EQ(r.runsFitted, 2);
        EXPECT_GT(r.margin[1], 0);
    }
}

TEST(Solve, AMissingWordsNumbersGetTheLikeliestKanaAndAreNotSure) {
    Square b;
    const SolveResult r = solve(b.problem(), squareWords("ナミダ"));
    std::map<int, std::string> answer = named(r.answer);
    EXPECT_EQ(answer.count(5), 1u);  // a guess for the number in the missing run alone
    answer.erase(5);
    std::map<int, std::string> want = kSquareAnswer;
    want.erase(5);
    EXPECT_EQ(answer, want);
    EXPECT_FALSE(r.sure[5]);
    EXPECT_EQ(r.kana[5], kNoKana);  // nothing backs it: not proposed
}

TEST(Solve, TellsItsPhasesAndEachBetterAnswerAndStopsWhenAskedInTheMiddle) {
    Square b;
    const Problem p = b.problem();
    const Dictionary d = squareWords("ナミダ");
    std::vector<SolvePhase> phases;
    std::vector<double> scores;
    SolveOptions o;
    o.progress = [&](const SolveProgress& pr) {
        if (phases.empty() || phases.back() != pr.phase) phases.push_back(pr.phase);
        if (pr.best) scores.push_back(pr.best->score);
    };
    const SolveResult r = solve(p, d, o);
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), SolvePhase::Lists);
    EXPECT_EQ(phases.back(), SolvePhase::Done);
    ASSERT_FALSE(scores.empty());
    for (std::size_t i = 1; i + 1 < scores.size(); ++i) EXPECT_GE(scores[i], scores[i - 1]);
    EXPECT_DOUBLE_EQ(scores.back(), r.score);

    // A stop asked for at each phase in turn ends the solve there with a valid answer.
    for (SolvePhase at : {SolvePhase::Propagation, SolvePhase::Search, SolvePhase::Beliefs,
                          SolvePhase::Improving}) {
        SCOPED_TRACE(int(at));
        std::stop_source stop;
        SolveOptions s;
        s.stop = stop.get_token();
        s.progress = [&](const SolveProgress& pr) {
            if (pr.phase == at) stop.request_stop();
        };
        const SolveResult cut = solve(p, d, s);
        EXPECT_TRUE(cut.timedOut);
        EXPECT_EQ(cut.answer[1], kana("サ")[0]);
        std::set<Kana> used;
        for (int n : p.numbers) {
            if (cut.answer[n] != kNoKana) {
                EXPECT_TRUE(used.insert(cut.answer[n]).second) << n;
            }
        }
    }
}

}  // namespace
}  // namespace vekkura::solver
