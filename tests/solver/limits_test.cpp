// The solver's limits: a time that is up or a stop request ends 解く and ヒント with a valid
// partial result, and the word lists stay within their room.
#include <gtest/gtest.h>

#include <set>
#include <stop_token>
#include <string>

#include "solver/search/beliefs.h"
#include "solver/hints/hints.h"
#include "solver/search/search.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::kana;
using testing::SolverBoard;
using testing::Square;
using testing::squareWords;
using testing::words;

const Dictionary& fullList() {
    static const Dictionary d = [] {
        Dictionary x;
        EXPECT_TRUE(x.deserialize(testing::fileBytes(VEKKURA_DICTIONARY_FILE)));
        return x;
    }();
    return d;
}

// A side x side lattice: 4 x 4 blocks of white cells between black lines, numbers 1 to 99 in a
// fixed scatter, and two characters given.
struct Lattice : SolverBoard {
    explicit Lattice(int side) {
        for (auto* g : {&GrdNum, &GrdDsp}) {
            g->setColCount(side);
            g->setRowCount(side);
        }
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r)
                if (c % 5 != 4 && r % 5 != 4)
                    GrdNum.setCell(c, r, std::to_string((c * 37 + r * 61 + c * r) % 99 + 1));
        give(1, "カ");
        give(2, "ン");
    }
};

// What any result must be, however early it ends: the givens kept, no kana on two numbers, only
// kana the table offers, and figures that agree with the kana.
void expectValid(const Problem& p, const SolveResult& r) {
    std::set<Kana> used;
    int assigned = 0;
    for (int n : p.numbers) {
        SCOPED_TRACE(n);
        if (p.given[n] != kNoKana) {
            EXPECT_EQ(r.kana[n], p.given[n]);
        }
        if (r.kana[n] == kNoKana) continue;
        ++assigned;
        EXPECT_TRUE(used.insert(r.kana[n]).second);
        EXPECT_TRUE(p.offered.has(r.kana[n]) || r.kana[n] == p.given[n]);
    }
    EXPECT_EQ(r.assigned, assigned);
    EXPECT_EQ(r.numbers, int(p.numbers.size()));
    EXPECT_LE(r.runsFitted, int(p.runs.size()));
    for (int run : r.unknownRuns) EXPECT_LT(run, int(p.runs.size()));
}

TEST(Limits, SolveAndHintsEndAtOnceWhenTheTimeIsUpOrAStopIsAsked) {
    const Lattice b(30);
    const Problem p = b.problem();
    std::stop_source stopped;
    stopped.request_stop();
    struct Case {
        const char* what;
        double seconds;
        std::stop_token stop;
    };
    const Case cases[] = {
        {"no time at all", 0.0, {}},
        {"a stop asked for before the start", 60.0, stopped.get_token()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolveOptions o;
        o.seconds = c.seconds;
        o.stop = c.stop;
        const SolveResult r = solve(p, fullList(), o);
        EXPECT_TRUE(r.timedOut);
        EXPECT_FALSE(r.exhausted);
        expectValid(p, r);

        const HintResult h = findHints(p, fullList(), {c.seconds, c.stop});
        EXPECT_TRUE(h.timedOut);
        EXPECT_TRUE(h.forced.empty());  // nothing was made sure
    }
}

TEST(Limits, DecimationOutOfTimeGivesTheNumbersLeftDifferentKana) {
    Square b;
    const Problem p = b.problem();
    const Dictionary d = squareWords();
    Beliefs beliefs(p, d, fittingWordsOfRuns(d, p, givenDomains(p)));
    std::stop_source stop;
    stop.request_stop();
    const std::array<Kana, kMaxNumber + 1> k = decimate(beliefs, p, Deadline({}, stop.get_token()));
    std::set<Kana> used;
    for (int n : p.numbers) {
        SCOPED_TRACE(n);
        ASSERT_NE(k[n], kNoKana);
        EXPECT_TRUE(used.insert(k[n]).second);
    }
    EXPECT_EQ(k[1], kana("サ")[0]);
}

TEST(Fit, LikeRunsShareOneListAndRunsPastTheRoomAreNotListed) {
    SolverBoard b;
    b.numbers({"1 2 . 3 4 . 5 6 5"});
    const Dictionary d = words({"ネコ", "イヌ", "ネネ", "トマト", "ヤオヤ"});
    const Problem p = b.problem();
    struct Case {
        std::size_t room;
        std::vector<bool> listed;
        std::size_t entries;
    };
    const Case cases[] = {
        {100, {true, true, true}, 4},  // ネコ イヌ once for both 2-kana runs, トマト ヤオヤ
        {3, {true, true, false}, 2},  // the 3-kana run's two words no longer fit
        {1, {false, false, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        const RunWords w = fittingWordsOfRuns(d, p, givenDomains(p), {}, c.room);
        ASSERT_EQ(w.size(), 3u);
        for (std::size_t r = 0; r < 3; ++r) {
            EXPECT_EQ(w.listed(r), c.listed[r]) << r;
            EXPECT_EQ(w[r].size(), c.listed[r] ? 2u : 0u) << r;
        }
        EXPECT_EQ(w.entries(), c.entries);
    }
    // A given character makes a run's list its own.
    b.give(3, "イ");
    const RunWords w = fittingWordsOfRuns(d, b.problem(), givenDomains(b.problem()));
    EXPECT_EQ(w[0].size(), 1u);  // ネコ: イ is taken
    EXPECT_EQ(w[1].size(), 1u);  // イヌ
    EXPECT_EQ(w.entries(), 4u);
}

TEST(Fit, TheWordIndexFindsEachWordOfTheListAndNothingElse) {
    Dictionary d = words({"ネコ", "イヌ", "サカナ", "ネコゼ"});
    d.addUserWords("イルカ\n");
    const WordIndex index(d);
    struct Case {
        const char* word;
        long want;
    };
    const Case cases[] = {
        {"ネコ", 0},   {"イヌ", 1}, {"イルカ", 0},  {"サカナ", 1},  // the user's word goes first
        {"ネコゼ", 2}, {"ネ", -1},  {"ネコネ", -1}, {"イヌイヌ", -1}, {"サカナカ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::vector<Kana> w = kana(c.word);
        EXPECT_EQ(index.find(w.data(), int(w.size())), c.want);
    }
    // A run spells a word only when each of its numbers has a kana.
    SolverBoard b;
    b.numbers({"1 2 3"});
    const Problem p = b.problem();
    std::array<Kana, kMaxNumber + 1> k{};
    k[1] = kana("サ")[0];
    k[3] = kana("ナ")[0];
    EXPECT_EQ(spelledWord(index, p.runs[0], k), -1);
    k[2] = kana("カ")[0];
    EXPECT_EQ(spelledWord(index, p.runs[0], k), 1);
}

}  // namespace
}  // namespace vekkura::solver
