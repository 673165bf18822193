/*
 * Tests the puzzle generator at three levels: the black patterns alone, whole generated puzzles,
 * and the command that writes them to files. Generated puzzles are not taken at their word: they
 * are loaded into a document, turned back into a solver Problem, and checked run by run against
 * the word lists and again by a full solve. The word lists are read from disk on first use and
 * shared by the tests in this process. The command tests work in a temporary folder that is made
 * and removed around each test.
 */
#include "tools/generator/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <unistd.h>

#include "files/io/posix_file.h"
#include "solver/fitting/fit.h"
#include "tools/generator/generate_command.h"

namespace vekkura::bench {
namespace {

// Loads a list on its first use and keeps it for the rest of the process. References into a
// std::map stay valid when other lists are added, so callers may hold several at once or keep a
// pointer. A list that fails to load is reported once, at its first use, and later calls return
// the same entry without another try.
const solver::Dictionary& listAt(const std::string& path) {
    static std::map<std::string, solver::Dictionary> lists;
    auto [it, fresh] = lists.try_emplace(path);
    if (fresh) {
        EXPECT_TRUE(it->second.deserialize(readWholeFile(path, std::size_t{1} << 30))) << path;
    }
    return it->second;
}
const solver::Dictionary& programList() { return listAt(VEKKURA_DICTIONARY_FILE); }
const solver::Dictionary& source(const char* name) {
    return listAt(std::string(VEKKURA_SOURCES_DIR) + "/" + name + ".vkd");
}

solver::Problem problemOf(const GeneratedPuzzle& p, const std::vector<int>& givens) {
    MemoryDocument doc;
    loadPuzzle(doc, p, givens);
    return solver::makeProblem(doc.board());
}

TEST(Generator, MagazineBlackPatterns) {
    for (const int n : {13, 15, 20})
        for (const unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << n << " × " << n << ", seed " << seed);
            const std::vector<bool> black = magazineBlacks(n, seed);
            ASSERT_EQ(black.size(), std::size_t(n * n));
            // Cells outside the grid count as black, so the checks on neighbours and runs need no
            // special case at the edges.
            auto at = [&](int c, int r) {
                return c < 0 || r < 0 || c >= n || r >= n || black[std::size_t(r) * n + c];
            };
            int blacks = 0;
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) {
                    blacks += at(c, r);
                    // The block must lie inside the grid: since outside cells read as black, two
                    // black cells side by side on the last row would otherwise look like a 2 × 2
                    // block.
                    if (c + 1 < n && r + 1 < n) {
                        EXPECT_FALSE(at(c, r) && at(c + 1, r) && at(c, r + 1) && at(c + 1, r + 1))
                            << "a 2 × 2 block of black at " << c << "," << r;
                    }
                    if (!at(c, r)) {
                        EXPECT_FALSE(at(c - 1, r) && at(c + 1, r) && at(c, r - 1) && at(c, r + 1))
                            << "a white cell in no run at " << c << "," << r;
                    }
                }
            // The white cells are joined.
            std::vector<int> stack, seen(std::size_t(n * n), 0);
            int reached = 0;
            // Finds the first white cell as the start of the flood fill; the loop ends as soon as
            // the stack holds it.
            for (int i = 0; i < n * n && stack.empty() && !reached; ++i)
                if (!black[std::size_t(i)]) stack.push_back(i), seen[std::size_t(i)] = 1;
            while (!stack.empty()) {
                const int i = stack.back();
                stack.pop_back();
                ++reached;
                for (const int j : {i - 1, i + 1, i - n, i + n}) {
                    // Stops the fill from wrapping round a row end. With n = 13, cells 12 and 13
                    // follow each other in the array but differ in both row (0 and 1) and column
                    // (12 and 0), so they are not neighbours.
                    const bool beside = j >= 0 && j < n * n && (j / n == i / n || j % n == i % n);
                    if (beside && !black[std::size_t(j)] && !seen[std::size_t(j)])
                        stack.push_back(j), seen[std::size_t(j)] = 1;
                }
            }
            // One fill from one cell reaches every white cell only if they form a single area.
            EXPECT_EQ(reached, n * n - blacks);
            const double share = double(blacks) / double(n * n);
            // For 13 × 13, which is 169 cells, the two limits allow 51 to 65 black cells.
            EXPECT_GE(share, 0.30);
            EXPECT_LE(share, 0.385);
            // Runs of at most 7, in both directions.
            for (int line = 0; line < n; ++line)
                for (int across = 0; across < 2; ++across) {
                    int run = 0;
                    for (int k = 0; k <= n; ++k) {
                        const bool b = across ? at(k, line) : at(line, k);
                        run = b ? 0 : run + 1;
                        // run counts the white cells since the last black one, so the eighth in a
                        // row is the first to fail.
                        EXPECT_LE(run, 7);
                    }
                }
        }
}

