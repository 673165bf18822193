#include <gtest/gtest.h>

#include <map>

#include "solver/search/beliefs.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::Square;
using testing::squareWords;

const std::map<int, std::string> kSquareAnswer = {{1, "サ"}, {2, "カ"}, {3, "ナ"}, {4, "ク"},
                                                  {5, "ミ"}, {6, "ラ"}, {7, "ダ"}};

std::map<int, std::string> named(const std::array<Kana, kMaxNumber + 1>& k) {
    std::map<int, std::string> out;
    for (int n = 1; n <= kMaxNumber; ++n)
        if (k[n] != kNoKana) out[n] = utf8OfKana(k[n]);
    return out;
}

Deadline inAMinute() { return Deadline::after(60); }

TEST(Beliefs, AKanaIsSureWhereCrossingRunsBackItUpNotWhereOneRunStandsAlone) {
    Square b;
    const Problem p = b.problem();
    const Dictionary all = squareWords();
    Beliefs full(p, all, fittingWordsOfRuns(all, p, givenDomains(p)));
    full.update(50);
    for (const auto& [n, k] : kSquareAnswer) {
        SCOPED_TRACE(n);
        EXPECT_EQ(utf8OfKana(full.best(n).first), k);
        // 5 stands in ナミダ alone, but the crossings give ナ and ダ, which few strings match.
        EXPECT_GT(full.best(n).second, 0.99);
    }
    // Without ナミダ that run has no word: 2 and 3 then rest on サカナ alone, whose word could be
    // missing as well; 4 still has two runs.
    const Dictionary fewer = squareWords("ナミダ");
    Beliefs partial(p, fewer, fittingWordsOfRuns(fewer, p, givenDomains(p)));
    partial.update(50);
    EXPECT_EQ(utf8OfKana(partial.best(2).first), "カ");
    EXPECT_LT(partial.best(2).second, 0.99);
    EXPECT_GT(partial.best(4).second, 0.99);
}

TEST(Beliefs, DecimationFindsTheAnswerFromAnEvenOrAShakenStart) {
    Square b;
    const Problem p = b.problem();
    const Dictionary d = squareWords();
    const RunWords fitting = fittingWordsOfRuns(d, p, givenDomains(p));
    for (unsigned seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        Beliefs beliefs(p, d, fitting);
        if (seed) beliefs.shake(seed);
        EXPECT_EQ(named(decimate(beliefs, p, inAMinute())), kSquareAnswer);
    }
}

}  // namespace
}  // namespace vekkura::solver