// Dense grids from each word source: unique under the source with 1 to 3 givens, some runs
// missing from the program's list, every other run spelling one of its words.
TEST(Generator, MagazinePuzzlesFromEachSource) {
    for (const char* name : {kTuningSource, kHeldOutSource}) {
        SCOPED_TRACE(name);
        GeneratorOptions o;
        o.kind = GridKind::Magazine;
        o.seed = 7;
        o.programList = &programList();
        const std::optional<GeneratedPuzzle> g = generatePuzzle(source(name), o);
        ASSERT_TRUE(g);
        // These limits mirror the black pattern's: 0.615 white is 0.385 black, and 0.70 white is
        // 0.30 black.
        EXPECT_GE(g->whiteShare(), 0.615);
        EXPECT_LE(g->whiteShare(), 0.70);
        EXPECT_GE(g->numbers(), 40);
        EXPECT_LE(g->numbers(), 60);
        EXPECT_GE(g->givens.size(), 1u);
        EXPECT_LE(g->givens.size(), 3u);

        const solver::Problem p = problemOf(*g, g->givens);
        for (int n : p.numbers) EXPECT_LE(n, g->numbers());  // numbered 1 to the count of kana
        const solver::WordIndex programIndex(programList()), sourceIndex(source(name));
        std::size_t off = 0;
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            const solver::Run& run = p.runs[r];
            EXPECT_GE(run.numbers.size(), 2u);
            EXPECT_LE(run.numbers.size(), 7u);
            const bool listed = solver::spelledWord(programIndex, run, g->answer) >= 0;
            // offDictionaryRuns holds indexes into the list of runs, so this relies on the loaded
            // puzzle giving its runs in the order the generator numbered them.
            const bool offListed = std::count(g->offDictionaryRuns.begin(),
                                              g->offDictionaryRuns.end(), int(r)) > 0;
            // Exactly one of the two must hold: a run spells a word of the program's list, or it
            // is recorded as missing from it.
            EXPECT_NE(listed, offListed) << "run " << r;
            off += offListed;
            EXPECT_GE(solver::spelledWord(sourceIndex, run, g->answer), 0)
                << "run " << r << " is no word of the source";
        }
        EXPECT_GT(off, 0u);
        EXPECT_LT(double(off), 0.25 * double(p.runs.size()));

        solver::SolveOptions so;
        // Looking for a second solution is what makes a count of 1, with the search exhausted, a
        // proof of uniqueness.
        so.maxSolutions = 2;
        so.relax = false;
        so.seconds = 30;
        const solver::SolveResult r = solver::solve(p, source(name), so);
        EXPECT_TRUE(r.exhausted);
        EXPECT_EQ(r.solutions, 1);
        // Uniqueness alone is not enough: the one solution must also be the answer stored with the
        // puzzle.
        for (int n : p.numbers) EXPECT_EQ(r.kana[n], g->answer[n]) << n;
    }
}

// 20 × 20 sparse grids with a tenth of their runs strings that are no words: once almost none
// could be made, as some free run nearly always spelled a word and the whole grid was redrawn.
TEST(Generator, LargeSparseGridsWithStringsThatAreNoWords) {
    for (const unsigned seed : {1u, 3u, 4u}) {
        GeneratorOptions o;
        o.size = 20;
        o.offDictionaryShare = 0.1;
        o.seed = seed;
        const std::optional<GeneratedPuzzle> g = generatePuzzle(programList(), o);
        ASSERT_TRUE(g) << seed;
        EXPECT_TRUE(g->unique);
        EXPECT_GT(g->offDictionaryRuns.size(), 5u) << seed;
    }
}

// Gives each test an output folder named by the process id, so that test processes running side by
// side do not delete each other's files.
class GeneratorCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vekkura_gen_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Clears both streams first, so that the checks after a call see the output of that call
    // alone.
    int run(const std::vector<std::string>& args) {
        out_.str("");
        err_.str("");
        return generatePuzzlesCommand(args, {VEKKURA_SOURCES_DIR, VEKKURA_DICTIONARY_FILE}, out_,
                                      err_);
    }
    // A puzzle counts as written only with its answer, a file of the same name under answers.
    bool has(const std::string& file) const {
        return std::filesystem::is_regular_file(dir_ / file) &&
               std::filesystem::is_regular_file(dir_ / "answers" / file);
    }
    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

// Files are named by their seed: two runs into one folder keep each other's puzzles.
TEST_F(GeneratorCommand, NamesFilesBySeed) {
    const std::string list = VEKKURA_DICTIONARY_FILE;
    // The positional form is list, folder, count, size, share of runs that are no words, and first
    // seed. The second call asks for two puzzles from seed 20 and so gives files 000020 and
    // 000021.
    EXPECT_EQ(run({list, dir_.string(), "1", "9", "0", "11"}), 0) << err_.str();
    EXPECT_EQ(run({list, dir_.string(), "2", "9", "0", "20"}), 0) << err_.str();
    EXPECT_TRUE(has("words_9x9_000011.VKR"));
    EXPECT_TRUE(has("words_9x9_000020.VKR"));
    EXPECT_TRUE(has("words_9x9_000021.VKR"));
    // The option form leaves out the size, and the expected name shows that 13 × 13 is then used.
    EXPECT_EQ(run({"--source", kHeldOutSource, "--seed", "3", dir_.string(), "1"}), 0)
        << err_.str();
    EXPECT_TRUE(has("edict_13x13_000003.VKR"));
    EXPECT_NE(out_.str().find("edict_13x13_000003.VKR: "), std::string::npos) << out_.str();
}

TEST_F(GeneratorCommand, RefusesWrongCommandLines) {
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {dir_.string()},
        {dir_.string(), "0"},
        {dir_.string(), "two"},
        {"--size", "x", dir_.string(), "1"},
        {"--frobnicate", dir_.string(), "1"},
        {"--source", (dir_ / "missing.vkd").string(), dir_.string(), "1"},
        {VEKKURA_DICTIONARY_FILE, dir_.string(), "1", "13", "2"},  // a share above 1
    };
    for (const auto& args : wrong) {
        EXPECT_EQ(run(args), 2) << testing::PrintToString(args);
        EXPECT_FALSE(err_.str().empty());
    }
    // Checked once after all the cases, so a file written by any of them fails the test.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

}  // namespace
}  // namespace vekkura::bench
